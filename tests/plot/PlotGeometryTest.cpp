#include "plot/PathOrder.h"
#include "plot/PlotGeometry.h"

#include "session/PaintingTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

using namespace gridora;

namespace {

constexpr Colour32 InkWhite = opaque(0xFFFFFF), InkBlack = opaque(0x000000), InkRed = opaque(0xFF0000);

// A painting of the design colours at `size`, its rectangles as it is printed.
PaintingRectangles paintingRectangles(int type, int penWidth, int width, int height, int gridSize,
                                      std::uint32_t seed, Palette* palette = nullptr,
                                      std::map<int, int>* areasByColour = nullptr)
{
    PaintingValues values;
    values.swatches = DesignSwatchColours;
    values.paintType = type;
    values.widthBar = penWidth;
    values.gridSize = gridSize;
    values.paintWidth = width;
    values.paintHeight = height;
    auto painting = std::make_unique<Painting>();
    RandomGenerator random;
    random.fixSeed(seed);
    EXPECT_EQ(paintByType(*painting, values, random), PaintStatus::Painted);
    if (palette)
        *palette = values.palette();
    if (areasByColour)
        for (int i = 1; i <= painting->AreaCount; ++i)
            if (painting->AreaTable[std::size_t(i)].inUse())
                ++(*areasByColour)[painting->AreaColour[std::size_t(i)]];
    return printRectangles(*painting, values);
}

// The ink of each layer sampled on a grid of `perMm` points a millimetre, computed here
// from the segments alone: a point is inked when it lies within half a pen of a segment.
// The grid covers the placement and a pen's width around it.
struct InkSamples
{
    RectMm area;
    double perMm;
    int columns, rows;
    std::vector<std::vector<bool>> inked;  // per layer, row by row

    PointMm centre(int i, int j) const { return {area.x + (i + 0.5) / perMm, area.y + (j + 0.5) / perMm}; }
};

double segmentDistance(PointMm p, PointMm a, PointMm b)
{
    const double dx = b.x - a.x, dy = b.y - a.y, lengthSq = dx * dx + dy * dy;
    const double t = lengthSq > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSq, 0.0, 1.0) : 0;
    return distance(p, {a.x + t * dx, a.y + t * dy});
}

InkSamples inkOf(const PlotDrawing& drawing, const RectMm& placement, double perMm)
{
    const double pen = drawing.pen;
    InkSamples ink{{placement.x - pen, placement.y - pen, placement.width + 2 * pen, placement.height + 2 * pen},
                   perMm, 0, 0, {}};
    ink.columns = int(std::lround(ink.area.width * perMm));
    ink.rows = int(std::lround(ink.area.height * perMm));
    const double reach = pen / 2 + 1e-9;
    for (const PlotLayer& layer : drawing.layers) {
        std::vector<bool> marks(std::size_t(ink.columns) * std::size_t(ink.rows), false);
        for (const PlotPath& path : layer.paths)
            for (std::size_t k = 1; k < path.size(); ++k) {
                const PointMm a = path[k - 1], b = path[k];
                const int i0 = std::max(0, int(std::floor((std::min(a.x, b.x) - reach - ink.area.x) * perMm)));
                const int i1 = std::min(ink.columns - 1, int(std::ceil((std::max(a.x, b.x) + reach - ink.area.x) * perMm)));
                const int j0 = std::max(0, int(std::floor((std::min(a.y, b.y) - reach - ink.area.y) * perMm)));
                const int j1 = std::min(ink.rows - 1, int(std::ceil((std::max(a.y, b.y) + reach - ink.area.y) * perMm)));
                for (int j = j0; j <= j1; ++j)
                    for (int i = i0; i <= i1; ++i)
                        if (segmentDistance(ink.centre(i, j), a, b) <= reach)
                            marks[std::size_t(j) * std::size_t(ink.columns) + std::size_t(i)] = true;
            }
        ink.inked.push_back(std::move(marks));
    }
    return ink;
}

// What the drawing misses and where it strays, checked against the painting's pixels.
struct InkCheck
{
    long uncovered = 0;      // points of a coloured area its layer does not ink
    long strayed = 0;        // inked points further than half a pen from any pixel of the layer's colour
    double widestStray = 0;  // the furthest such distance, in millimetres
};

