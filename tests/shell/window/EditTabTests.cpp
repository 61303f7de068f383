// The edit tab driven as a user drives it: presses and releases on the edit view, the
// mode buttons and cursors, the edit colours, Undo (button and keys), Transfer, and the
// palette swatches that colour the painting anew.
#include "ShellFixture.h"

#include "panels/ColourSwatch.h"
#include "panels/ToggleSwitch.h"

#include "editor/EditTools.h"
#include "plates/PartsCount.h"
#include "painting/PixelClasses.h"

#include <QStatusBar>
#include <QTabWidget>

#include <cmath>
#include <optional>

namespace gridora::shell::test {
namespace {

const std::string PaletteKeys = "Colour 1=FF0000\nColour 2=0000FF\nColour 3=FFFF00\nColour 4=FFFFFF\n"
                                "Colour 5=000000\nColour 6=000000\n";

class EditTab : public ShellTest
{
protected:
    PaintingView* post = nullptr;

    // A 384 x 256 Type 1 painting at pen width 4, shown on the edit tab.
    void SetUp() override { startWith("Baseplate=1\nHor plates=12\nVer plates=8\n"); }

    void startWith(const std::string& sizeKeys)
    {
        writeSettings("[Settings]\nStart defaults=0\nAutorefresh=0\nPen width=4\nIterations=4\nRandomise=0\n" +
                      sizeKeys + PaletteKeys);
        start();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        click("StartBtn");
        showTab(1);
        post = view("PostView");
    }

    void showTab(int index) const
    {
        find<QTabWidget>("PageControl1")->setCurrentIndex(index);
        QCoreApplication::processEvents();
    }

    const Painting& painting() const { return form->painting(); }
    const AreaRect& area(int k) const { return painting().AreaTable[std::size_t(k)]; }

