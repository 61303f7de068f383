#include "painting/Finishing.h"

#include "painting/ColourCascade.h"
#include "painting/LineRects.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace gridora {

void ShellSort(std::int32_t* a, std::int32_t* b, int n)
{
    int g = 1;
    do
        g = 3 * g + 1;
    while (g <= n);
    do {
        g /= 3;
        for (int i = g + 1; i <= n; ++i) {
            const std::int32_t v = a[i];
            const std::int32_t w = b[i];
            int j = i;
            while (a[j - g] > v) {
                a[j] = a[j - g];
                b[j] = b[j - g];
                j -= g;
                if (j <= g)
                    break;
            }
            a[j] = v;
            b[j] = w;
        }
    } while (g != 1);
}

void InvertVectors(Painting& p, const std::int32_t* order)
{
    const int n = p.AreaCount;
    const std::vector<AreaRect> oldTable(p.AreaTable.begin(), p.AreaTable.begin() + n + 1);
    const std::vector<std::int32_t> oldSize(p.AreaSize.begin(), p.AreaSize.begin() + n + 1);
    for (int k = 1; k <= n; ++k) {
        p.AreaTable[std::size_t(n + 1 - k)] = oldTable[std::size_t(order[k])];
        p.AreaSize[std::size_t(n + 1 - k)] = oldSize[std::size_t(k)];
    }
}

namespace {

bool inUseForMerge(const AreaRect& r) { return r.left >= 0 && r.top >= 0; }

std::uint64_t cornerKey(std::int32_t x, std::int32_t y)
{
    return (std::uint64_t(std::uint32_t(x)) << 32) | std::uint32_t(y);
}

} // namespace

// The plain pass compares every slot i with every later slot j >= i. Only a slot whose
// top-left corner is i's bottom-left corner can join below, and only one whose top-left
// corner is i's top-right corner can join to the right; top-left corners never change
// during the pass. So each slot is indexed by its top-left corner, and for the current
// shape of i the next slot j the plain pass would join is the lowest matching index at
// or after the scan position. The result is identical to the plain pass.
void MergeNeighbours(Painting& p)
{
    const int n = p.AreaCount;
    auto& t = p.AreaTable;
    std::unordered_map<std::uint64_t, std::vector<std::int32_t>> byCorner;
    byCorner.reserve(std::size_t(std::max(n, 0)) * 2);
    for (int j = 1; j <= n; ++j)
        if (inUseForMerge(t[std::size_t(j)]))
            byCorner[cornerKey(t[std::size_t(j)].left, t[std::size_t(j)].top)].push_back(j);

    // Lowest slot >= from in `slots` that is still in use and satisfies `fits`; 0 if none.
    auto firstMatch = [&](std::uint64_t key, int from, auto fits) {
        const auto it = byCorner.find(key);
        if (it == byCorner.end())
            return 0;
        const auto& slots = it->second;
        for (auto s = std::lower_bound(slots.begin(), slots.end(), from); s != slots.end(); ++s)
            if (inUseForMerge(t[std::size_t(*s)]) && fits(t[std::size_t(*s)]))
                return int(*s);
        return 0;
    };

    for (int i = 1; i <= n - 1; ++i) {
        int pos = i;
        while (inUseForMerge(t[std::size_t(i)])) {
            AreaRect& a = t[std::size_t(i)];
            const int below = firstMatch(cornerKey(a.left, a.bottom), pos, [&](const AreaRect& r) {
                return r.left == a.left && r.right == a.right && r.top == a.bottom;
            });
            const int right = firstMatch(cornerKey(a.right, a.top), pos, [&](const AreaRect& r) {
                return r.top == a.top && r.bottom == a.bottom && r.left == a.right;
            });
            if (below == 0 && right == 0)
                break;
            const int j = (below != 0 && (right == 0 || below < right)) ? below : right;
            if (j == below)
                a.bottom = t[std::size_t(j)].bottom;
            else
                a.right = t[std::size_t(j)].right;
            t[std::size_t(j)] = FreeSlot;
            pos = j + 1;
        }
    }
}

void FillArea(Painting& p, int slot, const Palette& palette)
{
    const std::int32_t colour = p.AreaColour[std::size_t(slot)];
    if (colour < Red || colour > Black)
        return;
    const AreaRect& r = p.AreaTable[std::size_t(slot)];
    p.WorkBitmap.fillRect(r.left, r.top, r.right, r.bottom, palette[std::size_t(colour)]);
}

