#include "painting/ShareCount.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <vector>

namespace gridora {

namespace {

// A block of pixels: Left and Top inclusive, Right and Bottom exclusive.
struct Box
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool empty() const { return right <= left || bottom <= top; }
    std::int64_t area() const { return empty() ? 0 : std::int64_t(right - left) * (bottom - top); }
};

Box overlap(const Box& a, const Box& b)
{
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

bool meet(const Box& a, const Box& b) { return !overlap(a, b).empty(); }

// The blocks the line drawing paints for one slot (before clipping), whatever its shape:
// the outline reaching one past Right and Bottom for a pen below 2; otherwise the frame
// of h = pen / 2 nested outlines, which is the rectangle less its inside shrunk by h,
// and for an odd pen the extra line at Top + h and at Left + h.
std::vector<Box>& slotLines(const AreaRect& r, int pen, std::vector<Box>& lines)
{
    lines.clear();
    const int h = pen / 2;
    if (h == 0) {
        if (r.right + 1 > r.left && r.bottom + 1 > r.top) {
            lines.push_back({r.left, r.top, r.right + 1, r.top + 1});
            lines.push_back({r.left, r.bottom, r.right + 1, r.bottom + 1});
            lines.push_back({r.left, r.top, r.left + 1, r.bottom + 1});
            lines.push_back({r.right, r.top, r.right + 1, r.bottom + 1});
        }
        return lines;
    }
    if (r.right > r.left && r.bottom > r.top) {
        if (r.right - r.left > 2 * h && r.bottom - r.top > 2 * h) {
            lines.push_back({r.left, r.top, r.right, r.top + h});
            lines.push_back({r.left, r.bottom - h, r.right, r.bottom});
            lines.push_back({r.left, r.top + h, r.left + h, r.bottom - h});
            lines.push_back({r.right - h, r.top + h, r.right, r.bottom - h});
        } else {
            lines.push_back({r.left, r.top, r.right, r.bottom});
        }
    }
    if (pen % 2 == 1) {
        lines.push_back({r.left, r.top + h, r.right, r.top + h + 1});
        lines.push_back({r.left + h, r.top, r.left + h + 1, r.bottom});
    }
    return lines;
}

// True when no two of the blocks share a pixel: a sweep down the rows keeps the blocks
// crossing the current row, ordered by Left; they never overlap, so a new block only has
// to be checked against its two neighbours in that order.
bool disjoint(const std::vector<Box>& boxes)
{
    struct Event
    {
        int y;
        bool leaves;
        int index;
    };
    std::vector<Event> events;
    events.reserve(boxes.size() * 2);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        events.push_back({boxes[i].top, false, int(i)});
        events.push_back({boxes[i].bottom, true, int(i)});
    }
    // At one row, the blocks that end there leave before new ones come in.
    std::sort(events.begin(), events.end(),
              [](const Event& a, const Event& b) { return a.y != b.y ? a.y < b.y : a.leaves > b.leaves; });
    std::map<int, int> crossing;  // Left -> Right of the blocks crossing the row
    for (const Event& e : events) {
        const Box& box = boxes[std::size_t(e.index)];
        if (e.leaves) {
            crossing.erase(box.left);
            continue;
        }
        const auto next = crossing.lower_bound(box.left);
        if (next != crossing.end() && next->first < box.right)
            return false;
        if (next != crossing.begin() && std::prev(next)->second > box.left)
            return false;
        crossing.emplace_hint(next, box.left, box.right);
    }
    return true;
}

// The blocks of a canvas sorted into square cells, to find the few that can meet a
// given block without trying them all.
class BoxGrid
{
public:
    BoxGrid(const std::vector<Box>& boxes, int width, int height)
        : boxes(boxes), columns((width + Cell - 1) / Cell), rows((height + Cell - 1) / Cell)
    {
        start.assign(std::size_t(columns) * std::size_t(rows) + 1, 0);
        forEachCell([&](std::size_t cell, int) { ++start[cell + 1]; });
        std::partial_sum(start.begin(), start.end(), start.begin());
        items.resize(std::size_t(start.back()));
        std::vector<int> filled(start.begin(), start.end() - 1);
        forEachCell([&](std::size_t cell, int i) { items[std::size_t(filled[cell]++)] = i; });
    }

