#include "storage/PngImageData.h"

#include <algorithm>
#include <cstring>

namespace gridora {

namespace {

constexpr std::size_t IdatChunkBytes = std::size_t(1) << 18;
// A run of repeated rows at least this long is spliced in from blocks made once; a
// shorter one is cheaper to compress along with its neighbours.
constexpr long SplicedRunMinimum = 8;
// The largest block of repeated rows made once holds about this many bytes of rows.
constexpr std::size_t RepeatBlockBytes = std::size_t(1) << 20;
constexpr std::size_t Window = 32768;
// Filtered rows of flat colour are runs of equal bytes, mostly zeros: matching runs
// only finds nearly everything the full search finds, many times faster.
constexpr int Strategy = Z_RLE;

// Feeds `n` bytes to `s` with `flush` and hands every piece of output to `take`.
template <class Take>
bool drive(z_stream& s, const unsigned char* bytes, std::size_t n, int flush, std::vector<unsigned char>& buffer,
           Take&& take)
{
    s.next_in = const_cast<unsigned char*>(bytes);
    s.avail_in = uInt(n);
    for (;;) {
        s.next_out = buffer.data();
        s.avail_out = uInt(buffer.size());
        const int status = deflate(&s, flush);
        if (status == Z_STREAM_ERROR)
            return false;
        take(buffer.data(), buffer.size() - s.avail_out);
        if (status == Z_STREAM_END || (s.avail_out != 0 && s.avail_in == 0))
            return true;
    }
}

} // namespace

bool writePngChunk(const PngByteSink& out, const char* type, const unsigned char* data, std::size_t n)
{
    unsigned char head[8] = {static_cast<unsigned char>(n >> 24), static_cast<unsigned char>(n >> 16),
                             static_cast<unsigned char>(n >> 8), static_cast<unsigned char>(n)};
    std::memcpy(head + 4, type, 4);
    uLong crc = crc32(0, head + 4, 4);
    if (n != 0)  // a null buffer would restart the checksum
        crc = crc32(crc, data, uInt(n));
    const unsigned char end[4] = {static_cast<unsigned char>(crc >> 24), static_cast<unsigned char>(crc >> 16),
                                  static_cast<unsigned char>(crc >> 8), static_cast<unsigned char>(crc)};
    return out(head, 8) && (n == 0 || out(data, n)) && out(end, 4);
}

PngImageData::PngImageData(std::size_t rowBytes, const PngByteSink& out) : out(out), zeroRow(1 + rowBytes, 0)
{
    zeroRow[0] = PngFilterUp;
    ok = deflateInit2(&zs, 9, Z_DEFLATED, -15, 9, Strategy) == Z_OK;
    started = ok;
    pending = {0x78, 0xDA};  // deflate, 32 KB window, best compression
}

PngImageData::~PngImageData()
{
    if (started)
        deflateEnd(&zs);
}

void PngImageData::row(const unsigned char* bytes, std::size_t n)
{
    adler = adler32(adler, bytes, uInt(n));
    compress(bytes, n, Z_NO_FLUSH);
}

void PngImageData::repeats(long count)
{
    if (count < SplicedRunMinimum) {
        for (long i = 0; i < count; ++i)
            row(zeroRow.data(), zeroRow.size());
        return;
    }
    compress(nullptr, 0, Z_SYNC_FLUSH);
    for (long left = count; left > 0 && ok;) {
        std::size_t j = 0;
        while (j + 1 < maxBlock() && (long(1) << (j + 1)) <= left)
            ++j;
        const RepeatBlock& block = repeatBlock(j);
        append(block.deflated.data(), block.deflated.size());
        adler = adler32_combine(adler, block.adler, z_off_t((std::size_t(1) << j) * zeroRow.size()));
        left -= long(1) << j;
    }
    // The spliced rows are what the compressor may refer back to now; matching runs
    // looks back one byte only.
    const std::size_t history =
        std::min<std::size_t>(Strategy == Z_RLE ? 1 : Window, std::size_t(count) * zeroRow.size());
    const Bytes& last = repeatTail();
    ok = ok && deflateReset(&zs) == Z_OK &&
         deflateSetDictionary(&zs, last.data() + last.size() - history, uInt(history)) == Z_OK;
}

bool PngImageData::finish()
{
    compress(nullptr, 0, Z_FINISH);
    for (int shift = 24; shift >= 0; shift -= 8)
        pending.push_back(static_cast<unsigned char>(adler >> shift));
    flushChunks(true);
    return ok;
}

// Blocks of up to 2^(maxBlock - 1) rows are made.
std::size_t PngImageData::maxBlock() const
{
    std::size_t n = 1;
    while ((std::size_t(1) << n) * zeroRow.size() <= RepeatBlockBytes && n < 24)
        ++n;
    return n;
}

// 2^j repeated rows as raw deflate blocks that refer to nothing before them and end on a
// byte boundary (not the last block).
const PngImageData::RepeatBlock& PngImageData::repeatBlock(std::size_t j)
{
    if (blocks.size() <= j)
        blocks.resize(j + 1);
    RepeatBlock& block = blocks[j];
    if (!block.deflated.empty())
        return block;
    z_stream rle{};
    // Runs of zeros are all these rows hold: run-length matching finds them fastest.
    if (deflateInit2(&rle, 9, Z_DEFLATED, -15, 9, Z_RLE) != Z_OK) {
        ok = false;
        return block;
    }
    const std::size_t rows = std::size_t(1) << j;
    Bytes buffer(deflateBound(&rle, uLong(zeroRow.size())) + 64);
    for (std::size_t r = 0; r < rows && ok; ++r) {
        block.adler = adler32(block.adler, zeroRow.data(), uInt(zeroRow.size()));
        ok = drive(rle, zeroRow.data(), zeroRow.size(), r + 1 == rows ? Z_SYNC_FLUSH : Z_NO_FLUSH, buffer,
                   [&](const unsigned char* b, std::size_t n) { block.deflated.insert(block.deflated.end(), b, b + n); });
    }
    deflateEnd(&rle);
    return block;
}

// The last 32 KB of a long run of repeated rows, ending with a whole row.
const PngImageData::Bytes& PngImageData::repeatTail()
{
    if (tail.empty()) {
        tail.resize(Window);
        for (std::size_t i = 0; i < Window; ++i)
            tail[i] = (Window - i) % zeroRow.size() == 0 ? PngFilterUp : 0;
    }
    return tail;
}

void PngImageData::compress(const unsigned char* bytes, std::size_t n, int flush)
{
    if (!ok)
        return;
    if (scratch.empty())
        scratch.resize(std::size_t(1) << 16);
    ok = drive(zs, bytes, n, flush, scratch, [this](const unsigned char* b, std::size_t k) { append(b, k); });
}

void PngImageData::append(const unsigned char* bytes, std::size_t n)
{
    pending.insert(pending.end(), bytes, bytes + n);
    flushChunks(false);
}

void PngImageData::flushChunks(bool all)
{
    std::size_t at = 0;
    while (ok && (pending.size() - at >= IdatChunkBytes || (all && at < pending.size()))) {
        const std::size_t n = std::min(IdatChunkBytes, pending.size() - at);
        ok = writePngChunk(out, "IDAT", pending.data() + at, n);
        at += n;
    }
    pending.erase(pending.begin(), pending.begin() + std::ptrdiff_t(at));
}

} // namespace gridora
