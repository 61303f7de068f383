#include "session/PaintingTypes.h"

#include "painting/TypeOne.h"
#include "painting/TypeTwo.h"

namespace gridora {

PaintStatus paintByType(Painting& painting, const PaintingValues& values, RandomGenerator& random, Reseed reseed)
{
    switch (values.paintType) {
    case 1:
        MakeGridora(painting, values, random, reseed);
        return PaintStatus::Painted;
    case 2:
        return MakeAltGridora(painting, values, random) == AltGridoraStatus::Painted
                   ? PaintStatus::Painted
                   : PaintStatus::CanvasTooSmall;
    default:
        return PaintStatus::UnknownType;
    }
}

} // namespace gridora
