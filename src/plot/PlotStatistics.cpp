/*
 * Estimates what plotting a drawing costs: layerFigures adds up each layer's pen-down length, its
 * pen-up travel from the corner (0, 0) through travelLength and one lift per path, then turns them
 * into seconds at the given speeds; plotStatistics keeps these per layer and sums them with
 * operator+=.
 */
#include "plot/PlotStatistics.h"

#include "plot/PathOrder.h"

namespace gridora {

PlotFigures& PlotFigures::operator+=(const PlotFigures& other)
{
    penDownMm += other.penDownMm;
    penUpMm += other.penUpMm;
    lifts += other.lifts;
    seconds += other.seconds;
    return *this;
}

PlotFigures layerFigures(const PlotLayer& layer, const PlotterSpeeds& speeds)
{
    PlotFigures figures;
    for (const PlotPath& path : layer.paths)
        for (std::size_t k = 1; k < path.size(); ++k)
            figures.penDownMm += distance(path[k - 1], path[k]);
    // Because travel starts at (0, 0) for each layer, every layer pays its own move from the
    // corner.
    figures.penUpMm = travelLength(layer.paths, {0, 0});
    figures.lifts = static_cast<long long>(layer.paths.size());
    figures.seconds = figures.penDownMm / speeds.drawMmPerSecond + figures.penUpMm / speeds.travelMmPerSecond +
                      double(figures.lifts) * speeds.secondsPerLift;
    return figures;
}

PlotStatistics plotStatistics(const PlotDrawing& drawing, const PlotterSpeeds& speeds)
{
    PlotStatistics statistics;
    for (const PlotLayer& layer : drawing.layers) {
        statistics.layers.push_back(layerFigures(layer, speeds));
        statistics.total += statistics.layers.back();
    }
    return statistics;
}

} // namespace gridora
