#include "print/PrintPdf.h"

#include "session/PaintingTypes.h"

#include <gtest/gtest.h>
#include "TestFiles.h"

#include <zlib.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>

using namespace gridora;
using gridora::test::readAll;
using gridora::test::TempDir;

namespace {

// The inflated content streams of a PDF as printPdfBytes writes them.
std::vector<std::string> contentStreams(const std::string& pdf)
{
    std::vector<std::string> streams;
    for (std::size_t at = pdf.find("stream\n"); at != std::string::npos; at = pdf.find("stream\n", at + 1)) {
        if (at >= 3 && pdf.compare(at - 3, 3, "end") == 0)
            continue;
        const std::size_t begin = at + 7, end = pdf.find("\nendstream", begin);
        std::string out(std::size_t(64) << 20, '\0');
        uLongf size = uLongf(out.size());
        EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                             reinterpret_cast<const Bytef*>(pdf.data() + begin), uLong(end - begin)),
                  Z_OK);
        out.resize(size);
        streams.push_back(out);
    }
    return streams;
}

// The rectangles a content stream fills, drawn back at one pixel per painting pixel.
Bitmap32 drawnBack(const std::string& content, int width, int height)
{
    Bitmap32 canvas(width, height, 0u);
    std::istringstream lines(content);
    std::string line;
    Colour32 colour = 0;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        double a = 0, b = 0, c = 0, d = 0;
        std::string op;
        if (!(words >> a >> b >> c))
            continue;
        if (words >> op && op == "rg") {
            colour = opaque((std::uint32_t(std::lround(a * 255)) << 16) | (std::uint32_t(std::lround(b * 255)) << 8) |
                            std::uint32_t(std::lround(c * 255)));
            continue;
        }
        std::istringstream again(line);
        if (again >> a >> b >> c >> d >> op && op == "re" && line.find(" W n") == std::string::npos)
            canvas.fillRect(int(std::floor(a)), int(std::floor(b)), int(std::ceil(a + c)), int(std::ceil(b + d)), colour);
    }
    return canvas;
}

std::unique_ptr<Painting> samplePainting(PaintingValues& values)
{
    values.swatches = {0xFF0000, 0x0000FF, 0xFFFF00, 0xFFFFFF, 0x000000, 0x202020};
    values.paintWidth = 300;
    values.paintHeight = 200;
    values.widthBar = 5;
    auto painting = std::make_unique<Painting>();
    RandomGenerator random;
    random.fixSeed(11);
    EXPECT_EQ(paintByType(*painting, values, random), PaintStatus::Painted);
    return painting;
}

} // namespace

// What the page's content fills, read back from the file, is the painting pixel for
// pixel: every area and line is a vector rectangle in its own colour.
TEST(PrintPdf, ContentIsThePaintingAsRectanglesAndTheBytesRepeat)
{
    PaintingValues values;
    const auto painting = samplePainting(values);
    const PaintingRectangles rects = printRectangles(*painting, values);
    const std::vector<PrintPage> pages{singlePage({210, 297}, {10, 10, 10, 10}, {150, 100}, PagePlacement::Centred)};
    const std::string pdf = printPdfBytes(rects, pages, "Test (1)");
    EXPECT_EQ(pdf, printPdfBytes(rects, pages, "Test (1)"));
    EXPECT_EQ(pdf.rfind("%PDF-1.4\n", 0), 0u);
    EXPECT_NE(pdf.find("/Title (Test \\(1\\))"), std::string::npos);
    EXPECT_NE(pdf.find("/MediaBox [0 0 595.276 841.89]"), std::string::npos);
    EXPECT_EQ(pdf.find("/TrimBox"), std::string::npos);

    const std::vector<std::string> streams = contentStreams(pdf);
    ASSERT_EQ(streams.size(), 1u);
    EXPECT_EQ(drawnBack(streams[0], 300, 200).pixels(), painting->WorkBitmap.pixels());
    // 150 mm over 300 pixels: half a millimetre per pixel, y down the painting.
    EXPECT_NE(streams[0].find("1.417323 0 0 -1.417323 85.039 562.677 cm"), std::string::npos) << streams[0].substr(0, 200);
}

// With a bleed the areas at the edge reach past the trim by the bleed, and nothing else moves.
TEST(PrintPdf, BleedCarriesTheEdgeAreasOnAndTheBoxesAreWritten)
{
    PaintingValues values;
    const auto painting = samplePainting(values);
    const PaintingRectangles rects = printRectangles(*painting, values);
    const PrintPage page = printShopPage({150, 100}, 3);
    const std::string pdf = printPdfBytes(rects, {page}, "Bleed");
    // Trim 150 x 100 mm at 10 mm (bleed 3 + gap 2 + marks 5) from the page's corner.
    EXPECT_NE(pdf.find("/MediaBox [0 0 481.89 340.157]"), std::string::npos);
    EXPECT_NE(pdf.find("/TrimBox [28.346 28.346 453.543 311.811]"), std::string::npos);
    EXPECT_NE(pdf.find("/BleedBox [19.843 19.843 462.047 320.315]"), std::string::npos);

    const std::string content = contentStreams(pdf).at(0);
    // 3 mm at 0.5 mm per pixel is 6 pixels.
    EXPECT_NE(content.find("-6 -6 "), std::string::npos);
    const Bitmap32 back = drawnBack(content, 300, 200);
    EXPECT_EQ(back.pixels(), painting->WorkBitmap.pixels());
    EXPECT_NE(content.find(" m "), std::string::npos);
}

TEST(PrintPdf, AFailedWriteNamesTheFileAndKeepsTheOldOne)
{
    TempDir dir;
    PaintingValues values;
    const auto painting = samplePainting(values);
    const PaintingRectangles rects = printRectangles(*painting, values);
    const std::vector<PrintPage> pages{printShopPage({50, 40}, 3)};
    const std::string target = dir.file("print.pdf");
    ASSERT_TRUE(writePrintPdf(rects, pages, "x", target));
    EXPECT_EQ(readAll(target), printPdfBytes(rects, pages, "x"));

    const std::string blocked = dir.file("missing/print.pdf");
    const FileResult failed = writePrintPdf(rects, pages, "x", blocked);
    EXPECT_FALSE(failed);
    EXPECT_NE(failed.message.find(blocked), std::string::npos) << failed.message;
}

// A poster's file is written a page at a time and holds what printPdfBytes makes; a page
// no PDF reader takes is refused before the file is touched.
TEST(PrintPdf, PagesAreWrittenOneByOneAndOversizedPagesAreRefused)
{
    TempDir dir;
    PaintingValues values;
    const auto painting = samplePainting(values);
    const PaintingRectangles rects = printRectangles(*painting, values);
    const PosterPlan plan = planPoster({600, 400}, {210, 297}, {10, 10, 10, 10}, 10);
    const std::vector<PrintPage> pages = posterPages(plan);
    ASSERT_GT(pages.size(), 4u);
    const std::string target = dir.file("poster.pdf");
    ASSERT_TRUE(writePrintPdf(rects, pages, "poster", target));
    EXPECT_EQ(readAll(target), printPdfBytes(rects, pages, "poster"));

    const std::string old = readAll(target);
    for (const SizeMm huge : {SizeMm{6000, 100}, SizeMm{100, 0.00001}}) {
        PrintPage page = printShopPage({50, 40}, 3);
        page.media = huge;
        const FileResult refused = writePrintPdf(rects, {page}, "x", target);
        EXPECT_FALSE(refused);
        EXPECT_EQ(refused.message.rfind(target + ": ", 0), 0u) << refused.message;
        EXPECT_EQ(readAll(target), old);
    }
}
