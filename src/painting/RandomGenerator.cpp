/*
 * Keeps one 32-bit linear congruential state and a replaceable seed source. Random advances the
 * state before it checks n, so every call uses up one step.
 */
#include "painting/RandomGenerator.h"

#include <chrono>

namespace gridora {

namespace {
std::uint32_t clockSeed()
{
    // Milliseconds since midnight-like wrap: any fast-changing clock value serves.
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto ticks = std::chrono::duration_cast<std::chrono::microseconds>(now).count();
    // Folds the high half of the microsecond count into the low 32 bits.
    return static_cast<std::uint32_t>(ticks ^ (ticks >> 32));
}
} // namespace

RandomGenerator::RandomGenerator() : seedSource(clockSeed) {}

std::int32_t RandomGenerator::Random(std::int32_t n)
{
    current = current * 134775813u + 1u;
    if (n <= 0)
        return 0;
    // For example, from state 0, Random(10) sets the state to 1 and returns (1 x 10) >> 32 = 0.
    return static_cast<std::int32_t>((static_cast<std::uint64_t>(current) * static_cast<std::uint32_t>(n)) >> 32);
}

void RandomGenerator::seedFromClock()
{
    current = seedSource();
}

void RandomGenerator::fixSeed(std::uint32_t seed)
{
    seedSource = [seed] { return seed; };
    current = seed;
}

} // namespace gridora
