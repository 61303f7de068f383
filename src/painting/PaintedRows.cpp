#include "painting/PaintedRows.h"

#include "painting/LineRects.h"

#include <algorithm>
#include <cstring>

namespace gridora {

namespace {

// About this many bytes of distinct rows go to the writer at a time.
constexpr std::size_t BandBytes = std::size_t(1) << 20;

// Coordinates this far outside the canvas draw nothing more than ones just outside it
// (every frame lies at most half the widest pen inside its rectangle); bringing a
// table's coordinates within this band keeps the line arithmetic (Right + 1, Left + c)
// away from the 32-bit limits that a project file can reach.
constexpr int OutsideBand = 64;

using Rect = PaintedRows::Rect;

// Paints rows of the rectangles in increasing order of the row asked for, keeping the
// rectangles that cross it. With `flipped`, row y is the picture's row height - 1 - y.
class RowSweep
{
public:
    RowSweep(const std::vector<Rect>& fills, const std::vector<Rect>& lines, int height, bool flipped,
             Colour32 background)
        : background(background)
    {
        const auto place = [&](const std::vector<Rect>& from, std::vector<Entry>& to) {
            to.reserve(from.size());
            for (std::size_t i = 0; i < from.size(); ++i) {
                Rect r = from[i];
                if (flipped)
                    r = {r.left, height - r.bottom, r.right, height - r.top, r.colour};
                to.push_back({r, i});
            }
            std::stable_sort(to.begin(), to.end(), [](const Entry& a, const Entry& b) { return a.r.top < b.r.top; });
        };
        place(fills, fillsByTop);
        place(lines, linesByTop);
    }

    // Row y, y never smaller than at the last call: the background, the fills in their
    // order, the lines.
    void paint(int y, Colour32* row, int width)
    {
        advance(y, fillsByTop, nextFill, activeFills, true);
        advance(y, linesByTop, nextLine, activeLines, false);
        std::fill(row, row + width, background);
        for (const Entry& e : activeFills)
            std::fill(row + e.r.left, row + e.r.right, e.r.colour);
        for (const Entry& e : activeLines)
            std::fill(row + e.r.left, row + e.r.right, e.r.colour);
    }

private:
    struct Entry
    {
        Rect r;
        std::size_t order;
    };

    static void advance(int y, const std::vector<Entry>& byTop, std::size_t& next, std::vector<Entry>& active,
                        bool keepOrder)
    {
        std::erase_if(active, [y](const Entry& e) { return e.r.bottom <= y; });
        for (; next < byTop.size() && byTop[next].r.top <= y; ++next) {
            const Entry& e = byTop[next];
            if (e.r.bottom <= y)
                continue;
            if (keepOrder)
                active.insert(std::upper_bound(active.begin(), active.end(), e.order,
                                               [](std::size_t order, const Entry& a) { return order < a.order; }),
                              e);
            else
                active.push_back(e);
        }
    }

