#pragma once

#include "painting/PixelClasses.h"
#include "plates/PlateLayout.h"

#include <array>
#include <cstdint>
#include <vector>

namespace gridora {

// Pixels (studs, pegs) per class: entries 1..6, entry 0 stays 0.
using ClassCounts = std::array<std::int64_t, PixelClassCount>;

// The sum of entries 1..6.
std::int64_t totalOf(const ClassCounts& counts);

// Pixels of each class in the whole map.
ClassCounts countClasses(const PixelClassMap& map);

// The parts of a baseplate painting: per plate in reading order, and in all.
struct PartsList
{
    std::vector<ClassCounts> perPlate;
    ClassCounts total{};
};

// Counts each plate's cells by class; the map must be layout.width() x layout.height().
PartsList countParts(const PixelClassMap& map, const PlateLayout& layout);

// The share of the canvas each class covers, in per cent (entries 1..6; all 0 for an
// empty map).
using ClassShares = std::array<double, PixelClassCount>;
ClassShares achievedShares(const PixelClassMap& map);

} // namespace gridora
