#include "print/PaintingRectangles.h"

#include "painting/PaintedRows.h"
#include "painting/PictureRows.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <optional>

namespace gridora {

namespace {

// Appends the part of (l, t, r, b) inside the canvas, when any.
void addClipped(PaintingRectangles& out, int l, int t, int r, int b, Colour32 colour)
{
    l = std::max(l, 0);
    t = std::max(t, 0);
    r = std::min(r, out.width);
    b = std::min(b, out.height);
    if (r > l && b > t)
        out.rects.push_back({l, t, r, b, colour});
}

// The four one-pixel sides of Bitmap32::outline(x1, y1, x2, y2).
void addOutline(PaintingRectangles& out, int x1, int y1, int x2, int y2, Colour32 colour)
{
    if (x2 <= x1 || y2 <= y1)
        return;
    addClipped(out, x1, y1, x2, y1 + 1, colour);
    addClipped(out, x1, y2 - 1, x2, y2, colour);
    addClipped(out, x1, y1, x1 + 1, y2, colour);
    addClipped(out, x2 - 1, y1, x2, y2, colour);
}

// The frame h pixels thick inside (l, t, r, b). The nested outlines of a rectangle no
// more than 2h wide or high leave no hole: they cover it whole.
void addFrame(PaintingRectangles& out, int l, int t, int r, int b, int h, Colour32 colour)
{
    if (r <= l || b <= t)
        return;
    if (r - l <= 2 * h || b - t <= 2 * h) {
        addClipped(out, l, t, r, b, colour);
        return;
    }
    addClipped(out, l, t, r, t + h, colour);
    addClipped(out, l, b - h, r, b, colour);
    addClipped(out, l, t + h, l + h, b - h, colour);
    addClipped(out, r - h, t + h, r, b - h, colour);
}

// A half-open run of canvas rows or columns.
struct Span
{
    int begin = 0;
    int end = 0;
    bool empty() const { return end <= begin; }
};

// What the edge removal does along one axis of `length` pixels: every pixel of the
// bands takes the colour of one source pixel, the middle stays. A source outside the
// canvas reads as Bitmap32::OuterColour.
class EdgeMap
{
public:
    EdgeMap(int length, int penWidth)
    {
        const int bottomStart = std::max(0, length - penWidth);
        const std::optional<int> topSource =
            penWidth + 1 < length ? std::optional<int>(penWidth + 1) : std::nullopt;
        // The far band copies after the near one, so its source may already be a copy.
        const int farRead = length - penWidth - 1;
        std::optional<int> bottomSource;
        if (farRead >= 0)
            bottomSource = farRead <= penWidth ? topSource : std::optional<int>(farRead);
        near = {{0, std::min(penWidth + 1, bottomStart)}, topSource};
        middle = {penWidth + 1, bottomStart};
        far = {{bottomStart, length}, bottomSource};
    }

    // The pixels whose source lies in [from, to), in order, adjacent runs joined.
    std::vector<Span> preimage(int from, int to) const
    {
        std::vector<Span> spans;
        const auto add = [&spans](Span s) {
            if (s.empty())
                return;
            if (!spans.empty() && spans.back().end == s.begin)
                spans.back().end = s.end;
            else
                spans.push_back(s);
        };
        const auto inRange = [from, to](const std::optional<int>& s) { return s && *s >= from && *s < to; };
        if (inRange(near.source))
            add(near.span);
        add({std::max(middle.begin, from), std::min(middle.end, to)});
        if (inRange(far.source))
            add(far.span);
        return spans;
    }