    Colour32 background;
    std::vector<Entry> fillsByTop, linesByTop;
    std::size_t nextFill = 0, nextLine = 0;
    std::vector<Entry> activeFills, activeLines;
};

// The row of the picture before the edge removal that row y shows after it, or -1 for
// a row read from outside the canvas. The top band takes the row below it, then the
// bottom band the row above it (as the top pass left it).
int edgeSourceRow(int y, int height, int pen)
{
    int r = y >= height - pen ? height - pen - 1 : y;
    if (r < 0)
        return -1;
    if (r <= pen)
        r = pen + 1;
    return r < height ? r : -1;
}

// The column passes of the edge removal on one row: the left band takes the column
// right of it, then the right band the column left of it.
void removeEdgeColumns(Colour32* row, int width, int pen)
{
    const Colour32 left = pen + 1 < width ? row[pen + 1] : Bitmap32::OuterColour;
    std::fill(row, row + std::min(pen + 1, width), left);
    const Colour32 right = width - pen - 1 >= 0 ? row[width - pen - 1] : Bitmap32::OuterColour;
    std::fill(row + std::max(width - pen, 0), row + width, right);
}

} // namespace

PaintedRows::Parts PaintedRows::partsOf(const Painting& p, const PaintingValues& values)
{
    Parts parts;
    const int w = std::max(p.width, 0);
    const int h = std::max(p.height, 0);
    if (w == 0 || h == 0)
        return parts;
    parts.width = w;
    parts.height = h;
    const Palette palette = values.palette();
    parts.background = palette[White];
    const auto clipped = [&](int left, int top, int right, int bottom, Colour32 colour) {
        return Rect{std::max(left, 0), std::max(top, 0), std::min(right, w), std::min(bottom, h), colour};
    };
    const auto nonEmpty = [](const Rect& r) { return r.right > r.left && r.bottom > r.top; };
    const int count = std::clamp(p.AreaCount, 0, AreaCapacity);
    for (int i = 1; i <= count; ++i) {
        const std::int32_t colour = p.AreaColour[std::size_t(i)];
        const AreaRect& r = p.AreaTable[std::size_t(i)];
        if (colour < Red || colour > Black)
            continue;
        if (const Rect fill = clipped(r.left, r.top, r.right, r.bottom, palette[std::size_t(colour)]); nonEmpty(fill)) {
            parts.fills.push_back(fill);
            parts.fillSlots.push_back(i);
        }
    }

    auto frames = std::make_unique<Painting>();
    frames->width = w;
    frames->height = h;
    frames->AreaCount = count;
    const auto clampX = [&](std::int32_t x) { return std::clamp(x, -OutsideBand, w + OutsideBand); };
    const auto clampY = [&](std::int32_t y) { return std::clamp(y, -OutsideBand, h + OutsideBand); };
    for (int i = 1; i <= count; ++i) {
        const AreaRect& r = p.AreaTable[std::size_t(i)];
        frames->AreaTable[std::size_t(i)] = {clampX(r.left), clampY(r.top), clampX(r.right), clampY(r.bottom)};
    }
    const Colour32 lineColour = palette[LineColour];
    forEachSideRect(*frames, values.widthBar, [&](int slot, LineSide side, int left, int top, int right, int bottom) {
        if (const Rect line = clipped(left, top, right, bottom, lineColour); nonEmpty(line))
            parts.lines.push_back({line, slot, side});
    });
    if (!values.drawEdge)
        parts.edgePen = values.widthBar;
    return parts;
}

PaintedRows::PaintedRows(const Painting& p, const PaintingValues& values)
{
    Parts parts = partsOf(p, values);
    w = parts.width;
    h = parts.height;
    background = parts.background;
    fills = std::move(parts.fills);
    lines.reserve(parts.lines.size());
    for (const LineRect& line : parts.lines)
        lines.push_back(line.rect);
    edgePen = parts.edgePen;
}

PaintedRows::PaintedRows(int width, int height, Colour32 background, std::vector<Rect> fills, std::vector<Rect> lines,
                         int edgePen)
    : w(std::max(width, 0)), h(std::max(height, 0)), background(background), fills(std::move(fills)),
      lines(std::move(lines)), edgePen(edgePen)
{
    if (w == 0 || h == 0)
        w = h = 0;
}

bool PaintedRows::bands(RowOrder order, const RowBandSink& sink) const
{
    if (w == 0 || h == 0)
        return true;
    // The rows where the picture may change.
    std::vector<int> edges{0, h};
    edges.reserve(2 * (fills.size() + lines.size()) + 4);
    for (const auto* list : {&fills, &lines})
        for (const Rect& r : *list) {
            edges.push_back(r.top);
            edges.push_back(r.bottom);
        }
    if (edgePen >= 0) {
        edges.push_back(std::clamp(edgePen + 1, 0, h));
        edges.push_back(std::clamp(h - edgePen, 0, h));
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    const std::size_t stretches = edges.size() - 1;

    const bool down = order == RowOrder::TopDown;
    RowSweep sweep(fills, lines, h, !down, background);
    const std::size_t rowPixels = std::size_t(w);
    const std::size_t rowsPerBand = std::max<std::size_t>(1, BandBytes / (rowPixels * sizeof(Colour32)));
    // One more row than a band holds: the next row is painted there before it is known
    // whether it repeats the last one.
    std::vector<Colour32> buffer((rowsPerBand + 1) * rowPixels);
    std::vector<RowRun> runs;
    runs.reserve(rowsPerBand);

    for (std::size_t i = 0; i < stretches; ++i) {
        const std::size_t s = down ? i : stretches - 1 - i;
        const int top = edges[s];
        const int count = edges[s + 1] - top;
        Colour32* row = buffer.data() + runs.size() * rowPixels;
        const int source = edgePen >= 0 ? edgeSourceRow(top, h, edgePen) : top;
        if (source < 0)
            std::fill(row, row + rowPixels, Bitmap32::OuterColour);
        else
            sweep.paint(down ? source : h - 1 - source, row, w);
        if (edgePen >= 0)
            removeEdgeColumns(row, w, edgePen);

        if (!runs.empty() && std::memcmp(runs.back().pixels, row, rowPixels * sizeof(Colour32)) == 0) {
            RowRun& last = runs.back();
            last.count += count;
            if (!down)
                last.top = top;
            continue;
        }
        if (runs.size() == rowsPerBand) {
            if (!sink(runs))
                return false;
            runs.clear();
            std::copy(row, row + rowPixels, buffer.data());
            row = buffer.data();
        }
        runs.push_back({top, count, row});
    }
    return sink(runs);
}

} // namespace gridora
