#include "sheet-core/SeedRepaint.h"

#include "painting/TypeOne.h"

namespace gridora {

bool RepaintFromSeed(Painting& painting, const ControlValues& values, RandomGenerator& random, std::uint32_t seed)
{
    if (values.paintType != 1)
        return false;
    // Re-seeding is the only thing "Randomise at start" changes; starting at the
    // recorded state with it off replays the painting exactly.
    ControlValues replay = values;
    replay.randomise = false;
    random.setState(seed);
    MakeGridora(painting, replay, random);
    return true;
}

} // namespace gridora
