#include "plot/PathOrder.h"

#include <algorithm>
#include <cmath>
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

namespace {

// The k nearest other ends of every end, `k` ids a row, found through a grid of buckets
// holding about two ends each. A row is padded with its own id where fewer exist.
std::vector<std::uint32_t> nearestEnds(const std::vector<PointMm>& ends, std::size_t k)
{
    const std::size_t n = ends.size();
    std::vector<std::uint32_t> nearest(n * k);
    if (n == 0)
        return nearest;
    double x0 = ends[0].x, y0 = ends[0].y, x1 = x0, y1 = y0;
    for (const PointMm& e : ends)
        x0 = std::min(x0, e.x), y0 = std::min(y0, e.y), x1 = std::max(x1, e.x), y1 = std::max(y1, e.y);
    // No more buckets than ends, also when the ends lie along a line.
    const double side = std::max({std::sqrt((x1 - x0) * (y1 - y0) * 2 / double(n)), (x1 - x0) / double(n),
                                  (y1 - y0) / double(n), 1e-9});
    const int columns = int((x1 - x0) / side) + 1, rows = int((y1 - y0) / side) + 1;
    const auto cellOf = [&](PointMm p) {
        return std::pair{std::min(columns - 1, int((p.x - x0) / side)), std::min(rows - 1, int((p.y - y0) / side))};
    };
    // Ends sorted by bucket: bucket c holds sorted[first[c] .. first[c + 1]).
    std::vector<std::uint32_t> first(std::size_t(columns) * std::size_t(rows) + 1, 0), sorted(n);
    for (const PointMm& e : ends) {
        const auto [c, r] = cellOf(e);
        ++first[std::size_t(r) * std::size_t(columns) + std::size_t(c) + 1];
    }
    for (std::size_t c = 1; c < first.size(); ++c)
        first[c] += first[c - 1];
    std::vector<std::uint32_t> fill(first.begin(), first.end() - 1);
    for (std::uint32_t e = 0; e < n; ++e) {
        const auto [c, r] = cellOf(ends[e]);
        sorted[fill[std::size_t(r) * std::size_t(columns) + std::size_t(c)]++] = e;
    }
    std::vector<std::pair<double, std::uint32_t>> best;  // a max-heap of the k nearest so far
    for (std::uint32_t e = 0; e < n; ++e) {
        best.clear();
        const auto [c, r] = cellOf(ends[e]);
        // Ring `ring` of buckets around the end's own lies at least (ring - 1) * side away.
        for (int ring = 0; ring <= std::max(columns, rows); ++ring) {
            if (best.size() == k && double(ring - 1) * side > std::sqrt(best.front().first))
                break;
            for (int rr = r - ring; rr <= r + ring; ++rr)
                // The ring's top and bottom rows whole, the rows between at its two sides.
                for (int cc = c - ring; cc <= c + ring; cc += (std::abs(rr - r) == ring || ring == 0) ? 1 : 2 * ring) {
                    if (rr < 0 || cc < 0 || rr >= rows || cc >= columns)
                        continue;
                    const std::size_t bucket = std::size_t(rr) * std::size_t(columns) + std::size_t(cc);
                    for (std::uint32_t at = first[bucket]; at < first[bucket + 1]; ++at) {
                        const std::uint32_t other = sorted[at];
                        if (other == e)
                            continue;
                        const double dx = ends[other].x - ends[e].x, dy = ends[other].y - ends[e].y;
                        const double d = dx * dx + dy * dy;
                        if (best.size() < k) {
                            best.emplace_back(d, other);
                            std::push_heap(best.begin(), best.end());
                        } else if (d < best.front().first) {
                            std::pop_heap(best.begin(), best.end());
                            best.back() = {d, other};
                            std::push_heap(best.begin(), best.end());
                        }
                    }
                }
        }
        for (std::size_t m = 0; m < k; ++m)
            nearest[e * k + m] = m < best.size() ? best[m].second : e;
    }
    return nearest;
}

// The paths in an order being improved. End 2m is path m's first point as given, 2m + 1
// its last; a reversed path is drawn from its end 2m + 1.
class TwoOptTour
{
public:
    TwoOptTour(const std::vector<PlotPath>& paths, PointMm start) : start(start), at(paths.size())
    {
        for (const PlotPath& path : paths) {
            ends.push_back(path.front());
            ends.push_back(path.back());
        }
        for (std::uint32_t m = 0; m < paths.size(); ++m) {
            order.push_back({m, false});
            at[m] = m;
        }
    }

