#include "animation/FrameEncoder.h"

#include <webp/encode.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace gridora {

namespace {

using Bytes = std::vector<std::uint8_t>;

// Pixels of a frame rectangle above which the encoder works at its fastest.
constexpr std::int64_t LargeFrame = std::int64_t(4) << 20;

void put24(Bytes& out, std::uint32_t v)
{
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
    out.push_back(std::uint8_t(v >> 16));
}

void put32(Bytes& out, std::uint32_t v)
{
    put24(out, v);
    out.push_back(std::uint8_t(v >> 24));
}

void putTag(Bytes& out, const char* tag)
{
    for (int k = 0; k < 4; ++k)
        out.push_back(std::uint8_t(tag[k]));
}

int collect(const std::uint8_t* data, std::size_t size, const WebPPicture* picture)
{
    auto* out = static_cast<Bytes*>(picture->custom_ptr);
    out->insert(out->end(), data, data + size);
    return 1;
}

// An animated WebP put together from its chunks: each frame's rectangle is encoded
// losslessly on its own (libwebp's WebPEncode) and placed with an ANMF chunk, so only
// the rectangle is ever held in memory. The RIFF size is filled in at the end.
class WebpEncoder final : public FrameEncoder
{
public:
    bool evenOrigins() const override { return true; }

    bool begin(AtomicFile& file, int width, int height, int, bool loop) override
    {
        Bytes head;
        putTag(head, "RIFF");
        put32(head, 0);
        putTag(head, "WEBP");
        putTag(head, "VP8X");
        put32(head, 10);
        put32(head, 0x02);  // animation; the frames are opaque
        put24(head, std::uint32_t(width - 1));
        put24(head, std::uint32_t(height - 1));
        putTag(head, "ANIM");
        put32(head, 6);
        put32(head, 0xFFFFFFFFu);       // background: opaque white (every frame covers it)
        head.push_back(loop ? 0 : 1);   // loop count: 0 forever
        head.push_back(0);
        written = head.size();
        return file.write(head.data(), head.size());
    }

    bool frame(AtomicFile& file, const FrameRect& rect, const PictureRows& pixels, const ScheduledFrame& time) override
    {
        WebPConfig config;
        WebPPicture picture;
        if (!WebPConfigInit(&config) || !WebPPictureInit(&picture)) {
            file.fail("the WebP encoder could not start");
            return false;
        }
        config.lossless = 1;
        config.exact = 1;
        // Flat rectangles of few colours: a quick method finds the repeats. On a large
        // rectangle the fastest one keeps the encoder's memory to about twice the pixels.
        const bool large = std::int64_t(rect.width()) * rect.height() > LargeFrame;
        config.method = large ? 0 : 1;
        config.quality = large ? 0 : 25;
        picture.use_argb = 1;
        picture.width = rect.width();
        picture.height = rect.height();
        if (!WebPPictureAlloc(&picture)) {
            file.fail("not enough memory for a WebP frame");
            return false;
        }
        const std::size_t w = std::size_t(rect.width());
        pixels.bands(RowOrder::TopDown, [&](std::span<const RowRun> runs) {
            for (const RowRun& run : runs)
                for (int y = run.top; y < run.top + run.count; ++y)
                    std::memcpy(picture.argb + std::size_t(y) * std::size_t(picture.argb_stride), run.pixels,
                                w * sizeof(std::uint32_t));
            return true;
        });
        Bytes encoded;
        picture.writer = collect;
        picture.custom_ptr = &encoded;
        const bool ok = WebPEncode(&config, &picture) != 0;
        const int error = picture.error_code;
        WebPPictureFree(&picture);
        // The encoder writes a whole file: its RIFF header (12 bytes) goes, the VP8L chunk stays.
        if (!ok || encoded.size() < 12) {
            file.fail("the WebP encoder failed (error " + std::to_string(error) + ")");
            return false;
        }
        Bytes head;
        putTag(head, "ANMF");
        put32(head, std::uint32_t(16 + encoded.size() - 12));
        put24(head, std::uint32_t(rect.left / 2));
        put24(head, std::uint32_t(rect.top / 2));
        put24(head, std::uint32_t(rect.width() - 1));
        put24(head, std::uint32_t(rect.height() - 1));
        put24(head, std::uint32_t(frameDuration(time, 1000)));
        head.push_back(0x02);  // no blending: the rectangle replaces what lies below; no disposal
        written += head.size() + encoded.size() - 12;
        return file.write(head.data(), head.size()) && file.write(encoded.data() + 12, encoded.size() - 12);
    }

    bool finish(AtomicFile& file) override
    {
        Bytes size;
        put32(size, std::uint32_t(written - 8));
        std::FILE* stream = file.stream();
        if (!stream || std::fflush(stream) != 0 || std::fseek(stream, 4, SEEK_SET) != 0 ||
            !file.write(size.data(), size.size()) || std::fflush(stream) != 0 || std::fseek(stream, 0, SEEK_END) != 0) {
            file.fail("the WebP file's size could not be written");
            return false;
        }
        return true;
    }

private:
    std::size_t written = 0;
};

} // namespace

std::unique_ptr<FrameEncoder> makeWebpEncoder()
{
    return std::make_unique<WebpEncoder>();
}

} // namespace gridora
