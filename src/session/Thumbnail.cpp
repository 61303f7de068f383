#include "session/Thumbnail.h"

#include <algorithm>
#include <cstdint>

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
    const int side = std::min(maxSide, longer);
    const int width = std::max(1, int((std::int64_t(picture.width()) * side + longer / 2) / longer));
    const int height = std::max(1, int((std::int64_t(picture.height()) * side + longer / 2) / longer));

    Bitmap32 thumbnail(width, height);
    int xs[SamplesPerSide], ys[SamplesPerSide];
    for (int ty = 0; ty < height; ++ty) {
        const int rows = samplePositions(int(std::int64_t(ty) * picture.height() / height),
                                         int(std::int64_t(ty + 1) * picture.height() / height), ys);
        for (int tx = 0; tx < width; ++tx) {
            const int columns = samplePositions(int(std::int64_t(tx) * picture.width() / width),
                                                int(std::int64_t(tx + 1) * picture.width() / width), xs);
            std::uint32_t red = 0, green = 0, blue = 0;
            for (int r = 0; r < rows; ++r) {
                const Colour32* row = picture.row(ys[r]);
                for (int c = 0; c < columns; ++c) {
                    const Colour32 pixel = row[xs[c]];
                    red += (pixel >> 16) & 0xFF;
                    green += (pixel >> 8) & 0xFF;
                    blue += pixel & 0xFF;
                }
            }
            const std::uint32_t n = std::uint32_t(rows * columns);
            thumbnail.setPixel(tx, ty,
                               opaque(((red + n / 2) / n) << 16 | ((green + n / 2) / n) << 8 | (blue + n / 2) / n));
        }
    }
    return thumbnail;
}

} // namespace gridora
