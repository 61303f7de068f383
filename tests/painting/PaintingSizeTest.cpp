/*
 * Checks how the painting size is worked out from the size controls: manualSize and coupledHeight
 * for the side ratio entries, SetQuickSize for the baseplate entries, and the ratio captions.
 * manualSize takes both spin values, a ratio entry and the side that changed. It returns the exact
 * size, plus a value for whichever spin must be moved to match it. The expected figures show the
 * rounding, with halves going to the even neighbour. They also show that the spins are held at 48
 * and 4800 while the size itself stays exact.
 */
#include "painting/PaintingSize.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

namespace gridora {

// Declared in gridora so that googletest finds it by argument-dependent lookup and prints a
// failing ManualSize readably; a spin that is left alone prints as "-".
void PrintTo(const ManualSize& s, std::ostream* out)
{
    const auto spin = [](const std::optional<int>& v) { return v ? std::to_string(*v) : std::string("-"); };
    *out << s.paintWidth << " x " << s.paintHeight << ", spins set to " << spin(s.setHorSpin) << " x "
         << spin(s.setVerSpin);
}

namespace {

// Short names so that each case of the table fits on one line.
constexpr auto W = ChangedSide::Width;
constexpr auto H = ChangedSide::Height;
constexpr std::nullopt_t none = std::nullopt;

TEST(ManualSize, TheChangedSpinGivesItsSideAndTheRatioTheOther)
{
    // One call to manualSize: the spins as they stand, the ratio entry index (-1 for none), the
    // side the user changed and the expected result.
    struct Case
    {
        int horSpin, verSpin, entry;
        ChangedSide changed;
        ManualSize size;
    };
    // Traced for {1000, 48, 3, W}: the width 1000 is kept, the height becomes 1000 x 320 / 480 =
    // 666.67, rounded to 667. Only the vertical spin is set, because the horizontal one already
    // shows the changed width.
    const Case cases[] = {
        {640, 480, 0, W, {640, 480, none, none}},  // Custom keeps both spins
        {640, 480, 0, H, {640, 480, none, none}},
        {640, 480, -1, H, {640, 480, none, none}},  // no entry selected: no coupling
        {500, 100, 1, W, {500, 500, none, 500}},
        {100, 600, 2, H, {800, 600, 800, none}},
        {1000, 48, 3, W, {1000, 667, none, 667}},     // 666.67
        {48, 1001, 4, H, {1251, 1001, 1251, none}},   // 1251.25
        {72, 800, 5, W, {72, 40, none, 48}},          // 40.5 to the even 40; the spin shows its limit
        {88, 800, 5, W, {88, 50, none, 50}},          // 49.5 to the even 50
        {4800, 48, 6, W, {4800, 3000, none, 3000}},
        {1200, 4800, 7, H, {13333, 4800, 4800, none}},  // beyond the spins; the size stays exact
        {960, 48, 8, W, {960, 1280, none, 1280}},
        {48, 100, 9, H, {67, 100, 67, none}},          // 66.67
        {48, 800, 10, W, {48, 60, none, 60}},
        {1200, 90, 11, H, {51, 90, 51, none}},         // 50.625
        {4800, 800, 12, W, {4800, 7680, none, 4800}},
        {1200, 50, 13, H, {18, 50, 48, none}},
    };
    for (const Case& c : cases) {
        // Index -1 has no table row, so the caption is only looked up for entries 0 and above.
        const std::string_view caption = c.entry >= 0 ? RatioTable[std::size_t(c.entry)].caption : "no entry";
        EXPECT_EQ(manualSize(c.horSpin, c.verSpin, c.entry, c.changed), c.size)
            << caption << ", " << (c.changed == W ? "width" : "height") << " changed";
    }
}

// At width 480 every entry gives 480 times its height over its width, e.g. entry 2 gives 480 x 3 /
// 4 = 360 and entry 8 gives 640.
TEST(ManualSize, EveryCouplingUsesTheWidthToHeightOfItsEntry)
{
    struct Case
    {
        int entry, width, height;
    };
    // The captions write some ratios height first; the coupling is width : height.
    for (const Case& c : {Case{1, 480, 480}, Case{2, 480, 360}, Case{3, 480, 320}, Case{4, 480, 384},
                          Case{5, 480, 270}, Case{6, 480, 300}, Case{7, 480, 173}, Case{8, 480, 640},
                          Case{9, 480, 720}, Case{10, 480, 600}, Case{11, 480, 853}, Case{12, 480, 768},
                          Case{13, 480, 1333}}) {
        EXPECT_EQ(coupledHeight(c.width, c.entry), c.height) << RatioTable[std::size_t(c.entry)].caption;
    }
}

// The size is the plate unit times the plate count: baseplate 1 with 3 x 2 plates gives 96 x 64.
// Baseplate 3 with one column gives width 29, but the horizontal spin shows 48.
TEST(SetQuickSize, PlateUnitTimesPlateCountWithTheSpinsWithinTheirRange)
{
    struct Case
    {
        int baseplate, horPlates, verPlates;
        int width, height, horSpin, verSpin;
    };
    const Case cases[] = {
        {0, 1, 1, 16, 16, 48, 48},  // the spins show their limit, the size stays exact
        {1, 3, 2, 96, 64, 96, 64},
        {2, 2, 1, 96, 48, 96, 48},
        {3, 1, 2, 29, 58, 48, 58},
        {4, 5, 5, 150, 150, 150, 150},
        {5, 24, 16, 1200, 800, 1200, 800},
        {6, 1, 1, 49, 69, 49, 69},
        {7, 24, 24, 1656, 1176, 1656, 1176},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(BaseplateTable[std::size_t(c.baseplate)].caption.data());
        ControlValues v;
        v.baseplate = c.baseplate;
        v.horPlates = c.horPlates;
        v.verPlates = c.verPlates;
        // A true result means a baseplate entry was found and applied.
        ASSERT_TRUE(SetQuickSize(v));
        EXPECT_EQ(v.paintWidth, c.width);
        EXPECT_EQ(v.paintHeight, c.height);
        EXPECT_EQ(v.horSpin, c.horSpin);
        EXPECT_EQ(v.verSpin, c.verSpin);
    }
}

TEST(SetQuickSize, WithoutABaseplateEntryNothingChanges)
{
    // Both -1 and one past the end fall outside the baseplate table.
    for (const int entry : {-1, int(BaseplateTable.size())}) {
        ControlValues v;
        v.baseplate = entry;
        v.horPlates = 3;
        v.paintWidth = 640;
        v.horSpin = 700;
        const ControlValues before = v;
        EXPECT_FALSE(SetQuickSize(v)) << entry;
        // The whole ControlValues is compared, so no field may change, including the spins and the
        // plate counts.
        EXPECT_EQ(v, before) << entry;
    }
}

} // namespace
} // namespace gridora

// Each ratio caption says width : height as the entry couples them, and "Landscape" or
// "Portrait" as the painting comes out.
TEST(RatioTable, CaptionsNameTheWidthFirst)
{
    // Starts at 1 because entry 0 is the custom entry, which has no ratio in its caption.
    for (std::size_t i = 1; i < gridora::RatioTable.size(); ++i) {
        const gridora::SideRatio& r = gridora::RatioTable[i];
        const std::string caption(r.caption);
        SCOPED_TRACE(caption);
        const std::string ratio = std::to_string(r.width) + ":" + std::to_string(r.height);
        // The caption must hold the ratio as "(width:height)", with the numbers of the entry.
        EXPECT_NE(caption.find("(" + ratio + ")"), std::string::npos);
        const char* shape = r.width > r.height ? "Landscape" : r.width < r.height ? "Portrait" : "Square";
        // rfind with position 0 only matches at the start, so this is a starts-with test on the
        // shape word.
        EXPECT_EQ(caption.rfind(shape, 0), 0u);
    }
}
