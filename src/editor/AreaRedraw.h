#pragma once

#include "editor/EditResult.h"
#include "painting/ControlValues.h"
#include "painting/PaintingModel.h"

namespace gridora {

// Drawing steps shared by the edit tools and the undo. Each draws into WorkBitmap at
// the painting's own size and adds what it touched to `result`. The outlines use the
// pen colour WorkBitmap already holds (set by the last finishing or project read);
// the extra line of an odd pen width uses the line colour passed in.

// The part of `area` that the lines of pen width `penWidth` leave uncovered:
// (Left + h + o, Top + h + o, Right - h, Bottom - h) with h = W div 2, o = W mod 2.
AreaRect AreaInterior(const AreaRect& area, int penWidth);

// Fills the interior of `area` with Palette[colourIndex], kept inside the canvas frame.
// An index outside 1..5 names no area colour and fills nothing.
void fillInterior(Painting& painting, const AreaRect& area, int penWidth, const Palette& palette,
                  int colourIndex, EditResult& result);

// Redraws the frame along the canvas border: the outline of the whole canvas for pen
// width 1, else h nested outlines.
void drawCanvasFrame(Painting& painting, int penWidth, EditResult& result);

// Redraws the lines that belong to one area: for pen width 1 the outline
// (Left, Top, Right + 1, Bottom + 1); else h nested outlines inside the area and, for an
// odd width, the extra line at Top + h and at Left + h in `lineColour`.
void drawAreaFrame(Painting& painting, const AreaRect& area, int penWidth, Colour32 lineColour,
                   EditResult& result);

// Last step of every edit and undo: removes the edge line again when the edge switch is off.
void finishEdit(Painting& painting, const PaintingValues& values, EditResult& result);

// The drawing of a recolour or a merge once the table holds its outcome: the interior of
// `slot` filled with its colour (over the line a merge removed), then finishEdit. The
// edit tool and its redo share it, so a redo paints exactly what the edit painted.
void drawFilledEdit(Painting& painting, const PaintingValues& values, int slot, EditResult& result);

// The drawing of a cut once the table holds both halves: the canvas frame, the frame of
// the kept half and, for pens wider than 1, the frame of the added half (which makes the
// cut line the full pen width), then finishEdit. Shared by the cut tool and its redo.
void drawCutEdit(Painting& painting, const PaintingValues& values, int kept, int added, EditResult& result);

} // namespace gridora
