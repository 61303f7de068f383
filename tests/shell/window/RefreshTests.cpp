// Which events make a new painting, which only colour the current one anew, and
// which do neither, with "Automatic refresh" on and off.
#include "ShellFixture.h"

#include "panels/ToggleSwitch.h"

#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>
#include <tuple>

namespace gridora::shell::test {
namespace {

// What happened to the painting on screen after an event.
enum class Effect { Nothing, Recoloured, NewPainting };

class Refresh : public ShellTest
{
protected:
    void startWith(bool autoRefresh)
    {
        writeSettings(std::string("[Settings]\nStart defaults=0\nBaseplate=1\nHor plates=4\nVer plates=3\n"
                                  "Colour 1=FF0000\nColour 2=0000FF\nColour 3=FFFF00\nColour 4=FFFFFF\n"
                                  "Colour 5=000000\nColour 6=000000\nAutorefresh=") +
                      (autoRefresh ? "1\n" : "0\n"));
        start();
        click("StartBtn");
        ASSERT_FALSE(view("ResultView")->picture().isNull());
    }

    // Runs `event` and tells what it did: a new Type 1 painting starts from a new seed,
    // a re-colouring keeps the seed but gives the views a new picture.
    Effect effectOf(const std::function<void()>& event)
    {
        settle();  // the events before this one have been handled, as the event loop does
        const std::uint32_t seed = form->painting().seed;
        const qint64 picture = view("ResultView")->picture().cacheKey();
        event();
        if (form->painting().seed != seed)
            return Effect::NewPainting;
        if (view("ResultView")->picture().cacheKey() != picture)
            return Effect::Recoloured;
        return Effect::Nothing;
    }

    // The rectangles of the areas in use, in table order.
    std::vector<AreaRect> areasInUse() const
    {
        std::vector<AreaRect> areas;
        for (int i = 1; i <= form->painting().AreaCount; ++i)
            if (form->painting().AreaTable[std::size_t(i)].inUse())
                areas.push_back(form->painting().AreaTable[std::size_t(i)]);
        return areas;
    }

    struct Event
    {
        const char* name;
        std::function<void()> run;
        Effect withAutoRefresh;
    };

    std::vector<Event> events()
    {
        return {
            {"shape bar", [this] { bar("MinBar")->triggerAction(QAbstractSlider::SliderSingleStepAdd); },
             Effect::NewPainting},
            {"grid bar", [this] { bar("GridSize")->setValue(bar("GridSize")->value() - 2); }, Effect::NewPainting},
            {"quick Refresh", [this] { click("scButton1"); }, Effect::NewPainting},
            {"manual Refresh", [this] { click("RefreshBtn"); }, Effect::NewPainting},
            {"colour share", [this] { spin("RedSpin")->stepUp(); }, Effect::Recoloured},
            {"baseplate", [this] { find<QComboBox>("PlateBox")->setCurrentIndex(2); }, Effect::Nothing},
            {"plate count", [this] { spin("HorSize")->stepUp(); }, Effect::Nothing},
            {"manual spin", [this] { spin("HorSpin")->stepUp(); }, Effect::Nothing},
            {"aspect ratio", [this] { find<QComboBox>("RatioCombo")->setCurrentIndex(3); }, Effect::Nothing},
            {"merge switch", [this] { QTest::mouseClick(find<ToggleSwitch>("SWMerge"), Qt::LeftButton); },
             Effect::Nothing},
            {"edge line switch", [this] { QTest::mouseClick(find<ToggleSwitch>("SWEdge"), Qt::LeftButton); },
             Effect::Recoloured},
        };
    }
};

TEST_F(Refresh, WithAutomaticRefreshShapeChangesPaintAndShareChangesRecolour)
{
    startWith(true);
    for (const Event& event : events())
        EXPECT_EQ(effectOf(event.run), event.withAutoRefresh) << event.name;
}

TEST_F(Refresh, WithoutAutomaticRefreshNoControlPaints)
{
    startWith(false);
    for (const Event& event : events())
        EXPECT_EQ(effectOf(event.run), Effect::Nothing) << event.name;
    EXPECT_EQ(effectOf([this] { click("StartBtn"); }), Effect::NewPainting);
}

// The painting on screen loses its edge band and gets it back; its areas stay.
TEST_F(Refresh, TheEdgeLineSwitchRedrawsThePaintingOnScreen)
{
    startWith(true);
    const auto edgeDrawn = [this] {
        // The top row and the left column are all line colour (black here) with the edge.
        const QImage& picture = view("ResultView")->picture();
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, 0) != qRgb(0, 0, 0))
                return false;
        for (int y = 0; y < picture.height(); ++y)
            if (picture.pixel(0, y) != qRgb(0, 0, 0))
                return false;
        return true;
    };
    ASSERT_TRUE(form->readControls().drawEdge);
    ASSERT_TRUE(edgeDrawn());
    const auto sorted = [this] {
        auto areas = areasInUse();
        std::sort(areas.begin(), areas.end(), [](const AreaRect& a, const AreaRect& b) {
            return std::tie(a.left, a.top, a.right, a.bottom) < std::tie(b.left, b.top, b.right, b.bottom);
        });
        return areas;
    };
    const auto areas = sorted();
    auto* edge = find<ToggleSwitch>("SWEdge");
    QTest::mouseClick(edge, Qt::LeftButton);
    EXPECT_FALSE(edgeDrawn());
    EXPECT_EQ(view("PostView")->picture(), view("ResultView")->picture());
    QTest::mouseClick(edge, Qt::LeftButton);
    EXPECT_TRUE(edgeDrawn());
    EXPECT_EQ(sorted(), areas);
}

