#pragma once

#include "painting/PixelClasses.h"
#include "painting/ShareCount.h"
#include "plates/PlateLayout.h"

#include <array>
#include <cstdint>
#include <vector>

namespace gridora {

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
ClassShares achievedShares(const PixelClassMap& map);

} // namespace gridora
