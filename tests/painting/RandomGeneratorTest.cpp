/*
 * Checks the linear congruential generator: each call first moves the state to state x 134775813 +
 * 1 modulo 2^32, then returns (state x n) >> 32, a value in [0, n). Other checks cover fixing the
 * seed and replacing the clock as the seed source.
 */
#include "painting/RandomGenerator.h"

#include <gtest/gtest.h>

using gridora::RandomGenerator;

TEST(RandomGenerator, FollowsTheLinearCongruentialSequence)
{
    RandomGenerator random;
    random.setState(0);
    EXPECT_EQ(random.Random(100), 0);  // state 1
    EXPECT_EQ(random.state(), 1u);
    // 1 x 134775813 + 1 gives the new state.
    EXPECT_EQ(random.Random(100), 3);  // state 134775814: 13477581400 >> 32 = 3
    EXPECT_EQ(random.state(), 134775814u);
    random.setState(0xFFFFFFFFu);
    EXPECT_EQ(random.Random(1000), 968);  // state wraps to 2^32 - 134775812 = 4160191484
    EXPECT_EQ(random.state(), 4160191484u);
}

// n near INT_MAX needs the product with the 32-bit state to be taken in 64 bits; every result must
// still lie in [0, n).
TEST(RandomGenerator, ResultsStayInRangeForLargeN)
{
    RandomGenerator random;
    random.setState(123);
    for (int i = 0; i < 10000; ++i) {
        const int v = random.Random(2147483647);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 2147483647);
    }
}

// After fixSeed, seedFromClock returns the state to 77, so the sequence starts over.
TEST(RandomGenerator, FixedSeedMakesEveryReseedRepeat)
{
    RandomGenerator random;
    random.fixSeed(77);
    const int first = random.Random(1000);
    random.Random(5);
    random.seedFromClock();
    EXPECT_EQ(random.state(), 77u);
    EXPECT_EQ(random.Random(1000), first);
}

// The seed source replaces the clock in seedFromClock.
TEST(RandomGenerator, ReplaceableSeedSource)
{
    RandomGenerator random;
    random.setSeedSource([] { return 42u; });
    random.seedFromClock();
    EXPECT_EQ(random.state(), 42u);
}
