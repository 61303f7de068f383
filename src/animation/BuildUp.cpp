#include "animation/BuildUp.h"

#include "painting/RandomGenerator.h"
#include "painting/Truchet.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <numeric>
#include <tuple>
#include <utility>

namespace gridora {

FrameRect FrameRect::united(const FrameRect& other) const
{
    if (other.empty())
        return *this;
    if (empty())
        return other;
    return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
            std::max(bottom, other.bottom)};
}

namespace {

// The size class of an area: about 4^level times smaller than the canvas.
int levelOf(const AreaRect& r, double canvas)
{
    const double size = std::max(1.0, double(r.right - r.left) * double(r.bottom - r.top));
    return std::max(0, int(std::lround(std::log(canvas / size) / std::log(4.0))));
}

// The smallest rectangle holding every pixel where two pictures of one size differ;
// empty when they are equal.
FrameRect differences(const PictureRows& painted, const Bitmap32& still)
{
    FrameRect found;
    const int w = still.width();
    painted.bands(RowOrder::TopDown, [&](std::span<const RowRun> runs) {
        for (const RowRun& run : runs)
            for (int y = run.top; y < run.top + run.count; ++y) {
                const Colour32* own = still.row(y);
                if (std::memcmp(own, run.pixels, std::size_t(w) * sizeof(Colour32)) == 0)
                    continue;
                int left = 0, right = w;
                while (own[left] == run.pixels[left])
                    ++left;
                while (own[right - 1] == run.pixels[right - 1])
                    --right;
                found = found.united({left, y, right, y + 1});
            }
        return true;
    });
    return found;
}

} // namespace

BuildUp::BuildUp(const Painting& tables, const PaintingValues& values, BuildUpSteps steps, const Bitmap32* still)
    : parts(PaintedRows::partsOf(tables, values))
{
    if (still && !still->empty() && (still->width() != parts.width || still->height() != parts.height)) {
        // A picture of another size than its table: only the blank canvas leads up to it.
        parts = PaintedRows::Parts{};
        parts.width = still->width();
        parts.height = still->height();
        parts.background = values.palette()[White];
    }
    if (parts.width == 0 || parts.height == 0)
        return;

    const double canvas = double(parts.width) * double(parts.height);
    const bool grid = tables.type == 2;
    const auto areaOf = [&](int slot) { return tables.AreaTable[std::size_t(slot)]; };

    // Area by area goes level by level, and within a level row by row across the canvas,
    // so that the areas one frame adds lie together and its changed rectangle stays small.
    std::vector<int> rank(std::size_t(std::clamp(tables.AreaCount, 0, AreaCapacity)) + 1, 0);
    {
        std::vector<int> slots(rank.size() - 1);
        std::iota(slots.begin(), slots.end(), 1);
        const auto place = [&](int slot) {
            const AreaRect r = areaOf(slot);
            return std::tuple(levelOf(r, canvas), r.top, r.left, slot);
        };
        std::sort(slots.begin(), slots.end(), [&](int a, int b) { return place(a) < place(b); });
        for (std::size_t i = 0; i < slots.size(); ++i)
            rank[std::size_t(slots[i])] = int(i);
    }

    // The lines: state 0 draws the canvas frame, and each key after it one state. A grid
    // line is a key, in the order the table first names it; else an area (area by area)
    // or a level, in order.
    const auto lineKey = [&](const PaintedRows::LineRect& line) -> std::pair<int, int> {
        const AreaRect r = areaOf(line.slot);
        if (grid) {
            switch (line.side) {
            case LineSide::Top: return {1, r.top};
            case LineSide::Bottom: return {1, r.bottom};
            case LineSide::Left: return {2, r.left};
            case LineSide::Right: return {2, r.right};
            }
        }
        return {0, steps == BuildUpSteps::Areas ? rank[std::size_t(line.slot)] : levelOf(r, canvas)};
    };
    std::map<std::pair<int, int>, int> lineState;  // key -> state
    for (const PaintedRows::LineRect& line : parts.lines)
        if (line.slot != 0)
            lineState.try_emplace(lineKey(line), grid ? int(lineState.size()) + 1 : 0);
    if (!grid) {
        int next = 0;
        for (auto& [key, state] : lineState)
            state = ++next;
    }
    lineStep.assign(parts.lines.size(), 0);
    for (std::size_t i = 0; i < parts.lines.size(); ++i)
        if (parts.lines[i].slot != 0)
            lineStep[i] = lineState[lineKey(parts.lines[i])];
    const int lineStates = 1 + int(lineState.size());

    // The fills, after every line. A fill in the canvas colour changes nothing to be
    // seen: it comes with the first fill state and takes no state of its own (it is still
    // painted in its place in the table's order, so overlapping fills end as they should).
    fillStep.assign(parts.fills.size(), lineStates);
    const auto shows = [&](std::size_t fill) { return parts.fills[fill].colour != parts.background; };
    int fillStates = 0;
    if (steps == BuildUpSteps::Areas) {
        std::vector<std::pair<int, std::size_t>> order;  // rank, fill
        for (std::size_t i = 0; i < parts.fills.size(); ++i)
            if (shows(i))
                order.emplace_back(rank[std::size_t(parts.fillSlots[i])], i);
        std::sort(order.begin(), order.end());
        for (const auto& [r, i] : order)
            fillStep[i] = lineStates + fillStates++;
    } else {
        std::map<int, int> levels;
        for (std::size_t i = 0; i < parts.fills.size(); ++i)
            if (shows(i))
                levels.emplace(levelOf(areaOf(parts.fillSlots[i]), canvas), 0);
        for (auto& [level, r] : levels)
            r = lineStates + fillStates++;
        for (std::size_t i = 0; i < parts.fills.size(); ++i)
            if (shows(i))
                fillStep[i] = levels[levelOf(areaOf(parts.fillSlots[i]), canvas)];
    }
    // Without a fill to show, the fills come with the last line state.
    if (fillStates == 0)
        std::fill(fillStep.begin(), fillStep.end(), lineStates - 1);
    tableStates = lineStates + fillStates;

    settle(still);
}

