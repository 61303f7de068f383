#pragma once

#include "plot/PlotGeometry.h"

#include <vector>

namespace gridora {

// How fast the plotter draws, travels and lifts its pen.
struct PlotterSpeeds
{
    double drawMmPerSecond = 50.2;
    double travelMmPerSecond = 150.6;
    double secondsPerLift = 0.277;
};

// What drawing some paths costs.
struct PlotFigures
{
    double penDownMm = 0;  // the length drawn
    double penUpMm = 0;    // the travel between paths, from the page's corner on
    long long lifts = 0;   // one per path
    double seconds = 0;    // the estimated time at the speeds given

    PlotFigures& operator+=(const PlotFigures& other);
};

// The figures of one layer drawn from the page's corner (0, 0) in its order.
PlotFigures layerFigures(const PlotLayer& layer, const PlotterSpeeds& speeds);

// Per layer in the drawing's order, and their sum.
struct PlotStatistics
{
    std::vector<PlotFigures> layers;
    PlotFigures total;
};
PlotStatistics plotStatistics(const PlotDrawing& drawing, const PlotterSpeeds& speeds);

} // namespace gridora
