#pragma once

#include "painting/ControlValues.h"
#include "painting/PaintingModel.h"
#include "painting/RandomGenerator.h"

namespace gridora {

// What came of an attempt to make a new painting.
enum class PaintStatus
{
    Painted,         // the painting holds a new picture and table
    CanvasTooSmall,  // a Type 2 canvas too small for two columns and two rows; nothing changed
    UnknownType,     // values.paintType is neither 1 nor 2; nothing changed
};

// Makes a new painting of values.paintType (1: the recursive subdivision, 2: the
// irregular grid) at values.paintWidth x values.paintHeight, drawing from `random`.
// The one place that chooses a generator by type: the window, the renderer, the batch
// run and the repaint from a seed all come through here.
// With PictureMode::FromTables only the table is made (see MakeGridora).
PaintStatus paintByType(Painting& painting, const PaintingValues& values, RandomGenerator& random,
                        Reseed reseed = Reseed::Continue, PictureMode mode = PictureMode::Drawn);

} // namespace gridora
