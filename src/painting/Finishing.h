#pragma once

#include "painting/ControlValues.h"
#include "painting/PaintingModel.h"

#include <cstdint>
#include <optional>

namespace gridora {

// Sorts a[1..n] ascending with a Shell sort (gaps 1, 4, 13, ...) and applies every move
// to b[1..n] too; entry 0 of either table is never touched. Only a strictly greater key
// moves past an entry, and callers rely on the exact order it leaves equal keys in.
void ShellSort(std::int32_t* a, std::int32_t* b, int n);

// With n = AreaCount: AreaTable[n+1-k] := old AreaTable[order[k]] and
// AreaSize[n+1-k] := old AreaSize[k] for k = 1..n. After ShellSort this puts the
// table in descending order of size. AreaColour is not moved.
void InvertVectors(Painting& painting, const std::int32_t* order);

// One single in-place pass that joins an area with a later slot lying directly below it
// across the same columns, or directly right of it across the same rows. An area
// absorbs a chain of neighbours in slot order; slots already passed are not revisited,
// and an area of zero width or height is freed. Runs in near-linear time.
void MergeNeighbours(Painting& painting);

// Fills slot i with Palette[AreaColour[i]]; a colour index outside 1..5 fills nothing.
void FillArea(Painting& painting, int slot, const Palette& palette);

// Fills every slot 1..AreaCount as FillArea does, in one pass down the rows: each pixel
// still ends in the colour of the last slot that covers it. With a background, each row
// is first cleared to it, which equals clearing the whole bitmap before the fills.
void FillAreas(Painting& painting, const Palette& palette, std::optional<Colour32> background = std::nullopt);

// Draws the canvas frame and the frame of every area in slots 1..AreaCount so the line
// between two areas is exactly `penWidth` pixels, in the line colour Palette[6].
void DrawLines(Painting& painting, int penWidth, Colour32 lineColour);

// Replaces the edge bands (penWidth + 1 pixels deep) by the first row or column inside
// them, so the areas run on to the edge of the canvas.
void RemoveEdge(Painting& painting, int penWidth);

// Type 1 finishing: merge (when switched on), order by size largest first, compact,
// colour by the share cascade, fill, draw the lines and remove the edge line when
// the edge switch is off. Works at the painting's own size.
void PostProcess(Painting& painting, const PaintingValues& values);

// PostProcess on a canvas that is still to be cleared to `background`: the clear is
// folded into the row-by-row fill, so a new painting writes its bitmap once.
void PostProcessOnBlankCanvas(Painting& painting, const PaintingValues& values, Colour32 background);

// PostProcess without the drawing: the table merged, sorted, compacted and coloured,
// WorkBitmap untouched. Drawing the result on a canvas cleared to Palette[4] gives the
// picture PostProcessOnBlankCanvas draws.
void PostProcessTables(Painting& painting, const PaintingValues& values);

} // namespace gridora
