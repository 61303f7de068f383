#include "plates/SeedRepaint.h"

#include "painting/TypeOne.h"
#include "painting/TypeTwo.h"

namespace gridora {

bool RepaintFromSeed(Painting& painting, const ControlValues& values, RandomGenerator& random, std::uint32_t seed)
{
    if (values.paintType != 1 && values.paintType != 2)
        return false;
    const std::uint32_t before = random.state();
    random.setState(seed);
    if (values.paintType == 2) {
        // Type 2 never re-seeds: the recorded state is all it starts from.
        if (MakeAltGridora(painting, values, random) == AltGridoraStatus::Painted)
            return true;
        random.setState(before);
        return false;
    }
    // Re-seeding is the only thing "Randomise at start" changes; starting at the
    // recorded state with it off replays the painting exactly.
    ControlValues replay = values;
    replay.randomise = false;
    MakeGridora(painting, replay, random);
    return true;
}

} // namespace gridora
