// Start-up and close: what a new user sees, the settings that decide the first window,
// and saving at exit.
#include "ShellFixture.h"

#include "panels/ColourSwatch.h"
#include "panels/ToggleSwitch.h"

namespace gridora::shell::test {
namespace {

using Startup = ShellTest;

// Reads the six swatches Shape1 to Shape6 into slots 0 to 5, in that order; the result of
// findChild is used unchecked, so each of the six must exist on the form.
std::array<std::uint32_t, 6> swatches(const TForm1& form)
{
    std::array<std::uint32_t, 6> colours{};
    for (int i = 0; i < 6; ++i)
        colours[std::size_t(i)] = form.findChild<ColourSwatch*>(QStringLiteral("Shape%1").arg(i + 1))->rgb();
    return colours;
}

// The named switch must exist on the form, as its lookup is dereferenced without a check.
bool isOn(const TForm1& form, const char* name)
{
    return form.findChild<ToggleSwitch*>(QString::fromLatin1(name))->isChecked();
}

TEST_F(Startup, FirstStartWritesTheTemplateAndShowsTheDesignColoursAt1200x800)
{
    // The test needs a run with no settings file at all, so that start() has to write one.
    ASSERT_FALSE(std::filesystem::exists(folders.settingsFile()));
    start();

    EXPECT_TRUE(std::filesystem::exists(folders.settingsFile()));
    // No painting yet, so no size beside the seed; the size panel shows the next one.
    EXPECT_EQ(sizeLabel(), "");
    EXPECT_EQ(nextSizeLabel(), "Next painting: 1200 x 800 pixels");
    EXPECT_EQ(form->nextPaintingSize(), QSize(1200, 800));
    EXPECT_EQ(spin("HorSpin")->value(), 1200);
    EXPECT_EQ(spin("VerSpin")->value(), 800);
    EXPECT_EQ(swatches(*form), DesignSwatchColours);
    // The start values of the shape bars, shares and switches.
    EXPECT_EQ(bar("GridSize")->value(), 20);
    EXPECT_EQ(bar("MinBar")->value(), 10);
    EXPECT_EQ(bar("WidthBar")->value(), 4);
    EXPECT_EQ(bar("IterBar")->value(), 5);
    EXPECT_EQ(bar("RatioBar")->value(), 30);
    EXPECT_EQ(bar("MaxCellBar")->value(), 40);
    EXPECT_EQ(spin("RedSpin")->value(), 10);
    EXPECT_EQ(spin("WhiteSpin")->value(), 60);
    EXPECT_EQ(text("Label6"), "100%");
    EXPECT_TRUE(find<QRadioButton>("RBType1")->isChecked());
    EXPECT_FALSE(isOn(*form, "SWAutoStart"));
    EXPECT_TRUE(isOn(*form, "SWAuto"));
    EXPECT_FALSE(isOn(*form, "SWSaveExit"));
    EXPECT_TRUE(isOn(*form, "SWEdge"));
    // "Automatic at start" is off: no painting yet.
    EXPECT_TRUE(view("ResultView")->picture().isNull());
    EXPECT_TRUE(form->controlsReady());
}

// A file with only its section header: every value must come from the built-in defaults, not from
// the design values of the window.
TEST_F(Startup, ASettingsFileWithoutKeysGivesTheBuiltInDefaultsAndTheSixteenPixelPlate)
{
    writeSettings("[Settings]\n");
    start();

    // "No baseplate" at 1 x 1 wins over the manual 1200 x 800; the spins show their limit.
    EXPECT_EQ(nextSizeLabel(), "Next painting: 16 x 16 pixels");
    EXPECT_EQ(text("Label11"), "Corrected for pen width: 16 x 16");
    EXPECT_EQ(spin("HorSpin")->value(), 48);
    EXPECT_EQ(spin("VerSpin")->value(), 48);
    EXPECT_EQ(find<QComboBox>("PlateBox")->currentIndex(), 0);
    // The design values of the window (grid 16, pen 12, edge off...) are all replaced.
    EXPECT_EQ(bar("GridSize")->value(), 20);
    EXPECT_EQ(bar("WidthBar")->value(), 4);
    // The label shows twice the bar's position, as 7 gives "Grid size: 14" elsewhere; the default
    // position 20 therefore reads 40.
    EXPECT_EQ(text("Label1"), "Grid size: 40");
    EXPECT_TRUE(isOn(*form, "SWEdge"));
    EXPECT_FALSE(isOn(*form, "SWAutoStart"));
    // With no colour keys, each of the six swatches starts as magenta, not as its design colour.
    const std::array<std::uint32_t, 6> magenta{0xFF00FF, 0xFF00FF, 0xFF00FF, 0xFF00FF, 0xFF00FF, 0xFF00FF};
    EXPECT_EQ(swatches(*form), magenta);
}

// Plate entry 7 is 69 x 49 pegs at 24 pegs per unit in both directions, so 69 × 24 = 1656 and 49 ×
// 24 = 1176; the stored 1000 x 600 is passed over.
TEST_F(Startup, TheQuickSizeWinsAtStartUp)
{
    writeSettings("[Settings]\nStart defaults=0\nBaseplate=7\nHor plates=24\nVer plates=24\n"
                  "Width=1000\nHeight=600\n");
    start();
    EXPECT_EQ(nextSizeLabel(), "Next painting: 1656 x 1176 pixels");
    EXPECT_EQ(spin("HorSpin")->value(), 1656);
    EXPECT_EQ(spin("VerSpin")->value(), 1176);
}

// Entry 9 lies beyond the plate list, so the box is left without a selection, and with no quick
// size the stored manual size of 1000 x 600 holds.
TEST_F(Startup, AStoredBaseplateOutsideTheListLeavesNoSelectionAndTheManualSize)
{
    writeSettings("[Settings]\nStart defaults=0\nBaseplate=9\nHor plates=3\nWidth=1000\nHeight=600\n");
    start();
    EXPECT_EQ(find<QComboBox>("PlateBox")->currentIndex(), -1);
    EXPECT_EQ(nextSizeLabel(), "Next painting: 1000 x 600 pixels");

    // Changing the plate count without a plate keeps the size.
    spin("HorSize")->setValue(5);
    EXPECT_EQ(form->nextPaintingSize(), QSize(1000, 600));
}

TEST_F(Startup, StartWithDefaultSettingsReplacesWhatTheLastRunStored)
{
    // With "Start defaults=1" the values are read from [Defaults], so Reds becomes 25 and not 40.
    // Grid size is not in [Defaults], so it takes the built-in 20 rather than the 8 stored under
    // [Settings].
    writeSettings("[Settings]\nStart defaults=1\nReds=40\nGrid size=8\n[Defaults]\nReds=25\n");
    start();
    EXPECT_EQ(spin("RedSpin")->value(), 25);
    EXPECT_EQ(bar("GridSize")->value(), 20);  // missing in "Defaults": the built-in default

    // The first window is destroyed before the file is rewritten, and the next start() reads the
    // new text.
    form.reset();
    writeSettings("[Settings]\nStart defaults=0\nReds=40\nGrid size=8\n[Defaults]\nReds=25\n");
    start();
    EXPECT_EQ(spin("RedSpin")->value(), 40);
    EXPECT_EQ(bar("GridSize")->value(), 8);
}

TEST_F(Startup, AutomaticAtStartPaintsAtTheQuickSize)
{
    // Plate entry 1 at 2 × 3 plates gives 64 × 96 pixels, so each plate is 32 pixels here.
    // Autostart paints at that quick size at once.
    writeSettings("[Settings]\nStart defaults=0\nAutostart=1\nBaseplate=1\nHor plates=2\nVer plates=3\n"
                  "Colour 1=FF0000\nColour 4=FFFFFF\n");
    start();
    ASSERT_FALSE(view("ResultView")->picture().isNull());
    EXPECT_EQ(form->painting().width, 64);
    EXPECT_EQ(form->painting().height, 96);
    EXPECT_EQ(view("ResultView")->picture().size(), QSize(64, 96));
    EXPECT_EQ(view("PostView")->picture(), view("ResultView")->picture());
    EXPECT_EQ(view("SlideView")->picture(), view("ResultView")->picture());
}

TEST_F(Startup, SettingsAreSavedAtCloseOnlyWhenTheSwitchIsOn)
{
    // With Autosave=0 the close must leave the file exactly as written, even though a spin was
    // changed.
    writeSettings("[Settings]\nStart defaults=0\nAutosave=0\nReds=40\n");
    start();
    spin("RedSpin")->setValue(33);
    form->close();
    EXPECT_EQ(settingsText(), "[Settings]\nStart defaults=0\nAutosave=0\nReds=40\n");

    form.reset();
    start();
    // Clicking the switch turns saving at exit on. The switch's own state is stored with the rest,
    // which is why it is still on after the restart below.
    QTest::mouseClick(find<ToggleSwitch>("SWSaveExit"), Qt::LeftButton);
    spin("RedSpin")->setValue(33);
    form->close();
    form.reset();
    start();
    EXPECT_EQ(spin("RedSpin")->value(), 33);
    EXPECT_TRUE(isOn(*form, "SWSaveExit"));
}

TEST_F(Startup, ExitSavesTheSettingsAndClosesTheOptionWindow)
{
    writeSettings("[Settings]\nStart defaults=0\nAutosave=1\nPen width=9\n");
    start();
    // The general options show the empty form. Exit must hide it together with both windows, and
    // still save the pen width of 17.
    click("GenCtrlBtn");
    ASSERT_TRUE(form->emptyFormShown());
    bar("WidthBar")->setValue(17);
    action("ExitApplication")->trigger();
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(form->optionWindow()->isVisible());
    EXPECT_FALSE(form->emptyFormShown());

    form.reset();
    start();
    EXPECT_EQ(bar("WidthBar")->value(), 17);
}

TEST_F(Startup, ASettingsFileThatCannotBeWrittenIsReportedAtClose)
{
    writeSettings("[Settings]\nStart defaults=0\nAutosave=1\n");
    start();
    // A folder in place of the file: no write can succeed.
    std::filesystem::remove(folders.settingsFile());
    std::filesystem::create_directories(folders.settingsFile());
    form->close();
    // Exactly one error is reported, and it names the native path of the settings file.
    ASSERT_EQ(dialogs->errors.size(), 1);
    EXPECT_TRUE(dialogs->errors[0].contains(nativePath(folders.settingsFile()))) << dialogs->errors[0].toStdString();
}

} // namespace
} // namespace gridora::shell::test
