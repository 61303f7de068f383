#pragma once

#include <zlib.h>

#include <cstddef>
#include <functional>
#include <vector>

namespace gridora {

// Takes the bytes of a PNG file as they are made; false when they cannot be written.
using PngByteSink = std::function<bool(const unsigned char*, std::size_t)>;

inline constexpr unsigned char PngFilterNone = 0, PngFilterSub = 1, PngFilterUp = 2;

// One chunk: length, type (four letters), data, CRC of type and data.
bool writePngChunk(const PngByteSink& out, const char* type, const unsigned char* data, std::size_t n);

// The image data of a PNG, one zlib stream of filtered rows, handed to `out` as IDAT
// chunks while it grows. The first row of every run of equal rows goes through the
// compressor; the rest of a run are rows "Up, all zeros", spliced in as ready-made
// deflate blocks of 1, 2, 4, ... such rows, each made once and ending on a byte
// boundary, with the checksum joined arithmetically. After a splice the compressor
// starts afresh with the spliced rows as its history, so it never refers back across
// blocks it did not make. Works on the calling thread alone.
class PngImageData
{
public:
    // Rows of `rowBytes` bytes after their filter byte; `out` must outlive this object.
    PngImageData(std::size_t rowBytes, const PngByteSink& out);
    ~PngImageData();
    PngImageData(const PngImageData&) = delete;
    PngImageData& operator=(const PngImageData&) = delete;

    // False once the compressor or the sink failed; later calls do nothing.
    bool good() const { return ok; }
    // One filtered row, filter byte first.
    void row(const unsigned char* bytes, std::size_t n);
    // `count` rows equal to the row before.
    void repeats(long count);
    // Ends the stream with its checksum and hands over what is left.
    bool finish();

private:
    using Bytes = std::vector<unsigned char>;
    struct RepeatBlock
    {
        Bytes deflated;
        uLong adler = 1;
    };

    std::size_t maxBlock() const;
    const RepeatBlock& repeatBlock(std::size_t j);
    const Bytes& repeatTail();
    void compress(const unsigned char* bytes, std::size_t n, int flush);
    void append(const unsigned char* bytes, std::size_t n);
    void flushChunks(bool all);

    const PngByteSink& out;
    Bytes zeroRow;
    z_stream zs{};
    bool ok = false;
    bool started = false;
    uLong adler = 1;
    Bytes pending;
    Bytes scratch;
    Bytes tail;
    std::vector<RepeatBlock> blocks;
};

} // namespace gridora
