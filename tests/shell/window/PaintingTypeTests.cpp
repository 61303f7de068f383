// "Create painting" for each type, and the commands of the hidden tab.
#include "ShellFixture.h"

#include <QStatusBar>

namespace gridora::shell::test {
namespace {

class PaintingTypes : public ShellTest
{
protected:
    void SetUp() override
    {
        // Baseplate 1 makes each plate 32 pixels a side, so 5 x 3 plates give the 160 x 96 canvas
        // expected below; Autorefresh=0 leaves painting to the clicked commands.
        writeSettings("[Settings]\nStart defaults=0\nAutorefresh=0\nBaseplate=1\nHor plates=5\nVer plates=3\n"
                      "Colour 1=FF0000\nColour 2=0000FF\nColour 3=FFFF00\nColour 4=FFFFFF\n"
                      "Colour 5=000000\nColour 6=000000\n");
        start();
    }
    // The size of the painting the window holds, which can differ from the size the controls ask
    // for next.
    QSize paintingSize() const { return {form->painting().width, form->painting().height}; }
};

TEST_F(PaintingTypes, CreatePaintingPaintsEachTypeAtTheChosenSize)
{
    click("StartBtn");
    EXPECT_EQ(form->painting().type, 1);
    EXPECT_EQ(paintingSize(), QSize(160, 96));

    QTest::mouseClick(find<QRadioButton>("RBType2"), Qt::LeftButton);
    // Four plates of 32 pixels make the new height 128; the width stays 5 x 32 = 160.
    spin("VerSize")->setValue(4);
    click("StartBtn");
    EXPECT_EQ(form->painting().type, 2);
    EXPECT_EQ(paintingSize(), QSize(160, 128));
    EXPECT_EQ(view("ResultView")->picture().size(), QSize(160, 128));
    EXPECT_EQ(view("PostView")->picture(), view("ResultView")->picture());
    EXPECT_EQ(sizeLabel(), "Size: 160 x 128 pixels");
}

TEST_F(PaintingTypes, ATypeTwoCanvasTooSmallLeavesThePaintingOnScreen)
{
    // A Type 1 painting is made first so there is one on screen for the refused Type 2 attempt to
    // leave in place.
    click("StartBtn");
    const QImage shown = view("ResultView")->picture();
    QTest::mouseClick(find<QRadioButton>("RBType2"), Qt::LeftButton);
    // Without a baseplate, one step of each size spin gives the 16 x 16 canvas named below.
    find<QComboBox>("PlateBox")->setCurrentIndex(0);
    spin("HorSize")->setValue(1);
    spin("VerSize")->setValue(1);  // 16 x 16: not two columns at pen width 4
    click("StartBtn");
    EXPECT_EQ(view("ResultView")->picture(), shown);
    EXPECT_EQ(form->painting().type, 1);
    // The painting kept is the one whose size shows beside the seed; 16 x 16 is the next one's.
    EXPECT_EQ(sizeLabel(), "Size: 160 x 96 pixels");
    EXPECT_EQ(nextSizeLabel(), "Next painting: 16 x 16 pixels");
    // The status bar says why nothing was painted.
    const QString status = form->statusBar()->currentMessage();
    EXPECT_TRUE(status.startsWith("Nothing painted: the canvas of 16 x 16 pixels is too small for a Type 2 painting"))
        << status.toStdString();
}

TEST_F(PaintingTypes, TheTruchetCommandPaintsAndShowsTheResultTab)
{
    // Button1 lies on the tab at index 1 and is clicked before any painting, so the size checked
    // comes from the settings alone.
    find<QTabWidget>("PageControl1")->setCurrentIndex(1);
    find<QPushButton>("Button1")->click();
    EXPECT_EQ(paintingSize(), QSize(160, 96));
    EXPECT_EQ(view("ResultView")->picture().size(), QSize(160, 96));
    EXPECT_EQ(view("PostView")->picture(), view("ResultView")->picture());
    EXPECT_EQ(find<QTabWidget>("PageControl1")->currentIndex(), 0);
}

TEST_F(PaintingTypes, TheTrianglesCommandChangesNothing)
{
    click("StartBtn");
    const QImage shown = view("ResultView")->picture();
    // The generator state is checked as well, so a command that drew random numbers but left the
    // picture alike would still fail.
    const std::uint32_t state = form->paintingDocument().random().state();
    find<QPushButton>("Button2")->click();
    EXPECT_EQ(view("ResultView")->picture(), shown);
    EXPECT_EQ(form->paintingDocument().random().state(), state);
    EXPECT_EQ(form->painting().type, 1);
}

} // namespace
} // namespace gridora::shell::test
