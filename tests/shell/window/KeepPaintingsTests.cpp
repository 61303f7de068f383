// No painting is lost: redo, the recent paintings and the recovery after a crash.
#include "ShellFixture.h"
#include "panels/ToggleSwitch.h"

#include "session/RecoveryFile.h"

#include <QDeadlineTimer>
#include <QListWidget>
#include <QStatusBar>
#include <QTabWidget>

#include <chrono>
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
    // This program's recovery file once its first save has ended; empty when none came.
    std::filesystem::path waitForRecoveryFile() const
    {
        const QDeadlineTimer deadline(15000);
        while (recoveryFiles().empty() && !deadline.hasExpired())
            QTest::qWait(50);
        QTest::qWait(300);  // the save on the worker thread ends
        return recoveryFiles().empty() ? std::filesystem::path() : recoveryFiles().front();
    }
    QString status() const { return form->findChild<QStatusBar*>()->currentMessage(); }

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
    const std::filesystem::path recovery = waitForRecoveryFile();
    ASSERT_FALSE(recovery.empty());
    EXPECT_TRUE(recovery.filename().string().starts_with("working-painting-"));

    // No close: the window goes as it would in a crash, and the next start offers the painting.
    form.reset();
    open(true);
    ASSERT_EQ(dialogs->questions.size(), 1);
    EXPECT_EQ(snapshot(), edited);
    EXPECT_FALSE(std::filesystem::exists(recovery));
    const QString seed = text("SeedLabel");
    EXPECT_TRUE(seed.startsWith("Seed: ") && seed[6].isDigit()) << seed.toStdString();

    // A normal end leaves nothing to recover.
    form->close();
    EXPECT_TRUE(recoveryFiles().empty());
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
    // The start says where the painting went.
    EXPECT_TRUE(status().contains("Previous painting") && status().contains("Alt+Left")) << status().toStdString();
    ASSERT_TRUE(action("PreviousPainting")->isEnabled());
    action("PreviousPainting")->trigger();
    EXPECT_EQ(snapshot(), edited);
}

// A start that brings a crashed painting back still says where the painting of the
// last normal close went: the painting shown does not take the note away.
TEST_F(KeepPaintings, APaintingBroughtBackKeepsTheNoteOnTheLastClose)
{
    click("StartBtn");
    const std::filesystem::path recovery = waitForRecoveryFile();
    ASSERT_FALSE(recovery.empty());
    // A program that crashed left a file nobody holds.
    std::filesystem::copy_file(recovery, recovery.parent_path() / "working-painting-9-zzzzzz.gridora");
    form->close();

    form.reset();
    open(true);
    ASSERT_EQ(dialogs->questions.size(), 1);
    EXPECT_TRUE(status().contains("last closed") && status().contains("Alt+Left")) << status().toStdString();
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
    // A folder where this program's recovery file belongs (named after its lock file):
    // the save cannot put the file in its place.
    const std::vector<std::filesystem::path> locks = dataFiles("Recovery", ".lock");
    ASSERT_EQ(locks.size(), 1u);
    const std::filesystem::path own = std::filesystem::path(locks[0]).replace_extension(".gridora");
    std::filesystem::create_directories(own / "in the way");
    click("StartBtn");
    auto* status = form->findChild<QStatusBar*>();
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return status->currentMessage().contains(toQString(own)); }, 15000))
        << status->currentMessage().toStdString();
    EXPECT_TRUE(status->currentMessage().startsWith("The painting could not be saved for recovery: "));
}

// A recovery folder that cannot be made: the claim fails, and so does every save, said
// in the status bar.
TEST_F(KeepPaintings, ARecoveryFolderThatCannotBeMadeIsReportedInTheStatusBar)
{
    form.reset();
    std::filesystem::remove_all(folders.dataDir / "Recovery");
    std::ofstream(folders.dataDir / "Recovery") << "not a folder";
    open();
    click("StartBtn");
    auto* status = form->findChild<QStatusBar*>();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return status->currentMessage().contains(toQString(folders.dataDir / "Recovery" / "working-painting-")); },
        15000))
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

