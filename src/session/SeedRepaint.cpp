#include "session/SeedRepaint.h"

#include "session/PaintingTypes.h"

namespace gridora {

bool RepaintFromSeed(Painting& painting, const PaintingValues& values, RandomGenerator& random, std::uint32_t seed)
{
    const std::uint32_t before = random.state();
    random.setState(seed);
    // Re-seeding is the only thing "Randomise at start" changes (Type 2 never re-seeds);
    // starting at the recorded state with it off replays the painting exactly.
    PaintingValues replay = values;
    replay.randomise = false;
    if (paintByType(painting, replay, random) == PaintStatus::Painted)
        return true;
    random.setState(before);
    return false;
}

} // namespace gridora