    // True when `box` (inside the canvas) shares a pixel with one of the blocks.
    bool meets(const Box& box) const
    {
        for (int cy = box.top / Cell; cy <= (box.bottom - 1) / Cell; ++cy)
            for (int cx = box.left / Cell; cx <= (box.right - 1) / Cell; ++cx) {
                const std::size_t cell = std::size_t(cy) * std::size_t(columns) + std::size_t(cx);
                for (int k = start[cell]; k < start[cell + 1]; ++k)
                    if (meet(box, boxes[std::size_t(items[std::size_t(k)])]))
                        return true;
            }
        return false;
    }

private:
    static constexpr int Cell = 64;

    template <typename Visit>
    void forEachCell(Visit visit) const
    {
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const Box& b = boxes[i];
            if (b.empty())
                continue;
            for (int cy = b.top / Cell; cy <= (b.bottom - 1) / Cell; ++cy)
                for (int cx = b.left / Cell; cx <= (b.right - 1) / Cell; ++cx)
                    visit(std::size_t(cy) * std::size_t(columns) + std::size_t(cx), int(i));
        }
    }

    const std::vector<Box>& boxes;
    int columns;
    int rows;
    std::vector<int> start;  // cell c holds items[start[c]..start[c + 1])
    std::vector<int> items;
};

// How often each of n rows (or columns) shows in the finished picture, as prefix sums
// (entry i: rows 0..i-1). Without the edge line, the first row inside each edge band
// is copied over the band, so it shows several times and the band rows not at all; the
// far band copies its row after the near band has been written, as the drawing does.
// `outer` counts the rows that show the colour outside the bitmap instead, which only a
// canvas smaller than its bands has.
std::vector<std::int64_t> timesShown(int n, int pen, bool removeEdge, std::int64_t& outer)
{
    std::vector<int> source(static_cast<std::size_t>(n));
    std::iota(source.begin(), source.end(), 0);
    if (removeEdge) {
        const int nearRow = pen + 1;
        const int fromNear = nearRow < n ? nearRow : -1;
        for (int i = 0; i <= pen && i < n; ++i)
            source[std::size_t(i)] = fromNear;
        const int farRow = n - pen - 1;
        const int fromFar = farRow >= 0 ? source[std::size_t(farRow)] : -1;
        for (int i = std::max(0, n - pen); i < n; ++i)
            source[std::size_t(i)] = fromFar;
    }
    std::vector<std::int64_t> prefix(std::size_t(n) + 1, 0);
    outer = 0;
    for (const int s : source) {
        if (s < 0)
            ++outer;
        else
            ++prefix[std::size_t(s) + 1];
    }
    std::partial_sum(prefix.begin(), prefix.end(), prefix.begin());
    return prefix;
}

bool isAreaColour(std::int32_t colour) { return colour >= Red && colour <= Black; }

} // namespace