// Two programs with the same home: each saves into a file of its own, a start asks
// only about the files of programs that have ended, and a normal exit removes only its
// own file.
TEST_F(KeepPaintings, TwoProgramsRunningTogetherKeepTheirRecoveryFilesApart)
{
    click("StartBtn");
    const Snapshot first = snapshot();
    const std::filesystem::path firstFile = waitForRecoveryFile();
    ASSERT_FALSE(firstFile.empty());

    auto secondDialogs = std::make_unique<ScriptedDialogs>();
    ScriptedDialogs& asked = *secondDialogs;
    auto second = std::make_unique<TForm1>(folders, std::move(secondDialogs));
    second->show();
    settle();
    EXPECT_TRUE(asked.questions.isEmpty()) << "the first program runs: nothing to offer";
    QTest::mouseClick(second->findChild<QPushButton*>("StartBtn"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return recoveryFiles().size() == 2; }, 15000));
    second->close();
    second.reset();
    EXPECT_EQ(recoveryFiles(), std::vector{firstFile});

    // The first one ends abruptly: the next start offers its painting, once.
    form.reset();
    open(true);
    ASSERT_EQ(dialogs->questions.size(), 1);
    EXPECT_EQ(snapshot(), first);
    EXPECT_FALSE(std::filesystem::exists(firstFile));
}

// With "Automatic at start" the first painting is made before the question is answered:
// nothing is written meanwhile, so the painting asked about stays as it was.
TEST_F(KeepPaintings, NothingIsSavedWhileTheStartAsksAboutRecovery)
{
    click("StartBtn");
    const Snapshot crashed = snapshot();
    const std::filesystem::path file = waitForRecoveryFile();
    ASSERT_FALSE(file.empty());
    const auto savedAt = std::filesystem::last_write_time(file);
    form.reset();

    writeSettings("[Settings]\nStart defaults=0\nAutostart=1\nAutorefresh=0\nPen width=3\nIterations=4\n"
                  "Width=240\nHeight=160\n");
    start();
    std::vector<std::filesystem::path> filesWhileAsked;
    std::filesystem::file_time_type timeWhileAsked;
    dialogs->whileAsked = [&] {
        QTest::qWait(2600);  // longer than the delay of a recovery save
        filesWhileAsked = recoveryFiles();
        timeWhileAsked = std::filesystem::last_write_time(file);
    };
    dialogs->yesNoAnswers.push_back(true);
    form->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs->questions.size() == 1; }, 15000));
    EXPECT_EQ(filesWhileAsked, std::vector{file});
    EXPECT_EQ(snapshot(), crashed);
    // The automatic painting went on the recent list, and saves go on after the answer.
    EXPECT_EQ(recentCount(), 1u);
    EXPECT_EQ(timeWhileAsked, savedAt);
    EXPECT_NE(waitForRecoveryFile(), file);
}

// One question lists every painting that can come back with its age; whatever the
// answer, each of them is either on screen or on the recent list afterwards.
TEST_F(KeepPaintings, OneQuestionListsEveryPaintingAndNoAnswerLosesOne)
{
    for (const bool answer : {true, false}) {
        SCOPED_TRACE(answer ? "yes" : "no");
        form.reset();
        std::filesystem::remove_all(folders.dataDir);
        open();
        // Three crashed programs: the single file of older versions among them.
        const std::filesystem::path folder = folders.dataDir / "Recovery";
        std::filesystem::create_directories(folder);
        std::vector<Snapshot> paintings;
        const struct
        {
            const char* name;
            std::chrono::hours age;
        } crashed[] = {{"working-painting-1-aaaaaa.gridora", std::chrono::hours(1)},
                       {"working-painting.gridora", std::chrono::hours(72)},
                       {"working-painting-2-bbbbbb.gridora", std::chrono::hours(5)}};
        for (const auto& one : crashed) {
            click("StartBtn");
            paintings.push_back(snapshot());
            const Painting& p = form->painting();
            ASSERT_TRUE(writeRecoveryFile(folder / one.name, recoveryText(p, form->readControls(), &p.WorkBitmap)).ok);
            std::filesystem::last_write_time(folder / one.name, std::filesystem::file_time_type::clock::now() - one.age);
        }
        form.reset();
        std::filesystem::remove_all(folders.dataDir / "Recent paintings");
        open(answer);

        ASSERT_EQ(dialogs->questions.size(), 1);
        const QString question = dialogs->questions[0];
        EXPECT_TRUE(question.contains("1 hour") && question.contains("5 hours") && question.contains("3 days"))
            << question.toStdString();
        EXPECT_TRUE(recoveryFiles().empty());
        // The newest on screen with Yes; every other painting on the list.
        EXPECT_EQ(recentCount(), answer ? 2u : 3u);
        EXPECT_EQ(form->paintingDocument().hasPainting(), answer);
        std::vector<Snapshot> found{snapshot()};
        for (int step = 0; step < 4; ++step) {  // an extra step at the oldest stays there
            action("PreviousPainting")->trigger();
            found.push_back(snapshot());
        }
        for (std::size_t i = 0; i < paintings.size(); ++i)
            EXPECT_NE(std::find(found.begin(), found.end(), paintings[i]), found.end()) << crashed[i].name;
        if (answer)
            EXPECT_EQ(found.front(), paintings[0]);
    }
}

