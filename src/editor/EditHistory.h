#pragma once

#include "editor/EditResult.h"
#include "painting/ControlValues.h"
#include "painting/PaintingModel.h"

#include <array>
#include <cstdint>

namespace gridora {

// The number of edits that can be undone.
inline constexpr int HistoryDepth = 20;

// One edit, described by the two slots it touched as they were just before it.
// A record holds no pixels: the undo repaints from the rectangles and colours.
struct HistoryRecord
{
    std::int32_t first = 0;         // slot the edit kept: recoloured, widened by a merge, or shortened by a cut
    std::int32_t second = 0;        // slot a merge removed; equals first for a recolour and a cut
    std::int32_t firstColour = 0;   // AreaColour[first] before the edit
    std::int32_t secondColour = 0;  // AreaColour[second] before the edit
    AreaRect firstRect;             // AreaTable[first] before the edit
    AreaRect secondRect;            // AreaTable[second] before the edit
    std::int32_t appended = 0;      // slot a cut appended, 0 for the other edits
};

// The slots of an undone edit as the edit left them, with the record its undo used, so
// that a redo can bring the edit back and make it undoable again.
struct RedoRecord
{
    HistoryRecord undone;           // the record the undo used; the redo puts it back
    std::int32_t appended = 0;      // slot the undo took out and the redo appends again, or 0
    std::int32_t firstColour = 0;   // AreaColour[first] after the edit
    std::int32_t secondColour = 0;  // AreaColour[second] after the edit
    std::int32_t appendedColour = 0;
    AreaRect firstRect;             // AreaTable[first] after the edit
    AreaRect secondRect;            // AreaTable[second] after the edit (FreeSlot after a merge)
    AreaRect appendedRect;          // AreaTable[appended] after the edit
};

// The last HistoryDepth edits of the current painting, newest last, and the edits undone
// since the last edit, for redo.
// The records name slots of the area table, so the shell must call clear() whenever
// the table is replaced or reordered (a new painting, a project read, a re-colouring).
class EditHistory
{
public:
    // Records slots idx and jdx as they are now (call before changing them). When the
    // history is full the oldest record is dropped. `appendedSlot` names the slot a cut
    // has just appended, so that its undo can take that area out again. A new edit
    // forgets every undone edit: nothing is left to redo.
    void CreateHistory(const Painting& painting, int idx, int jdx, int appendedSlot = 0);

    // Undoes the newest edit: restores its slots (first, then second when different),
    // fills their interiors and redraws the lines around them and the canvas frame, takes
    // an area appended by a cut out again (lowering AreaCount when it is the last slot),
    // then removes the edge line when the edge switch is off. Does nothing when empty.
    // The slots as the edit left them are kept for Redo.
    EditResult ApplyHistory(Painting& painting, const PaintingValues& values);

    // Takes back the newest undo: puts its slots back as the edit left them (a cut's
    // appended half comes back at AreaCount + 1) and paints them as the edit did, then
    // makes the edit undoable again. Does nothing when nothing was undone since the last
    // edit, and forgets every undone edit when the table no longer fits them (a cut's
    // slot AreaCount + 1 is not where its half was).
    EditResult Redo(Painting& painting, const PaintingValues& values);

    // Number of records, 0..HistoryDepth.
    int HistoryCount() const { return count; }
    // Number of undone edits that Redo can bring back, 0..HistoryDepth.
    int RedoCount() const { return redoCount; }
    // Record n, 1 = oldest .. HistoryCount() = newest.
    const HistoryRecord& record(int n) const { return records[std::size_t(n - 1)]; }
    // Forgets every record and every undone edit.
    void clear()
    {
        count = 0;
        redoCount = 0;
    }

private:
    std::array<HistoryRecord, HistoryDepth> records{};
    int count = 0;
    // The undone edits, the most recently undone last.
    std::array<RedoRecord, HistoryDepth> redoRecords{};
    int redoCount = 0;
};

} // namespace gridora
