#include "plot/PlotGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace gridora {

namespace {

// The painting cut along every edge of its rectangles: cell (i, j) spans columns
// xs[i]..xs[i+1] and rows ys[j]..ys[j+1] and shows one colour throughout.
struct CellGrid
{
    std::vector<int> xs, ys;
    std::vector<Colour32> colours;  // row by row, (xs.size() - 1) per row

    int columns() const { return int(xs.size()) - 1; }
    int rows() const { return int(ys.size()) - 1; }
    Colour32 at(int i, int j) const { return colours[std::size_t(j) * std::size_t(columns()) + std::size_t(i)]; }
};

std::vector<int> edgesOf(const PaintingRectangles& r, bool horizontal)
{
    std::vector<int> edges{0, horizontal ? r.width : r.height};
    for (const ColourRect& c : r.rects) {
        edges.push_back(horizontal ? c.left : c.top);
        edges.push_back(horizontal ? c.right : c.bottom);
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    return edges;
}

CellGrid cellGrid(const PaintingRectangles& r, Colour32 background)
{
    CellGrid grid{edgesOf(r, true), edgesOf(r, false), {}};
    grid.colours.assign(std::size_t(grid.columns()) * std::size_t(grid.rows()), background);
    const auto index = [](const std::vector<int>& edges, int value) {
        return int(std::lower_bound(edges.begin(), edges.end(), value) - edges.begin());
    };
    // Later rectangles cover earlier ones, as when they are painted.
    for (const ColourRect& c : r.rects) {
        const int i0 = index(grid.xs, c.left), i1 = index(grid.xs, c.right);
        const int j0 = index(grid.ys, c.top), j1 = index(grid.ys, c.bottom);
        for (int j = j0; j < j1; ++j)
            std::fill_n(grid.colours.begin() + std::ptrdiff_t(j) * grid.columns() + i0, i1 - i0, c.colour);
    }
    return grid;
}

// Runs of one colour along each line of cells (rows, or columns when `byColumns`), a run
// repeated exactly in the next lines made one rectangle. Calls keep(rect) for each.
template <typename Keep>
void runRectangles(const CellGrid& grid, bool byColumns, Colour32 skipped, Keep keep)
{
    const int lines = byColumns ? grid.columns() : grid.rows();
    const int length = byColumns ? grid.rows() : grid.columns();
    const auto colourAt = [&](int along, int line) { return byColumns ? grid.at(line, along) : grid.at(along, line); };
    struct Run
    {
        int begin, end, firstLine;
        Colour32 colour;
    };
    const auto close = [&](const Run& run, int endLine) {
        const std::vector<int>& along = byColumns ? grid.ys : grid.xs;
        const std::vector<int>& across = byColumns ? grid.xs : grid.ys;
        ColourRect rect{along[std::size_t(run.begin)], across[std::size_t(run.firstLine)], along[std::size_t(run.end)],
                        across[std::size_t(endLine)], run.colour};
        if (byColumns)
            rect = {rect.top, rect.left, rect.bottom, rect.right, rect.colour};
        keep(rect);
    };
    std::vector<Run> open, next;
    for (int line = 0; line <= lines; ++line) {
        next.clear();
        std::size_t o = 0;
        for (int a = 0; line < lines && a < length;) {
            const Colour32 colour = colourAt(a, line);
            int b = a + 1;
            while (b < length && colourAt(b, line) == colour)
                ++b;
            if (colour != skipped) {
                // Runs are disjoint and in order, so the run this one may continue is found by walking on.
                while (o < open.size() && open[o].begin < a)
                    close(open[o++], line);
                if (o < open.size() && open[o].begin == a && open[o].end == b && open[o].colour == colour)
                    next.push_back(open[o++]);
                else
                    next.push_back({a, b, line, colour});
            }
            a = b;
        }
        while (o < open.size())
            close(open[o++], line);
        std::swap(open, next);
    }
}

std::string colourName(Colour32 colour, const Palette& palette)
{
    static constexpr std::array<const char*, 7> names{"", "red", "blue", "yellow", "white", "black", "black"};
    for (std::size_t i = 1; i < palette.size(); ++i)
        if (palette[i] == colour)
            return names[i];
    return "colour";
}

// Perceived lightness of an opaque colour, 0 (black) to 255 (white).
double lightness(Colour32 c)
{
    return 0.299 * double((c >> 16) & 0xFF) + 0.587 * double((c >> 8) & 0xFF) + 0.114 * double(c & 0xFF);
}

// The rectangles of one cover by the edges a crossing line's end can lie on.
class CrossingIndex
{
public:
    explicit CrossingIndex(const std::vector<ColourRect>& rects)
    {
        for (const ColourRect& r : rects) {
            const bool wide = r.right - r.left >= r.bottom - r.top;
            (wide ? byTop : byLeft)[wide ? r.top : r.left].push_back(r);
            (wide ? byBottom : byRight)[wide ? r.bottom : r.right].push_back(r);
        }
    }

    // The width of a rectangle across r's first end (left end when r runs along x, else
    // top) that reaches past r on both sides; 0 when there is none.
    int widthAtStart(const ColourRect& r, bool alongX) const
    {
        return alongX ? across(byLeft, r.left, r, false) : across(byTop, r.top, r, true);
    }
    int widthAtEnd(const ColourRect& r, bool alongX) const
    {
        return alongX ? across(byRight, r.right, r, false) : across(byBottom, r.bottom, r, true);
    }

private:
    using Edges = std::map<int, std::vector<ColourRect>>;

    // A rectangle on `edge` of `edges` that runs across r's end (along x when `wide`),
    // reaching strictly past r on both sides, so that r's end corners lie inside it and
    // not at its own ends: its width across, the widest when there are several.
    static int across(const Edges& edges, int edge, const ColourRect& r, bool wide)
    {
        const auto found = edges.find(edge);
        int width = 0;
        if (found == edges.end())
            return width;
        for (const ColourRect& q : found->second)
            if (wide ? q.left < r.left && q.right > r.right : q.top < r.top && q.bottom > r.bottom)
                width = std::max(width, wide ? q.bottom - q.top : q.right - q.left);
        return width;
    }

    Edges byTop, byBottom, byLeft, byRight;
};

} // namespace

double distance(PointMm a, PointMm b)
{
    const double dx = a.x - b.x, dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

std::vector<ColourCover> colourCovers(const PaintingRectangles& rectangles, Colour32 skipped)
{
    const CellGrid grid = cellGrid(rectangles, skipped);
    std::map<Colour32, std::vector<ColourRect>> covers;
    // A rectangle of the row runs that is at least as wide as high is kept, and one of the
    // column runs that is higher than wide: a pixel whose row rectangle is higher than wide
    // lies in a column rectangle no wider than that one and at least as high, so it is kept.
    runRectangles(grid, false, skipped, [&](const ColourRect& r) {
        if (r.right - r.left >= r.bottom - r.top)
            covers[r.colour].push_back(r);
    });
    runRectangles(grid, true, skipped, [&](const ColourRect& r) {
        if (r.bottom - r.top > r.right - r.left)
            covers[r.colour].push_back(r);
    });
    std::vector<ColourCover> out;
    for (auto& [colour, rects] : covers)
        out.push_back({colour, std::move(rects)});
    return out;
}

PlotPath hatchPath(const RectMm& area, double pen, HatchEnds ends)
{
    const bool alongX = area.width >= area.height;
    const double across = alongX ? area.height : area.width;
    double from = (alongX ? area.x : area.y) + ends.start, to = (alongX ? area.right() : area.bottom()) - ends.end;
    if (from > to)
        from = to = (from + to) / 2;
    const double base = alongX ? area.y : area.x;
    // A tiny allowance, so a side that is a whole number of pens wide does not get one more stroke.
    const int strokes = across <= pen ? 1 : int(std::ceil(across / pen - 1e-9));
    const double step = strokes > 1 ? (across - pen) / double(strokes - 1) : 0;
    PlotPath path;
    path.reserve(std::size_t(2 * strokes));
    for (int k = 0; k < strokes; ++k) {
        const double offset = base + (strokes == 1 ? across / 2 : pen / 2 + step * k);
        const bool forward = k % 2 == 0;
        const double a = forward ? from : to, b = forward ? to : from;
        path.push_back(alongX ? PointMm{a, offset} : PointMm{offset, a});
        path.push_back(alongX ? PointMm{b, offset} : PointMm{offset, b});
    }
    return path;
}

PlotDrawing plotDrawing(const PaintingRectangles& rectangles, const Palette& palette, const RectMm& placement,
                        SizeMm page, double pen)
{
    PlotDrawing drawing{page, pen, {}};
    if (rectangles.width <= 0 || rectangles.height <= 0)
        return drawing;
    const double sx = placement.width / rectangles.width, sy = placement.height / rectangles.height;
    for (const ColourCover& cover : colourCovers(rectangles, palette[4])) {
        PlotLayer layer{cover.colour, colourName(cover.colour, palette), {}};
        const CrossingIndex crossings(cover.rects);
        for (const ColourRect& r : cover.rects) {
            const RectMm mm{placement.x + r.left * sx, placement.y + r.top * sy, (r.right - r.left) * sx,
                            (r.bottom - r.top) * sy};
            const bool alongX = mm.width >= mm.height;
            const double scale = alongX ? sy : sx;  // the crossing rectangle's width runs across x or y
            const auto inset = [&](int width) { return width > 0 ? std::min(pen / 2, width * scale) : 0.0; };
            layer.paths.push_back(hatchPath(mm, pen, {inset(crossings.widthAtStart(r, alongX)),
                                                      inset(crossings.widthAtEnd(r, alongX))}));
        }
        drawing.layers.push_back(std::move(layer));
    }
    std::stable_sort(drawing.layers.begin(), drawing.layers.end(), [](const PlotLayer& a, const PlotLayer& b) {
        return lightness(a.colour) > lightness(b.colour);
    });
    // Reading order: top to bottom, then left to right, by each path's first point.
    for (PlotLayer& layer : drawing.layers)
        std::stable_sort(layer.paths.begin(), layer.paths.end(), [](const PlotPath& a, const PlotPath& b) {
            return a.front().y != b.front().y ? a.front().y < b.front().y : a.front().x < b.front().x;
        });
    return drawing;
}

} // namespace gridora
