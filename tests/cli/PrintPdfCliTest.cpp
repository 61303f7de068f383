#include "CliRun.h"

#include "storage/PngReader.h"

#include <gtest/gtest.h>
#include "TestFiles.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <sstream>

using namespace gridora;
namespace fs = std::filesystem;
using gridora::test::readAll;
using gridora::test::TempDir;

namespace {

int runCli(const std::vector<std::string>& args, std::string* err = nullptr)
{
    std::ostringstream out, errors;
    const int status = cli::cliMain(args, out, errors);
    if (err)
        *err = errors.str();
    return status;
}

// What a command prints, and its exit status.
std::string capture(const std::string& command, int* status = nullptr)
{
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen((command + " 2>&1").c_str(), "r"), pclose);
    std::string text;
    char buffer[4096];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe.get()))
        text += buffer;
    const int code = pclose(pipe.release());
    if (status)
        *status = WEXITSTATUS(code);
    return text;
}

bool toolsPresent()
{
    int status = 0;
    capture("for tool in qpdf pdfinfo pdftotext pdftoppm pdfimages; do command -v $tool || exit 1; done", &status);
    return status == 0;
}

// A page's boxes as pdfinfo reads them, in millimetres: width and height of each box.
struct Boxes
{
    std::map<std::string, std::pair<double, double>> size;  // "Media", "Trim", "Bleed"
};

std::vector<Boxes> boxesOf(const std::string& pdf)
{
    const std::string info = capture("pdfinfo -box -f 1 -l 999 '" + pdf + "'");
    std::vector<Boxes> pages;
    const std::regex line(R"(Page +(\d+) +(\w+)Box: +([-\d.]+) +([-\d.]+) +([-\d.]+) +([-\d.]+))");
    for (auto it = std::sregex_iterator(info.begin(), info.end(), line); it != std::sregex_iterator(); ++it) {
        const std::size_t page = std::stoul((*it)[1]);
        if (pages.size() < page)
            pages.resize(page);
        const double mm = 25.4 / 72;
        pages[page - 1].size[(*it)[2]] = {(std::stod((*it)[5]) - std::stod((*it)[3])) * mm,
                                           (std::stod((*it)[6]) - std::stod((*it)[4])) * mm};
    }
    return pages;
}

Bitmap32 readPng(const std::string& file)
{
    Bitmap32 picture;
    EXPECT_TRUE(decodePng(readAll(file), file, picture, 20000, 20000)) << file;
    return picture;
}

// Page `page` of the PDF rendered at `dpi` without smoothing.
Bitmap32 rendered(const std::string& pdf, int page, int dpi, const std::string& stem)
{
    const std::string p = std::to_string(page);
    capture("pdftoppm -r " + std::to_string(dpi) + " -aa no -aaVector no -png -singlefile -f " + p + " -l " + p +
            " '" + pdf + "' '" + stem + "'");
    return readPng(stem + ".png");
}

// Pixels of the picture whose centre lands inside `clip` (mm) on the rendered page, where
// the whole painting spans `at` (mm), that show another colour there. Device pixels within
// one of the clip's edge are not looked at.
int mismatches(const Bitmap32& page, int dpi, const Bitmap32& picture, double atX, double atY, double mmPerPixel,
               double clipX0, double clipY0, double clipX1, double clipY1)
{
    const double scale = dpi / 25.4;
    int wrong = 0, seen = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const double mx = atX + (x + 0.5) * mmPerPixel, my = atY + (y + 0.5) * mmPerPixel;
            const int dx = int(std::floor(mx * scale)), dy = int(std::floor(my * scale));
            if (dx <= clipX0 * scale + 1 || dx >= clipX1 * scale - 1 || dy <= clipY0 * scale + 1 || dy >= clipY1 * scale - 1)
                continue;
            ++seen;
            if (opaque(page.pixel(dx, dy)) != opaque(picture.pixel(x, y)))
                ++wrong;
        }
    EXPECT_GT(seen, 0);
    return wrong;
}

} // namespace

