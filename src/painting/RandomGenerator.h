#pragma once

#include <cstdint>
#include <functional>

namespace gridora {

// Whether a painting first re-seeds the generator from its seed source or draws on from
// the state the generator is in.
enum class Reseed
{
    Continue,
    FromClock,
};

// The one program-wide pseudo-random generator: a 32-bit linear congruential
// sequence. Every generator draws from one instance in a fixed order, so the
// same starting state always gives the same painting.
class RandomGenerator
{
public:
    using SeedSource = std::function<std::uint32_t()>;

    // Starts with state 0 and the system clock as seed source.
    RandomGenerator();

    // Uniform integer 0..n-1 (0 when n <= 0): state := state * 134775813 + 1,
    // result := (state * n) >> 32 in unsigned 64-bit arithmetic.
    std::int32_t Random(std::int32_t n);

    // Re-seeds from the seed source (the clock unless replaced).
    void seedFromClock();

    // Replaces the seed source; a constant source makes every re-seed reproducible.
    void setSeedSource(SeedSource source) { seedSource = std::move(source); }
    // Makes every re-seed set the state to `seed`, and sets it now.
    void fixSeed(std::uint32_t seed);

    std::uint32_t state() const { return current; }
    void setState(std::uint32_t state) { current = state; }

private:
    std::uint32_t current = 0;
    SeedSource seedSource;
};

} // namespace gridora
