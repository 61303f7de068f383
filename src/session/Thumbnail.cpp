/*
 * Shrinks a picture to a thumbnail by averaging a grid of samples for each output pixel, and vets
 * PNG bytes before they are decoded as thumbnails. makeThumbnail works out the sample columns of
 * each output column once. For each output row it then adds the samples row by row into
 * accumulators, one per output column, and divides with rounding. checkThumbnail is the gate
 * decodeThumbnail runs first.
 */
#include "session/Thumbnail.h"

#include "storage/PngReader.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace gridora {

namespace {

constexpr int SamplesPerSide = 8;

// Up to SamplesPerSide positions spread evenly over [from, to).
int samplePositions(int from, int to, int* positions)
{
    const int length = std::max(to - from, 1);
    const int count = std::min(length, SamplesPerSide);
    for (int i = 0; i < count; ++i)
        positions[i] = from + int((std::int64_t(2 * i + 1) * length) / (2 * count));
    return count;
}

} // namespace

Bitmap32 makeThumbnail(const Bitmap32& picture, int maxSide)
{
    if (picture.empty() || maxSide < 1)
        return {};
    const int longer = std::max(picture.width(), picture.height());
    // A picture smaller than maxSide keeps its size: 100 x 50 with 160 stays 100 x 50.
    const int side = std::min(maxSide, longer);
    // Rounded to the nearest pixel: 1000 x 400 with 160 gives (160000 + 500) / 1000 = 160 and
    // (64000 + 500) / 1000 = 64. A 100 x 1 picture with 10 would round its height to 0 and so gets
    // 1.
    const int width = std::max(1, int((std::int64_t(picture.width()) * side + longer / 2) / longer));
    const int height = std::max(1, int((std::int64_t(picture.height()) * side + longer / 2) / longer));

    // The sample columns of every thumbnail column, worked out once; then each sample row
    // is read from left to right, which the memory fetches ahead.
    std::vector<int> xs(std::size_t(width) * SamplesPerSide);
    std::vector<int> columns(static_cast<std::size_t>(width));
    for (int tx = 0; tx < width; ++tx)
        columns[std::size_t(tx)] = samplePositions(int(std::int64_t(tx) * picture.width() / width),
                                                   int(std::int64_t(tx + 1) * picture.width() / width),
                                                   &xs[std::size_t(tx) * SamplesPerSide]);
    // Red and blue summed together in the two halves of one word, green alone: at most
    // 64 samples of 255 keep each half below 2^16.
    struct Sums
    {
        std::uint32_t redBlue, green;
    };
    std::vector<Sums> sums(static_cast<std::size_t>(width));
    Bitmap32 thumbnail(width, height);
    int ys[SamplesPerSide];
    for (int ty = 0; ty < height; ++ty) {
        const int rows = samplePositions(int(std::int64_t(ty) * picture.height() / height),
                                         int(std::int64_t(ty + 1) * picture.height() / height), ys);
        std::fill(sums.begin(), sums.end(), Sums{0, 0});
        for (int r = 0; r < rows; ++r) {
            const Colour32* row = picture.row(ys[r]);
            for (int tx = 0; tx < width; ++tx) {
                const int* at = &xs[std::size_t(tx) * SamplesPerSide];
                Sums& s = sums[std::size_t(tx)];
                for (int c = 0; c < columns[std::size_t(tx)]; ++c) {
                    const Colour32 pixel = row[at[c]];
                    // Only the red and blue bytes are added, red in bits 16 to 23 and blue in 0 to
                    // 7; alpha is not summed.
                    s.redBlue += pixel & 0xFF00FFu;
                    // Green stays shifted by 8: 64 x 0xFF00 still fits in 32 bits.
                    s.green += pixel & 0xFF00u;
                }
            }
        }
        for (int tx = 0; tx < width; ++tx) {
            const Sums& s = sums[std::size_t(tx)];
            // At least 1, since every row and column range yields at least one sample.
            const std::uint32_t n = std::uint32_t(rows * columns[std::size_t(tx)]);
            const std::uint32_t red = s.redBlue >> 16, green = s.green >> 8, blue = s.redBlue & 0xFFFFu;
            thumbnail.setPixel(tx, ty,
                               opaque(((red + n / 2) / n) << 16 | ((green + n / 2) / n) << 8 | (blue + n / 2) / n));
        }
    }
    return thumbnail;
}

FileResult checkThumbnail(std::string_view png, const std::string& label)
{
    // The size is checked before any header is read.
    if (png.size() > ThumbnailBytesLimit)
        return FileResult::failure(label + ": the thumbnail is too large (" + std::to_string(png.size()) + " bytes)");
    return checkPngHeader(png, label, ThumbnailSide, ThumbnailSide);
}

FileResult decodeThumbnail(std::string_view png, const std::string& label, Bitmap32& picture)
{
    if (FileResult checked = checkThumbnail(png, label); !checked)
        return checked;
    // The check runs again here, so an unchecked PNG is still refused.
    return decodePng(png, label, picture, ThumbnailSide, ThumbnailSide);
}

} // namespace gridora