BuildUp BuildUp::truchet(const PaintingValues& values, std::uint32_t startState, const Bitmap32& still)
{
    BuildUp buildUp;
    PaintedRows::Parts& parts = buildUp.parts;
    parts.width = still.width();
    parts.height = still.height();
    parts.background = values.palette()[White];
    if (still.empty())
        return buildUp;
    // The strands again from the generator state the painting started from.
    RandomGenerator random;
    random.setState(startState);
    int strands = 0;
    forEachTruchetStrandRect(parts.width, parts.height, TruchetThickness(values.widthBar), random,
                             [&](int strand, int left, int top, int right, int bottom) {
                                 const PaintedRows::Rect r{std::max(left, 0), std::max(top, 0),
                                                           std::min(right, parts.width),
                                                           std::min(bottom, parts.height), TruchetLine};
                                 strands = strand + 1;
                                 if (r.right <= r.left || r.bottom <= r.top)
                                     return;
                                 parts.lines.push_back({r, 0, LineSide::Top});
                                 buildUp.lineStep.push_back(strand + 1);
                             });
    buildUp.tableStates = 1 + strands;
    buildUp.settle(&still);
    return buildUp;
}

void BuildUp::settle(const Bitmap32* still)
{
    stepRects.assign(std::size_t(tableStates), FrameRect{});
    stepRects[0] = {0, 0, parts.width, parts.height};
    for (std::size_t i = 0; i < parts.lines.size(); ++i)
        if (lineStep[i] > 0)
            stepRects[std::size_t(lineStep[i])] = stepRects[std::size_t(lineStep[i])].united(touched(parts.lines[i].rect));
    // A fill in the canvas colour changes no pixel: under it lies the canvas, or a fill
    // that shows later and brings its own rectangle.
    for (std::size_t i = 0; i < parts.fills.size(); ++i)
        if (parts.fills[i].colour != parts.background)
            stepRects[std::size_t(fillStep[i])] = stepRects[std::size_t(fillStep[i])].united(touched(parts.fills[i]));
    states = tableStates;

    // The painting's own picture, where the table does not paint it exactly.
    if (still && !still->empty()) {
        stillChange = differences(*state(tableStates - 1), *still);
        if (!stillChange.empty()) {
            stillPicture = *still;
            ++states;
        }
    }
}

FrameRect BuildUp::touched(const PaintedRows::Rect& r) const
{
    FrameRect t{r.left, r.top, r.right, r.bottom};
    if (parts.edgePen < 0)
        return t;
    // The edge bands copy the first row or column inside them: a change there reaches
    // out to the edge.
    const int e = parts.edgePen + 2;
    if (parts.width <= 4 * e || parts.height <= 4 * e)
        return {0, 0, parts.width, parts.height};
    if (t.top <= e)
        t.top = 0;
    if (t.left <= e)
        t.left = 0;
    if (t.bottom >= parts.height - e)
        t.bottom = parts.height;
    if (t.right >= parts.width - e)
        t.right = parts.width;
    return t;
}

FrameRect BuildUp::changed(int k) const
{
    if (k < 0 || k >= states)
        return {};
    if (k >= tableStates)
        return stillChange;
    return stepRects[std::size_t(k)];
}

std::unique_ptr<PictureRows> BuildUp::state(int k, const FrameRect& crop) const
{
    std::unique_ptr<PictureRows> whole;
    if (k >= tableStates && !stillPicture.empty()) {
        whole = std::make_unique<BitmapRows>(stillPicture);
    } else {
        std::vector<PaintedRows::Rect> fills, lines;
        for (std::size_t i = 0; i < parts.fills.size(); ++i)
            if (fillStep[i] <= k)
                fills.push_back(parts.fills[i]);
        for (std::size_t i = 0; i < parts.lines.size(); ++i)
            if (lineStep[i] <= k)
                lines.push_back(parts.lines[i].rect);
        whole = std::make_unique<PaintedRows>(parts.width, parts.height, parts.background, std::move(fills),
                                              std::move(lines), parts.edgePen);
    }
    if (crop == FrameRect{0, 0, parts.width, parts.height})
        return whole;
    return std::make_unique<CroppedRows>(std::move(whole), crop);
}

bool CroppedRows::bands(RowOrder order, const RowBandSink& sink) const
{
    std::vector<RowRun> kept;
    bool stopped = false;
    whole->bands(order, [&](std::span<const RowRun> runs) {
        kept.clear();
        bool past = false;
        for (const RowRun& run : runs) {
            const int top = std::max(run.top, crop.top);
            const int bottom = std::min(run.top + run.count, crop.bottom);
            if (top < bottom)
                kept.push_back({top - crop.top, bottom - top, run.pixels + crop.left});
            past = order == RowOrder::TopDown ? run.top >= crop.bottom : run.top + run.count <= crop.top;
        }
        if (!kept.empty() && !sink(kept)) {
            stopped = true;
            return false;
        }
        // The rest of the picture lies outside the crop.
        return !past;
    });
    return !stopped;
}

} // namespace gridora