TEST_F(Refresh, ChangesArrivingDuringAPaintingAreFoldedIntoOneOfTheLastValue)
{
    startWith(true);
    const std::uint32_t before = form->painting().seed;
    // Queued now, these reach the window while the painting of the first change is made.
    for (int position = 12; position <= 20; ++position)
        QTimer::singleShot(0, form.get(), [this, position] { bar("MinBar")->setValue(position); });
    bar("MinBar")->setValue(11);
    EXPECT_EQ(form->painting().seed, before + 1);
    settle();
    // The first change and one painting for all that came meanwhile.
    EXPECT_EQ(form->painting().seed, before + 2);
    EXPECT_EQ(form->readControls().minBar, 20);
    EXPECT_EQ(form->paintingDocument().madeWith()->values.minBar, 20);
}

TEST_F(Refresh, EveryPositionOfADraggedBarMakesOnePainting)
{
    startWith(true);
    std::vector<std::uint32_t> seeds;
    for (int position = 11; position <= 15; ++position) {
        bar("MinBar")->setValue(position);
        seeds.push_back(form->painting().seed);
        settle();  // a drag delivers each position on a pass of its own through the event loop
    }
    EXPECT_EQ(seeds, (std::vector<std::uint32_t>{1001, 1002, 1003, 1004, 1005}));
}

// A quick drag queues its changes; a close, an Esc or a Ctrl+Z that arrives among them
// runs between two paintings, never inside one.
class DragInterrupted : public Refresh
{
protected:
    // The "Area" bar, on its home tab or in the option window.
    QScrollBar* areaBar() const
    {
        if (ToolWindow* options = form->optionWindow())
            if (auto* bar = options->findChild<QScrollBar*>(QStringLiteral("MinBar")))
                return bar;
        return bar("MinBar");
    }

    // Queues the positions 11..20 of the "Area" bar with `interruption` after position 14,
    // and lets the window work through them.
    void dragWith(const std::function<void()>& interruption)
    {
        QScrollBar* area = areaBar();
        for (int position = 11; position <= 20; ++position) {
            QTimer::singleShot(0, form.get(), [area, position] { area->setValue(position); });
            if (position == 14)
                QTimer::singleShot(0, form.get(), interruption);
        }
        settle();
    }
};

TEST_F(DragInterrupted, ACloseEndsThePaintingsOfTheDrag)
{
    startWith(true);
    form->show();
    std::uint32_t seedAtClose = 0;
    dragWith([&] {
        form->close();
        seedAtClose = form->painting().seed;
    });
    EXPECT_FALSE(form->isVisible());
    ASSERT_NE(seedAtClose, 0u);
    // Nothing is painted once the window has closed, and nothing is left to recover.
    EXPECT_EQ(form->painting().seed, seedAtClose);
    EXPECT_LE(form->paintingDocument().madeWith()->values.minBar, 14);
    QTest::qWait(2500);  // longer than the recovery save waits after a change
    EXPECT_FALSE(std::filesystem::exists(folders.dataDir / "Recovery" / "working-painting.gridora"));
}

