// Area averaging with whole-number weights: along one axis, output pixel d covers
// [d * sw, (d + 1) * sw) and source pixel s covers [s * dw, (s + 1) * dw), so every overlap
// is a whole number and the weights of one output pixel add up to sw x sh. Runs of equal
// pixels are weighed at once and a row equal to the one summed before is not summed again:
// paintings are large areas of one colour.
#include "painting/AreaAverage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace gridora {

FittedSize fittedSize(int width, int height, int boxWidth, int boxHeight)
{
    if (width <= 0 || height <= 0)
        return {};
    const double scale = std::min({1.0, double(std::max(1, boxWidth)) / width, double(std::max(1, boxHeight)) / height});
    return {std::max(1, int(std::lround(width * scale))), std::max(1, int(std::lround(height * scale)))};
}

namespace {

struct Sums
{
    std::uint64_t red = 0, green = 0, blue = 0;
};

// The weighted sums along x of one source row for every output column.
void sumRow(const Colour32* row, std::int64_t sw, std::int64_t dw, std::vector<Sums>& sums)
{
    std::fill(sums.begin(), sums.end(), Sums{});
    std::int64_t at = 0, column = 0, columnEnd = sw;
    for (std::int64_t x = 0; x < sw;) {
        const Colour32 v = row[x];
        std::int64_t end = x + 1;
        while (end < sw && row[end] == v)
            ++end;
        const std::int64_t runEnd = end * dw;
        const std::uint64_t r = (v >> 16) & 0xFF, g = (v >> 8) & 0xFF, b = v & 0xFF;
        for (;;) {
            const std::int64_t stop = std::min(runEnd, columnEnd);
            const auto weight = std::uint64_t(stop - at);
            Sums& s = sums[std::size_t(column)];
            s.red += weight * r;
            s.green += weight * g;
            s.blue += weight * b;
            at = stop;
            if (at == columnEnd) {
                ++column;
                columnEnd += sw;
            }
            if (at == runEnd)
                break;
        }
        x = end;
    }
}

} // namespace

void averagedCanvasBytes(const Bitmap32& picture, int width, int height, std::vector<std::uint8_t>& out)
{
    const std::int64_t sw = picture.width(), sh = picture.height();
    if (picture.empty() || width <= 0 || height <= 0) {
        out.clear();
        return;
    }
    const std::int64_t dw = width, dh = height;
    out.resize(std::size_t(dw) * std::size_t(dh) * 4);
    const auto columns = std::size_t(dw);
    std::vector<Sums> rowSums(columns), total(columns);
    const Colour32* summed = nullptr;  // the source row rowSums holds
    const auto area = double(sw) * double(sh);
    for (std::int64_t e = 0; e < dh; ++e) {
        const std::int64_t from = e * sh, to = (e + 1) * sh;
        std::fill(total.begin(), total.end(), Sums{});
        std::uint64_t weight = 0;
        const auto addSummed = [&] {
            for (std::size_t i = 0; i < total.size(); ++i) {
                total[i].red += weight * rowSums[i].red;
                total[i].green += weight * rowSums[i].green;
                total[i].blue += weight * rowSums[i].blue;
            }
        };
        for (std::int64_t y = from / dh; y < sh && y * dh < to; ++y) {
            const Colour32* row = picture.row(int(y));
            const auto overlap = std::uint64_t(std::min(to, (y + 1) * dh) - std::max(from, y * dh));
            if (!summed || (row != summed && std::memcmp(row, summed, std::size_t(sw) * 4) != 0)) {
                if (weight > 0)
                    addSummed();
                sumRow(row, sw, dw, rowSums);
                summed = row;
                weight = 0;
            }
            weight += overlap;
        }
        addSummed();
        std::uint8_t* at = out.data() + std::size_t(e) * std::size_t(dw) * 4;
        for (const Sums& s : total) {
            *at++ = std::uint8_t(std::lround(double(s.red) / area));
            *at++ = std::uint8_t(std::lround(double(s.green) / area));
            *at++ = std::uint8_t(std::lround(double(s.blue) / area));
            *at++ = 0xFF;
        }
    }
}

} // namespace gridora
