/*
 * Runs cli::cliMain in process, and once as an installed program, to check usage errors, file
 * errors, repeatability and how options become ControlValues. Usage errors must end in
 * cli::ExitUsage with a message naming the option, followed by the usage text. Paintings must
 * match what MakeGridora paints from cli::controlValuesFor with the same seed.
 */
#include "CliRun.h"

#include "painting/TypeOne.h"
#include "storage/PictureWriters.h"

#include <gtest/gtest.h>
#include "TestFiles.h"
#include "TestPaths.h"

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace gridora;
namespace fs = std::filesystem;
using gridora::test::readAll;
using gridora::test::TempDir;

namespace {

struct CliRunResult
{
    int status;
    std::string out, err;
};

// Keeps the exit status and the text of both streams of one run.
CliRunResult run(std::vector<std::string> args)
{
    std::ostringstream out, err;
    const int status = cli::cliMain(args, out, err);
    return {status, out.str(), err.str()};
}

} // namespace

TEST(Cli, UsageErrorsNameTheOption)
{
    struct Case { std::vector<std::string> args; std::string mentions; };
    // Covers an unknown key, a --set without "=", an unsupported file ending, --out without a
    // name, sizes out of range, seeds outside the unsigned 32-bit range, an unknown option, no
    // output at all, and --size given with --plates.
    const std::vector<Case> cases = {
        {{"--set", "Nonsense=3", "--out", "a.bmp"}, "Nonsense"},
        {{"--set", "Grid size", "--out", "a.bmp"}, "--set"},
        {{"--out", "a.jpg"}, "a.jpg"},
        {{"--out"}, "--out"},
        {{"--size", "0x10", "--out", "a.bmp"}, "--size"},
        {{"--size", "13334x10", "--out", "a.bmp"}, "--size"},
        {{"--seed", "4294967296", "--out", "a.bmp"}, "--seed"},
        {{"--seed", "-1", "--out", "a.bmp"}, "--seed"},
        {{"--frobnicate"}, "--frobnicate"},
        {{}, "--out"},
        {{"--plates", "--size", "10x10", "--out", "a.bmp"}, "--plates"},
    };
    for (const Case& c : cases) {
        const CliRunResult r = run(c.args);
        EXPECT_EQ(r.status, cli::ExitUsage) << r.err;
        EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
        // Every usage error also prints the usage text.
        EXPECT_NE(r.err.find("Usage:"), std::string::npos);
    }
    // The cases name "a.bmp" relative to the working directory; none of them may create it.
    EXPECT_FALSE(fs::exists("a.bmp"));
}

TEST(Cli, UnwritableFileExitsOneAndNamesIt)
{
    TempDir dir;
    // A file inside a folder that does not exist, so opening it fails.
    const std::string blocked = dir.file("missing/p.png");
    const CliRunResult r = run({"--seed", "1", "--size", "64x48", "--out", blocked});
    EXPECT_EQ(r.status, cli::ExitFileError);
    EXPECT_NE(r.err.find(blocked), std::string::npos) << r.err;
}

TEST(Cli, SameSeedSameBytesAndAllFormatsShowOnePainting)
{
    TempDir dir;
    // One run writes three formats of one painting; a second run with the same seed writes only a
    // BMP.
    const CliRunResult a = run({"--seed", "7", "--out", dir.file("a.bmp"), "--out", dir.file("a.png"), "--out",
                       dir.file("a.svg")});
    ASSERT_EQ(a.status, 0) << a.err;
    const CliRunResult b = run({"--seed", "7", "--out", dir.file("b.bmp")});
    ASSERT_EQ(b.status, 0) << b.err;
    // Same seed, same bytes, across separate runs.
    EXPECT_EQ(readAll(dir.file("a.bmp")), readAll(dir.file("b.bmp")));

    // The default size is the delivered 24 x 16 plates of 50 x 50 pegs.
    const std::string bmp = readAll(dir.file("a.bmp"));
    // The default is 1200 by 800 pixels; the BMP is a 122-byte header plus four bytes per pixel.
    EXPECT_EQ(bmp.size(), 122u + 4u * 1200 * 800);

    // The renderer paints exactly what the core paints from the delivered defaults.
    ControlValues v = cli::controlValuesFor({});
    auto painting = std::make_unique<Painting>();
    RandomGenerator random;
    // Fixing the seed to 7 makes MakeGridora repeat the run above.
    random.fixSeed(7);
    MakeGridora(*painting, v, random);
    EXPECT_EQ(bmp, bmpBytes(painting->WorkBitmap));
    EXPECT_EQ(readAll(dir.file("a.svg")), svgText(painting->WorkBitmap));
    // The PNG is only checked to have been written with some content, not compared byte for byte.
    EXPECT_GT(fs::file_size(dir.file("a.png")), 100u);
}

