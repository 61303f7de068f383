#pragma once

#include "painting/ControlValues.h"
#include "painting/PaintingModel.h"
#include "painting/RandomGenerator.h"

namespace gridora {

// Cut offset from the start of a side of length xy: xy / r (or xy - xy / r when `far`),
// rounded half to even, then truncated to a multiple of gridUnit. r is the division
// ratio as a single-precision number.
int RandomPlace(int xy, bool far, float r, int gridUnit);

// Joins over-elongated pairs among the four children in slots indx+1..indx+4:
// (c1, c2) and (c3, c4), when either elongation exceeds eMax. ityp 1: c1 lies above c2;
// ityp 2: c1 lies left of c2.
void CheckRatio(Painting& painting, int indx, int ityp, float eMax);

// The subdivision alone: re-seeds first when `reseed` says so, fills the table as a
// breadth-first four-way tree (AreaCount = every slot created, free or not) and starts
// a blank canvas of values.paintWidth x values.paintHeight in Palette[4].
void SubdivideGridora(Painting& painting, const PaintingValues& values, RandomGenerator& random,
                      Reseed reseed = Reseed::Continue);

// The whole Type 1 painting at values.paintWidth x values.paintHeight: recursive
// subdivision followed by PostProcess. Re-seeds the generator first when `reseed` says
// so; otherwise the painting draws on from the generator's state.
// With PictureMode::FromTables only the table is made and WorkBitmap is emptied.
void MakeGridora(Painting& painting, const PaintingValues& values, RandomGenerator& random,
                 Reseed reseed = Reseed::Continue, PictureMode mode = PictureMode::Drawn);

} // namespace gridora
