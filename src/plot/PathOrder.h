#pragma once

#include "plot/PlotGeometry.h"

#include <cstdint>
#include <vector>

namespace gridora {

// How much work the ordering may do. A count of trial moves rather than a clock, so the
// same painting always gives the same file; the default stays well under a second for
// 10,000 paths (about 0.3 s of 2-opt).
struct OrderLimits
{
    std::int64_t twoOptTrials = 20'000'000;
};

// Pen-up travel of drawing `paths` in their order from `start`: to the first path's
// first point, then from each path's last point to the next one's first.
double travelLength(const std::vector<PlotPath>& paths, PointMm start);

// Orders the paths greedily: from `start`, always the path with the nearest end next,
// reversed when its last point is the nearer one. The same paths, none lost or doubled.
void orderGreedily(std::vector<PlotPath>& paths, PointMm start);

// Shortens the travel of paths already in an order by 2-opt: a run of paths is drawn
// backwards (its order and each path reversed) where that shortens the travel, moves to
// an end's nearest ends first, then any, until no such run is left or the limit is
// reached. Returns the number of runs reversed.
std::int64_t improveByTwoOpt(std::vector<PlotPath>& paths, PointMm start, const OrderLimits& limits = {});

// Both, for every layer of the drawing; each layer starts from the page's corner.
void orderLayers(PlotDrawing& drawing, const OrderLimits& limits = {});

} // namespace gridora