    std::size_t size() const { return order.size(); }
    // The end where the path at position p is begun, and where it is left.
    std::uint32_t firstEnd(std::size_t p) const { return 2 * order[p].path + (order[p].reversed ? 1 : 0); }
    std::uint32_t lastEnd(std::size_t p) const { return 2 * order[p].path + (order[p].reversed ? 0 : 1); }
    std::size_t position(std::uint32_t end) const { return at[end / 2]; }

    // How much shorter the travel gets by drawing positions i..j (i <= j) backwards: only
    // the travel into i and out of j changes, the run itself is walked the other way.
    double gain(std::size_t i, std::size_t j) const
    {
        const PointMm before = i == 0 ? start : ends[lastEnd(i - 1)];
        const PointMm first = ends[firstEnd(i)], last = ends[lastEnd(j)];
        double g = distance(before, first) - distance(before, last);
        if (j + 1 < order.size()) {
            const PointMm next = ends[firstEnd(j + 1)];
            g += distance(last, next) - distance(first, next);
        }
        return g;
    }

    void reverse(std::size_t i, std::size_t j)
    {
        std::reverse(order.begin() + std::ptrdiff_t(i), order.begin() + std::ptrdiff_t(j) + 1);
        for (std::size_t p = i; p <= j; ++p) {
            order[p].reversed = !order[p].reversed;
            at[order[p].path] = p;
        }
    }

    std::vector<PlotPath> applied(std::vector<PlotPath>& paths) const
    {
        std::vector<PlotPath> out;
        out.reserve(order.size());
        for (const Step& step : order) {
            out.push_back(std::move(paths[step.path]));
            if (step.reversed)
                std::reverse(out.back().begin(), out.back().end());
        }
        return out;
    }

    std::vector<PointMm> ends;

private:
    struct Step
    {
        std::uint32_t path;
        bool reversed;
    };
    PointMm start;
    std::vector<Step> order;
    std::vector<std::size_t> at;  // position of each path
};

constexpr double MinGain = 1e-9;
constexpr std::size_t Neighbours = 8;

} // namespace

std::int64_t improveByTwoOpt(std::vector<PlotPath>& paths, PointMm start, const OrderLimits& limits)
{
    TwoOptTour tour(paths, start);
    const std::size_t n = tour.size();
    std::int64_t trials = 0, reversals = 0;
    const auto tryMove = [&](std::size_t i, std::size_t j) {
        ++trials;
        if (tour.gain(i, j) <= MinGain)
            return false;
        tour.reverse(i, j);
        ++reversals;
        return true;
    };
    // First only the moves that join an end to one of its nearest ends, which finds most of
    // the gain in a few passes of n x Neighbours trials: a new edge into position i from
    // near the end before it, or out of position j to near the end after it.
    const std::vector<std::uint32_t> nearest = nearestEnds(tour.ends, Neighbours);
    for (bool improved = true; improved && trials < limits.twoOptTrials;) {
        improved = false;
        for (std::size_t i = 1; i < n; ++i)
            for (std::size_t m = 0; m < Neighbours; ++m) {
                const std::uint32_t end = nearest[tour.lastEnd(i - 1) * Neighbours + m];
                const std::size_t j = tour.position(end);
                if (j >= i && tour.lastEnd(j) == end && tryMove(i, j))
                    improved = true;
            }
        for (std::size_t j = 0; j + 1 < n; ++j)
            for (std::size_t m = 0; m < Neighbours; ++m) {
                const std::uint32_t end = nearest[tour.firstEnd(j + 1) * Neighbours + m];
                const std::size_t i = tour.position(end);
                if (i <= j && tour.firstEnd(i) == end && tryMove(i, j))
                    improved = true;
            }
    }
    // Then every pair of positions, as long as the limit allows: on the few hundred paths
    // of a layer this reaches the order no single reversal can shorten.
    for (bool improved = true; improved && trials < limits.twoOptTrials;) {
        improved = false;
        for (std::size_t i = 0; i < n && trials < limits.twoOptTrials; ++i)
            for (std::size_t j = i; j < n; ++j)
                if (tryMove(i, j))
                    improved = true;
    }
    paths = tour.applied(paths);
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
