// "Project" > "Default": the stored defaults replace every control, the manual size
// applies, and a painting is made.
#include "ShellFixture.h"

#include "panels/ColourSwatch.h"
#include "panels/ToggleSwitch.h"

namespace gridora::shell::test {
namespace {

using Defaults = ShellTest;

TEST_F(Defaults, ADefaultsSectionWithOnlyWhitesGivesBuiltInDefaultsForEverythingElse)
{
    writeSettings("[Settings]\nStart defaults=0\nWhites=30\nReds=45\nGrid size=5\nPen width=13\nAutorefresh=0\n"
                  "Baseplate=3\nHor plates=2\nVer plates=2\nColour 1=00FF00\n"
                  "[Defaults]\nWhites=90\n");
    start();
    ASSERT_EQ(spin("RedSpin")->value(), 45);
    ASSERT_EQ(form->nextPaintingSize(), QSize(58, 58));

    action("SetDefaults")->trigger();

    EXPECT_EQ(spin("WhiteSpin")->value(), 90);
    EXPECT_EQ(spin("RedSpin")->value(), 10);
    EXPECT_EQ(bar("GridSize")->value(), 20);
    EXPECT_EQ(bar("WidthBar")->value(), 4);
    EXPECT_EQ(find<ColourSwatch>("Shape1")->rgb(), 0xFF00FFu);
    EXPECT_TRUE(find<ToggleSwitch>("SWAuto")->isChecked());
    EXPECT_EQ(find<QComboBox>("PlateBox")->currentIndex(), 0);
    EXPECT_EQ(text("Label6"), "130%");
    // The baseplate keys set 16 x 16 first; "Width" and "Height" then set the manual size.
    EXPECT_EQ(form->nextPaintingSize(), QSize(1200, 800));
    EXPECT_EQ(sizeLabel(), "Size: 1200 x 800 pixels");
    // "Default" always paints, at that size.
    EXPECT_EQ(form->painting().width, 1200);
    EXPECT_EQ(form->painting().height, 800);
    EXPECT_FALSE(view("ResultView")->picture().isNull());
    EXPECT_TRUE(form->controlsReady());
}

TEST_F(Defaults, DefaultPaintsEvenWithAutomaticRefreshOffAndMakesOnlyOnePainting)
{
    writeSettings("[Settings]\nStart defaults=0\n[Defaults]\nAutorefresh=0\nReds=20\nIterations=3\n");
    start();
    action("SetDefaults")->trigger();
    EXPECT_FALSE(find<ToggleSwitch>("SWAuto")->isChecked());
    EXPECT_EQ(spin("RedSpin")->value(), 20);
    // Loading runs with ControlsReady false: none of the changed controls painted on the way.
    EXPECT_EQ(form->painting().seed, 1000u);
}

} // namespace
} // namespace gridora::shell::test