    // The bands whose source lies outside the canvas.
    std::vector<Span> outside() const
    {
        std::vector<Span> spans;
        for (const Band* band : {&near, &far})
            if (!band->source && !band->span.empty())
                spans.push_back(band->span);
        return spans;
    }

private:
    struct Band
    {
        Span span;
        std::optional<int> source;
    };
    Band near, far;
    Span middle;
};

// The canvas after the edge removal: each rectangle moved to the pixels that copy it,
// in the same order, then the pixels that copy from outside the canvas.
PaintingRectangles withoutEdge(const PaintingRectangles& drawn, int penWidth)
{
    const EdgeMap columns(drawn.width, penWidth), rows(drawn.height, penWidth);
    PaintingRectangles out{drawn.width, drawn.height, {}, 0};
    out.rects.reserve(drawn.rects.size());
    for (std::size_t i = 0; i < drawn.rects.size(); ++i) {
        if (i == drawn.firstLine)
            out.firstLine = out.rects.size();
        const ColourRect& r = drawn.rects[i];
        for (const Span& y : rows.preimage(r.top, r.bottom))
            for (const Span& x : columns.preimage(r.left, r.right))
                out.rects.push_back({x.begin, y.begin, x.end, y.end, r.colour});
    }
    if (drawn.firstLine >= drawn.rects.size())
        out.firstLine = out.rects.size();
    for (const Span& y : rows.outside())
        addClipped(out, 0, y.begin, out.width, y.end, Bitmap32::OuterColour);
    for (const Span& x : columns.outside())
        addClipped(out, x.begin, 0, x.end, out.height, Bitmap32::OuterColour);
    return out;
}

} // namespace

PaintingRectangles rectanglesOfTables(const Painting& p, const Palette& palette, int penWidth, bool drawEdge)
{
    PaintingRectangles out{p.width, p.height, {}, 0};
    const int n = std::clamp(p.AreaCount, 0, AreaCapacity);
    out.rects.reserve(std::size_t(n) * 7 + 5);

    // The blank canvas, then the areas in slot order: a later slot wins where two overlap.
    addClipped(out, 0, 0, p.width, p.height, palette[White]);
    for (int i = 1; i <= n; ++i) {
        const std::int32_t colour = p.AreaColour[std::size_t(i)];
        const AreaRect& r = p.AreaTable[std::size_t(i)];
        if (colour >= Red && colour <= Black)
            addClipped(out, r.left, r.top, r.right, r.bottom, palette[std::size_t(colour)]);
    }
    out.firstLine = out.rects.size();

    const Colour32 line = opaque(palette[LineColour]);
    const int h = penWidth / 2;
    if (h == 0) {
        // A one-pixel pen outlines each area including its Right and Bottom.
        addOutline(out, 0, 0, p.width, p.height, line);
        for (int i = 1; i <= n; ++i) {
            const AreaRect& r = p.AreaTable[std::size_t(i)];
            addOutline(out, r.left, r.top, r.right + 1, r.bottom + 1, line);
        }
    } else {
        addFrame(out, 0, 0, p.width, p.height, h, line);
        for (int i = 1; i <= n; ++i) {
            const AreaRect& r = p.AreaTable[std::size_t(i)];
            addFrame(out, r.left, r.top, r.right, r.bottom, h, line);
        }
        if (penWidth % 2 == 1)
            for (int i = 1; i <= n; ++i) {
                const AreaRect& r = p.AreaTable[std::size_t(i)];
                addClipped(out, r.left, r.top + h, r.right, r.top + h + 1, line);
                addClipped(out, r.left + h, r.top, r.left + h + 1, r.bottom, line);
            }
    }
    return drawEdge ? out : withoutEdge(out, penWidth);
}

PaintingRectangles rectanglesOfPicture(const Bitmap32& picture)
{
    return rectanglesOfPicture(BitmapRows(picture));
}

PaintingRectangles rectanglesOfPicture(const PictureRows& picture)
{
    PaintingRectangles out{picture.width(), picture.height(), {}, 0};
    forEachColourBlock(picture, [&out](const ColourBlock& b) {
        out.rects.push_back({b.left, b.top, b.right, b.bottom, b.colour});
    });
    out.firstLine = out.rects.size();
    return out;
}

Bitmap32 rasterise(const PaintingRectangles& rectangles)
{
    Bitmap32 canvas(rectangles.width, rectangles.height, 0u);
    for (const ColourRect& r : rectangles.rects)
        canvas.fillRect(r.left, r.top, r.right, r.bottom, r.colour);
    return canvas;
}

bool drawsExactly(const PaintingRectangles& rectangles, const PictureRows& picture)
{
    const int width = rectangles.width, height = rectangles.height;
    if (width != picture.width() || height != picture.height())
        return false;
    if (width <= 0 || height <= 0)
        return true;
    // A band of rows drawn at a time, never the whole canvas: the picture may be as large
    // as a painting can be.
    const int bandRows = std::clamp(int((std::size_t(4) << 20) / (std::size_t(width) * sizeof(Colour32))), 1, height);
    Bitmap32 band(width, bandRows, 0u);
    int bandTop = -bandRows;
    const auto drawBand = [&](int top) {
        bandTop = top;
        band.fillRect(0, 0, width, bandRows, 0u);
        const int bottom = top + bandRows;
        for (const ColourRect& r : rectangles.rects)
            if (r.bottom > top && r.top < bottom)
                band.fillRect(r.left, std::max(r.top, top) - top, r.right, std::min(r.bottom, bottom) - top, r.colour);
    };
    return picture.bands(RowOrder::TopDown, [&](std::span<const RowRun> runs) {
        for (const RowRun& run : runs)
            for (int y = run.top; y < run.top + run.count; ++y) {
                if (y < bandTop || y >= bandTop + bandRows)
                    drawBand(y - y % bandRows);
                if (std::memcmp(band.pixels().data() + std::size_t(y - bandTop) * std::size_t(width), run.pixels,
                                std::size_t(width) * sizeof(Colour32)) != 0)
                    return false;
            }
        return true;
    });
}

PaintingRectangles printRectangles(const Painting& painting, const PaintingValues& values)
{
    const Bitmap32& bitmap = painting.WorkBitmap;
    std::unique_ptr<PictureRows> picture;
    if (!bitmap.empty() && bitmap.width() == painting.width && bitmap.height() == painting.height)
        picture = std::make_unique<BitmapRows>(bitmap);
    else
        picture = std::make_unique<PaintedRows>(painting, values);
    if (painting.AreaCount > 0) {
        PaintingRectangles tables = rectanglesOfTables(painting, values.palette(), values.widthBar, values.drawEdge);
        if (drawsExactly(tables, *picture))
            return tables;
    }
    return rectanglesOfPicture(*picture);
}

} // namespace gridora
