/*
 * Declares the Type 2 painting calls, each taking the painting, the control values and a random
 * generator; MakeAltGridora reports whether it painted or found the canvas too small.
 */
#pragma once
#include "painting/ControlValues.h"
#include "painting/PaintingModel.h"
#include "painting/RandomGenerator.h"
namespace gridora {
enum class TypeTwoStatus { Painted, CanvasTooSmall };
TypeTwoStatus MakeAltGridora(Painting& painting, const ControlValues& values, RandomGenerator& random);
void AltPostProcess(Painting& painting, const ControlValues& values, RandomGenerator& random);
void MakeTruchetGridora(Painting& painting, const ControlValues& values, RandomGenerator& random);
} // namespace gridora