TEST(Cli, SettingsAndSizes)
{
    cli::CliOptions o;
    // Key names match regardless of case ("pen WIDTH"), colours are hex digits, and a leading "$"
    // marks a hex number: $1E0 is 480.
    o.settings = {{"pen WIDTH", "7"}, {"Colour 1", "00ff00"}, {"Width", "640"}, {"Height", "$1E0"}};
    ControlValues v = cli::controlValuesFor(o);
    EXPECT_EQ(v.widthBar, 7);
    EXPECT_EQ(v.swatches[0], 0x00FF00u);
    EXPECT_EQ(v.swatches[1], 0x0000FFu);  // design colour stays
    EXPECT_EQ(v.paintWidth, 640);
    EXPECT_EQ(v.paintHeight, 480);

    // With plates, the size comes from the baseplate and the plate counts: baseplate 7 gives 1656
    // / 24 = 69 by 1176 / 24 = 49 per plate.
    o.plates = true;
    o.settings = {{"Baseplate", "7"}, {"Hor plates", "24"}, {"Ver plates", "24"}};
    v = cli::controlValuesFor(o);
    EXPECT_EQ(v.paintWidth, 1656);
    EXPECT_EQ(v.paintHeight, 1176);
    EXPECT_EQ(v.horSpin, 1656);

    // Baseplate 6 gives 49 by 69, the turned shape of baseplate 7.
    o.settings = {{"Baseplate", "6"}, {"Hor plates", "1"}, {"Ver plates", "1"}};
    v = cli::controlValuesFor(o);
    EXPECT_EQ(v.paintWidth, 49);
    EXPECT_EQ(v.paintHeight, 69);
    EXPECT_EQ(v.horSpin, 49);

    o.settings = {{"Baseplate", "0"}, {"Hor plates", "1"}, {"Ver plates", "1"}};
    v = cli::controlValuesFor(o);
    EXPECT_EQ(v.paintWidth, 16);
    EXPECT_EQ(v.horSpin, 48);  // the spin shows its limit, the size stays exact

    o.settings = {{"Baseplate", "12"}};  // no entry selected: the manual size stays
    v = cli::controlValuesFor(o);
    EXPECT_EQ(v.paintWidth, 1200);
    EXPECT_EQ(v.paintHeight, 800);

    o.plates = false;
    o.size = std::pair{13333, 5};
    v = cli::controlValuesFor(o);
    EXPECT_EQ(v.paintWidth, 13333);
    EXPECT_EQ(v.paintHeight, 5);
    EXPECT_EQ(v.horSpin, 1200);  // --size leaves the spins alone
}

TEST(Cli, TheInstalledProgramRuns)
{
    TempDir dir;
    // Runs the built program through the shell, by the path in gridora::test::CliProgram.
    const std::string cmd = std::string(gridora::test::CliProgram) + " --seed 3 --size 100x80 --out " + dir.file("x.bmp");
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    // 100 by 80 pixels: 122 + 4 * 8000 = 32122 bytes.
    EXPECT_EQ(fs::file_size(dir.file("x.bmp")), 122u + 4u * 100 * 80);
    const std::string bad = std::string(gridora::test::CliProgram) + " --set Bogus=1 --out x.bmp 2>/dev/null";
    // Standard error goes to /dev/null so the usage text stays out of the test output; WEXITSTATUS
    // takes the exit code from the wait status that std::system returns.
    EXPECT_EQ(WEXITSTATUS(std::system(bad.c_str())), 2);
}