// Page and box sizes of each kind of print, within 0.1 mm; each file passes qpdf's check.
TEST(PrintPdfCli, PageSizesBoxesAndSheetCounts)
{
    ASSERT_TRUE(toolsPresent()) << "qpdf and poppler-utils are missing: run scripts/install-deps.sh";
    TempDir dir;
    struct Case
    {
        std::vector<std::string> args;
        std::size_t pages;
        double mediaW, mediaH, trimW, trimH, bleedW, bleedH;
    };
    // A 300 x 200 painting throughout.
    const std::vector<Case> cases = {
        {{"--width-mm", "150"}, 1, 170, 120, 150, 100, 156, 106},
        {{"--dpi", "254", "--bleed", "5"}, 1, 54, 44, 30, 20, 40, 30},
        {{"--width-mm", "87.5", "--bleed", "0"}, 1, 101.5, 72.333, 87.5, 58.333, 87.5, 58.333},
        {{"--paper", "A4"}, 1, 297, 210, 297, 210, 297, 210},
        {{"--paper", "300x400mm", "--width-mm", "100"}, 1, 400, 300, 400, 300, 400, 300},
        {{"--poster", "A4", "--width-mm", "600"}, 8, 210, 297, 210, 297, 210, 297},
        {{"--poster", "A3", "--width-mm", "600", "--overlap", "0", "--margin", "5"}, 3, 297, 420, 297, 420, 297, 420},
    };
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const Case& c = cases[k];
        const std::string file = dir.file("case" + std::to_string(k) + ".pdf");
        std::vector<std::string> args{"--seed", "4", "--size", "300x200", "--print-pdf", file};
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::string err;
        ASSERT_EQ(runCli(args, &err), 0) << err;
        int status = 0;
        const std::string check = capture("qpdf --check '" + file + "'", &status);
        EXPECT_EQ(status, 0) << check;
        const std::vector<Boxes> pages = boxesOf(file);
        ASSERT_EQ(pages.size(), c.pages) << "case " << k;
        for (const Boxes& page : pages) {
            const auto near = [&](const char* box, double w, double h) {
                EXPECT_NEAR(page.size.at(box).first, w, 0.1) << "case " << k << " " << box;
                EXPECT_NEAR(page.size.at(box).second, h, 0.1) << "case " << k << " " << box;
            };
            near("Media", c.mediaW, c.mediaH);
            near("Trim", c.trimW, c.trimH);
            near("Bleed", c.bleedW, c.bleedH);
        }
    }
}

// The print shop's page rendered at 10 device pixels per millimetre shows the painting
// at its size and place (0.5 mm per painting pixel, the trim 10 mm from the corner),
// and the edge of the painting carried on into the 3 mm bleed.
TEST(PrintPdfCli, PrintShopPageShowsThePaintingAtItsSizeAndIntoTheBleed)
{
    ASSERT_TRUE(toolsPresent()) << "qpdf and poppler-utils are missing: run scripts/install-deps.sh";
    TempDir dir;
    const std::string pdf = dir.file("shop.pdf"), png = dir.file("painting.png");
    std::string err;
    ASSERT_EQ(runCli({"--seed", "9", "--size", "300x200", "--set", "Pen width=3", "--print-pdf", pdf, "--width-mm",
                      "150", "--out", png},
                     &err),
              0)
        << err;
    const Bitmap32 picture = readPng(png);
    const Bitmap32 page = rendered(pdf, 1, 254, dir.file("page"));
    ASSERT_NEAR(page.width(), 1700, 1);  // pdftoppm rounds the page up
    ASSERT_NEAR(page.height(), 1200, 1);
    EXPECT_EQ(mismatches(page, 254, picture, 10, 10, 0.5, 7, 7, 163, 113), 0);
    // Into the bleed: 2 mm out from the left edge shows the painting's first column.
    for (const int y : {20, 100, 180}) {
        EXPECT_EQ(opaque(page.pixel(80, 100 + 5 * y + 2)), opaque(picture.pixel(0, y))) << y;
        EXPECT_EQ(opaque(page.pixel(1620, 100 + 5 * y + 2)), opaque(picture.pixel(299, y))) << y;
    }
    // Beyond the bleed the page is bare.
    EXPECT_EQ(opaque(page.pixel(60, 600)), opaque(0xFFFFFF));
    // Only vector content: no picture inside.
    EXPECT_EQ(capture("pdfimages -list '" + pdf + "' | tail -n +3"), "");
}

