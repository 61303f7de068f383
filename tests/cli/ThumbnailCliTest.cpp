#include "CliRun.h"

#include "painting/Bitmap32.h"
#include "storage/PngReader.h"

#include <gtest/gtest.h>
#include "TestFiles.h"

#include <chrono>
#include <cmath>
#include <sstream>

using namespace gridora;
using gridora::test::readAll;
using gridora::test::TempDir;

namespace {

struct Outcome
{
    int status;
    std::string err;
};

Outcome run(std::vector<std::string> args)
{
    std::ostringstream out, err;
    const int status = cli::cliMain(args, out, err);
    return {status, err.str()};
}

Bitmap32 readPng(const std::string& file)
{
    Bitmap32 picture;
    const FileResult read = decodePng(readAll(file), file, picture, 20000, 20000);
    EXPECT_TRUE(read.ok) << read.message;
    return picture;
}

// The reference reduction, written plainly: each target pixel is the mean of the source
// pixels under its square, each weighted by the fraction of it inside, in floating point.
Bitmap32 reduceByArea(const Bitmap32& source, int width, int height)
{
    const double sx = double(source.width()) / width, sy = double(source.height()) / height;
    Bitmap32 reduced(width, height);
    for (int ty = 0; ty < height; ++ty) {
        const double y0 = ty * sy, y1 = y0 + sy;
        for (int tx = 0; tx < width; ++tx) {
            const double x0 = tx * sx, x1 = x0 + sx;
            double sum[3] = {0, 0, 0};
            for (int y = int(y0); y < std::min(source.height(), int(std::ceil(y1))); ++y) {
                const double wy = std::min(y + 1.0, y1) - std::max(double(y), y0);
                for (int x = int(x0); x < std::min(source.width(), int(std::ceil(x1))); ++x) {
                    const double w = wy * (std::min(x + 1.0, x1) - std::max(double(x), x0));
                    const Colour32 c = source.pixel(x, y);
                    sum[0] += w * ((c >> 16) & 0xFF);
                    sum[1] += w * ((c >> 8) & 0xFF);
                    sum[2] += w * (c & 0xFF);
                }
            }
            const auto channel = [&](double s) { return Colour32(std::lround(s / (sx * sy))); };
            reduced.setPixel(tx, ty, OpaqueAlpha | channel(sum[0]) << 16 | channel(sum[1]) << 8 | channel(sum[2]));
        }
    }
    return reduced;
}

// The largest difference of one channel between two pictures of the same size.
int largestDifference(const Bitmap32& a, const Bitmap32& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            for (int shift : {0, 8, 16})
                largest = std::max(largest, std::abs(int((a.pixel(x, y) >> shift) & 0xFF) -
                                                     int((b.pixel(x, y) >> shift) & 0xFF)));
    return largest;
}

} // namespace

// For a table of projects, the thumbnail has the asked size (the longer side, the other
// in proportion; a smaller picture its own size) and its pixels are the area averages of
// the project's picture as --read paints it: thin lines of a large painting stay visible.
TEST(ThumbnailCli, IsTheProjectsPictureReducedByAreaAveraging)
{
    struct Case
    {
        std::vector<std::string> painting;
        std::string size;
        int width, height;
    };
    const std::vector<Case> cases = {
        {{"--seed", "5", "--set", "Pen width=1", "--size", "4800x4800"}, "256", 256, 256},
        {{"--seed", "9", "--set", "Type=2", "--set", "Pen width=3", "--size", "640x480"}, "128", 128, 96},
        {{"--seed", "2", "--set", "Remove edge=1", "--set", "Pen width=7", "--size", "3000x200"}, "64", 64, 4},
        {{"--seed", "14", "--set", "Colour 1=00C0A0", "--size", "700x1000"}, "333", 233, 333},
        {{"--seed", "3", "--size", "100x60"}, "256", 100, 60},
    };
    TempDir dir;
    for (const Case& c : cases) {
        const std::string where = c.painting.back() + " at " + c.size;
        std::vector<std::string> make = c.painting;
        make.insert(make.end(), {"--project", dir.file("p.xml")});
        ASSERT_EQ(run(make).status, cli::ExitOk) << where;
        ASSERT_EQ(run({"--read", dir.file("p.xml"), "--out", dir.file("full.png")}).status, cli::ExitOk) << where;
        const Outcome thumbnail = run({"--thumbnail", dir.file("p.xml"), dir.file("t.png"), "--thumbnail-size", c.size});
        ASSERT_EQ(thumbnail.status, cli::ExitOk) << where << ": " << thumbnail.err;

        const Bitmap32 full = readPng(dir.file("full.png"));
        const Bitmap32 small = readPng(dir.file("t.png"));
        ASSERT_EQ(small.width(), c.width) << where;
        ASSERT_EQ(small.height(), c.height) << where;
        // Exact integer weights against a floating-point reference: at most a rounding apart.
        EXPECT_LE(largestDifference(small, reduceByArea(full, c.width, c.height)), 1) << where;
        if (c.width == full.width())
            EXPECT_EQ(small, full) << where;
    }
}

