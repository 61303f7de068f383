// The batch statistics run: its log, its pictures and the settings it leaves.
#include "ShellFixture.h"

#include "panels/ToggleSwitch.h"

#include "session/BatchRun.h"

#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTimer>

namespace gridora::shell::test {
namespace {

QStringList linesOf(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return QString::fromStdString(s.str()).split('\n', Qt::SkipEmptyParts);
}

class Batch : public ShellTest
{
protected:
    void SetUp() override
    {
        writeSettings("[Settings]\nStart defaults=0\nAutosave=1\nColour 1=FF0000\nColour 4=FFFFFF\n");
        start();
        // Small paintings: the size spins clamp every drawn size to 48..96.
        spin("HorSpin")->setMaximum(96);
        spin("VerSpin")->setMaximum(96);
    }
};

TEST_F(Batch, OneHundredRunsAreLoggedAndSaved)
{
    // The log is comma-separated: a decimal comma of the user's locale must not reach it.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    std::filesystem::create_directories(folders.exeDir);
    EXPECT_TRUE(QMetaObject::invokeMethod(form.get(), "MonteCarloTest"));
    ASSERT_TRUE(waitForJob());

    const std::filesystem::path dir = folders.exeDir;
    const QStringList lines = linesOf(dir / "dump.csv");
    ASSERT_EQ(lines.size(), 101);
    EXPECT_EQ(lines[0].toStdString(), batchHeaderLine());
    for (int run = 1; run <= 100; ++run) {
        const QStringList values = lines[run].split(',');
        ASSERT_EQ(values.size(), 17) << lines[run].toStdString();
        EXPECT_EQ(values[0].toInt(), run);
        const int width = values[14].toInt(), height = values[15].toInt();
        EXPECT_TRUE(width >= 48 && width <= 96 && height >= 48 && height <= 96) << lines[run].toStdString();
        EXPECT_TRUE(values[13].endsWith(".00")) << lines[run].toStdString();
        const auto picture = dir / batchPictureName(run);
        ASSERT_TRUE(std::filesystem::exists(picture)) << picture;
        EXPECT_EQ(std::filesystem::file_size(picture), 122u + 4u * unsigned(width) * unsigned(height));
    }
    // Shares are normalised to 100 (black may round one off) and the last run's
    // controls stay; automatic saving at exit is off and the run is over.
    const ControlValues last = form->readControls();
    const int total = last.redShare + last.blueShare + last.yellowShare + last.whiteShare + last.blackShare;
    EXPECT_GE(total, 99);
    EXPECT_LE(total, 101);
    EXPECT_EQ(QString::number(last.maxCellBar), lines[100].split(',')[1]);
    EXPECT_FALSE(find<ToggleSwitch>("SWSaveExit")->isChecked());
    EXPECT_FALSE(form->batchRunning());
    EXPECT_EQ(find<QPlainTextEdit>("Dump")->toPlainText().split('\n').size(), 101);
}

TEST_F(Batch, EveryPaintingOfTheRunStartsWithAnEmptyHistoryAndNoneGoesOnTheRecentList)
{
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    click("StartBtn");
    find<QTabWidget>("PageControl1")->setCurrentIndex(1);
    QCoreApplication::processEvents();
    ASSERT_TRUE(recolourAnArea());
    ASSERT_EQ(form->editHistory().HistoryCount(), 1);
    const std::size_t kept = recentCount();
    std::filesystem::create_directories(folders.exeDir);
    EXPECT_TRUE(QMetaObject::invokeMethod(form.get(), "MonteCarloTest"));
    ASSERT_TRUE(waitForJob());
    // An undo now would replay a record of the painting before the run.
    EXPECT_EQ(form->editHistory().HistoryCount(), 0);
    // The edited painting from before the run goes on the recent list, the run's own do not.
    EXPECT_EQ(recentCount(), kept + 1);
}

TEST_F(Batch, APictureThatCannotBeSavedIsLoggedAsAnErrorAndTheRunGoesOn)
{
    std::filesystem::create_directories(folders.exeDir);
    std::ofstream(folders.exeDir / "temp") << "a file where the picture folder belongs";
    EXPECT_TRUE(QMetaObject::invokeMethod(form.get(), "MonteCarloTest"));
    ASSERT_TRUE(waitForJob());
    const QStringList memo = find<QPlainTextEdit>("Dump")->toPlainText().split('\n');
    ASSERT_EQ(memo.size(), 201);  // header, 100 log lines, 100 error lines
    for (int run = 1; run <= 100; ++run)
        EXPECT_EQ(memo[2 * run], QStringLiteral("error %1").arg(run));
    // The last error reaches the log file only with a save that never comes.
    EXPECT_EQ(linesOf(folders.exeDir / "dump.csv").size(), 200);
    EXPECT_TRUE(dialogs->errors.isEmpty());
}

TEST_F(Batch, AReadOnlyProgramFolderSendsTheOutputToTheDataFolder)
{
    // The program folder is a file here, so nothing can be written into it.
    std::filesystem::create_directories(folders.exeDir.parent_path());
    std::ofstream(folders.exeDir) << "not a folder";
    EXPECT_TRUE(QMetaObject::invokeMethod(form.get(), "MonteCarloTest"));
    ASSERT_TRUE(waitForJob());
    EXPECT_EQ(linesOf(folders.dataDir / "dump.csv").size(), 101);
    EXPECT_TRUE(std::filesystem::exists(folders.dataDir / "temp" / "result_01.bmp"));
}

// The run lets events run after each log line: a close there ends the run before its
// painting, and meanwhile no command can change the painting.
TEST_F(Batch, ACloseDuringTheRunEndsItBeforeTheNextPainting)
{
    std::filesystem::create_directories(folders.exeDir);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QStringList offered;  // the commands that were on while the run was going
    bool closed = false;
    std::uint32_t seedAtClose = 0;
    qint64 pictureAtClose = 0;
    QTimer::singleShot(0, form.get(), [&] {
        for (const char* name : {"CreatePainting", "OpenProject", "PaintFromSeed", "SetDefaults"})
            if (action(name)->isEnabled())
                offered << name;
        if (find<QPushButton>("StartBtn")->isEnabled())
            offered << "StartBtn";
        form->close();
        closed = true;
        seedAtClose = form->painting().seed;
        pictureAtClose = view("ResultView")->picture().cacheKey();
    });
    EXPECT_TRUE(QMetaObject::invokeMethod(form.get(), "MonteCarloTest"));
    ASSERT_TRUE(waitForJob());
    EXPECT_TRUE(offered.isEmpty()) << offered.join(' ').toStdString();
    ASSERT_TRUE(closed);
    EXPECT_EQ(form->painting().seed, seedAtClose);
    EXPECT_EQ(view("ResultView")->picture().cacheKey(), pictureAtClose);
    EXPECT_EQ(linesOf(folders.exeDir / "dump.csv").size(), 2);  // the header and the first run
    EXPECT_FALSE(std::filesystem::exists(folders.exeDir / batchPictureName(1)));
    EXPECT_FALSE(form->batchRunning());
    EXPECT_TRUE(action("CreatePainting")->isEnabled());
}

// Under a side ratio the run types width and height into the spins one after the
// other, as a user does: the height typed last sets the width, and the log names the
// size the painting is made at. Generator state 27 draws 727 x 444.
TEST_F(Batch, UnderASideRatioTheHeightTypedLastSetsTheSizeLoggedAndPainted)
{
    spin("HorSpin")->setMaximum(4800);
    spin("VerSpin")->setMaximum(4800);
    auto* ratio = find<QComboBox>("RatioCombo");
    ratio->setCurrentIndex(ratio->findText(QStringLiteral("Landscape (4:3)")));
    ASSERT_GT(ratio->currentIndex(), 0);
    std::filesystem::create_directories(folders.exeDir);
    // Once the first run's picture is saved, a close ends the run at its next log line.
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, form.get(), [this] {
        if (std::filesystem::exists(folders.exeDir / batchPictureName(1)))
            form->close();
    });
    watch.start();
    form->setRandomState(27);
    EXPECT_TRUE(QMetaObject::invokeMethod(form.get(), "MonteCarloTest"));
    ASSERT_TRUE(waitForJob());

