/*
 * Keeps a bounded undo stack of HistoryRecord and a stack of RedoRecord for edits of the area
 * table. CreateHistory pushes a record before a tool changes its slots and empties the redo stack.
 * ApplyHistory pops the newest record, saves the slots as the edit left them as a redo record,
 * then restores and repaints them. Redo pops that redo record, puts the slots back, paints them
 * with the tools' shared drawing and pushes the edit record again. Both stacks are fixed arrays of
 * HistoryDepth entries.
 */
#include "editor/EditHistory.h"

#include "editor/AreaRedraw.h"

#include <algorithm>

namespace gridora {

namespace {

// Slots are numbered from 1; 0 means no slot.
bool isSlot(int k) { return k >= 1 && k <= AreaCapacity; }

// Puts one slot back as recorded and repaints it with its lines.
void restoreArea(Painting& p, const PaintingValues& values, const Palette& palette, int slot, const AreaRect& rect,
                 std::int32_t colour, EditResult& result)
{
    p.AreaTable[std::size_t(slot)] = rect;
    p.AreaColour[std::size_t(slot)] = colour;
    // The table is restored before the fill, and the lines are drawn after it, so the fill never
    // covers the area's frame.
    fillInterior(p, rect, values.widthBar, palette, colour, result);
    drawCanvasFrame(p, values.widthBar, result);
    drawAreaFrame(p, rect, values.widthBar, palette[LineColour], result);
}

} // namespace

void EditHistory::CreateHistory(const Painting& p, int idx, int jdx, int appendedSlot)
{
    redoCount = 0;
    // A full history drops its oldest record. With count 20, records 2..20 move down to 1..19, and
    // the new one goes in the last place, leaving count at 20.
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

EditResult EditHistory::ApplyHistory(Painting& p, const PaintingValues& values)
{
    EditResult result;
    if (count == 0)
        return result;
    const HistoryRecord& r = records[std::size_t(count - 1)];
    const Palette palette = values.palette();
    // The appended half is taken out only while it is still the last slot. Otherwise it stays in
    // the table, and the redo record gets appended = 0.
    const bool takesAppendedOut = r.appended != 0 && r.appended == p.AreaCount;

    // Every edit lies between two undos of the history and the redo records, so there is
    // always room for one more undone edit.
    RedoRecord& redo = redoRecords[std::size_t(redoCount)];
    ++redoCount;
    redo.undone = r;
    redo.appended = takesAppendedOut ? r.appended : 0;
    if (isSlot(r.first)) {
        redo.firstColour = p.AreaColour[std::size_t(r.first)];
        redo.firstRect = p.AreaTable[std::size_t(r.first)];
    }
    if (isSlot(r.second)) {
        redo.secondColour = p.AreaColour[std::size_t(r.second)];
        redo.secondRect = p.AreaTable[std::size_t(r.second)];
    }
    if (takesAppendedOut) {
        redo.appendedColour = p.AreaColour[std::size_t(r.appended)];
        redo.appendedRect = p.AreaTable[std::size_t(r.appended)];
    }

    // The appended half of a cut lies inside the restored rectangle; it goes first so
    // that no hidden area overlaps the restored one afterwards.
    if (takesAppendedOut) {
        // Only the last slot is freed, so AreaCount drops by one and that slot becomes the next
        // one a cut appends.
        p.AreaTable[std::size_t(r.appended)] = FreeSlot;
        --p.AreaCount;
    }
    if (isSlot(r.first))
        restoreArea(p, values, palette, r.first, r.firstRect, r.firstColour, result);
    // A recolour and a cut have second equal to first, so their slot is restored only once.
    if (r.second != r.first && isSlot(r.second))
        restoreArea(p, values, palette, r.second, r.secondRect, r.secondColour, result);
    finishEdit(p, values, result);

    --count;
    result.changed = true;
    return result;
}

EditResult EditHistory::Redo(Painting& p, const PaintingValues& values)
{
    EditResult result;
    if (redoCount == 0)
        return result;
    const RedoRecord& r = redoRecords[std::size_t(redoCount - 1)];
    const HistoryRecord& edit = r.undone;
    // A failed check empties the whole redo stack, not just this record. Nothing is drawn, and
    // changed stays false.
    if (r.appended != 0 && (r.appended != p.AreaCount + 1 || !isSlot(r.appended))) {
        redoCount = 0;
        return result;
    }

    if (r.appended != 0) {
        p.AreaCount = r.appended;
        p.AreaTable[std::size_t(r.appended)] = r.appendedRect;
        p.AreaColour[std::size_t(r.appended)] = r.appendedColour;
    }
    // For a merge, secondRect is FreeSlot, so the removed slot goes back to being empty.
    if (edit.second != edit.first && isSlot(edit.second)) {
        p.AreaTable[std::size_t(edit.second)] = r.secondRect;
        p.AreaColour[std::size_t(edit.second)] = r.secondColour;
    }
    if (isSlot(edit.first)) {
        p.AreaTable[std::size_t(edit.first)] = r.firstRect;
        p.AreaColour[std::size_t(edit.first)] = r.firstColour;
        // The edit's own drawing, on the picture the undo restored.
        if (edit.appended != 0 && isSlot(edit.appended))
            drawCutEdit(p, values, edit.first, edit.appended, result);
        else
            drawFilledEdit(p, values, edit.first, result);
    }

    // The record returns to the top of the history, at the place its undo freed.
    records[std::size_t(count)] = edit;
    ++count;
    --redoCount;
    result.changed = true;
    return result;
}

} // namespace gridora
