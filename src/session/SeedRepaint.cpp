#include "session/SeedRepaint.h"

#include "session/PaintingTypes.h"

namespace gridora {

bool RepaintFromSeed(Painting& painting, const PaintingValues& values, RandomGenerator& random, std::uint32_t seed)
{
    const std::uint32_t before = random.state();
    random.setState(seed);
    // Re-seeding is the only thing "Randomise at start" changes (Type 2 never re-seeds);
    // drawing on from the recorded state replays the painting exactly.
    if (paintByType(painting, values, random, Reseed::Continue) == PaintStatus::Painted)
        return true;
    random.setState(before);
    return false;
}

} // namespace gridora
