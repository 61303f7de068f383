// The size and shape controls: quick and manual size, aspect-ratio coupling, the
// labels of the shape bars and the type buttons.
#include "ShellFixture.h"

#include "wallpaper/ScreenSize.h"

namespace gridora::shell::test {
namespace {

class SizeControls : public ShellTest
{
protected:
    void SetUp() override
    {
        // Automatic refresh off: these tests look at sizes and labels only.
        writeSettings("[Settings]\nStart defaults=0\nAutorefresh=0\n");
        start();
    }
    QComboBox* ratios() const { return find<QComboBox>("RatioCombo"); }
};

TEST_F(SizeControls, ALandscapeRatioRoundsTheHeightHalfToEven)
{
    ratios()->setCurrentIndex(5);  // "Landscape (16:9)"
    spin("HorSpin")->setValue(72);
    // 72 x 9/16 = 40.5 gives 40, which the spin shows as its limit 48; the coupled
    // spin's own change does not come back to recompute the width.
    EXPECT_EQ(spin("VerSpin")->value(), 48);
    EXPECT_EQ(spin("HorSpin")->value(), 72);
    EXPECT_EQ(form->nextPaintingSize(), QSize(72, 40));
    EXPECT_EQ(nextSizeLabel(), "Next painting: 72 x 40 pixels");
    EXPECT_EQ(text("Label11"), "Corrected for pen width: 72 x 40");
}

TEST_F(SizeControls, AWideRatioGivesASizeBeyondTheSpinsWhileTheSpinShowsItsLimit)
{
    ratios()->setCurrentIndex(7);  // "Landscape (25:9)"
    spin("VerSpin")->setValue(4800);
    EXPECT_EQ(form->nextPaintingSize(), QSize(13333, 4800));
    EXPECT_EQ(spin("HorSpin")->value(), 4800);
    EXPECT_EQ(nextSizeLabel(), "Next painting: 13333 x 4800 pixels");
    // Beside the spins, the size they cannot show; nothing once they show it again.
    EXPECT_EQ(text("SizeRangeNote"), "The fields stop at 48 and 4800; the next painting will be 13333 x 4800 pixels.");
    spin("VerSpin")->setValue(960);
    EXPECT_EQ(form->nextPaintingSize(), QSize(2667, 960));
    EXPECT_EQ(spin("HorSpin")->value(), 2667);
    EXPECT_EQ(text("SizeRangeNote"), "");
}

// "Screen size" sets both sides to the screen the window is on, whatever ratio was
// chosen (the offscreen screen here).
TEST_F(SizeControls, ScreenSizeTakesTheScreensOwnPixels)
{
    ratios()->setCurrentIndex(8);  // "Portrait (3:4)"
    const QSize screen = screenSizeOf(*form);
    ASSERT_FALSE(screen.isEmpty());
    click("ScreenSizeBtn");
    EXPECT_EQ(ratios()->currentIndex(), 0);
    EXPECT_EQ(form->nextPaintingSize(), screen);
    EXPECT_EQ(spin("HorSpin")->value(), screen.width());
    EXPECT_EQ(spin("VerSpin")->value(), screen.height());
}

TEST_F(SizeControls, ChangingTheRatioKeepsTheWidth)
{
    spin("HorSpin")->setValue(960);
    ratios()->setCurrentIndex(8);  // "Portrait (3:4)"
    EXPECT_EQ(form->nextPaintingSize(), QSize(960, 1280));
    EXPECT_EQ(spin("VerSpin")->value(), 1280);
    ratios()->setCurrentIndex(0);  // "Custom": no coupling
    spin("VerSpin")->setValue(640);
    EXPECT_EQ(form->nextPaintingSize(), QSize(960, 640));
}

TEST_F(SizeControls, BaseplatesMultiplyTheirUnitByThePlateCounts)
{
    auto* plates = find<QComboBox>("PlateBox");
    plates->setCurrentIndex(7);  // "69 x 49 pegs"
    spin("HorSize")->setValue(24);
    spin("VerSize")->setValue(24);
    EXPECT_EQ(form->nextPaintingSize(), QSize(1656, 1176));
    EXPECT_EQ(nextSizeLabel(), "Next painting: 1656 x 1176 pixels");
    EXPECT_EQ(spin("HorSpin")->value(), 1656);
    EXPECT_EQ(spin("VerSpin")->value(), 1176);

    plates->setCurrentIndex(0);  // "No baseplate"
    spin("HorSize")->setValue(1);
    spin("VerSize")->setValue(1);
    EXPECT_EQ(form->nextPaintingSize(), QSize(16, 16));
    EXPECT_EQ(spin("HorSpin")->value(), 48);
    EXPECT_EQ(spin("VerSpin")->value(), 48);

    // The quick size setting the spins does not run the manual size.
    plates->setCurrentIndex(6);  // "49 x 69 pegs"
    EXPECT_EQ(form->nextPaintingSize(), QSize(49, 69));
}

TEST_F(SizeControls, TheSizeChangedLastDecides)
{
    find<QComboBox>("PlateBox")->setCurrentIndex(2);  // 48 x 48 studs
    spin("HorSize")->setValue(4);
    EXPECT_EQ(form->nextPaintingSize(), QSize(192, 48));
    spin("VerSpin")->setValue(400);
    EXPECT_EQ(form->nextPaintingSize(), QSize(192, 400));
    spin("VerSize")->setValue(2);
    EXPECT_EQ(form->nextPaintingSize(), QSize(192, 96));
}

TEST_F(SizeControls, EachBarWritesItsLabel)
{
    struct Case
    {
        const char* bar;
        int position;
        const char* label;
        const char* text;
    };
    for (const Case& c : {Case{"GridSize", 7, "Label1", "Grid size: 14"}, Case{"MinBar", 13, "Label2", "Area: 2.6%"},
                          Case{"WidthBar", 9, "Label3", "Pen width: 9"}, Case{"IterBar", 3, "Label5", "Depth: 3"},
                          Case{"RatioBar", 27, "Label7", "Division: 2.7"},
                          Case{"MaxCellBar", 55, "Label10", "Ratio: 5.5"}}) {
        bar(c.bar)->setValue(c.position);
        EXPECT_EQ(text(c.label), QString::fromLatin1(c.text)) << c.bar;
    }
    EXPECT_EQ(form->readControls().gridUnit(), 14);
}

TEST_F(SizeControls, TheLabelsUseTheDecimalSeparatorOfTheLocale)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    bar("MinBar")->setValue(13);
    bar("RatioBar")->setValue(33);
    EXPECT_EQ(text("Label2"), "Area: 2,6%");
    EXPECT_EQ(text("Label7"), "Division: 3,3");
}

TEST_F(SizeControls, TypeTwoDisablesDepthAndDivisionAndShowsTheSurface)
{
    bar("MaxCellBar")->setValue(55);
    QTest::mouseClick(find<QRadioButton>("RBType2"), Qt::LeftButton);
    EXPECT_EQ(form->readControls().paintType, 2);
    EXPECT_EQ(text("Label10"), "Surface: 55%");
    for (const char* name : {"IterBar", "RatioBar", "Label5", "Label7"})
        EXPECT_FALSE(find<QWidget>(name)->isEnabled()) << name;
    EXPECT_TRUE(bar("MinBar")->isEnabled());

    QTest::mouseClick(find<QRadioButton>("RBType1"), Qt::LeftButton);
    EXPECT_EQ(text("Label10"), "Ratio: 5.5");
    for (const char* name : {"IterBar", "RatioBar", "Label5", "Label7"})
        EXPECT_TRUE(find<QWidget>(name)->isEnabled()) << name;
}

// A total other than 100 % is pointed out beside it.
TEST_F(SizeControls, TheShareTotalFollowsTheSpins)
{
    QLabel* note = find<QLabel>("ShareTotalNote");
    EXPECT_EQ(text("Label6"), "100%");
    EXPECT_TRUE(note->isHidden());
    for (const char* name : {"RedSpin", "BlueSpin", "YellowSpin", "WhiteSpin", "BlackSpin"})
        spin(name)->setValue(0);
    EXPECT_EQ(text("Label6"), "0%");
    EXPECT_FALSE(note->isHidden());
    spin("WhiteSpin")->setValue(100);
    EXPECT_EQ(text("Label6"), "100%");
    EXPECT_TRUE(note->isHidden());
    spin("RedSpin")->setValue(100);
    EXPECT_EQ(text("Label6"), "200%");
    EXPECT_FALSE(note->isHidden());
    EXPECT_EQ(note->toolTip(), "The shares add up to 200%, not 100%.");
}

// The size beside the seed is the painting's on screen; the size panels say what the
// next painting will be, and a new painting brings the two together again.
TEST_F(SizeControls, TheSizeBesideTheSeedIsThePaintingsAndThePanelsShowTheNext)
{
    click("StartBtn");
    const QSize painted = form->nextPaintingSize();
    const QString size = QStringLiteral("Size: %1 x %2 pixels").arg(painted.width()).arg(painted.height());
    const QString seed = text("SeedLabel");
    EXPECT_EQ(sizeLabel(), size);
    ASSERT_FALSE(seed.isEmpty());

    ratios()->setCurrentIndex(0);  // "Custom"
    spin("HorSpin")->setValue(640);
    spin("VerSpin")->setValue(480);
    EXPECT_EQ(sizeLabel(), size);
    EXPECT_EQ(text("SeedLabel"), seed);
    EXPECT_EQ(nextSizeLabel(), "Next painting: 640 x 480 pixels");

    click("StartBtn");
    EXPECT_EQ(sizeLabel(), "Size: 640 x 480 pixels");
    EXPECT_NE(text("SeedLabel"), seed);
}

// A typed size outside the fields' range becomes the limit it passed once the typing
// ends; each field names its range.
TEST_F(SizeControls, ATypedSizeOutsideTheRangeBecomesTheNearestLimit)
{
    struct Case
    {
        const char* typed;
        int value;
    };
    QSpinBox* width = spin("HorSpin");
    for (const Case& c : {Case{"5000", 4800}, Case{"20", 48}, Case{"1234", 1234}, Case{"4800", 4800},
                          Case{"123456789012", 4800}, Case{"0", 48}}) {
        width->setValue(1000);
        width->clear();
        QTest::keyClicks(width, QString::fromLatin1(c.typed));
        QTest::keyClick(width, Qt::Key_Return);
        EXPECT_EQ(width->value(), c.value) << c.typed;
        EXPECT_EQ(form->nextPaintingSize().width(), c.value) << c.typed;
    }
    for (const char* name : {"HorSpin", "VerSpin"})
        EXPECT_TRUE(spin(name)->toolTip().contains("48 to 4800 pixels")) << name;
}

// Beads are chosen for peg boards only: LEGO plates are built from round plates, and
// without a plate there is nothing to build.
TEST_F(SizeControls, TheBeadListServesPegBoardsOnly)
{
    auto* plates = find<QComboBox>("PlateBox");
    for (int entry = 0; entry < plates->count(); ++entry) {
        plates->setCurrentIndex(entry);
        EXPECT_EQ(find<QComboBox>("BeadBox")->isEnabled(), entry >= 3) << plates->currentText().toStdString();
    }
}

TEST_F(SizeControls, TheBarsHaveTheirRangesAndLargeSteps)
{
    struct Case
    {
        const char* bar;
        int min, max, page;
    };
    for (const Case& c : {Case{"GridSize", 2, 32, 2}, Case{"MinBar", 1, 80, 2}, Case{"WidthBar", 1, 40, 2},
                          Case{"IterBar", 1, 7, 1}, Case{"RatioBar", 25, 40, 1}, Case{"MaxCellBar", 20, 80, 1}}) {
        EXPECT_EQ(bar(c.bar)->minimum(), c.min) << c.bar;
        EXPECT_EQ(bar(c.bar)->maximum(), c.max) << c.bar;
        EXPECT_EQ(bar(c.bar)->pageStep(), c.page) << c.bar;
    }
    spin("HorSpin")->setValue(9999);
    EXPECT_EQ(spin("HorSpin")->value(), 4800);
    EXPECT_EQ(spin("HorSpin")->singleStep(), 16);
}

} // namespace
} // namespace gridora::shell::test

namespace gridora::shell::test {
namespace {

TEST_F(SizeControls, TheArrowKeysMoveABarTheWayTheyPoint)
{
    QScrollBar* pen = bar("WidthBar");
    pen->setValue(10);
    QTest::keyClick(pen, Qt::Key_Right);
    EXPECT_EQ(pen->value(), 11);
    QTest::keyClick(pen, Qt::Key_Left);
    QTest::keyClick(pen, Qt::Key_Left);
    EXPECT_EQ(pen->value(), 9);
    EXPECT_EQ(text("Label3"), "Pen width: 9");
}

} // namespace
} // namespace gridora::shell::test
