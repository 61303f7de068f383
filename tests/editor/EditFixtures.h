#pragma once

// Small hand-made paintings for the editor tests, and the full redraw that every
// in-place edit must agree with.
#include "editor/EditResult.h"
#include "painting/ControlValues.h"
#include "painting/Finishing.h"
#include "painting/PaintingModel.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

namespace gridora::test {

inline ControlValues editValues(int penWidth, bool drawEdge = true)
{
    ControlValues v;
    v.widthBar = penWidth;
    v.drawEdge = drawEdge;
    for (std::size_t i = 0; i < v.swatches.size(); ++i)
        v.swatches[i] = DesignSwatchColours[i];
    v.swatches[5] = 0x202020;  // a line colour distinct from the black areas
    // The size of the next painting; edits must ignore it and use the painting's own size.
    v.paintWidth = 1200;
    v.paintHeight = 48;
    return v;
}

// Draws the whole painting from its table as the finishing does: every area filled,
// every line drawn, the edge removed when the switch is off.
inline void redrawAll(Painting& p, const ControlValues& v)
{
    const Palette palette = v.palette();
    for (int i = 1; i <= p.AreaCount; ++i)
        FillArea(p, i, palette);
    DrawLines(p, v.widthBar, palette[LineColour]);
    if (!v.drawEdge)
        RemoveEdge(p, v.widthBar);
}

// A painting of the given areas (slots 1..n in order) on a width x height canvas.
inline std::unique_ptr<Painting> makePainting(int width, int height,
                                              const std::vector<std::pair<AreaRect, int>>& areas,
                                              const ControlValues& v)
{
    auto p = std::make_unique<Painting>();
    p->freeAllSlots();
    p->startCanvas(width, height, v.palette()[White]);
    for (const auto& [rect, colour] : areas) {
        ++p->AreaCount;
        p->AreaTable[std::size_t(p->AreaCount)] = rect;
        p->AreaColour[std::size_t(p->AreaCount)] = colour;
        p->AreaSize[std::size_t(p->AreaCount)] = (rect.right - rect.left) * (rect.bottom - rect.top);
    }
    redrawAll(*p, v);
    return p;
}

// Nine 100 x 100 cells on 300 x 300, slots 1..9 row by row: slot 5 is the centre.
inline std::unique_ptr<Painting> nineCells(const ControlValues& v)
{
    std::vector<std::pair<AreaRect, int>> areas;
    int colour = Red;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            areas.push_back({{col * 100, row * 100, col * 100 + 100, row * 100 + 100}, colour});
            colour = colour % Black + 1;
        }
    return makePainting(300, 300, areas, v);
}

// The picture a full redraw of the current table gives, drawn over a copy of the
// current bitmap as the finishing draws over the previous picture.
inline Bitmap32 fullRedrawOf(const Painting& p, const ControlValues& v)
{
    auto copy = std::make_unique<Painting>(p);
    redrawAll(*copy, v);
    return copy->WorkBitmap;
}

// Every pixel that differs between `before` and `after` lies in a dirty block.
inline ::testing::AssertionResult changesAreDirty(const Bitmap32& before, const Bitmap32& after,
                                                  const EditResult& result)
{
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x) {
            if (before.pixel(x, y) == after.pixel(x, y))
                continue;
            bool covered = false;
            for (const AreaRect& r : result.dirty)
                covered = covered || (x >= r.left && x < r.right && y >= r.top && y < r.bottom);
            if (!covered)
                return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") changed outside the dirty blocks";
        }
    return ::testing::AssertionSuccess();
}

// Same size and pixels; a failure names the first differing pixel.
inline ::testing::AssertionResult samePicture(const Bitmap32& expected, const Bitmap32& actual)
{
    if (expected.width() != actual.width() || expected.height() != actual.height())
        return ::testing::AssertionFailure() << "sizes differ";
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x)
            if (expected.pixel(x, y) != actual.pixel(x, y)) {
                char text[96];
                std::snprintf(text, sizeof text, "pixel (%d, %d) is %08X, expected %08X", x, y, actual.pixel(x, y),
                              expected.pixel(x, y));
                return ::testing::AssertionFailure() << text;
            }
    return ::testing::AssertionSuccess();
}

} // namespace gridora::test

namespace gridora {
inline void PrintTo(const AreaRect& r, std::ostream* os)
{
    *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
} // namespace gridora