    const QStringList lines = linesOf(folders.exeDir / "dump.csv");
    ASSERT_GE(lines.size(), 2);
    const QStringList run = lines[1].split(',');
    ASSERT_EQ(run.size(), 17) << lines[1].toStdString();
    // HorSpin, VerSpin, PaintWidth, PaintHeight: 727 typed, then 444 sets the width to 592.
    EXPECT_EQ(run.mid(12, 4).join(' '), QStringLiteral("592.00 444.00 592 444"));
    EXPECT_EQ(std::filesystem::file_size(folders.exeDir / batchPictureName(1)), 122u + 4u * 592u * 444u);
}

TEST_F(Batch, ALogThatCannotBeWrittenEndsTheRunAndClearsTheFlag)
{
    std::filesystem::create_directories(folders.exeDir / "dump.csv");  // a folder in the log's place
    EXPECT_TRUE(QMetaObject::invokeMethod(form.get(), "MonteCarloTest"));
    ASSERT_TRUE(waitForJob());
    EXPECT_FALSE(form->batchRunning());
    ASSERT_EQ(dialogs->errors.size(), 1);
    EXPECT_TRUE(dialogs->errors[0].contains(QStringLiteral("dump.csv"))) << dialogs->errors[0].toStdString();
    EXPECT_FALSE(std::filesystem::exists(folders.exeDir / "temp" / "result_01.bmp"));
    EXPECT_TRUE(form->controlsReady());
}

} // namespace
} // namespace gridora::shell::test
