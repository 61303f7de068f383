/*
 * Sheet tests get a build plan of a real Type 1 painting, whole-file reads and a scratch folder.
 * paintedPlan paints from a fixed state and lays the picture out on the requested plates.
 * TempDir's folder name includes the process id and test name, so concurrent runs stay apart.
 */
#pragma once

#include "sheet-core/BuildPlan.h"

#include "painting/TestPaintings.h"
#include "painting/TypeOne.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace gridora::test {

// The plan of a Type 1 painting on `across` x `down` plates of baseplate entry `baseplate`,
// with every colour share high enough that all classes turn up.
inline std::unique_ptr<BuildPlan> paintedPlan(int baseplate, int across, int down, std::uint32_t seed = 11)
{
    ControlValues v = designValues();
    v.baseplate = baseplate;
    v.horPlates = across;
    v.verPlates = down;
    // SetQuickSize derives the picture size from the plate layout, so it must run after the three
    // plate fields are set.
    SetQuickSize(v);
    v.randomise = false;
    v.gridSize = 4;
    v.widthBar = 3;
    v.redShare = 20;
    v.blueShare = 15;
    v.yellowShare = 15;
    v.whiteShare = 30;
    RandomGenerator random;
    random.setState(seed);
    auto painting = std::make_unique<Painting>();
    MakeGridora(*painting, v, random);
    BuildPlanResult r = makeBuildPlan(*painting, v);
    // EXPECT rather than ASSERT, since this function returns a value; on failure the returned plan
    // is null.
    EXPECT_TRUE(r.plan) << r.error;
    return std::move(r.plan);
}

inline std::string readAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct TempDir
{
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("gridora-sheet-" + std::to_string(::getpid()) + "-" +
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    TempDir() { std::filesystem::create_directories(path); }
    // Removes the folder and everything in it when the test ends.
    ~TempDir() { std::filesystem::remove_all(path); }
};

} // namespace gridora::test
