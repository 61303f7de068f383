#include "animation/FrameEncoder.h"

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace gridora {

namespace {

using Bytes = std::vector<std::uint8_t>;

void put32(Bytes& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(std::uint8_t(v >> shift));
}

void put16(Bytes& out, std::uint16_t v)
{
    out.push_back(std::uint8_t(v >> 8));
    out.push_back(std::uint8_t(v));
}

// Compressed data goes out in chunks of about this size.
constexpr std::size_t ChunkBytes = std::size_t(1) << 16;

// An animated PNG written by hand on zlib: the PNG signature and IHDR (8-bit RGB), acTL
// with the frame count, then per frame an fcTL that places its rectangle and its time,
// followed by the first frame's rows in IDAT chunks (the picture a PNG reader without
// animation shows) or a later frame's in fdAT chunks. Each row is filtered "up", so a
// row that repeats the one above is all zeros and costs almost nothing.
class ApngEncoder final : public FrameEncoder
{
public:
    ~ApngEncoder() override
    {
        if (deflating)
            deflateEnd(&stream);
    }

    bool begin(AtomicFile& file, int width, int height, int frameCount, bool loop) override
    {
        static const std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        if (!file.write(signature, sizeof signature))
            return false;
        Bytes header;
        put32(header, std::uint32_t(width));
        put32(header, std::uint32_t(height));
        header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, adaptive filters, no interlace
        Bytes control;
        put32(control, std::uint32_t(frameCount));
        put32(control, loop ? 0 : 1);  // plays: 0 forever
        return chunk(file, "IHDR", header) && chunk(file, "acTL", control);
    }

    bool frame(AtomicFile& file, const FrameRect& rect, const PictureRows& pixels, const ScheduledFrame& time) override
    {
        // Times in milliseconds while they fit 16 bits, else in hundredths.
        int duration = frameDuration(time, 1000);
        std::uint16_t perSecond = 1000;
        if (duration > 65535) {
            duration = frameDuration(time, 100);
            perSecond = 100;
        }
        Bytes control;
        put32(control, sequence++);
        put32(control, std::uint32_t(rect.width()));
        put32(control, std::uint32_t(rect.height()));
        put32(control, std::uint32_t(rect.left));
        put32(control, std::uint32_t(rect.top));
        put16(control, std::uint16_t(duration));
        put16(control, perSecond);
        control.push_back(0);  // dispose: none, the next frame draws over this one
        control.push_back(0);  // blend: source, the rectangle replaces what lies below
        if (!chunk(file, "fcTL", control))
            return false;

        firstFrame = frameNumber++ == 0;
        if (deflateInit2(&stream, 6, Z_DEFLATED, 15, 9, Z_DEFAULT_STRATEGY) != Z_OK) {
            file.fail("zlib could not start");
            return false;
        }
        deflating = true;
        const std::size_t w = std::size_t(rect.width());
        std::vector<std::uint8_t> row(1 + 3 * w), zeros(1 + w * 3, 0);
        zeros[0] = 2;  // "up": the same row again
        bool ok = true;
        pixels.bands(RowOrder::TopDown, [&](std::span<const RowRun> runs) {
            for (const RowRun& run : runs) {
                // The first row of a run differs from the one above it: stored unfiltered.
                row[0] = 0;
                for (std::size_t x = 0; x < w; ++x) {
                    const Colour32 c = run.pixels[x];
                    row[1 + 3 * x] = std::uint8_t(c >> 16);
                    row[2 + 3 * x] = std::uint8_t(c >> 8);
                    row[3 + 3 * x] = std::uint8_t(c);
                }
                ok = ok && compress(file, row.data(), row.size(), Z_NO_FLUSH);
                for (int k = 1; ok && k < run.count; ++k)
                    ok = compress(file, zeros.data(), zeros.size(), Z_NO_FLUSH);
            }
            return ok;
        });
        ok = ok && compress(file, nullptr, 0, Z_FINISH) && flushData(file);
        deflateEnd(&stream);
        deflating = false;
        return ok;
    }

    bool finish(AtomicFile& file) override { return chunk(file, "IEND", {}); }

private:
    bool chunk(AtomicFile& file, const char* type, const Bytes& data)
    {
        Bytes head;
        put32(head, std::uint32_t(data.size()));
        head.insert(head.end(), type, type + 4);
        uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
        if (!data.empty())
            crc = crc32(crc, data.data(), uInt(data.size()));
        Bytes tail;
        put32(tail, std::uint32_t(crc));
        return file.write(head.data(), head.size()) && (data.empty() || file.write(data.data(), data.size())) &&
               file.write(tail.data(), tail.size());
    }

    bool compress(AtomicFile& file, const std::uint8_t* data, std::size_t size, int flush)
    {
        stream.next_in = const_cast<Bytef*>(data);
        stream.avail_in = uInt(size);
        do {
            std::uint8_t out[ChunkBytes];
            stream.next_out = out;
            stream.avail_out = sizeof out;
            const int status = deflate(&stream, flush);
            if (status == Z_STREAM_ERROR) {
                file.fail("zlib failed");
                return false;
            }
            pending.insert(pending.end(), out, out + (sizeof out - stream.avail_out));
            if (pending.size() >= ChunkBytes && !flushData(file))
                return false;
            if (flush == Z_FINISH && status == Z_STREAM_END)
                break;
        } while (stream.avail_out == 0 || (flush == Z_FINISH));
        return true;
    }

    // The compressed data so far as one IDAT (first frame) or fdAT chunk.
    bool flushData(AtomicFile& file)
    {
        if (pending.empty())
            return true;
        Bytes data;
        data.reserve(4 + pending.size());
        if (!firstFrame)
            put32(data, sequence++);
        data.insert(data.end(), pending.begin(), pending.end());
        pending.clear();
        return chunk(file, firstFrame ? "IDAT" : "fdAT", data);
    }

    z_stream stream{};
    bool deflating = false;
    Bytes pending;
    std::uint32_t sequence = 0;  // fcTL and fdAT chunks share one sequence
    int frameNumber = 0;
    bool firstFrame = true;
};

} // namespace

std::unique_ptr<FrameEncoder> makeApngEncoder()
{
    return std::make_unique<ApngEncoder>();
}

} // namespace gridora
