/*
 * Sends a painting request to the Type 1 or Type 2 generator and maps each outcome to a
 * PaintStatus.
 */
#include "session/PaintingTypes.h"

#include "painting/TypeOne.h"
#include "painting/TypeTwo.h"

namespace gridora {

PaintStatus paintByType(Painting& painting, const PaintingValues& values, RandomGenerator& random, Reseed reseed,
                        PictureMode mode)
{
    switch (values.paintType) {
    case 1:
        MakeGridora(painting, values, random, reseed, mode);
        return PaintStatus::Painted;
    case 2:
        // Type 2 takes no reseed choice, and any status but Painted becomes CanvasTooSmall.
        return MakeAltGridora(painting, values, random, mode) == AltGridoraStatus::Painted
                   ? PaintStatus::Painted
                   : PaintStatus::CanvasTooSmall;
    default:
        return PaintStatus::UnknownType;
    }
}

} // namespace gridora
