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

// Whether two rows of `count` pixels are equal: eight pixels a step, as the WebAssembly
// library's memcmp goes byte by byte.
bool sameRow(const Colour32* a, const Colour32* b, std::size_t count)
{
    if (a == b)
        return true;
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        std::uint64_t x[4], y[4];
        std::memcpy(x, a + i, sizeof x);
        std::memcpy(y, b + i, sizeof y);
        if (((x[0] ^ y[0]) | (x[1] ^ y[1]) | (x[2] ^ y[2]) | (x[3] ^ y[3])) != 0)
            return false;
    }
    for (; i < count; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// The weighted sums along x of one source row for every output column.
void sumRow(const Colour32* row, std::int64_t sw, std::int64_t dw, std::vector<Sums>& sums)
{
    std::fill(sums.begin(), sums.end(), Sums{});
    std::int64_t at = 0, column = 0, columnEnd = sw;
    for (std::int64_t x = 0; x < sw;) {
        const Colour32 v = row[x];
        std::int64_t end = x + 1;
        // Eight pixels a step while the run lasts: runs of an area's colour are long.
        const std::uint64_t pair = (std::uint64_t(v) << 32) | v;
        while (end + 8 <= sw) {
            std::uint64_t w[4];
            std::memcpy(w, row + end, sizeof w);
            if (((w[0] ^ pair) | (w[1] ^ pair) | (w[2] ^ pair) | (w[3] ^ pair)) != 0)
                break;
            end += 8;
        }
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
    const auto area = std::uint64_t(sw) * std::uint64_t(sh);
    const auto mean = [area](std::uint64_t sum) { return std::uint8_t((sum + area / 2) / area); };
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
            if (!summed || !sameRow(row, summed, std::size_t(sw))) {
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
            *at++ = mean(s.red);
            *at++ = mean(s.green);
            *at++ = mean(s.blue);
            *at++ = 0xFF;
        }
    }
}

} // namespace gridora
