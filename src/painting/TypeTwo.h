#pragma once

#include "painting/ControlValues.h"
#include "painting/PaintingModel.h"
#include "painting/RandomGenerator.h"

#include <cstdint>
#include <vector>

namespace gridora {

// What a Type 2 run did. A canvas too narrow or too low for two columns or rows makes
// no painting: the painting passed in is left exactly as it was.
enum class AltGridoraStatus { Painted, CanvasTooSmall };

// Column (or row) edges of a side `length` long: c := 0; while c < length - 2W the edge
// c is stored and c := 4 * ((c + 2W + 5 * Random(2 * gridSize)) div 4); then `length`
// closes the list. Writes edges[1..n] and returns n. `edges` must hold AreaSlots
// entries; should the steps ever need more, they still draw from the generator (so the
// sequence stays the same) but stop being stored, and the last column takes the rest.
int AltGridEdges(int length, int penWidth, int gridSize, RandomGenerator& random, std::int32_t* edges);

// Keeps the grid within the area tables. While (nx - 1) x (ny - 1) cells exceed
// AreaCapacity, both edge lists are thinned by one factor k: every k-th edge is kept,
// plus the closing edge, so the grid keeps its irregular look at a coarser scale and
// still spans the whole canvas. An axis is never thinned below two columns (rows).
// Returns k (1 when the grid already fits).
int BoundAltGrid(std::int32_t* x, int& nx, std::int32_t* y, int& ny);

// The grid cells, columns left to right and within each column rows top to bottom:
// cell (a, b) goes to slot (a - 1) * (ny - 1) + b with its size; AreaCount := cells.
void AltGridCells(Painting& painting, const std::int32_t* x, int nx, const std::int32_t* y, int ny);

// Outcome of the block merging.
struct AltBlockRun
{
    int attempts = 0;          // blocks drawn
    int survivors = 0;         // cells left in use
    std::int64_t covered = 0;  // pixels of the merged blocks
};

// Merges random blocks of 2-3 x 2-3 cells (never the last column or row) into their
// top-left cell until more than maxCellBar per cent of the canvas is covered or
// floor(cells / 2) + 1 blocks have been drawn. A block that meets a cell of an earlier
// block is skipped whole. Only when there are more than four columns and four rows.
AltBlockRun MergeAltBlocks(Painting& painting, int nx, int ny, int maxCellBar, RandomGenerator& random);

// Takes its own copy of `vec`; the same reordering as InvertVectors.
void AltInvertVectors(Painting& painting, std::vector<std::int32_t> vec);

// The whole Type 2 painting at values.paintWidth x values.paintHeight: grid, blocks,
// size order, AltPostProcess. Never re-seeds the generator. Records the generator
// state it started from in painting.seed and sets painting.type to 2. With
// PictureMode::FromTables only the table is made and coloured and WorkBitmap is emptied;
// the generator is drawn from exactly as when the picture is drawn.
AltGridoraStatus MakeAltGridora(Painting& painting, const PaintingValues& values, RandomGenerator& random,
                                PictureMode mode = PictureMode::Drawn);

// tentative[1..AreaCount] := the colour of each slot by the share cascade of Type 1
// (ColourCascade, the targets taken of the canvas area), largest first, on the stored
// AreaSize. `tentative` must hold AreaCount + 1 entries.
void AltTentativeColours(const Painting& painting, const PaintingValues& values, std::int32_t* tentative);

// Colours and draws slots 1..AreaCount at the painting's own size: clears to white,
// draws one Random(100) key per slot for a random paint order, paints the tentative
// colours in that order while the MinBar budget lasts (the rest stay white), draws
// the lines and removes the edge line when the edge switch is off.
void AltPostProcess(Painting& painting, const PaintingValues& values, RandomGenerator& random);
// AltPostProcess without the drawing: the same colours in AreaColour and the same draws
// from the generator. The areas do not overlap, so a painting of every slot in its
// colour over a white canvas gives the picture AltPostProcess draws.
void AltPostProcessTables(Painting& painting, const PaintingValues& values, RandomGenerator& random);

} // namespace gridora
