/*
 * Counts pixels per class over a class map: for the whole canvas, per plate of a layout, or as
 * shares in per cent. All three go through countBlock, which tallies one rectangle row by row into
 * the caller's counts. So per-plate counts and their sum come from the same loop.
 */
#include "plates/PartsCount.h"

#include <numeric>

namespace gridora {

std::int64_t totalOf(const ClassCounts& counts)
{
    // Entry 0 is skipped, and the start value makes the sum 64-bit.
    return std::accumulate(counts.begin() + 1, counts.end(), std::int64_t(0));
}

namespace {

// Adds the classes of columns left..right-1 of rows top..bottom-1.
void countBlock(const PixelClassMap& map, const AreaRect& r, ClassCounts& counts)
{
    // Narrow counters per row keep the inner loop free of 64-bit adds.
    std::array<std::uint32_t, 256> row{};
    for (int y = r.top; y < r.bottom; ++y) {
        const std::uint8_t* classes = map.row(y);
        for (int x = r.left; x < r.right; ++x)
            ++row[classes[x]];
        // After each row the counters of classes 1..PixelClassCount-1 are added and reset, so each
        // 32-bit counter only ever holds one row's count.
        for (int k = 1; k < PixelClassCount; ++k) {
            counts[std::size_t(k)] += row[std::size_t(k)];
            row[std::size_t(k)] = 0;
        }
    }
}

} // namespace

ClassCounts countClasses(const PixelClassMap& map)
{
    ClassCounts counts{};
    countBlock(map, {0, 0, map.width, map.height}, counts);
    return counts;
}

PartsList countParts(const PixelClassMap& map, const PlateLayout& layout)
{
    PartsList parts;
    parts.perPlate.resize(std::size_t(layout.plateCount()));
    for (int i = 0; i < layout.plateCount(); ++i) {
        ClassCounts& plate = parts.perPlate[std::size_t(i)];
        countBlock(map, layout.plateRect(i), plate);
        for (int k = 1; k < PixelClassCount; ++k)
            parts.total[std::size_t(k)] += plate[std::size_t(k)];
    }
    return parts;
}

ClassShares achievedShares(const PixelClassMap& map)
{
    ClassShares shares{};
    const double canvas = double(map.width) * double(map.height);
    // A map with no pixels gives all-zero shares instead of a division by zero.
    if (canvas <= 0)
        return shares;
    const ClassCounts counts = countClasses(map);
    for (int k = 1; k < PixelClassCount; ++k)
        shares[std::size_t(k)] = 100.0 * double(counts[std::size_t(k)]) / canvas;
    return shares;
}

} // namespace gridora