// The default size is 256; a file manager's request takes a few milliseconds, even for
// the largest side of a project (the figure is printed, the bound is generous for a
// loaded machine).
TEST(ThumbnailCli, DefaultSizeAndTime)
{
    TempDir dir;
    ASSERT_EQ(run({"--seed", "21", "--set", "Pen width=1", "--size", "4800x4800", "--project", dir.file("p.xml")}).status,
              cli::ExitOk);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(run({"--thumbnail", dir.file("p.xml"), dir.file("t.png")}).status, cli::ExitOk);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::cout << "256 px thumbnail of a 4800 x 4800 project: " << ms << " ms\n";
    const Bitmap32 small = readPng(dir.file("t.png"));
    EXPECT_EQ(small.width(), 256);
    EXPECT_EQ(small.height(), 256);
    EXPECT_LT(ms, 1000);
}

// A damaged or hostile project is refused with the file's name and the reason, the exit
// status says so, and no thumbnail is left behind.
TEST(ThumbnailCli, RefusesDamagedProjectsWithoutWriting)
{
    TempDir dir;
    ASSERT_EQ(run({"--seed", "1", "--size", "300x200", "--project", dir.file("good.xml")}).status, cli::ExitOk);
    const std::string good = readAll(dir.file("good.xml"));
    // The project with its first area repeated past the reader's 22000.
    const std::size_t areaStart = good.find("<area ");
    const std::size_t areaEnd = good.find("</area>", areaStart) + 7;
    std::string tooManyAreas = good;
    std::string areas;
    for (int i = 0; i < 22001; ++i)
        areas += good.substr(areaStart, areaEnd - areaStart);
    tooManyAreas.insert(areaStart, areas);
    std::string wide = good;
    wide.replace(wide.find("<width>300</width>"), 18, "<width>20000</width>");
    struct Case
    {
        std::string name, text, reason;
    };
    const std::vector<Case> cases = {
        {"empty.xml", "", ""},
        {"cut.xml", good.substr(0, good.size() / 2), ""},
        {"picture.xml", "\x89PNG\r\n\x1a\n", ""},
        {"wide.xml", wide, "width"},
        {"many.xml", tooManyAreas, "areas"},
    };
    for (const Case& c : cases) {
        std::ofstream(dir.file(c.name), std::ios::binary) << c.text;
        const Outcome refused = run({"--thumbnail", dir.file(c.name), dir.file("t.png")});
        EXPECT_EQ(refused.status, cli::ExitFileError) << c.name;
        EXPECT_NE(refused.err.find(dir.file(c.name)), std::string::npos) << refused.err;
        EXPECT_NE(refused.err.find(c.reason), std::string::npos) << refused.err;
        EXPECT_NE(refused.err.find("no thumbnail written"), std::string::npos) << refused.err;
        EXPECT_FALSE(std::filesystem::exists(dir.file("t.png"))) << c.name;
    }
    const Outcome missing = run({"--thumbnail", dir.file("none.xml"), dir.file("t.png")});
    EXPECT_EQ(missing.status, cli::ExitFileError);
    EXPECT_FALSE(std::filesystem::exists(dir.file("t.png")));
}

// The thumbnail options stand alone and take only sizes a file manager can mean.
TEST(ThumbnailCli, RefusesMisusedOptions)
{
    const std::vector<std::vector<std::string>> cases = {
        {"--thumbnail", "p.xml"},
        {"--thumbnail", "p.xml", "t.png", "--thumbnail-size", "0"},
        {"--thumbnail", "p.xml", "t.png", "--thumbnail-size", "2049"},
        {"--thumbnail", "p.xml", "t.png", "--thumbnail-size", "12px"},
        {"--thumbnail", "p.xml", "t.png", "--out", "x.png"},
        {"--thumbnail", "p.xml", "t.png", "--seed", "3"},
        {"--thumbnail-size", "128", "--out", "x.png"},
    };
    for (const auto& args : cases) {
        const Outcome refused = run(args);
        EXPECT_EQ(refused.status, cli::ExitUsage) << args.back();
        EXPECT_NE(refused.err.find("--thumbnail"), std::string::npos) << refused.err;
    }
}