void FillAreas(Painting& p, const Palette& palette, std::optional<Colour32> background)
{
    struct Span
    {
        int slot, left, top, right, bottom;
        Colour32 colour;
    };
    Bitmap32& bmp = p.WorkBitmap;
    std::vector<Span> spans;
    spans.reserve(std::size_t(std::max(p.AreaCount, 0)));
    for (int i = 1; i <= p.AreaCount; ++i) {
        const std::int32_t colour = p.AreaColour[std::size_t(i)];
        if (colour < Red || colour > Black)
            continue;
        const AreaRect& r = p.AreaTable[std::size_t(i)];
        const Span s{i, std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, bmp.width()),
                     std::min(r.bottom, bmp.height()), palette[std::size_t(colour)]};
        if (s.right > s.left && s.bottom > s.top)
            spans.push_back(s);
    }
    // Row by row keeps the writes sequential in memory; the active spans stay in slot
    // order so overlapping slots resolve exactly as filling them one after another.
    std::stable_sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.top < b.top; });
    std::vector<Span> active;
    // The active spans from left to right, when none of them overlap: then each pixel of
    // a row is written once, background gaps included.
    std::vector<Span> byLeft;
    bool disjoint = true;
    std::size_t next = 0;
    for (int y = 0; y < bmp.height(); ++y) {
        const std::size_t before = active.size();
        std::erase_if(active, [y](const Span& s) { return s.bottom <= y; });
        bool changed = active.size() != before;
        for (; next < spans.size() && spans[next].top == y; ++next, changed = true) {
            const auto at = std::upper_bound(active.begin(), active.end(), spans[next].slot,
                                             [](int slot, const Span& s) { return slot < s.slot; });
            active.insert(at, spans[next]);
        }
        if (changed) {
            byLeft = active;
            std::sort(byLeft.begin(), byLeft.end(), [](const Span& a, const Span& b) { return a.left < b.left; });
            disjoint = std::adjacent_find(byLeft.begin(), byLeft.end(), [](const Span& a, const Span& b) {
                           return b.left < a.right;
                       }) == byLeft.end();
        }
        Colour32* row = bmp.row(y);
        if (!background && active.empty() && next == spans.size())
            break;
        if (disjoint) {
            int x = 0;
            for (const Span& s : byLeft) {
                if (background)
                    std::fill(row + x, row + s.left, *background);
                std::fill(row + s.left, row + s.right, s.colour);
                x = s.right;
            }
            if (background)
                std::fill(row + x, row + bmp.width(), *background);
            continue;
        }
        if (background)
            std::fill(row, row + bmp.width(), *background);
        for (const Span& s : active)
            std::fill(row + s.left, row + s.right, s.colour);
    }
}

void DrawLines(Painting& p, int penWidth, Colour32 lineColour)
{
    Bitmap32& bmp = p.WorkBitmap;
    bmp.setPenColour(std::uint8_t(lineColour >> 16), std::uint8_t(lineColour >> 8), std::uint8_t(lineColour));
    const Colour32 line = opaque(lineColour);
    forEachLineRect(p, penWidth, [&bmp, line](int left, int top, int right, int bottom) {
        bmp.fillRect(left, top, right, bottom, line);
    });
}

void RemoveEdge(Painting& p, int penWidth)
{
    Bitmap32& bmp = p.WorkBitmap;
    const int w = p.width;
    const int ht = p.height;
    const int pw = penWidth;
    for (int x = 0; x < w; ++x) {
        const Colour32 c = bmp.pixel(x, pw + 1);
        for (int y = 0; y <= pw; ++y)
            bmp.setPixel(x, y, c);
    }
    for (int x = 0; x < w; ++x) {
        const Colour32 c = bmp.pixel(x, ht - pw - 1);
        for (int y = ht; y >= ht - pw; --y)
            bmp.setPixel(x, y, c);
    }
    for (int y = 0; y < ht; ++y) {
        const Colour32 c = bmp.pixel(pw + 1, y);
        for (int x = 0; x <= pw; ++x)
            bmp.setPixel(x, y, c);
    }
    for (int y = 0; y < ht; ++y) {
        const Colour32 c = bmp.pixel(w - pw - 1, y);
        for (int x = w; x >= w - pw; --x)
            bmp.setPixel(x, y, c);
    }
}

namespace {
void finishTables(Painting& p, const PaintingValues& values);
void finish(Painting& p, const PaintingValues& values, std::optional<Colour32> background);
} // namespace

void PostProcess(Painting& p, const PaintingValues& values)
{
    finish(p, values, std::nullopt);
}

void PostProcessOnBlankCanvas(Painting& p, const PaintingValues& values, Colour32 background)
{
    finish(p, values, background);
}

void PostProcessTables(Painting& p, const PaintingValues& values)
{
    finishTables(p, values);
}

namespace {
void finishTables(Painting& p, const PaintingValues& values)
{
    // Neighbours that share a whole side become one area, when the merge switch is on.
    if (values.autoMerge)
        MergeNeighbours(p);

    // The size of every slot in use; a free slot counts 0.
    std::vector<std::int32_t> order(AreaSlots, 0);
    int count = 0;
    for (int i = 1; i <= p.AreaCount; ++i) {
        order[std::size_t(i)] = i;
        const AreaRect& r = p.AreaTable[std::size_t(i)];
        if (r.inUse()) {
            p.AreaSize[std::size_t(i)] = (r.right - r.left) * (r.bottom - r.top);
            ++count;
        } else {
            p.AreaSize[std::size_t(i)] = 0;
        }
    }
    // Largest first; the free slots (size 0) sort to the end and fall outside the new AreaCount.
    ShellSort(p.AreaSize.data(), order.data(), p.AreaCount);
    InvertVectors(p, order.data());
    p.AreaCount = count;

    // The largest areas take each colour until its share of the canvas is reached.
    ColourCascade(p.AreaSize.data(), p.AreaCount,
                  shareTargets(values, p.width, p.height, TargetProduct::WidthThenHeight), p.AreaColour.data());
}

void finish(Painting& p, const PaintingValues& values, std::optional<Colour32> background)
{
    finishTables(p, values);
    const Palette palette = values.palette();
    FillAreas(p, palette, background);

    // The lines at the pen width, then the edge band replaced when the edge switch is off.
    DrawLines(p, values.widthBar, palette[LineColour]);
    if (!values.drawEdge)
        RemoveEdge(p, values.widthBar);
}

} // namespace

} // namespace gridora