    static QPoint centre(const AreaRect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

    // Where painting point p is shown in the edit view.
    QPoint viewPoint(QPoint p) const
    {
        const QRect shown = post->pictureRect();
        return shown.topLeft() + QPoint(int(std::lround(p.x() * post->zoomX() / 100.0)),
                                        int(std::lround(p.y() * post->zoomY() / 100.0)));
    }

    void pressAt(QPoint paintingPoint, Qt::KeyboardModifiers modifiers = {}) const
    {
        QTest::mousePress(post->viewport(), Qt::LeftButton, modifiers, viewPoint(paintingPoint));
        QTest::mouseRelease(post->viewport(), Qt::LeftButton, modifiers, viewPoint(paintingPoint));
    }

    // The first area in use, from slot `from` on, at least `side` wide and high.
    int areaOfAtLeast(int side, int from = 1) const
    {
        for (int k = from; k <= painting().AreaCount; ++k)
            if (area(k).inUse() && area(k).right - area(k).left >= side && area(k).bottom - area(k).top >= side)
                return k;
        return 0;
    }

    // Two areas of the same width, the second directly below the first.
    std::optional<std::pair<int, int>> stackedPair() const
    {
        for (int a = 1; a <= painting().AreaCount; ++a)
            for (int b = 1; b <= painting().AreaCount; ++b)
                if (a != b && area(a).inUse() && area(a).left == area(b).left && area(a).right == area(b).right &&
                    area(a).bottom == area(b).top && area(a).bottom - area(a).top >= 12 &&
                    area(b).bottom - area(b).top >= 12 && area(a).right - area(a).left >= 12)
                    return std::pair{a, b};
        return std::nullopt;
    }

    // What the edit view must hold: the working bitmap as it is now.
    QImage workPicture() const
    {
        PaintingView copy;
        Bitmap32ToImageEn(painting().WorkBitmap, copy);
        return copy.picture();
    }

    int historyCount() const { return form->editHistory().HistoryCount(); }
};

TEST_F(EditTab, APressEditsTheAreaUnderThePointerAtSeveralViewSizes)
{
    const QString redBefore = text("AchievedRed");
    std::vector<double> zooms;
    for (const QSize window : {QSize(1035, 700), QSize(1500, 1000), QSize(760, 560)}) {
        form->resize(window);
        QCoreApplication::processEvents();
        zooms.push_back(post->zoomX());
        for (int k = areaOfAtLeast(16), shown = 0; k != 0 && shown < 3; k = areaOfAtLeast(16, k + 1)) {
            if (painting().AreaColour[std::size_t(k)] == Red)
                continue;
            ++shown;
            const QPoint c = centre(area(k));
            pressAt(c);
            // One view pixel covers 100 / zoom painting pixels; the point is within that.
            const int tolerance = int(std::ceil(100.0 / post->zoomX()));
            EXPECT_NEAR(form->downPoint().x(), c.x(), tolerance);
            EXPECT_NEAR(form->downPoint().y(), c.y(), tolerance);
            EXPECT_EQ(AreaAt(painting(), form->downPoint().x(), form->downPoint().y()), k);
            EXPECT_EQ(painting().AreaColour[std::size_t(k)], Red) << "area " << k;
        }
    }
    // The three window sizes really gave three zooms.
    ASSERT_EQ(zooms.size(), 3u);
    EXPECT_NE(zooms[0], zooms[1]);
    EXPECT_NE(zooms[1], zooms[2]);
    EXPECT_EQ(post->picture(), workPicture());

    // The achieved share beside the spins follows the edits.
    const ControlValues values = form->readControls();
    const ClassShares now = achievedShares(classifyPixels(painting(), values.widthBar, values.drawEdge));
    EXPECT_EQ(text("AchievedRed"), QStringLiteral("%1%").arg(now[Red], 0, 'f', 1));
    EXPECT_NE(text("AchievedRed"), redBefore);
}

TEST_F(EditTab, MergeAndCutChangeTheTableAndOnlyTheEditViewUntilTransfer)
{
    const QImage unedited = view("ResultView")->picture();
    const auto pair = stackedPair();
    ASSERT_TRUE(pair) << "the painting has no two stacked areas";
    const auto [a, b] = *pair;
    const AreaRect lower = area(b);

    QTest::mouseClick(find<QRadioButton>("RBMerge"), Qt::LeftButton);
    QTest::mousePress(post->viewport(), Qt::LeftButton, {}, viewPoint(centre(area(a))));
    QTest::mouseRelease(post->viewport(), Qt::LeftButton, {}, viewPoint(centre(lower)));
    EXPECT_EQ(area(b), FreeSlot);
    EXPECT_EQ(area(a).bottom, lower.bottom);

    QTest::mouseClick(find<QRadioButton>("RBCut"), Qt::LeftButton);
    const int k = areaOfAtLeast(40);
    ASSERT_NE(k, 0);
    const int count = painting().AreaCount;
    const QPoint c = centre(area(k));
    pressAt(c);
    EXPECT_EQ(painting().AreaCount, count + 1);
    EXPECT_EQ(area(k).bottom, form->downPoint().y());
    EXPECT_NEAR(area(k).bottom, c.y(), 1);
    pressAt(centre(area(k)), Qt::ControlModifier);  // a vertical cut of the upper part
    EXPECT_EQ(painting().AreaCount, count + 2);
    EXPECT_EQ(area(k).right, form->downPoint().x());
    EXPECT_EQ(historyCount(), 3);

    EXPECT_EQ(post->picture(), workPicture());
    EXPECT_EQ(view("ResultView")->picture(), unedited);
    click("CopyBtn");
    EXPECT_EQ(view("ResultView")->picture(), workPicture());
    EXPECT_EQ(form->statusBar()->currentMessage(), "Transferred the edited picture to the Result tab");
    click("CopyBtn");  // twice changes nothing more
    EXPECT_EQ(view("ResultView")->picture(), workPicture());
}

// A cut one pixel inside an area's bottom line would add a part that is all line: it
// is refused, leaves the painting and its history as they were, and says why.
TEST_F(EditTab, ACutBesideALineIsRefusedAndSaysWhy)
{
    QTest::mouseClick(find<QRadioButton>("RBCut"), Qt::LeftButton);
    const int k = areaOfAtLeast(40);
    ASSERT_NE(k, 0);
    const int count = painting().AreaCount;
    const int history = historyCount();
    const QImage before = post->picture();
    const AreaRect a = area(k);
    pressAt(QPoint((a.left + a.right) / 2, a.bottom - 1));
    EXPECT_EQ(painting().AreaCount, count);
    EXPECT_EQ(area(k), a);
    EXPECT_EQ(historyCount(), history);
    EXPECT_EQ(post->picture(), before);
    EXPECT_TRUE(form->statusBar()->currentMessage().startsWith("Nothing cut: a part would be no wider than the lines"))
        << form->statusBar()->currentMessage().toStdString();
    // The next cut that is made takes the refusal's message away.
    pressAt(centre(a));
    ASSERT_EQ(painting().AreaCount, count + 1);
    EXPECT_EQ(form->statusBar()->currentMessage(), "");
}

TEST_F(EditTab, CtrlZUndoesFromTheResultTabWithOrWithoutShiftOrAlt)
{
    std::vector<int> edited;
    for (int k = areaOfAtLeast(12); k != 0 && edited.size() < 4; k = areaOfAtLeast(12, k + 1)) {
        if (painting().AreaColour[std::size_t(k)] == Red)
            continue;
        pressAt(centre(area(k)));
        edited.push_back(k);
    }
    ASSERT_EQ(edited.size(), 4u);
    ASSERT_EQ(historyCount(), 4);
    const QImage beforeLast = [&] {
        PaintingView v;
        v.copyPictureFrom(*post);
        return v.picture();
    }();

    showTab(0);
    QSpinBox* focused = spin("RedSpin");
    focused->setFocus();
    const int share = focused->value();
    struct Step
    {
        Qt::KeyboardModifiers modifiers;
        int historyAfter;
    };
    for (const Step& step : {Step{Qt::NoModifier, 4}, Step{Qt::ControlModifier, 3},
                             Step{Qt::ControlModifier | Qt::ShiftModifier, 2},
                             Step{Qt::ControlModifier | Qt::AltModifier, 1}, Step{Qt::ShiftModifier, 1}}) {
        QTest::keyClick(focused, Qt::Key_Z, step.modifiers);
        EXPECT_EQ(historyCount(), step.historyAfter) << "modifiers " << int(step.modifiers);
    }
    EXPECT_EQ(focused->value(), share);
    // The three undone recolours have their colours back; the edit view shows it.
    for (std::size_t i = 1; i < edited.size(); ++i)
        EXPECT_NE(painting().AreaColour[std::size_t(edited[i])], Red) << "area " << edited[i];
    EXPECT_EQ(painting().AreaColour[std::size_t(edited[0])], Red);
    EXPECT_EQ(post->picture(), workPicture());
    EXPECT_NE(post->picture(), beforeLast);

    showTab(1);
    click("UndoBtn");
    EXPECT_EQ(historyCount(), 0);
    click("UndoBtn");  // an empty history: nothing, no message
    EXPECT_EQ(historyCount(), 0);
    EXPECT_TRUE(dialogs->errors.isEmpty());
    EXPECT_EQ(post->picture(), view("ResultView")->picture());
}

TEST_F(EditTab, TheCutCursorFollowsCtrl)
{
    QWidget* anyControl = spin("RedSpin");
    const auto cursor = [&] { return post->cursor().shape(); };
    EXPECT_EQ(cursor(), Qt::BitmapCursor);  // the recolour cursor at start

    QTest::mouseClick(find<QRadioButton>("RBCut"), Qt::LeftButton);
    EXPECT_EQ(cursor(), Qt::SplitVCursor);
    QTest::keyPress(anyControl, Qt::Key_Control);
    EXPECT_EQ(cursor(), Qt::SplitHCursor);
    QTest::keyRelease(anyControl, Qt::Key_Control);
    EXPECT_EQ(cursor(), Qt::SplitVCursor);
    QTest::keyPress(anyControl, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(cursor(), Qt::SplitHCursor);
    QTest::keyRelease(anyControl, Qt::Key_A, Qt::NoModifier);
    EXPECT_EQ(cursor(), Qt::SplitVCursor);

    // Other modes keep their own cursor whatever the keys do.
    QTest::mouseClick(find<QRadioButton>("RBMerge"), Qt::LeftButton);
    const QImage mergeCursor = post->cursor().pixmap().toImage();
    QTest::keyPress(anyControl, Qt::Key_Control);
    EXPECT_EQ(cursor(), Qt::BitmapCursor);
    QTest::keyRelease(anyControl, Qt::Key_Control);
    QTest::mouseClick(find<QRadioButton>("RBRecolor"), Qt::LeftButton);
    EXPECT_NE(post->cursor().pixmap().toImage(), mergeCursor);
}

TEST_F(EditTab, TheColourPanelShowsOnlyInRecolourModeAndItsSwatchesChooseTheColour)
{
    QWidget* panel = find<QWidget>("ColorPanel");
    EXPECT_TRUE(panel->isVisible());
    QTest::mouseClick(find<QRadioButton>("RBMerge"), Qt::LeftButton);
    EXPECT_FALSE(panel->isVisible());
    QTest::mouseClick(find<QRadioButton>("RBCut"), Qt::LeftButton);
    EXPECT_FALSE(panel->isVisible());
    QTest::mouseClick(find<QRadioButton>("RBRecolor"), Qt::LeftButton);
    EXPECT_TRUE(panel->isVisible());

    QWidget* ring = find<QWidget>("Shape0");
    EXPECT_EQ(form->editColour(), Red);
    EXPECT_EQ(ring->x(), find<QWidget>("Shape10")->x() - 2);
    struct Case
    {
        const char* swatch;
        int colour;
    };
    for (const Case& c : {Case{"Shape9", Blue}, Case{"Shape8", Yellow}, Case{"Shape7", White}, Case{"Shape11", Black},
                          Case{"Shape10", Red}}) {
        QWidget* swatch = find<QWidget>(c.swatch);
        QTest::mouseClick(swatch, Qt::RightButton);
        EXPECT_EQ(form->editColour(), c.colour) << c.swatch;
        EXPECT_EQ(ring->x(), swatch->x() - 2) << c.swatch;
    }

    // The chosen index paints with the palette's colour for it.
    QTest::mouseClick(find<QWidget>("Shape9"), Qt::LeftButton);
    const int k = areaOfAtLeast(16);
    pressAt(centre(area(k)));
    EXPECT_EQ(painting().AreaColour[std::size_t(k)], Blue);
    EXPECT_EQ(painting().WorkBitmap.pixel(centre(area(k)).x(), centre(area(k)).y()), opaque(0x0000FF));
}

TEST_F(EditTab, APaletteSwatchColoursThePaintingAnewAndEmptiesTheHistory)
{
    ColourSwatch* redSwatch = find<ColourSwatch>("Shape1");
    const int k = areaOfAtLeast(16);
    pressAt(centre(area(k)));  // a red area now
    ASSERT_EQ(historyCount(), 1);

    // Automatic refresh off: the swatch changes, the painting keeps its colours.
    dialogs->colourAnswers = {QColor(0x80, 0, 0)};
    QTest::mouseClick(redSwatch, Qt::LeftButton);
    ASSERT_EQ(dialogs->colourQuestions.size(), 1);
    EXPECT_EQ(dialogs->colourQuestions[0], QColor(255, 0, 0));
    EXPECT_EQ(redSwatch->rgb(), 0x800000u);
    // The edit tab's red square shows the colour a recolour now paints with.
    EXPECT_EQ(find<ColourSwatch>("Shape10")->rgb(), 0x800000u);
    EXPECT_EQ(painting().WorkBitmap.pixel(centre(area(k)).x(), centre(area(k)).y()), opaque(0xFF0000));
    EXPECT_EQ(historyCount(), 1);
    // ... while a recolour already uses the new colour.
    const int other = areaOfAtLeast(16, k + 1);
    pressAt(centre(area(other)));
    EXPECT_EQ(painting().WorkBitmap.pixel(centre(area(other)).x(), centre(area(other)).y()), opaque(0x800000));

    // Automatic refresh on: the painting is coloured anew, also when the dialog is cancelled.
    find<ToggleSwitch>("SWAuto")->setChecked(true);
    for (const QColor& answer : {QColor(), QColor(0x20, 0x40, 0xE0)}) {
        pressAt(centre(area(areaOfAtLeast(16))));
        ASSERT_GT(historyCount(), 0);
        dialogs->colourAnswers = {answer};
        QTest::mouseClick(find<ColourSwatch>("Shape2"), Qt::LeftButton);
        EXPECT_EQ(historyCount(), 0);
        EXPECT_EQ(view("ResultView")->picture(), workPicture());
        EXPECT_EQ(post->picture(), workPicture());
    }
    EXPECT_EQ(find<ColourSwatch>("Shape2")->rgb(), 0x2040E0u);
    EXPECT_EQ(find<ColourSwatch>("Shape9")->rgb(), 0x2040E0u);
    bool newBlueShown = false;
    for (int i = 1; i <= painting().AreaCount; ++i)
        if (area(i).inUse() && painting().AreaColour[std::size_t(i)] == Blue)
            newBlueShown |= painting().WorkBitmap.pixel(centre(area(i)).x(), centre(area(i)).y()) == opaque(0x2040E0);
    EXPECT_TRUE(newBlueShown);
}

// The five edit squares show the palette's red, blue, yellow, white and black, from the
// settings read at start and from every later change of the palette ("Default" here).
using EditSquares = ShellTest;

TEST_F(EditSquares, ShowThePalette)
{
    writeSettings("[Settings]\nStart defaults=0\nAutorefresh=0\nColour 1=AA0000\nColour 2=0000AA\n"
                  "Colour 3=AAAA00\nColour 4=F0F0F0\nColour 5=101010\nColour 6=202020\n"
                  "[Defaults]\nColour 1=123456\nColour 5=00FF00\n");
    start();
    const std::array<const char*, 5> squares{"Shape10", "Shape9", "Shape8", "Shape7", "Shape11"};
    const std::array<std::uint32_t, 5> read{0xAA0000u, 0x0000AAu, 0xAAAA00u, 0xF0F0F0u, 0x101010u};
    for (std::size_t i = 0; i < squares.size(); ++i)
        EXPECT_EQ(find<ColourSwatch>(squares[i])->rgb(), read[i]) << squares[i];
    action("SetDefaults")->trigger();
    EXPECT_EQ(find<ColourSwatch>("Shape10")->rgb(), find<ColourSwatch>("Shape1")->rgb());
    EXPECT_EQ(find<ColourSwatch>("Shape10")->rgb(), 0x123456u);
    EXPECT_EQ(find<ColourSwatch>("Shape11")->rgb(), 0x00FF00u);
}

// Type 1 is coloured by its finishing alone; Type 2's finishing draws a random paint
// order, so only it moves the generator on.
TEST_F(EditTab, ASwatchChangeRunsTheFinishingOfTheSelectedType)
{
    find<ToggleSwitch>("SWAuto")->setChecked(false);
    QTest::mouseClick(find<QRadioButton>("RBType2"), Qt::LeftButton);
    click("StartBtn");
    find<ToggleSwitch>("SWAuto")->setChecked(true);
    for (const bool typeOne : {false, true}) {
        find<QRadioButton>(typeOne ? "RBType1" : "RBType2")->setChecked(true);
        const std::uint32_t state = form->paintingDocument().random().state();
        dialogs->colourAnswers = {QColor(0x11, 0x22, 0x33)};
        QTest::mouseClick(find<ColourSwatch>("Shape6"), Qt::LeftButton);
        EXPECT_EQ(form->paintingDocument().random().state() == state, typeOne) << (typeOne ? "Type 1" : "Type 2");
    }
}

TEST_F(EditTab, ANewPaintingAndAShareChangeEmptyTheHistory)
{
    pressAt(centre(area(areaOfAtLeast(16))));
    ASSERT_EQ(historyCount(), 1);
    click("StartBtn");
    EXPECT_EQ(historyCount(), 0);

    showTab(1);
    pressAt(centre(area(areaOfAtLeast(16))));
    ASSERT_EQ(historyCount(), 1);
    find<ToggleSwitch>("SWAuto")->setChecked(true);
    spin("BlueSpin")->setValue(spin("BlueSpin")->value() + 5);
    EXPECT_EQ(historyCount(), 0);
    // Undo now finds nothing to restore onto the re-sorted table.
    const QImage recoloured = workPicture();
    click("UndoBtn");
    EXPECT_EQ(workPicture(), recoloured);
}

// Edits live in the working bitmap and the table, so a picture or project saved after
// them holds them; reading the project back replaces the table and empties the history.
TEST_F(EditTab, SavedPicturesAndProjectsHoldTheEditsAndAReadEmptiesTheHistory)
{
    pressAt(centre(area(areaOfAtLeast(16))));
    QTest::mouseClick(find<QRadioButton>("RBCut"), Qt::LeftButton);
    pressAt(centre(area(areaOfAtLeast(40))));
    ASSERT_EQ(historyCount(), 2);
    const QImage edited = workPicture();
    const int editedCount = painting().AreaCount;
    const auto editedTable = painting().AreaTable;

    std::filesystem::create_directories(folders.documentsDir);
    dialogs->saveAnswers = {toQString(folders.documentsDir / "edited.bmp"), toQString(folders.projectsDir / "edited")};
    action("SaveGridora")->trigger();
    action("SaveProject")->trigger();
    ASSERT_TRUE(dialogs->errors.isEmpty()) << dialogs->errors.join('\n').toStdString();
    EXPECT_EQ(QImage(toQString(folders.documentsDir / "edited.bmp")).convertToFormat(edited.format()), edited);

    click("StartBtn");
    showTab(1);
    QTest::mouseClick(find<QRadioButton>("RBRecolor"), Qt::LeftButton);
    pressAt(centre(area(areaOfAtLeast(16))));
    ASSERT_EQ(historyCount(), 1);
    dialogs->openAnswers = {toQString(folders.projectsDir / "edited.xml")};
    action("OpenProject")->trigger();
    ASSERT_TRUE(dialogs->errors.isEmpty()) << dialogs->errors.join('\n').toStdString();
    EXPECT_EQ(historyCount(), 0);
    EXPECT_EQ(painting().AreaCount, editedCount);
    for (int k = 1; k <= editedCount; ++k)
        EXPECT_EQ(painting().AreaTable[std::size_t(k)], editedTable[std::size_t(k)]) << "slot " << k;
    EXPECT_EQ(post->picture(), workPicture());
    EXPECT_EQ(view("ResultView")->picture(), workPicture());
}

// A large painting: after quick edits the labels show the last edit's shares, and no
// count started earlier overwrites them (a table the count from the tables declines is
// counted pixel by pixel beside the window at this size).
class LargePaintingShares : public EditTab
{
protected:
    void SetUp() override { startWith("Baseplate=8\nWidth=1800\nHeight=1400\nPen width=6\n"); }

    QString expectedRed() const
    {
        const ControlValues values = form->readControls();
        const ClassShares shares = achievedShares(classifyPixels(painting(), values.widthBar, values.drawEdge));
        return QStringLiteral("%1%").arg(shares[Red], 0, 'f', 1);
    }

    bool showsRed(const QString& expected) const
    {
        return QTest::qWaitFor([&] { return text("AchievedRed") == expected; }, 20000);
    }
};

TEST_F(LargePaintingShares, TheSharesFollowTheLastOfQuickEdits)
{
    ASSERT_EQ(painting().width, 1800);
    EXPECT_TRUE(showsRed(expectedRed()));
    // Three recolourings in a row, faster than a count: the labels end at the last.
    std::vector<int> recoloured;
    for (int k = areaOfAtLeast(40); k != 0 && recoloured.size() < 3; k = areaOfAtLeast(40, k + 1))
        if (painting().AreaColour[std::size_t(k)] != Red) {
            pressAt(centre(area(k)));
            recoloured.push_back(k);
        }
    ASSERT_EQ(recoloured.size(), 3u);
    for (int k : recoloured)
        EXPECT_EQ(painting().AreaColour[std::size_t(k)], Red);
    EXPECT_TRUE(showsRed(expectedRed()));
    // Nothing later overwrites them with an older count.
    QTest::qWait(300);
    EXPECT_EQ(text("AchievedRed"), expectedRed());
}

class EditBesidePicture : public EditTab
{
protected:
    // A 512 x 128 painting: the edit view shows bands above and below it.
    void SetUp() override { startWith("Baseplate=1\nHor plates=16\nVer plates=4\nGrid size=20\n"); }
};

TEST_F(EditBesidePicture, APressBesideThePictureEditsNothingEvenWhenSnappedToTheGrid)
{
    find<ToggleSwitch>("SWGrid")->setChecked(true);
    QTest::mouseClick(find<QRadioButton>("RBCut"), Qt::LeftButton);
    const QRect shown = post->pictureRect();
    ASSERT_GT(post->viewport()->height() - shown.bottom(), 4);
    // Just below the picture, at a place whose point snaps back onto an area: without
    // the check for the picture's bounds it would be cut there.
    const int unit = form->readControls().gridUnit();
    std::optional<QPoint> below;
    for (int x = shown.left(); x <= shown.right() && !below; ++x) {
        const QPoint p = post->toPicture({x, shown.bottom() + 3});
        if (AreaAt(painting(), SnapToGrid(p.x(), unit), SnapToGrid(p.y(), unit)) != 0)
            below = QPoint(x, shown.bottom() + 3);
    }
    ASSERT_TRUE(below);
    const int count = painting().AreaCount;
    QTest::mouseClick(post->viewport(), Qt::LeftButton, {}, *below);
    EXPECT_GE(form->downPoint().y(), painting().height);
    EXPECT_EQ(painting().AreaCount, count);
    EXPECT_EQ(historyCount(), 0);
}

} // namespace
} // namespace gridora::shell::test
