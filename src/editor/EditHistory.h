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

// The last HistoryDepth edits of the current painting, newest last.
// The records name slots of the area table, so the shell must call clear() whenever
// the table is replaced or reordered (a new painting, a project read, a re-colouring).
class EditHistory
{
public:
    // Records slots idx and jdx as they are now (call before changing them). When the
    // history is full the oldest record is dropped. `appendedSlot` names the slot a cut
    // has just appended, so that its undo can take that area out again.
    void CreateHistory(const Painting& painting, int idx, int jdx, int appendedSlot = 0);

    // Undoes the newest edit: restores its slots (first, then second when different),
    // fills their interiors and redraws the lines around them and the canvas frame, takes
    // an area appended by a cut out again (lowering AreaCount when it is the last slot),
    // then removes the edge line when the edge switch is off. Does nothing when empty.
    EditResult ApplyHistory(Painting& painting, const ControlValues& values);

    // Number of records, 0..HistoryDepth.
    int HistoryCount() const { return count; }
    // Record n, 1 = oldest .. HistoryCount() = newest.
    const HistoryRecord& record(int n) const { return records[std::size_t(n - 1)]; }
    // Forgets every record.
    void clear() { count = 0; }

private:
    std::array<HistoryRecord, HistoryDepth> records{};
    int count = 0;
};

} // namespace gridora