InkCheck checkInk(const PaintingRectangles& rects, const PlotDrawing& drawing, const RectMm& placement, double perMm)
{
    const Bitmap32 picture = rasterise(rects);
    const double mmPerPx = placement.width / rects.width;
    const InkSamples ink = inkOf(drawing, placement, perMm);
    const auto colourAt = [&](PointMm p) -> std::optional<Colour32> {
        const int x = int(std::floor((p.x - placement.x) / mmPerPx)), y = int(std::floor((p.y - placement.y) / mmPerPx));
        if (x < 0 || y < 0 || x >= rects.width || y >= rects.height)
            return std::nullopt;
        return picture.pixel(x, y);
    };
    // Distance from p to the nearest pixel of `colour` within a pen's reach.
    const auto distanceTo = [&](PointMm p, Colour32 colour) {
        const double reach = drawing.pen;
        double nearest = 1e9;
        const int x0 = int(std::floor((p.x - reach - placement.x) / mmPerPx)), x1 = int(std::ceil((p.x + reach - placement.x) / mmPerPx));
        const int y0 = int(std::floor((p.y - reach - placement.y) / mmPerPx)), y1 = int(std::ceil((p.y + reach - placement.y) / mmPerPx));
        for (int y = std::max(0, y0); y <= std::min(rects.height - 1, y1); ++y)
            for (int x = std::max(0, x0); x <= std::min(rects.width - 1, x1); ++x)
                if (picture.pixel(x, y) == colour) {
                    const double left = placement.x + x * mmPerPx, top = placement.y + y * mmPerPx;
                    const double dx = std::max({left - p.x, 0.0, p.x - left - mmPerPx});
                    const double dy = std::max({top - p.y, 0.0, p.y - top - mmPerPx});
                    nearest = std::min(nearest, std::sqrt(dx * dx + dy * dy));
                }
        return nearest;
    };
    std::map<Colour32, std::size_t> layerOf;
    for (std::size_t l = 0; l < drawing.layers.size(); ++l)
        layerOf[drawing.layers[l].colour] = l;
    InkCheck check;
    for (int j = 0; j < ink.rows; ++j)
        for (int i = 0; i < ink.columns; ++i) {
            const PointMm p = ink.centre(i, j);
            const std::size_t at = std::size_t(j) * std::size_t(ink.columns) + std::size_t(i);
            const std::optional<Colour32> colour = colourAt(p);
            if (colour && *colour != InkWhite && (!layerOf.count(*colour) || !ink.inked[layerOf[*colour]][at]))
                ++check.uncovered;
            for (std::size_t l = 0; l < drawing.layers.size(); ++l)
                if (ink.inked[l][at] && colour != drawing.layers[l].colour) {
                    const double off = distanceTo(p, drawing.layers[l].colour);
                    check.widestStray = std::max(check.widestStray, off);
                    if (off > drawing.pen / 2 + 1e-9)
                        ++check.strayed;
                }
        }
    return check;
}

// Each segment of the layers as an unordered pair of its ends, counted.
std::map<std::pair<std::pair<double, double>, std::pair<double, double>>, int> segmentsOf(const PlotDrawing& drawing)
{
    std::map<std::pair<std::pair<double, double>, std::pair<double, double>>, int> segments;
    for (const PlotLayer& layer : drawing.layers)
        for (const PlotPath& path : layer.paths)
            for (std::size_t k = 1; k < path.size(); ++k) {
                auto a = std::make_pair(path[k - 1].x, path[k - 1].y), b = std::make_pair(path[k].x, path[k].y);
                ++segments[std::minmax(a, b)];
            }
    return segments;
}

} // namespace

