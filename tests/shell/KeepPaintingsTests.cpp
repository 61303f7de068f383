// No painting is lost: redo, the recent paintings and the recovery after a crash.
#include "ShellFixture.h"
#include "panels/ToggleSwitch.h"

#include <QDeadlineTimer>
#include <QStatusBar>
#include <QTabWidget>

#include <cstring>

namespace gridora::shell::test {
namespace {

class KeepPaintings : public ShellTest
{
protected:
    void SetUp() override { open(); }

    void open(bool answerRecovery = false)
    {
        writeSettings("[Settings]\nStart defaults=0\nAutostart=0\nAutorefresh=0\nPen width=3\nIterations=4\n"
                      "Width=240\nHeight=160\nColour 1=FF0000\nColour 2=0000FF\nColour 3=FFFF00\n"
                      "Colour 4=FFFFFF\nColour 5=000000\nColour 6=000000\n");
        start();
        dialogs->yesNoAnswers.push_back(answerRecovery);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    void showEditTab() const
    {
        find<QTabWidget>("PageControl1")->setCurrentIndex(1);
        QCoreApplication::processEvents();
    }

    // The picture and the areas in use (slots beyond AreaCount hold leftovers of earlier
    // paintings and are no part of this one).
    struct Snapshot
    {
        std::vector<Colour32> pixels;
        std::vector<AreaRect> table;
        std::vector<std::int32_t> colours;
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot snapshot() const
    {
        const Painting& p = form->painting();
        const auto used = std::size_t(p.AreaCount) + 1;
        return {p.WorkBitmap.pixels(), {p.AreaTable.begin() + 1, p.AreaTable.begin() + used},
                {p.AreaColour.begin() + 1, p.AreaColour.begin() + used}};
    }
};

TEST_F(KeepPaintings, RedoTakesBackAnUndoAndANewEditForgetsIt)
{
    click("StartBtn");
    showEditTab();
    ASSERT_TRUE(recolourAnArea());
    const Snapshot edited = snapshot();
    click("UndoBtn");
    EXPECT_TRUE(find<QPushButton>("RedoBtn")->isEnabled());
    click("RedoBtn");
    EXPECT_EQ(snapshot(), edited);
    EXPECT_FALSE(find<QPushButton>("RedoBtn")->isEnabled());

    // Ctrl+Z and Ctrl+Y from the keyboard; a new edit leaves nothing to redo.
    QTest::keyClick(form.get(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(form.get(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(snapshot(), edited);
    QTest::keyClick(form.get(), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(recolourAnArea());
    EXPECT_FALSE(find<QPushButton>("RedoBtn")->isEnabled());
}

TEST_F(KeepPaintings, PreviousAndNextBringPaintingsBackExactly)
{
    click("StartBtn");
    const Snapshot first = snapshot();
    click("StartBtn");
    showEditTab();
    ASSERT_TRUE(recolourAnArea());  // the second painting carries a hand edit
    const Snapshot second = snapshot();
    click("StartBtn");
    const Snapshot third = snapshot();

    action("PreviousPainting")->trigger();
    EXPECT_EQ(snapshot(), second);
    EXPECT_EQ(form->editHistory().HistoryCount(), 0);
    action("PreviousPainting")->trigger();
    EXPECT_EQ(snapshot(), first);
    action("NextPainting")->trigger();
    action("NextPainting")->trigger();
    EXPECT_EQ(snapshot(), third);
    EXPECT_FALSE(action("NextPainting")->isEnabled());

    // The list outlives the run.
    form.reset();
    open();
    action("PreviousPainting")->trigger();
    EXPECT_EQ(snapshot(), third);
}

TEST_F(KeepPaintings, AWindowThatNeverClosedLeavesItsPaintingForTheNextStart)
{
    click("StartBtn");
    showEditTab();
    ASSERT_TRUE(recolourAnArea());
    const Snapshot edited = snapshot();
    const auto recovery = folders.dataDir / "Recovery" / "working-painting.gridora";
    const QDeadlineTimer deadline(15000);
    while (!std::filesystem::exists(recovery) && !deadline.hasExpired())
        QTest::qWait(50);
    ASSERT_TRUE(std::filesystem::exists(recovery));
    QTest::qWait(300);  // the save on the worker thread ends

    // No close: the window goes as it would in a crash, and the next start offers the painting.
    form.reset();
    open(true);
    ASSERT_EQ(dialogs->questions.size(), 1);
    EXPECT_EQ(snapshot(), edited);
    EXPECT_FALSE(std::filesystem::exists(recovery));

    // A normal end leaves nothing to recover.
    form->close();
    EXPECT_FALSE(std::filesystem::exists(recovery));
}

// Quitting keeps the working painting, with its edits, on the recent list: the next
// start steps back to it.
TEST_F(KeepPaintings, AClosedWindowKeepsItsWorkingPaintingOnTheRecentList)
{
    click("StartBtn");
    showEditTab();
    ASSERT_TRUE(recolourAnArea());
    const Snapshot edited = snapshot();
    form->close();

    form.reset();
    open();
    ASSERT_TRUE(action("PreviousPainting")->isEnabled());
    action("PreviousPainting")->trigger();
    EXPECT_EQ(snapshot(), edited);
}

// The preferences are no part of a painting: bringing one back or reading a project
// leaves them as the user set them, and "Randomise at start" still steers the generator.
TEST_F(KeepPaintings, APaintingBroughtBackOrReadLeavesThePreferencesAlone)
{
    click("StartBtn");  // made while "Randomise at start" is on
    dialogs->saveAnswers.push_back(toQString(folders.projectsDir / "kept"));
    action("SaveProject")->trigger();
    click("StartBtn");
    QTest::mouseClick(find<ToggleSwitch>("SWRandom"), Qt::LeftButton);
    QTest::mouseClick(find<ToggleSwitch>("SWSaveExit"), Qt::LeftButton);
    const Preferences chosen = form->readControls();
    ASSERT_FALSE(chosen.randomise);
    ASSERT_TRUE(chosen.autoSave);

    action("PreviousPainting")->trigger();
    EXPECT_EQ(Preferences(form->readControls()), chosen);
    EXPECT_FALSE(find<ToggleSwitch>("SWRandom")->isChecked());

    dialogs->openAnswers.push_back(toQString(folders.projectsDir / "kept.xml"));
    action("OpenProject")->trigger();
    ASSERT_TRUE(dialogs->errors.isEmpty()) << dialogs->errors.join('\n').toStdString();
    EXPECT_EQ(Preferences(form->readControls()), chosen);
    EXPECT_FALSE(find<ToggleSwitch>("SWRandom")->isChecked());

    // Without re-seeding, the next painting draws on from the generator's state.
    const std::uint32_t state = form->paintingDocument().random().state();
    click("StartBtn");
    EXPECT_EQ(form->painting().seed, state);
}

// The recovery save runs on a worker thread; a save that fails says so in the status
// bar, naming the file, instead of going unnoticed.
TEST_F(KeepPaintings, ARecoverySaveThatFailsIsReportedInTheStatusBar)
{
    // A file where the recovery folder belongs: nothing can be written into it.
    std::filesystem::create_directories(folders.dataDir);
    std::ofstream(folders.dataDir / "Recovery") << "not a folder";
    click("StartBtn");
    auto* status = form->findChild<QStatusBar*>();
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return status->currentMessage().contains("working-painting.gridora"); }, 15000))
        << status->currentMessage().toStdString();
}

// The thumbnail beside the commands shows the painting on screen after whatever
// replaced it: a new painting, a project read, a painting brought back, a re-colouring.
TEST_F(KeepPaintings, TheThumbnailFollowsEveryReplacedPainting)
{
    const std::filesystem::path project = folders.projectsDir / "thumbnail.xml";
    click("StartBtn");
    dialogs->saveAnswers.push_back(toQString(project));
    action("SaveProject")->trigger();
    ASSERT_TRUE(std::filesystem::exists(project));
    QTest::mouseClick(find<ToggleSwitch>("SWAuto"), Qt::LeftButton);  // a share change colours anew
    ASSERT_TRUE(find<ToggleSwitch>("SWAuto")->isChecked());

    const struct
    {
        const char* name;
        std::function<void()> replace;
    } replacements[] = {
        {"new painting", [this] { click("StartBtn"); }},
        {"project read",
         [&] {
             dialogs->openAnswers.push_back(toQString(project));
             action("OpenProject")->trigger();
         }},
        {"painting brought back", [this] { action("PreviousPainting")->trigger(); }},
        {"re-colouring", [this] { spin("RedSpin")->setValue(spin("RedSpin")->value() == 40 ? 30 : 40); }},
    };
    for (const auto& replacement : replacements) {
        const qint64 before = view("ResultView")->picture().cacheKey();
        replacement.replace();
        settle();
        ASSERT_NE(view("ResultView")->picture().cacheKey(), before) << replacement.name;
        EXPECT_EQ(view("SlideView")->picture(), view("ResultView")->picture()) << replacement.name;
    }
    EXPECT_TRUE(dialogs->errors.isEmpty()) << dialogs->errors.join('\n').toStdString();
}

} // namespace
} // namespace gridora::shell::test
