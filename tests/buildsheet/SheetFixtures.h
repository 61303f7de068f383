#pragma once

#include "plates/BuildPlan.h"

#include "TestFiles.h"
#include "painting/PaintingSize.h"
#include "painting/TestPaintings.h"
#include "painting/TypeOne.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace gridora::test {

// The plan of a Type 1 painting on `across` x `down` plates of baseplate entry `baseplate`,
// with every colour share high enough that all classes turn up; `adjust` may change the
// values first (swatches, bead range).
inline std::unique_ptr<BuildPlan> paintedPlan(int baseplate, int across, int down, std::uint32_t seed = 11,
                                              const std::function<void(ControlValues&)>& adjust = {})
{
    ControlValues v = designValues();
    v.baseplate = baseplate;
    v.horPlates = across;
    v.verPlates = down;
    SetQuickSize(v);
    v.randomise = false;
    v.gridSize = 4;
    v.widthBar = 3;
    v.redShare = 20;
    v.blueShare = 15;
    v.yellowShare = 15;
    v.whiteShare = 30;
    if (adjust)
        adjust(v);
    RandomGenerator random;
    random.setState(seed);
    auto painting = std::make_unique<Painting>();
    MakeGridora(*painting, v, random);
    BuildPlanResult r = makeBuildPlan(*painting, v);
    EXPECT_TRUE(r.plan) << r.error;
    return std::move(r.plan);
}

} // namespace gridora::test