// A poster sheet shows its part of the painting and says where it goes.
TEST(PrintPdfCli, PosterSheetsShowTheirPartAndTheirPlace)
{
    ASSERT_TRUE(toolsPresent()) << "qpdf and poppler-utils are missing: run scripts/install-deps.sh";
    TempDir dir;
    const std::string pdf = dir.file("poster.pdf"), png = dir.file("painting.png");
    std::string err;
    ASSERT_EQ(runCli({"--seed", "9", "--size", "300x200", "--print-pdf", pdf, "--poster", "A4", "--width-mm", "600",
                      "--out", png},
                     &err),
              0)
        << err;
    const std::string text = capture("pdftotext '" + pdf + "' -");
    for (const char* label : {"Row 1 of 2, column 1 of 4", "Row 1 of 2, column 4 of 4", "Row 2 of 2, column 3 of 4"})
        EXPECT_NE(text.find(label), std::string::npos) << label << "\n" << text;

    // Sheet 2 (row 1, column 2) starts 180 mm into the painting (190 printable less 10
    // overlap) and shows it from 10 mm in; 2 mm per painting pixel.
    const Bitmap32 picture = readPng(png);
    const Bitmap32 sheet = rendered(pdf, 2, 127, dir.file("sheet"));
    EXPECT_EQ(mismatches(sheet, 127, picture, 10 - 180, 10, 2, 10, 10, 200, 287), 0);
}

TEST(PrintPdfCli, PrintOptionsThatDoNotGoTogetherAreUsageErrors)
{
    TempDir dir;
    const std::string pdf = dir.file("p.pdf"), png = dir.file("p.png");
    struct Case { std::vector<std::string> args; std::string mentions; };
    const std::vector<Case> cases = {
        {{"--print-pdf", dir.file("p.png")}, "--print-pdf"},
        {{"--paper", "A4", "--out", png}, "--print-pdf"},
        {{"--print-pdf", pdf, "--paper", "A11"}, "A11"},
        {{"--print-pdf", pdf, "--paper", "A4", "--poster", "A3", "--width-mm", "500"}, "--poster"},
        {{"--print-pdf", pdf, "--poster", "A4"}, "--width-mm"},
        {{"--print-pdf", pdf, "--width-mm", "100", "--dpi", "300"}, "--dpi"},
        {{"--print-pdf", pdf, "--overlap", "5"}, "--overlap"},
        {{"--print-pdf", pdf, "--paper", "A4", "--bleed", "3"}, "--bleed"},
        {{"--print-pdf", pdf, "--margin", "5"}, "--margin"},
        {{"--print-pdf", pdf, "--width-mm", "0"}, "--width-mm"},
        {{"--print-pdf", pdf, "--bleed", "3mm"}, "--bleed"},
        // Too large for the paper: refused before anything is written.
        {{"--print-pdf", pdf, "--paper", "A4", "--width-mm", "300", "--out", png}, "--poster A4"},
        {{"--print-pdf", pdf, "--poster", "A5", "--width-mm", "300", "--margin", "50", "--overlap", "100"}, "overlap"},
        // Outputs of unbounded size: too many sheets, a page no PDF reader opens, a box of
        // no height.
        {{"--size", "64x48", "--print-pdf", pdf, "--poster", "10x10mm", "--width-mm", "10000", "--margin", "0",
          "--overlap", "0", "--out", png},
         "the poster would take 750000 sheets (750 rows of 1000), more than the limit of 1000 sheets"},
        {{"--size", "640x480", "--print-pdf", pdf, "--poster", "A6", "--dpi", "1"}, "more than the limit of 1000"},
        {{"--size", "4000x4000", "--print-pdf", pdf, "--dpi", "1"}, "larger than a PDF page can be"},
        {{"--size", "13333x1", "--print-pdf", pdf, "--width-mm", "1"}, "too small to print"},
    };
    for (const Case& c : cases) {
        std::string err;
        EXPECT_EQ(runCli(c.args, &err), cli::ExitUsage) << err;
        EXPECT_NE(err.find(c.mentions), std::string::npos) << err;
    }
    EXPECT_FALSE(fs::exists(pdf));
    EXPECT_FALSE(fs::exists(png));

    // A file that cannot be written is named.
    std::string err;
    const std::string missing = dir.file("no/such/p.pdf");
    EXPECT_EQ(runCli({"--seed", "1", "--size", "64x48", "--print-pdf", missing}, &err), cli::ExitFileError);
    EXPECT_NE(err.find(missing), std::string::npos) << err;
}
