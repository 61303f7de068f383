#include "editor/EditHistory.h"

#include "editor/AreaRedraw.h"

#include <algorithm>

namespace gridora {

namespace {

bool isSlot(int k) { return k >= 1 && k <= AreaCapacity; }

// Puts one slot back as recorded and repaints it with its lines.
void restoreArea(Painting& p, const ControlValues& values, const Palette& palette, int slot, const AreaRect& rect,
                 std::int32_t colour, EditResult& result)
{
    p.AreaTable[std::size_t(slot)] = rect;
    p.AreaColour[std::size_t(slot)] = colour;
    fillInterior(p, rect, values.widthBar, palette, colour, result);
    drawCanvasFrame(p, values.widthBar, result);
    drawAreaFrame(p, rect, values.widthBar, palette[LineColour], result);
}

} // namespace

void EditHistory::CreateHistory(const Painting& p, int idx, int jdx, int appendedSlot)
{
    if (count >= HistoryDepth) {
        std::move(records.begin() + 1, records.end(), records.begin());
        count = HistoryDepth - 1;
    }
    HistoryRecord& r = records[std::size_t(count)];
    ++count;
    r.first = idx;
    r.second = jdx;
    r.firstColour = p.AreaColour[std::size_t(idx)];
    r.secondColour = p.AreaColour[std::size_t(jdx)];
    r.firstRect = p.AreaTable[std::size_t(idx)];
    r.secondRect = p.AreaTable[std::size_t(jdx)];
    r.appended = appendedSlot;
}

EditResult EditHistory::ApplyHistory(Painting& p, const ControlValues& values)
{
    EditResult result;
    if (count == 0)
        return result;
    const HistoryRecord& r = records[std::size_t(count - 1)];
    const Palette palette = values.palette();

    // The appended half of a cut lies inside the restored rectangle; it goes first so
    // that no hidden area overlaps the restored one afterwards.
    if (r.appended != 0 && r.appended == p.AreaCount) {
        p.AreaTable[std::size_t(r.appended)] = FreeSlot;
        --p.AreaCount;
    }
    if (isSlot(r.first))
        restoreArea(p, values, palette, r.first, r.firstRect, r.firstColour, result);
    if (r.second != r.first && isSlot(r.second))
        restoreArea(p, values, palette, r.second, r.secondRect, r.secondColour, result);
    finishEdit(p, values, result);

    --count;
    result.changed = true;
    return result;
}

} // namespace gridora
