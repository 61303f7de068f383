/*
 * Checks the command line's plate outputs (build sheet PDF, parts CSV and wanted list XML) and its
 * bead ranges by running cli::cliMain in process against a temporary directory. Each test does one
 * of two things. It either expects a usage refusal whose message names the cause, or it reads the
 * written files back and compares them with what the library makes from the same arguments. For
 * that comparison, cli::parseCliArguments and cli::controlValuesFor turn the arguments into
 * ControlValues, RepaintFromSeed paints from the seed, and makeBuildPlan with partsCsvText gives
 * the expected parts list.
 */
#include "CliRun.h"

#include "plates/PartsFiles.h"
#include "session/SeedRepaint.h"
#include "storage/PictureWriters.h"

#include <gtest/gtest.h>
#include "TestFiles.h"

#include <filesystem>
#include <fstream>
#include <numeric>
#include <sstream>

using namespace gridora;
namespace fs = std::filesystem;
using gridora::test::readAll;
using gridora::test::TempDir;

namespace {

// Only the exit status and the error stream are kept; standard output is dropped, so tests using
// this helper cannot check what the program prints.
struct Outcome
{
    int status;
    std::string err;
};

// Captures both streams of one in-process run, so a test never writes to the real standard
// streams.
Outcome run(const std::vector<std::string>& args)
{
    std::ostringstream out, err;
    const int status = cli::cliMain(args, out, err);
    return {status, err.str()};
}

} // namespace

TEST(CliSheet, PlateOutputsNeedABaseplateSize)
{
    // Each case pairs arguments that must end in cli::ExitUsage with a piece of text the error
    // message must contain.
    struct Case { std::vector<std::string> args; std::string mentions; };
    // Covers plate outputs without --plates, wrong file endings, --wanted-list without a file
    // name, baseplate choices the outputs cannot use, --truchet with --plates, and a --beads value
    // that is missing, unknown or longer than any range's name.
    const std::vector<Case> cases = {
        {{"--build-sheet", "s.pdf"}, "--plates"},
        {{"--size", "64x64", "--parts", "p.csv"}, "--plates"},
        {{"--plates", "--build-sheet", "s.txt"}, ".pdf"},
        {{"--plates", "--parts", "p.xml"}, ".csv"},
        {{"--plates", "--wanted-list"}, ".xml"},
        {{"--plates", "--set", "Baseplate=0", "--parts", "p.csv"}, "No baseplate"},
        {{"--plates", "--wanted-list", "w.xml"}, "LEGO baseplate"},  // the default is a peg board
        {{"--truchet", "--plates", "--parts", "p.csv"}, "--truchet"},
        {{"--plates", "--parts", "p.csv", "--beads"}, "--beads needs a bead range: one of \"Artkal S\", \"Hama Midi\""},
        {{"--plates", "--parts", "p.csv", "--beads", "Nabbi"},
         "--beads: unknown bead range \"Nabbi\"; known ranges: \"Artkal S\", \"Hama Midi\", \"Perler\""},
        {{"--plates", "--parts", "p.csv", "--beads", "Hama Midix"}, "unknown bead range \"Hama Midix\""},
    };
    for (const Case& c : cases) {
        const Outcome r = run(c.args);
        // The expected text is streamed so a failing case shows which one it was.
        EXPECT_EQ(r.status, cli::ExitUsage) << c.mentions;
        EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
    }
}

// A range may be named by any case and by a unique beginning of its name.
TEST(CliSheet, BeadRangeByAUniqueBeginning)
{
    // " PER " shows that blanks around the name are dropped; "h" resolves because only one range
    // begins with it.
    const std::pair<const char*, const char*> cases[] = {
        {"hama", "Hama Midi"}, {" PER ", "Perler"}, {"artkal", "Artkal S"}, {"h", "Hama Midi"}, {"perler", "Perler"},
    };
    for (const auto& [typed, range] : cases) {
        // Parsing alone is enough here: the range is read into options.beads without painting
        // anything.
        const cli::ParseOutcome parsed = cli::parseCliArguments({"--plates", "--parts", "p.csv", "--beads", typed});
        ASSERT_TRUE(parsed.error.empty()) << typed << ": " << parsed.error;
        EXPECT_EQ(parsed.options.beads, range) << typed;
    }
}

TEST(CliSheet, WritesTheSheetThePartsAndTheWantedList)
{
    TempDir dir;
    // Baseplate 2 with 3 by 2 plates; the totals below show each plate is 48 by 48 studs, 144 by
    // 96 in all.
    const Outcome r = run({"--seed", "5", "--plates", "--set", "Baseplate=2", "--set", "Hor plates=3", "--set",
                           "Ver plates=2", "--build-sheet", dir.file("s.pdf"), "--parts", dir.file("p.csv"),
                           "--wanted-list", dir.file("w.xml")});
    ASSERT_EQ(r.status, cli::ExitOk) << r.err;
    // Only the PDF signature is checked, not the sheet's content.
    EXPECT_EQ(readAll(dir.path / "s.pdf").substr(0, 5), "%PDF-");
    EXPECT_NE(readAll(dir.path / "w.xml").find("<ITEMID>4073</ITEMID>"), std::string::npos);

    // 6 plates, then the line of totals, which adds up to 144 x 96 studs.
    std::istringstream csv(readAll(dir.path / "p.csv"));
    std::string line, last;
    int lines = 0;
    // Counts the lines and keeps the last one, which is the totals row.
    while (std::getline(csv, line)) {
        ++lines;
        last = line;
    }
    // One header line, one line per plate of the 3 by 2 grid, and the totals line.
    EXPECT_EQ(lines, 1 + 6 + 1);
    EXPECT_EQ(last.substr(0, 4), "all,");
    // The last field of the totals is the stud count, 144 * 96 = 13824.
    EXPECT_EQ(last.substr(last.rfind(',') + 1), std::to_string(144 * 96));
}

