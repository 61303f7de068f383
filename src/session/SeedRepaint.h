#pragma once

#include "painting/ControlValues.h"
#include "painting/PaintingModel.h"
#include "painting/RandomGenerator.h"

#include <cstdint>

namespace gridora {

// Paints anew the painting of values.paintType that started from generator state `seed`
// (the Painting::seed a painting records): the generator is set to `seed` and the
// painting is made without re-seeding, so the same seed and settings give the same
// picture and area table byte for byte. The generator's seed source is left as it was,
// so later paintings draw from the clock again. Returns false, changing nothing, when
// nothing is painted: an unknown type, or a canvas too small for a Type 2 painting.
bool RepaintFromSeed(Painting& painting, const PaintingValues& values, RandomGenerator& random, std::uint32_t seed);

} // namespace gridora