// Both types, thin and thick lines, pens from 0.3 to 1 mm, areas from several pens wide
// down to narrower than the pen: every coloured point is inked by its colour's pen, and
// no ink lies more than half a pen from its own colour.
TEST(PlotGeometry, InkCoversEveryAreaAndStaysWithinHalfAPen)
{
    struct Case
    {
        int type, penWidth, width, height, gridSize;
        double mmPerPx, pen, perMm;
    };
    const Case cases[] = {
        {1, 4, 200, 140, 20, 0.2, 0.5, 20},   // lines 0.8 mm: two strokes
        {1, 1, 200, 140, 20, 0.2, 0.3, 20},   // lines 0.2 mm: one stroke, wider than the line
        {1, 10, 160, 120, 10, 0.25, 0.3, 16}, // lines 2.5 mm: nine strokes
        {2, 6, 200, 150, 20, 0.2, 1.0, 20},   // lines 1.2 mm: two strokes
        {2, 2, 200, 150, 5, 0.1, 0.7, 40},    // lines 0.2 mm, small areas
        {1, 3, 240, 160, 2, 0.05, 1.0, 40},   // tiny areas, a fraction of the pen
        {2, 8, 180, 120, 10, 0.2, 0.45, 20},  // sides that are no whole number of pens
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + ", line " + std::to_string(c.penWidth) + " px, pen " +
                     std::to_string(c.pen));
        Palette palette{};
        const PaintingRectangles rects = paintingRectangles(c.type, c.penWidth, c.width, c.height, c.gridSize,
                                                            std::uint32_t(31 * c.type + c.penWidth), &palette);
        const RectMm placement{10, 10, c.width * c.mmPerPx, c.height * c.mmPerPx};
        PlotDrawing drawing = plotDrawing(rects, palette, placement, {100, 100}, c.pen);
        ASSERT_GE(drawing.layers.size(), 2u);
        EXPECT_EQ(drawing.layers.back().colour, InkBlack);  // the darkest ink is laid last
        for (const PlotLayer& layer : drawing.layers)
            EXPECT_NE(layer.colour, InkWhite);
        orderLayers(drawing);
        const InkCheck check = checkInk(rects, drawing, placement, c.perMm);
        EXPECT_EQ(check.uncovered, 0);
        EXPECT_EQ(check.strayed, 0) << "furthest " << check.widestStray << " mm";
    }
}

// Areas of one and two pixels between lines, printed far smaller than the pen.
TEST(PlotGeometry, AreasNarrowerThanThePenGetOneStrokeDownTheMiddle)
{
    PaintingRectangles rects{12, 6, {}, 0};
    rects.rects = {{0, 0, 12, 6, InkWhite}, {1, 1, 2, 5, InkRed}, {4, 1, 6, 2, InkRed}, {0, 0, 12, 1, InkBlack},
                   {3, 0, 4, 6, InkBlack}};
    rects.firstLine = 3;
    Palette palette{};
    palette[1] = InkRed, palette[4] = InkWhite, palette[5] = palette[6] = InkBlack;
    const RectMm placement{5, 5, 12 * 0.1, 6 * 0.1};
    const PlotDrawing drawing = plotDrawing(rects, palette, placement, {20, 20}, 0.5);
    ASSERT_EQ(drawing.layers.size(), 2u);
    EXPECT_EQ(drawing.layers[0].name, "red");
    EXPECT_EQ(drawing.layers[1].name, "black");
    for (const PlotPath& path : drawing.layers[0].paths)
        EXPECT_EQ(path.size(), 2u);
    // The 0.1 x 0.4 mm area: one stroke down its middle, x = 5.15.
    EXPECT_TRUE(std::any_of(drawing.layers[0].paths.begin(), drawing.layers[0].paths.end(), [](const PlotPath& p) {
        return std::abs(p[0].x - 5.15) < 1e-9 && std::abs(p[1].x - 5.15) < 1e-9;
    }));
    const InkCheck check = checkInk(rects, drawing, placement, 100);
    EXPECT_EQ(check.uncovered, 0);
    EXPECT_EQ(check.strayed, 0) << "furthest " << check.widestStray << " mm";
}