TEST_F(DragInterrupted, AnEscClosesTheOptionWindowAndTheLastPositionIsPainted)
{
    startWith(true);
    form->show();
    click("ShapeCtrlBtn");  // the "Area" bar is dragged in the option window
    ASSERT_TRUE(form->emptyFormShown());
    const std::uint32_t before = form->painting().seed;
    QScrollBar* area = areaBar();
    dragWith([area] { QTest::keyClick(area, Qt::Key_Escape); });
    EXPECT_FALSE(form->emptyFormShown());
    EXPECT_EQ(form->paintingDocument().madeWith()->values.minBar, 20);
    // Painted one by one or folded: never more paintings than positions.
    EXPECT_GT(form->painting().seed, before);
    EXPECT_LE(form->painting().seed, before + 10);
}

TEST_F(DragInterrupted, ACtrlZTakesBackNothingOfANewPaintingAndTheViewsAgree)
{
    startWith(true);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    find<QTabWidget>("PageControl1")->setCurrentIndex(1);  // the edit tab
    QCoreApplication::processEvents();
    QTest::mouseClick(find<QRadioButton>("RBRecolor"), Qt::LeftButton);
    ASSERT_TRUE(recolourAnArea());
    ASSERT_TRUE(form->paintingDocument().canUndo());
    dragWith([this] { QTest::keyClick(form.get(), Qt::Key_Z, Qt::ControlModifier); });
    EXPECT_EQ(form->paintingDocument().madeWith()->values.minBar, 20);
    // The Ctrl+Z came after the first painting of the drag had emptied the history.
    EXPECT_FALSE(form->paintingDocument().canUndo());
    EXPECT_FALSE(form->paintingDocument().canRedo());
    EXPECT_FALSE(find<QPushButton>("UndoBtn")->isEnabled());
    EXPECT_FALSE(find<QPushButton>("RedoBtn")->isEnabled());
    EXPECT_EQ(view("PostView")->picture(), view("ResultView")->picture());
    EXPECT_EQ(view("ResultView")->picture().size(), QSize(form->painting().width, form->painting().height));
}

TEST_F(Refresh, ATypeButtonClickPaintsTheNewType)
{
    startWith(true);
    // Type 1 again from Type 2: a click that changes the selection makes a painting.
    QTest::mouseClick(find<QRadioButton>("RBType2"), Qt::LeftButton);
    EXPECT_EQ(effectOf([this] { QTest::mouseClick(find<QRadioButton>("RBType1"), Qt::LeftButton); }),
              Effect::NewPainting);
    EXPECT_EQ(form->painting().type, 1);
}

TEST_F(Refresh, AShareChangeRecoloursATypeTwoPaintingWithTheTypeOneFinishing)
{
    startWith(true);
    QTest::mouseClick(find<QRadioButton>("RBType2"), Qt::LeftButton);
    ASSERT_EQ(form->painting().type, 2);
    const auto areas = areasInUse();
    EXPECT_EQ(effectOf([this] { spin("RedSpin")->setValue(60); }), Effect::Recoloured);
    // The Type 1 cascade colours the largest area red now that red has 60 %.
    EXPECT_EQ(form->painting().AreaColour[1], int(Red));
    EXPECT_EQ(form->painting().width, 128);
    EXPECT_EQ(areasInUse().size(), areas.size());
}

TEST_F(Refresh, ARecolouringWorksOnThePaintingsOwnSize)
{
    startWith(true);
    const QSize painted(form->painting().width, form->painting().height);
    // A new size for the next painting leaves the painting on screen as it is...
    find<QComboBox>("PlateBox")->setCurrentIndex(2);
    spin("VerSize")->setValue(5);
    ASSERT_NE(form->nextPaintingSize(), painted);
    // ...and colouring it anew keeps its size and its areas.
    const auto areas = areasInUse();
    spin("WhiteSpin")->setValue(20);
    EXPECT_EQ(QSize(form->painting().width, form->painting().height), painted);
    EXPECT_EQ(view("ResultView")->picture().size(), painted);
    EXPECT_EQ(areasInUse(), areas);
    // The next painting takes the new size.
    click("StartBtn");
    EXPECT_EQ(QSize(form->painting().width, form->painting().height), QSize(192, 240));
}

TEST_F(Refresh, CreatePaintingEmptiesTheLogAndShowsTheResultTab)
{
    startWith(false);
    auto* tabs = find<QTabWidget>("PageControl1");
    tabs->setCurrentIndex(1);
    find<QPlainTextEdit>("Dump")->setPlainText(QStringLiteral("old lines"));
    click("StartBtn");
    EXPECT_EQ(tabs->currentWidget()->objectName(), "TabResult");
    EXPECT_TRUE(find<QPlainTextEdit>("Dump")->toPlainText().isEmpty());
    EXPECT_EQ(sizeLabel(), "Size: 128 x 96 pixels");
}

} // namespace
} // namespace gridora::shell::test
