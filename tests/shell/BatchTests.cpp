// The batch statistics run: its log, its pictures and the settings it leaves.
#include "ShellFixture.h"

#include "BatchRun.h"
#include "ToggleSwitch.h"

#include <QPlainTextEdit>

namespace gridora::shell::test {
namespace {

QStringList linesOf(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return QString::fromStdString(s.str()).split('\n', Qt::SkipEmptyParts);
}

TEST(BatchShares, SharesAreScaledToAHundredInTheirOrder)
{
    struct Case
    {
        std::array<int, 5> drawn, expected;
    };
    for (const Case& c : {
             Case{{10, 20, 30, 40, 0}, {10, 20, 30, 40, 0}},
             // White is scaled before yellow; black takes the rest, here -1.
             Case{{0, 7, 7, 28, 0}, {0, 17, 17, 67, -1}},
             // 1/8 of 100 is 12.5, which rounds to the even 12.
             Case{{1, 1, 1, 1, 4}, {12, 12, 12, 12, 52}},
             // Nothing to scale: every colour gets the same share.
             Case{{0, 0, 0, 0, 0}, {20, 20, 20, 20, 20}},
         }) {
        EXPECT_EQ(normaliseShares(c.drawn), c.expected);
    }
}

TEST(BatchLog, TheHeaderNamesEachValueOfALogLine)
{
    ControlValues values;
    values.paintWidth = 1250;
    values.paintHeight = 1000;
    const QStringList header = QString::fromStdString(batchHeaderLine()).split(',');
    const QStringList line = QString::fromStdString(batchLogLine(7, values)).split(',');
    ASSERT_EQ(header.size(), 17);
    ASSERT_EQ(line.size(), 17);
    EXPECT_EQ(header[1], "MaxCellBar.Position");
    EXPECT_EQ(header[7], "RedSpin.Value");
    EXPECT_EQ(header[15], "hgt");
    EXPECT_EQ(batchLogLine(7, values), "7,40,20,10,4,5,30,10.00,10.00,10.00,60.00,10.00,1200.00,800.00,1250,1000,5.00");
}

TEST(BatchLog, PictureNamesAndTheSizeLimit)
{
    EXPECT_EQ(batchPictureName(7), "temp/result_07.bmp");
    EXPECT_EQ(batchPictureName(100), "temp/result_100.bmp");
    EXPECT_FALSE(batchPaintingTooLarge(8660, 8660));  // 299.99 MB
    EXPECT_TRUE(batchPaintingTooLarge(8661, 8661));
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
    form->MonteCarloTest();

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

TEST_F(Batch, AReadOnlyProgramFolderSendsTheOutputToTheDataFolder)
{
    // The program folder is a file here, so nothing can be written into it.
    std::filesystem::create_directories(folders.exeDir.parent_path());
    std::ofstream(folders.exeDir) << "not a folder";
    form->MonteCarloTest();
    EXPECT_EQ(linesOf(folders.dataDir / "dump.csv").size(), 101);
    EXPECT_TRUE(std::filesystem::exists(folders.dataDir / "temp" / "result_01.bmp"));
}

TEST_F(Batch, ALogThatCannotBeWrittenEndsTheRunAndClearsTheFlag)
{
    std::filesystem::create_directories(folders.exeDir / "dump.csv");  // a folder in the log's place
    form->MonteCarloTest();
    EXPECT_FALSE(form->batchRunning());
    ASSERT_EQ(dialogs->errors.size(), 1);
    EXPECT_TRUE(dialogs->errors[0].contains(QStringLiteral("dump.csv"))) << dialogs->errors[0].toStdString();
    EXPECT_FALSE(std::filesystem::exists(folders.exeDir / "temp" / "result_01.bmp"));
    EXPECT_TRUE(form->controlsReady());
}

} // namespace
} // namespace gridora::shell::test
