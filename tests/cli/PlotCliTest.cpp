/*
 * Checks the plotter outputs: --plot-svg writes an SVG in millimetres and --hpgl an HPGL file,
 * sized on a paper with margins, and the run prints figures per pen on standard output. A painting
 * chosen by link, by a project file or in plates must plot the same as one chosen by options.
 * Option mixes, bad values and sizes too large for the paper are refused with cli::ExitUsage
 * before any file is written. A failed write gives cli::ExitFileError while the other file is
 * still written.
 */
#include "CliOptions.h"
#include "CliRun.h"

#include <gtest/gtest.h>
#include "TestFiles.h"

#include <filesystem>
#include <sstream>

using namespace gridora;
namespace fs = std::filesystem;
using gridora::test::readAll;
using gridora::test::TempDir;

namespace {

struct PlotRun
{
    int status;
    std::string out, err;
};

// Keeps the status and both streams, since the figures are printed to standard output.
PlotRun run(const std::vector<std::string>& args)
{
    std::ostringstream out, err;
    const int status = cli::cliMain(args, out, err);
    return {status, out.str(), err.str()};
}

} // namespace

// Both files on A5 with a pen and speeds of one's own; the figures are printed per pen.
TEST(PlotCli, WritesThePlotterFilesAndPrintsTheirFigures)
{
    const TempDir dir;
    // 600 by 400 on A5 with a 0.4 mm pen; --speeds gives the drawing speed, the travel speed and
    // the seconds per lift.
    const PlotRun r = run({"--seed", "7", "--size", "600x400", "--plot-svg", dir.file("plot.svg"), "--hpgl",
                       dir.file("plot.hpgl"), "--paper", "A5", "--pen", "0.4", "--speeds", "40,120,0.3"});
    ASSERT_EQ(r.status, cli::ExitOk) << r.err;
    const std::string svg = readAll(dir.file("plot.svg"));
    // A5 turned for a painting wider than high.
    EXPECT_NE(svg.find("width=\"210mm\" height=\"148mm\" viewBox=\"0 0 210 148\""), std::string::npos);
    EXPECT_NE(svg.find("stroke-width=\"0.4\""), std::string::npos);
    // rfind from position 0 tests that the file begins with the initialisation, the choice of pen
    // 1 and a pen-up.
    EXPECT_EQ(readAll(dir.file("plot.hpgl")).rfind("IN;\nSP1;\nPU", 0), 0u);
    // The pen width is printed to two decimals, speeds to one, and the lift time to three.
    EXPECT_NE(r.out.find("pen 0.40 mm; time at 40.0 mm/s drawing, 120.0 mm/s travel, 0.300 s per lift"),
              std::string::npos)
        << r.out;
    // Figures are printed for each pen with its colour, then a total.
    EXPECT_NE(r.out.find("  pen 1 yellow #FFFF00: pen down "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  pen 4 black #000000: pen down "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  total: pen down "), std::string::npos) << r.out;
}

// A painting chosen by link, read from a project or sized in plates is plotted as the
// same painting chosen by options.
TEST(PlotCli, EveryWayOfChoosingAPaintingPlotsIt)
{
    const TempDir dir;
    // Writes the reference SVG and, with --project, a project file that --read loads below.
    ASSERT_EQ(run({"--seed", "11", "--set", "Type=2", "--set", "Pen width=5", "--set", "Width=640", "--set",
                   "Height=480", "--plot-svg", dir.file("options.svg"), "--project", dir.file("project.xml")})
                  .status,
              cli::ExitOk);
    const std::string byOptions = readAll(dir.file("options.svg"));
    ASSERT_NE(byOptions.find("<path"), std::string::npos);
    const PlotRun linked = run({"--link", "http://127.0.0.1:8080/?seed=11&Type=2&Pen%20width=5&Width=640&Height=480",
                            "--plot-svg", dir.file("link.svg")});
    ASSERT_EQ(linked.status, cli::ExitOk) << linked.err;
    // The link encodes the same seed and settings, so the SVG must match byte for byte.
    EXPECT_EQ(readAll(dir.file("link.svg")), byOptions);
    const PlotRun read = run({"--read", dir.file("project.xml"), "--plot-svg", dir.file("read.svg")});
    ASSERT_EQ(read.status, cli::ExitOk) << read.err;
    EXPECT_EQ(readAll(dir.file("read.svg")), byOptions);
    // Plates sized with --width-mm; the file is only checked to contain a pen-down command.
    const PlotRun plates = run({"--plates", "--seed", "3", "--set", "Hor plates=4", "--set", "Ver plates=3", "--hpgl",
                            dir.file("plates.hpgl"), "--width-mm", "200"});
    ASSERT_EQ(plates.status, cli::ExitOk) << plates.err;
    EXPECT_NE(readAll(dir.file("plates.hpgl")).find("PD"), std::string::npos);
}

// Options that do not go together, bad values and a size too large for the paper are
// refused before anything is written, naming the option.
TEST(PlotCli, RefusesOptionsThatDoNotGoTogether)
{
    const TempDir dir;
    const std::string svg = dir.file("plot.svg");
    struct Case
    {
        std::vector<std::string> args;
        std::string message;
    };
    // Each message names the option. The last two cases show the size check: the default 1200 by
    // 800 drawn 500 mm wide is 333.3 mm high, too large for A6 inside 10 mm margins, and a 20 by
    // 20 mm paper with 10 mm margins leaves nothing.
    const Case cases[] = {
        {{"--pen", "0.5", "--out", dir.file("a.png")}, "--pen and --speeds need --plot-svg"},
        {{"--plot-svg", dir.file("plot.pdf")}, "--plot-svg needs a file name ending in .svg"},
        {{"--hpgl", dir.file("plot.plt")}, "--hpgl needs a file name ending in .hpgl"},
        {{"--plot-svg", svg, "--pen", "0"}, "--pen needs the pen's width in millimetres"},
        {{"--plot-svg", svg, "--pen", "6"}, "--pen needs the pen's width in millimetres"},
        {{"--plot-svg", svg, "--speeds", "50,150"}, "--speeds needs DOWN,UP,LIFT"},
        {{"--plot-svg", svg, "--speeds", "0,150,0.2"}, "--speeds needs DOWN,UP,LIFT"},
        {{"--plot-svg", svg, "--speeds", "50,150,0.2,1"}, "--speeds needs DOWN,UP,LIFT"},
        {{"--plot-svg", svg, "--poster", "A4", "--width-mm", "500"}, "--poster, --overlap and --bleed need --print-pdf"},
        {{"--plot-svg", svg, "--width-mm", "100", "--dpi", "300"}, "--width-mm and --dpi cannot be combined"},
        {{"--plot-svg", svg, "--truchet"}, "--truchet paints curves, not areas"},
        {{"--seed", "1", "--plot-svg", svg, "--paper", "A6", "--width-mm", "500"},
         "500.0 x 333.3 mm does not fit on A6 inside 10.0 mm margins"},
        {{"--seed", "1", "--plot-svg", svg, "--paper", "20x20mm"}, "--margin 10.0 leaves nothing of 20x20mm"},
    };
    for (const Case& c : cases) {
        const PlotRun r = run(c.args);
        EXPECT_EQ(r.status, cli::ExitUsage) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // svg is the target of most cases; none may create it.
        EXPECT_FALSE(fs::exists(svg)) << c.message;
    }
}

// A file that cannot be written is named; the other is still written.
TEST(PlotCli, AFailedWriteNamesTheFileAndWritesTheOther)
{
    const TempDir dir;
    // The folder does not exist, so only the SVG write fails.
    const std::string missing = dir.file("no-such-folder/plot.svg");
    const PlotRun r = run({"--seed", "2", "--plot-svg", missing, "--hpgl", dir.file("plot.hpgl")});
    EXPECT_EQ(r.status, cli::ExitFileError);
    EXPECT_NE(r.err.find("plot.svg"), std::string::npos) << r.err;
    // The HPGL file is written although the SVG failed.
    EXPECT_TRUE(fs::exists(dir.file("plot.hpgl")));
}
