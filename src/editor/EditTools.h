#pragma once

#include "editor/AreaRedraw.h"
#include "editor/EditHistory.h"
#include "editor/EditResult.h"
#include "painting/ControlValues.h"
#include "painting/PaintingModel.h"

namespace gridora {

// The edit tools of the post-process tab. Each works on the painting at its own size,
// takes the controls as a snapshot (pen width, palette, edge switch, cut-to-grid switch,
// grid unit) and points in painting coordinates, records the touched slots in `history`
// before it changes them, and changes AreaTable, AreaColour, AreaCount and WorkBitmap in
// place (never AreaSize). The result says whether anything changed and which blocks of
// WorkBitmap the shell has to show again. An edit that changes nothing records nothing.

// The slot hit by (x, y): the lowest k in 1..AreaCount with Left < x < Right and
// Top < y < Bottom. A point on an edge coordinate hits neither neighbour, and a free
// slot is never hit. 0 when no area is hit.
int AreaAt(const Painting& painting, int x, int y);

// A cut coordinate snapped to the grid: truncated to a multiple of gridUnit, then to an
// even number. Unchanged when gridUnit is not positive.
int SnapToGrid(int v, int gridUnit);

// Gives the area hit by (x, y) the colour index editColour (1..5) and fills its interior
// with that palette colour; the lines stay. Nothing happens for an index outside 1..5.
EditResult Recolor(Painting& painting, const PaintingValues& values, int x, int y, int editColour,
                   EditHistory& history);

// Joins the area hit by the press (downX, downY) with the area hit by the release
// (upX, upY) when the second lies directly below, above, right or left of the first
// across its whole side (tested in that order). The first area grows and keeps its
// colour, the second slot becomes free and AreaCount stays.
EditResult MergeAreas(Painting& painting, const PaintingValues& values, int downX, int downY, int upX, int upY,
                      EditHistory& history);

// Cuts the area hit by (x, y) in two: horizontally at y (the upper part keeps the slot),
// or vertically at x when `ctrl` is held (the left part keeps the slot). The other part
// is appended at AreaCount + 1 with the same colour, and the cut line is drawn at the
// full pen width. With values.cutToGrid the point is snapped first. Does nothing, and
// says why in the result's refusal, when the table already holds AreaCapacity areas or
// when either part would be no larger than the pen width (it would be all line).
EditResult CutCell(Painting& painting, const ControlValues& values, int x, int y, bool ctrl, EditHistory& history);

} // namespace gridora
