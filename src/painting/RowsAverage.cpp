#include "painting/RowsAverage.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace gridora {

namespace {

// The overlap of source cell s (units [s*dst, (s+1)*dst)) with target cell t (units
// [t*src, (t+1)*src)) on one axis: source pixels and target pixels measured in a common
// unit, so every weight is a whole number and the weights of a target cell sum to src.
struct Span
{
    int first = 0;  // the first target cell the source cell touches
    int last = 0;   // the last one (inclusive)
};

Span targetSpan(std::int64_t s, std::int64_t src, std::int64_t dst)
{
    const std::int64_t a = s * dst, b = (s + 1) * dst;
    return {int(a / src), int((b - 1) / src)};
}

std::int64_t overlap(std::int64_t s, std::int64_t t, std::int64_t src, std::int64_t dst)
{
    const std::int64_t a = s * dst, b = (s + 1) * dst;
    return std::min(b, (t + 1) * src) - std::max(a, t * src);
}

} // namespace

Bitmap32 averagedRows(const PictureRows& rows, int width, int height)
{
    const int sw = rows.width(), sh = rows.height();
    if (width <= 0 || height <= 0 || sw <= 0 || sh <= 0)
        return {};

    // Per source column: the target columns it touches and its weight in each.
    struct ColumnPart
    {
        int target;
        std::int64_t weight;
    };
    std::vector<ColumnPart> parts;
    std::vector<std::size_t> partStart(std::size_t(sw) + 1);
    for (int x = 0; x < sw; ++x) {
        partStart[std::size_t(x)] = parts.size();
        const Span span = targetSpan(x, sw, width);
        for (int t = span.first; t <= span.last; ++t)
            parts.push_back({t, overlap(x, t, sw, width)});
    }
    partStart[std::size_t(sw)] = parts.size();

    // Sums of red, green and blue times weight: a row summed across, and every target pixel.
    std::vector<std::uint64_t> across(std::size_t(width) * 3);
    std::vector<std::uint64_t> sums(std::size_t(width) * std::size_t(height) * 3);
    rows.bands(RowOrder::TopDown, [&](std::span<const RowRun> runs) {
        for (const RowRun& run : runs) {
            std::fill(across.begin(), across.end(), 0);
            for (int x = 0; x < sw;) {
                // A stretch of equal pixels is summed as one: its columns' weights add up.
                const Colour32 c = run.pixels[x];
                int end = x + 1;
                while (end < sw && run.pixels[end] == c)
                    ++end;
                const std::uint64_t red = (c >> 16) & 0xFF, green = (c >> 8) & 0xFF, blue = c & 0xFF;
                for (std::size_t p = partStart[std::size_t(x)]; p < partStart[std::size_t(end)]; ++p) {
                    const ColumnPart& part = parts[p];
                    std::uint64_t* at = &across[std::size_t(part.target) * 3];
                    at[0] += red * std::uint64_t(part.weight);
                    at[1] += green * std::uint64_t(part.weight);
                    at[2] += blue * std::uint64_t(part.weight);
                }
                x = end;
            }
            // Rows top..top+count-1 as one block of units [top*height, (top+count)*height).
            const std::int64_t a = std::int64_t(run.top) * height;
            const std::int64_t b = std::int64_t(run.top + run.count) * height;
            const int first = int(a / sh), last = int(std::min<std::int64_t>(height - 1, (b - 1) / sh));
            for (int t = first; t <= last; ++t) {
                const std::uint64_t weight = std::uint64_t(std::min(b, std::int64_t(t + 1) * sh) -
                                                           std::max(a, std::int64_t(t) * sh));
                std::uint64_t* row = &sums[std::size_t(t) * std::size_t(width) * 3];
                for (std::size_t i = 0; i < across.size(); ++i)
                    row[i] += across[i] * weight;
            }
        }
        return true;
    });

    // Every target pixel covers sw x sh units.
    const std::uint64_t area = std::uint64_t(sw) * std::uint64_t(sh);
    Bitmap32 fitted(width, height);
    for (int y = 0; y < height; ++y) {
        Colour32* out = fitted.row(y);
        const std::uint64_t* in = &sums[std::size_t(y) * std::size_t(width) * 3];
        for (int x = 0; x < width; ++x, in += 3) {
            const auto channel = [area](std::uint64_t sum) { return Colour32((sum + area / 2) / area); };
            out[x] = OpaqueAlpha | channel(in[0]) << 16 | channel(in[1]) << 8 | channel(in[2]);
        }
    }
    return fitted;
}

} // namespace gridora