TEST(CliSheet, AFailedPlateOutputExitsOneAndTheOthersAreStillWritten)
{
    TempDir dir;
    // The parts file goes into a folder that does not exist, so only that write fails.
    const Outcome r = run({"--seed", "5", "--plates", "--set", "Hor plates=2", "--set", "Ver plates=1", "--parts",
                           dir.file("missing/p.csv"), "--build-sheet",
                           dir.file("s.pdf")});
    // A failed write ends in ExitFileError, not ExitUsage, and the message names the file.
    EXPECT_EQ(r.status, cli::ExitFileError);
    EXPECT_NE(r.err.find("p.csv"), std::string::npos) << r.err;
    // The build sheet is still written after the parts file fails.
    EXPECT_TRUE(fs::exists(dir.path / "s.pdf"));
}

// The seed given to the renderer is the seed the painting records: repainting from it
// gives the renderer's picture byte for byte.
TEST(CliSheet, TheRenderersSeedRepaintsItsPicture)
{
    TempDir dir;
    // The same argument list is run and then parsed again, so the repaint below uses exactly the
    // values the renderer used.
    const std::vector<std::string> args = {"--seed", "99", "--plates", "--set", "Baseplate=1",
                                           "--out", dir.file("a.bmp")};
    ASSERT_EQ(run(args).status, cli::ExitOk);
    const cli::ParseOutcome parsed = cli::parseCliArguments(args);
    const ControlValues values = cli::controlValuesFor(parsed.options);
    RandomGenerator random;
    auto painting = std::make_unique<Painting>();
    // A fresh generator with seed 99 passed explicitly; the painting must record that seed and its
    // bitmap must match the written BMP byte for byte.
    ASSERT_TRUE(RepaintFromSeed(*painting, values, random, 99));
    EXPECT_EQ(painting->seed, 99u);
    EXPECT_EQ(bmpBytes(painting->WorkBitmap), readAll(dir.path / "a.bmp"));
}

// The default 24 x 16 plates of "50 x 50 pegs" in each range: the parts list the renderer
// writes is the one of the build sheet's plan, naming the range's beads.
TEST(CliSheet, BeadsOfTheChosenRange)
{
    // option is what is typed, range is the name it must resolve to, and red is the first bead
    // column the parts CSV must show.
    struct Case { const char* option; const char* range; const char* red; };
    const Case cases[] = {
        {"hama midi", "Hama Midi", "H05 Red (red)"},
        {"Perler", "Perler", "80-19005 Red (red)"},
        {"ARTKAL S", "Artkal S", "S34 Red (red)"},
    };
    for (const Case& c : cases) {
        // Names the range in any failure inside this iteration.
        SCOPED_TRACE(c.range);
        TempDir dir;
        const std::vector<std::string> args = {"--seed", "5", "--plates", "--beads", c.option, "--parts",
                                               dir.file("p.csv"), "--build-sheet", dir.file("s.pdf")};
        const Outcome r = run(args);
        ASSERT_EQ(r.status, cli::ExitOk) << r.err;
        EXPECT_EQ(readAll(dir.path / "s.pdf").substr(0, 5), "%PDF-");

        // Rebuilds the plan from the same parsed arguments, painted from seed 5, to compare
        // against what the command wrote.
        const ControlValues values = cli::controlValuesFor(cli::parseCliArguments(args).options);
        EXPECT_EQ(values.beadRange, c.range);
        RandomGenerator random;
        auto painting = std::make_unique<Painting>();
        ASSERT_TRUE(RepaintFromSeed(*painting, values, random, 5));
        const BuildPlanResult plan = makeBuildPlan(*painting, values);
        ASSERT_TRUE(plan.plan) << plan.error;
        const std::string csv = readAll(dir.path / "p.csv");
        // The whole CSV must equal the plan's text, not just its header.
        EXPECT_EQ(csv, partsCsvText(*plan.plan));
        // "plate,row,column," is 17 characters, so the first comma found from index 17 ends the
        // first bead column; the kept prefix is the fixed columns plus that column, e.g.
        // "plate,row,column,H05 Red (red),".
        EXPECT_EQ(csv.substr(0, csv.find(',', 17) + 1), std::string("plate,row,column,") + c.red + ",");
    }
    std::ostringstream out, err;
    // --help writes to the output stream, which the helper drops, so it is run directly here.
    ASSERT_EQ(cli::cliMain({"--help"}, out, err), cli::ExitOk);
    EXPECT_NE(out.str().find("--beads RANGE"), std::string::npos);
    EXPECT_NE(out.str().find("\"Hama Midi\" (default)"), std::string::npos) << out.str();
}
