#include "plot/PathOrder.h"

#include <algorithm>
#include <limits>

namespace gridora {

namespace {

// A path as the ordering sees it: where the pen comes down and where it lifts.
struct Ends
{
    PointMm first, last;
    std::size_t path;
    bool reversed;
};

std::vector<PlotPath> applied(std::vector<PlotPath>& paths, const std::vector<Ends>& order)
{
    std::vector<PlotPath> out;
    out.reserve(order.size());
    for (const Ends& e : order) {
        out.push_back(std::move(paths[e.path]));
        if (e.reversed)
            std::reverse(out.back().begin(), out.back().end());
    }
    return out;
}

} // namespace

double travelLength(const std::vector<PlotPath>& paths, PointMm start)
{
    double length = 0;
    PointMm at = start;
    for (const PlotPath& path : paths) {
        length += distance(at, path.front());
        at = path.back();
    }
    return length;
}

void orderGreedily(std::vector<PlotPath>& paths, PointMm start)
{
    // The paths not yet drawn, their ends side by side so the search runs over flat arrays.
    const std::size_t n = paths.size();
    std::vector<double> fx(n), fy(n), lx(n), ly(n);
    std::vector<std::size_t> left(n);
    for (std::size_t i = 0; i < n; ++i) {
        fx[i] = paths[i].front().x, fy[i] = paths[i].front().y;
        lx[i] = paths[i].back().x, ly[i] = paths[i].back().y;
        left[i] = i;
    }
    std::vector<Ends> order;
    order.reserve(n);
    PointMm at = start;
    for (std::size_t remaining = n; remaining > 0; --remaining) {
        std::size_t best = 0;
        bool bestReversed = false;
        double bestSq = std::numeric_limits<double>::infinity();
        for (std::size_t k = 0; k < remaining; ++k) {
            const double dfx = fx[k] - at.x, dfy = fy[k] - at.y, dlx = lx[k] - at.x, dly = ly[k] - at.y;
            const double toFirst = dfx * dfx + dfy * dfy, toLast = dlx * dlx + dly * dly;
            if (toFirst < bestSq)
                bestSq = toFirst, best = k, bestReversed = false;
            if (toLast < bestSq)
                bestSq = toLast, best = k, bestReversed = true;
        }
        const std::size_t path = left[best];
        const PointMm first{fx[best], fy[best]}, last{lx[best], ly[best]};
        order.push_back({bestReversed ? last : first, bestReversed ? first : last, path, bestReversed});
        at = order.back().last;
        // Removed by moving the last one into its place.
        const std::size_t end = remaining - 1;
        fx[best] = fx[end], fy[best] = fy[end], lx[best] = lx[end], ly[best] = ly[end], left[best] = left[end];
    }
    paths = applied(paths, order);
}

std::int64_t improveByTwoOpt(std::vector<PlotPath>& paths, PointMm start, const OrderLimits& limits)
{
    const std::size_t n = paths.size();
    std::vector<Ends> order(n);
    for (std::size_t i = 0; i < n; ++i)
        order[i] = {paths[i].front(), paths[i].back(), i, false};
    std::int64_t trials = 0, reversals = 0;
    bool improved = true;
    // Reversing paths i..j changes only the travel into i and out of j: the travel inside
    // the run is the same, walked the other way.
    while (improved && trials < limits.twoOptTrials) {
        improved = false;
        for (std::size_t i = 0; i < n && trials < limits.twoOptTrials; ++i) {
            const PointMm before = i == 0 ? start : order[i - 1].last;
            double into = distance(before, order[i].first);
            for (std::size_t j = i; j < n; ++j) {
                const double out = j + 1 < n ? distance(order[j].last, order[j + 1].first) : 0;
                const double newInto = distance(before, order[j].last);
                const double newOut = j + 1 < n ? distance(order[i].first, order[j + 1].first) : 0;
                if (newInto + newOut < into + out - 1e-9) {
                    std::reverse(order.begin() + std::ptrdiff_t(i), order.begin() + std::ptrdiff_t(j) + 1);
                    for (std::size_t k = i; k <= j; ++k) {
                        std::swap(order[k].first, order[k].last);
                        order[k].reversed = !order[k].reversed;
                    }
                    into = distance(before, order[i].first);
                    improved = true;
                    ++reversals;
                }
            }
            trials += std::int64_t(n - i);
        }
    }
    paths = applied(paths, order);
    return reversals;
}

void orderLayers(PlotDrawing& drawing, const OrderLimits& limits)
{
    for (PlotLayer& layer : drawing.layers) {
        orderGreedily(layer.paths, {0, 0});
        improveByTwoOpt(layer.paths, {0, 0}, limits);
    }
}

} // namespace gridora