// ceil(side / pen) strokes, the outer ones half a pen inside, evenly spaced.
TEST(PlotGeometry, HatchingSpacesStrokesNoMoreThanAPenApart)
{
    struct Case
    {
        RectMm area;
        double pen;
        std::vector<double> offsets;  // of the strokes across the area
        bool alongX;
    };
    const Case cases[] = {
        {{0, 0, 10, 2}, 0.5, {0.25, 0.75, 1.25, 1.75}, true},
        {{0, 0, 10, 2.1}, 0.5, {0.25, 0.65, 1.05, 1.45, 1.85}, true},
        {{3, 1, 0.3, 4}, 0.5, {3.15}, false},
        {{0, 0, 0.5, 0.5}, 0.5, {0.25}, true},
    };
    for (const Case& c : cases) {
        const PlotPath path = hatchPath(c.area, c.pen);
        ASSERT_EQ(path.size(), 2 * c.offsets.size());
        for (std::size_t k = 0; k < c.offsets.size(); ++k) {
            const PointMm a = path[2 * k], b = path[2 * k + 1];
            EXPECT_NEAR(c.alongX ? a.y : a.x, c.offsets[k], 1e-9);
            EXPECT_NEAR(c.alongX ? b.y : b.x, c.offsets[k], 1e-9);
            // Back and forth over the whole length.
            const double from = c.alongX ? c.area.x : c.area.y, to = c.alongX ? c.area.right() : c.area.bottom();
            EXPECT_NEAR(c.alongX ? a.x : a.y, k % 2 ? to : from, 1e-9);
            EXPECT_NEAR(c.alongX ? b.x : b.y, k % 2 ? from : to, 1e-9);
        }
    }
}

// The covers of each colour give its pixels exactly, and a line runs through a crossing.
TEST(PlotGeometry, ColourCoversGiveEachColoursPixelsAndRunLinesThroughCrossings)
{
    PaintingRectangles cross{20, 10, {{0, 0, 20, 10, InkWhite}, {0, 4, 20, 6, InkBlack}, {8, 0, 10, 10, InkBlack}}, 1};
    const std::vector<ColourCover> crossCovers = colourCovers(cross, InkWhite);
    ASSERT_EQ(crossCovers.size(), 1u);
    EXPECT_EQ(crossCovers[0].rects, (std::vector<ColourRect>{{0, 4, 20, 6, InkBlack}, {8, 0, 10, 10, InkBlack}}));

    for (int type = 1; type <= 2; ++type) {
        const PaintingRectangles rects = paintingRectangles(type, 3 * type, 300, 200, 15, std::uint32_t(type));
        const Bitmap32 picture = rasterise(rects);
        for (const ColourCover& cover : colourCovers(rects, InkWhite)) {
            Bitmap32 drawn(rects.width, rects.height, 0u);
            for (const ColourRect& r : cover.rects)
                drawn.fillRect(r.left, r.top, r.right, r.bottom, cover.colour);
            long differing = 0;
            for (int y = 0; y < rects.height; ++y)
                for (int x = 0; x < rects.width; ++x)
                    differing += (picture.pixel(x, y) == cover.colour) != (drawn.pixel(x, y) == cover.colour);
            EXPECT_EQ(differing, 0) << "type " << type << ", colour " << std::hex << cover.colour;
        }
    }
}

// Ordering moves and reverses paths but keeps every stroke, and shortens the travel:
// 2-opt never lengthens what the greedy order left, and the two together halve the
// travel of the whole paths in reading order at least.
TEST(PathOrder, OrderingKeepsTheStrokesAndShortensTheTravel)
{
    Palette palette{};
    const PaintingRectangles rects = paintingRectangles(1, 4, 600, 400, 10, 77, &palette);
    const RectMm placement{10, 10, 277, 277.0 * 400 / 600};
    const PlotDrawing reading = plotDrawing(rects, palette, placement, {297, 210}, 0.5);
    PlotDrawing greedy = reading;
    for (PlotLayer& layer : greedy.layers)
        orderGreedily(layer.paths, {0, 0});
    PlotDrawing improved = greedy;
    for (PlotLayer& layer : improved.layers)
        improveByTwoOpt(layer.paths, {0, 0});
    EXPECT_EQ(segmentsOf(greedy), segmentsOf(reading));
    EXPECT_EQ(segmentsOf(improved), segmentsOf(reading));
    double before = 0, after = 0;
    for (std::size_t l = 0; l < reading.layers.size(); ++l) {
        before += travelLength(reading.layers[l].paths, {0, 0});
        const double afterGreedy = travelLength(greedy.layers[l].paths, {0, 0});
        after += travelLength(improved.layers[l].paths, {0, 0});
        EXPECT_EQ(improved.layers[l].paths.size(), reading.layers[l].paths.size());
        EXPECT_LE(travelLength(improved.layers[l].paths, {0, 0}), afterGreedy + 1e-9) << "layer " << l;
    }
    EXPECT_LT(after, 0.5 * before);
}