// Why the count is exact for the tables it accepts. Every pixel is a line pixel except
// the inside of an area in use: its rectangle less its own lines (AreaInterior of the
// editor), less the canvas frame. Inside the frame the areas in use cover every pixel,
// each exactly once, so no pixel is left to the blank canvas and no fill is painted
// over by another. The lines of an area stay in its rectangle, except the outline of a
// pen below 2 (one past Right and Bottom) and the extra line of an odd pen in an area no
// more than h high or wide; those land on the first row or column of the area beyond, or
// in its first h rows or columns, which are lines of that area already. The lines of
// the other slots are checked against the insides one by one. The edge removal copies
// whole rows and then whole columns, so each pixel of the finished picture shows the
// pixel at (column source, row source), and counting by the two weights is exact.
std::optional<ClassCounts> countClassesFromTables(const Painting& painting, int penWidth, bool drawEdge)
{
    ClassCounts counts{};
    const int width = painting.width;
    const int height = painting.height;
    if (width <= 0 || height <= 0)
        return counts;
    if (penWidth < 1 || painting.AreaCount < 0 || painting.AreaCount > AreaCapacity)
        return std::nullopt;

    const int h = penWidth / 2;
    const int o = h == 0 ? 1 : penWidth % 2;
    const int frame = std::max(h, 1);
    const Box canvas{0, 0, width, height};
    const Box insideFrame{frame, frame, width - frame, height - frame};

    std::vector<Box> areas, interiors, strayLines, lines;
    std::vector<int> classes;
    areas.reserve(std::size_t(painting.AreaCount));
    for (int i = 1; i <= painting.AreaCount; ++i) {
        const AreaRect& r = painting.AreaTable[std::size_t(i)];
        const std::int32_t colour = painting.AreaColour[std::size_t(i)];
        const Box box{r.left, r.top, r.right, r.bottom};
        const bool inUse = !box.empty() && box.left >= 0 && box.top >= 0 && box.right <= width && box.bottom <= height;
        if (inUse) {
            areas.push_back(box);
            interiors.push_back(overlap({r.left + h + o, r.top + h + o, r.right - h, r.bottom - h}, insideFrame));
            classes.push_back(isAreaColour(colour) ? colour : White);
            continue;
        }
        if (isAreaColour(colour) && meet(box, canvas))
            return std::nullopt;
        for (const Box& line : slotLines(r, penWidth, lines))
            if (const Box inside = overlap(line, insideFrame); !inside.empty())
                strayLines.push_back(inside);
    }

    std::int64_t covered = 0;
    for (const Box& area : areas)
        covered += overlap(area, insideFrame).area();
    if (covered != insideFrame.area() || !disjoint(areas))
        return std::nullopt;
    if (!strayLines.empty()) {
        const BoxGrid grid(interiors, width, height);
        for (const Box& line : strayLines)
            if (grid.meets(line))
                return std::nullopt;
    }

    std::int64_t outerColumns = 0, outerRows = 0;
    const std::vector<std::int64_t> columnsShown = timesShown(width, penWidth, !drawEdge, outerColumns);
    const std::vector<std::int64_t> rowsShown = timesShown(height, penWidth, !drawEdge, outerRows);
    const std::int64_t shown = (width - outerColumns) * (height - outerRows);
    std::int64_t inside = 0;
    for (std::size_t i = 0; i < interiors.size(); ++i) {
        const Box& b = interiors[i];
        if (b.empty())
            continue;
        const std::int64_t pixels = (columnsShown[std::size_t(b.right)] - columnsShown[std::size_t(b.left)]) *
                                    (rowsShown[std::size_t(b.bottom)] - rowsShown[std::size_t(b.top)]);
        counts[std::size_t(classes[i])] += pixels;
        inside += pixels;
    }
    counts[LineColour] = shown - inside;
    counts[Black] += std::int64_t(width) * height - shown;
    return counts;
}

ClassCounts countPaintedClasses(const Painting& painting, int penWidth, bool drawEdge)
{
    if (const std::optional<ClassCounts> counts = countClassesFromTables(painting, penWidth, drawEdge))
        return *counts;
    ClassCounts counts{};
    for (const std::uint8_t k : classifyPixels(painting, penWidth, drawEdge).classes)
        ++counts[k];
    return counts;
}

ClassShares sharesOf(const ClassCounts& counts)
{
    ClassShares shares{};
    const double canvas = double(std::accumulate(counts.begin() + 1, counts.end(), std::int64_t(0)));
    if (canvas <= 0)
        return shares;
    for (int k = 1; k < PixelClassCount; ++k)
        shares[std::size_t(k)] = 100.0 * double(counts[std::size_t(k)]) / canvas;
    return shares;
}

} // namespace gridora