// A recovery path that cannot be offered is said once, in the status bar, and never asked about.
TEST_F(KeepPaintings, ARecoveryPathThatIsAFolderIsReportedOnceAndNotAsked)
{
    form.reset();
    const std::filesystem::path folder = folders.dataDir / "Recovery" / "working-painting-3-folder.gridora";
    std::filesystem::create_directories(folder);
    open();
    EXPECT_TRUE(dialogs->questions.isEmpty());
    EXPECT_TRUE(status().contains(toQString(folder)) && status().contains("folder")) << status().toStdString();
    form.reset();
    open();
    EXPECT_TRUE(dialogs->questions.isEmpty());
    EXPECT_FALSE(status().contains(toQString(folder))) << status().toStdString();
}

// An entry file that cannot be read is named in the status bar at start.
TEST_F(KeepPaintings, ADamagedRecentEntryIsReportedInTheWindow)
{
    form.reset();
    const std::filesystem::path damaged = folders.dataDir / "Recent paintings" / "painting-7-1.recent";
    std::filesystem::create_directories(damaged.parent_path());
    std::ofstream(damaged, std::ios::binary) << "damaged";
    open();
    EXPECT_TRUE(status().contains(toQString(damaged))) << status().toStdString();

    // Also where the start paints at once: its first painting does not take the note away.
    form.reset();
    writeSettings("[Settings]\nStart defaults=0\nAutostart=1\nWidth=240\nHeight=160\n");
    start();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    ASSERT_TRUE(form->paintingDocument().hasPainting());
    EXPECT_TRUE(QTest::qWaitFor([&] { return status().contains(toQString(damaged)); }, 2000)) << status().toStdString();
}

// The panel names its entries by id and follows the list while it is open; bringing a
// painting back from it keeps the one on screen, with its edits.
TEST_F(KeepPaintings, TheRecentPanelFollowsTheListAndKeepsThePaintingOnScreen)
{
    click("StartBtn");
    const Snapshot first = snapshot();
    click("StartBtn");
    action("RecentPaintings")->trigger();
    ASSERT_NE(form->optionWindow(), nullptr);
    auto* list = form->optionWindow()->findChild<QListWidget*>("RecentList");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 1);
    const quint64 firstId = list->item(0)->data(Qt::UserRole).toULongLong();

    showEditTab();
    ASSERT_TRUE(recolourAnArea());
    const Snapshot edited = snapshot();
    click("StartBtn");  // the edited painting goes on the list while the panel is open
    settle();
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(1)->data(Qt::UserRole).toULongLong(), firstId);

    emit list->itemActivated(list->item(1));
    EXPECT_EQ(snapshot(), first);
    EXPECT_TRUE(dialogs->errors.isEmpty()) << dialogs->errors.join('\n').toStdString();
    settle();
    ASSERT_EQ(list->count(), 3);  // the painting that was on screen is kept
    action("NextPainting")->trigger();
    EXPECT_EQ(snapshot(), edited);

    // The grid follows the panel's width: four whole columns beside the scroll bar.
    auto* panel = list->parentWidget();
    EXPECT_GE(list->viewport()->width() - list->verticalScrollBar()->sizeHint().width(), 4 * list->gridSize().width());
    panel->resize(panel->width() + 300, panel->height());
    EXPECT_GE(list->width(), panel->width() - 20);
}

// The paintings of one continuous change share one entry; changes a moment apart
// make entries of their own.
TEST_F(KeepPaintings, ADragWithAutomaticRefreshKeepsOneEntryForItsPaintings)
{
    QTest::mouseClick(find<ToggleSwitch>("SWAuto"), Qt::LeftButton);
    ASSERT_TRUE(find<ToggleSwitch>("SWAuto")->isChecked());
    click("StartBtn");
    const std::size_t before = recentCount();
    QScrollBar* pen = bar("WidthBar");
    for (int step = 0; step < 6; ++step) {
        pen->setValue(pen->value() == pen->maximum() ? pen->minimum() : pen->value() + 1);
        settle();
    }
    // The painting from before the drag and one for the drag's own paintings.
    EXPECT_EQ(recentCount(), before + 2);
    QTest::qWait(1300);
    pen->setValue(pen->value() == pen->maximum() ? pen->minimum() : pen->value() + 1);
    settle();
    EXPECT_EQ(recentCount(), before + 3);
}

} // namespace
} // namespace gridora::shell::test