// Three paths on a line drawn in the wrong order and direction: 2-opt straightens them.
TEST(PathOrder, TwoOptReversesARunThatDoublesBack)
{
    std::vector<PlotPath> paths{{{0, 0}, {1, 0}}, {{4, 0}, {3, 0}}, {{2, 0}, {2.5, 0}}, {{5, 0}, {6, 0}}};
    EXPECT_DOUBLE_EQ(travelLength(paths, {0, 0}), 0 + 3 + 1 + 2.5);
    improveByTwoOpt(paths, {0, 0});
    EXPECT_EQ(paths, (std::vector<PlotPath>{{{0, 0}, {1, 0}}, {{2, 0}, {2.5, 0}}, {{3, 0}, {4, 0}}, {{5, 0}, {6, 0}}}));
    EXPECT_DOUBLE_EQ(travelLength(paths, {0, 0}), 1 + 0.5 + 1);
}

// Each red, blue and yellow area is one path, so one pen lift.
TEST(PlotGeometry, EachColouredAreaIsOnePath)
{
    for (int type = 1; type <= 2; ++type)
        for (std::uint32_t seed = 1; seed <= 3; ++seed) {
            Palette palette{};
            std::map<int, int> areas;
            const PaintingRectangles rects = paintingRectangles(type, 2 + int(seed), 600, 400, 10, seed, &palette, &areas);
            ASSERT_GT(areas[Red] + areas[Blue] + areas[Yellow], 0);
            const PlotDrawing drawing = plotDrawing(rects, palette, {10, 10, 180, 120}, {210, 297}, 0.5);
            for (const int colour : {int(Red), int(Blue), int(Yellow)}) {
                const auto layer = std::find_if(drawing.layers.begin(), drawing.layers.end(),
                                                [&](const PlotLayer& l) { return l.colour == palette[std::size_t(colour)]; });
                const std::size_t paths = layer == drawing.layers.end() ? 0 : layer->paths.size();
                EXPECT_EQ(paths, std::size_t(areas[colour])) << "type " << type << ", seed " << seed << ", colour " << colour;
            }
        }
}

// Lines meeting and crossing inside a frame: a line's strokes stop short of the far side
// of the line it meets, so no black ink bulges onto the areas beside a junction.
TEST(PlotGeometry, LinesMeetingAnotherLineDoNotBulgePastIt)
{
    constexpr Colour32 Blue = opaque(0x0000FF), Yellow = opaque(0xFFFF00);
    PaintingRectangles rects{40, 30, {}, 4};
    rects.rects = {{0, 0, 40, 30, InkWhite},  {5, 5, 18, 14, InkRed},     {23, 5, 35, 14, Blue},
                   {5, 19, 35, 25, Yellow},   {0, 0, 40, 5, InkBlack},    {0, 25, 40, 30, InkBlack},
                   {0, 0, 5, 30, InkBlack},   {35, 0, 40, 30, InkBlack},  {0, 14, 40, 19, InkBlack},
                   {18, 0, 23, 14, InkBlack}};
    Palette palette{};
    palette[1] = InkRed, palette[2] = Blue, palette[3] = Yellow, palette[4] = InkWhite,
    palette[5] = palette[6] = InkBlack;
    const RectMm placement{2, 2, 4, 3};  // 0.1 mm a pixel; lines 0.5 mm, pen 0.3 mm
    const PlotDrawing drawing = plotDrawing(rects, palette, placement, {10, 10}, 0.3);
    ASSERT_EQ(drawing.layers.back().colour, InkBlack);
    EXPECT_EQ(checkInk(rects, drawing, placement, 100).uncovered, 0);

    const InkSamples ink = inkOf(drawing, placement, 100);
    const Bitmap32 picture = rasterise(rects);
    long blackOnColour = 0;
    for (int j = 0; j < ink.rows; ++j)
        for (int i = 0; i < ink.columns; ++i) {
            const PointMm p = ink.centre(i, j);
            const int x = int(std::floor((p.x - placement.x) * 10)), y = int(std::floor((p.y - placement.y) * 10));
            if (x >= 0 && y >= 0 && x < 40 && y < 30 && picture.pixel(x, y) != InkBlack &&
                ink.inked.back()[std::size_t(j) * std::size_t(ink.columns) + std::size_t(i)])
                ++blackOnColour;
        }
    EXPECT_EQ(blackOnColour, 0);
}
