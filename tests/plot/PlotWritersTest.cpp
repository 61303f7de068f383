/*
 * Checks the SVG and HPGL writers and the plot statistics. A small hand-built drawing pins down
 * the exact text of each format, and a drawing made from a fixed-seed painting is written both
 * ways and parsed back. svgPaths and hpglPaths turn the written text into points in millimetres,
 * one list of paths per layer, so the two outputs can be compared point for point. The SVG is also
 * drawn by rsvg-convert, and the PNG it makes is decoded to check the page size and the ink
 * colours.
 */
#include "plot/PathOrder.h"
#include "plot/PlotStatistics.h"
#include "plot/PlotWriters.h"

#include "session/PaintingTypes.h"
#include "storage/PngReader.h"

#include <gtest/gtest.h>
#include "TestFiles.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <regex>
#include <sstream>

using namespace gridora;
using gridora::test::readAll;
using gridora::test::TempDir;

namespace {

// Two layers, one path each: what every writer must get exactly right.
PlotDrawing smallDrawing()
{
    PlotDrawing drawing{{210, 297}, 0.5, {}};
    drawing.layers.push_back({opaque(0xFFFF00), "yellow", {{{10, 20}, {30.25, 20}, {30.25, 20.5}, {10, 20.5}}}});
    // The ends sit on rounding edges. In SVG, 1.0005 becomes 1.001 and 296.9996 becomes 297. In
    // HPGL, 1.0005 × 40 gives 40, and (297 − 296.9996) × 40 rounds to 0.
    drawing.layers.push_back({opaque(0x000000), "black", {{{1.0005, 2}, {1.0005, 296.9996}}}});
    return drawing;
}

// A painting of the design colours, ordered for plotting on A4 landscape.
PlotDrawing paintedDrawing(const RectMm& placement, double pen)
{
    PaintingValues values;
    values.swatches = DesignSwatchColours;
    values.paintWidth = 300;
    values.paintHeight = 200;
    auto painting = std::make_unique<Painting>();
    RandomGenerator random;
    // A fixed seed makes the painting, and so every written path, the same on each run.
    random.fixSeed(7);
    EXPECT_EQ(paintByType(*painting, values, random), PaintStatus::Painted);
    PlotDrawing drawing = plotDrawing(printRectangles(*painting, values), values.palette(), placement, {297, 210}, pen);
    orderLayers(drawing);
    return drawing;
}

// The paths of each layer as written: SVG path data in mm, HPGL pen-down runs in
// plotter units turned back into mm on the SVG's axes.
using WrittenLayers = std::vector<std::vector<std::vector<PointMm>>>;

// Each line starting with "<g " opens a new layer, and each line starting with "<path d=\"" adds
// one path. Its x,y pairs are read in order, so the parser relies on the writer putting every
// element on its own line.
WrittenLayers svgPaths(const std::string& svg)
{
    WrittenLayers layers;
    std::istringstream lines(svg);
    // The letters M and L fall outside the character class, so only the numeric pairs are picked
    // up.
    const std::regex number(R"((-?[0-9.]+),(-?[0-9.]+))");
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("<g ", 0) == 0)
            layers.emplace_back();
        if (line.rfind("<path d=\"", 0) != 0)
            continue;
        std::vector<PointMm> path;
        for (std::sregex_iterator it(line.begin(), line.end(), number), end; it != end; ++it)
            path.push_back({std::stod((*it)[1]), std::stod((*it)[2])});
        layers.back().push_back(path);
    }
    return layers;
}

// Commands are split at ';' and their leading whitespace, such as the newline after each one, is
// stripped. Coordinates are divided by 40 and flipped about pageHeight, so a y of 11080 on a 297
// mm page gives 297 − 277 = 20 mm.
WrittenLayers hpglPaths(const std::string& hpgl, double pageHeight)
{
    WrittenLayers layers;
    std::istringstream commands(hpgl);
    for (std::string command; std::getline(commands, command, ';');) {
        while (!command.empty() && std::isspace(static_cast<unsigned char>(command.front())))
            command.erase(0, 1);
        if (command.size() < 2)
            continue;
        const std::string op = command.substr(0, 2), rest = command.substr(2);
        std::vector<PointMm> points;
        std::istringstream numbers(rest);
        // Reads a number, skips the comma, reads the next number, then skips the separator before
        // the next pair.
        for (double x, y; numbers >> x && numbers.ignore(1) && numbers >> y; numbers.ignore(1))
            points.push_back({x / 40, pageHeight - y / 40});
        // A non-zero pen opens a layer, and a PU with a point starts a path there. Each PD adds
        // its points to that path. The closing "PU;" has no point and "SP0" is pen zero, so
        // neither adds anything.
        if (op == "SP" && rest != "0")
            layers.emplace_back();
        else if (op == "PU" && !points.empty())
            layers.back().push_back(points);
        else if (op == "PD")
            layers.back().back().insert(layers.back().back().end(), points.begin(), points.end());
    }
    return layers;
}

std::string capture(const std::string& command, int* status)
{
    // The command runs through the shell with stderr merged into the captured text.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen((command + " 2>&1").c_str(), "r"), pclose);
    std::string text;
    char buffer[4096];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe.get()))
        text += buffer;
    *status = WEXITSTATUS(pclose(pipe.release()));
    return text;
}

} // namespace

// Each layer is labelled with its position from 1, its name and its colour in hex. Its stroke
// width is the drawing's pen.
TEST(PlotWriters, SvgIsInMillimetresWithOneLabelledLayerPerPen)
{
    EXPECT_EQ(plotSvgText(smallDrawing()),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\" "
              "width=\"210mm\" height=\"297mm\" viewBox=\"0 0 210 297\">\n"
              "<g inkscape:groupmode=\"layer\" id=\"layer1\" inkscape:label=\"1 yellow #FFFF00\" fill=\"none\" "
              "stroke=\"#FFFF00\" stroke-width=\"0.5\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n"
              "<path d=\"M 10,20 L30.25,20 30.25,20.5 10,20.5\"/>\n"
              "</g>\n"
              "<g inkscape:groupmode=\"layer\" id=\"layer2\" inkscape:label=\"2 black #000000\" fill=\"none\" "
              "stroke=\"#000000\" stroke-width=\"0.5\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n"
              "<path d=\"M 1.001,2 L1.001,297\"/>\n"
              "</g>\n"
              "</svg>\n");
}

// Worked through for the yellow path, x 10 mm becomes 400 units and y 20 mm becomes (297 − 20) ×
// 40 = 11080. The last point, (10, 20.5), becomes 400,11060.
TEST(PlotWriters, HpglDrawsEachLayerWithItsPenInFortiethsOfAMillimetreFromTheBottom)
{
    EXPECT_EQ(hpglText(smallDrawing()), "IN;\n"
                                        "SP1;\n"
                                        "PU400,11080;PD1210,11080,1210,11060,400,11060;\n"
                                        "SP2;\n"
                                        "PU40,11800;PD40,0;\n"
                                        "PU;SP0;\n");
}

// The two files of one painting draw the same paths: every HPGL pen-down run is an SVG
// path, point for point within the rounding of each format.
TEST(PlotWriters, HpglPenDownRunsAreTheSvgPaths)
{
    // A width of 277 and a height of 277 × 2/3 keep the painting's 300 × 200 shape.
    const PlotDrawing drawing = paintedDrawing({10, 10, 277, 277.0 * 2 / 3}, 0.4);
    const WrittenLayers svg = svgPaths(plotSvgText(drawing)), hpgl = hpglPaths(hpglText(drawing), 210);
    ASSERT_EQ(svg.size(), drawing.layers.size());
    ASSERT_EQ(hpgl.size(), svg.size());
    for (std::size_t l = 0; l < svg.size(); ++l) {
        ASSERT_EQ(hpgl[l].size(), svg[l].size()) << "layer " << l;
        ASSERT_EQ(svg[l].size(), drawing.layers[l].paths.size());
        for (std::size_t p = 0; p < svg[l].size(); ++p) {
            ASSERT_EQ(hpgl[l][p].size(), svg[l][p].size()) << "layer " << l << ", path " << p;
            for (std::size_t k = 0; k < svg[l][p].size(); ++k) {
                // HPGL rounds to whole fortieths of a millimetre, which is off by up to 0.0125 mm,
                // and SVG rounds to three decimals, which adds up to 0.0005 mm.
                EXPECT_NEAR(hpgl[l][p][k].x, svg[l][p][k].x, 0.0125 + 0.0005);
                EXPECT_NEAR(hpgl[l][p][k].y, svg[l][p][k].y, 0.0125 + 0.0005);
            }
        }
    }
}

// rsvg-convert draws the file at 8 pixels a millimetre: the page is its size in mm, the
// ink of each layer lands where the painting has that colour, and the layers keep their
// names.
TEST(PlotWriters, SvgOpensInADrawingProgramAtItsSizeInMillimetres)
{
    int status = 0;
    capture("command -v rsvg-convert", &status);
    ASSERT_EQ(status, 0) << "rsvg-convert not found: install the package librsvg2-bin (scripts/install-deps.sh)";
    const TempDir dir;
    const RectMm placement{20, 15, 240, 160};
    const PlotDrawing drawing = paintedDrawing(placement, 0.5);
    ASSERT_TRUE(writePlotSvg(drawing, dir.file("plot.svg")));
    const std::string svg = readAll(dir.file("plot.svg"));
    for (const char* label : {"inkscape:label=\"1 yellow #FFFF00\"", "inkscape:label=\"2 red #FF0000\"",
                              "inkscape:label=\"3 blue #0000FF\"", "inkscape:label=\"4 black #000000\""})
        EXPECT_NE(svg.find(label), std::string::npos) << label;
    EXPECT_EQ(svg.find("<rect"), std::string::npos);
    EXPECT_EQ(svg.find("fill=\"#"), std::string::npos);

    // 203.2 dots an inch is 203.2 / 25.4 = 8 pixels a millimetre, so the 297 × 210 mm page becomes
    // 2376 × 1680 pixels.
    const std::string output = capture("rsvg-convert --dpi-x 203.2 --dpi-y 203.2 -b white -o '" +
                                           dir.file("plot.png") + "' '" + dir.file("plot.svg") + "'",
                                       &status);
    ASSERT_EQ(status, 0) << output;
    Bitmap32 picture;
    ASSERT_TRUE(decodePng(readAll(dir.file("plot.png")), "plot.png", picture, 10000, 10000));
    EXPECT_EQ(picture.width(), 297 * 8);
    EXPECT_EQ(picture.height(), 210 * 8);
    // The middle of each layer's first path is the colour of that layer.
    for (const PlotLayer& layer : drawing.layers) {
        const PointMm a = layer.paths.front()[0], b = layer.paths.front()[1];
        // Halfway along the first segment, scaled by 8 into pixels, lies under the centre of the
        // stroke.
        const Colour32 drawn = picture.pixel(int((a.x + b.x) / 2 * 8), int((a.y + b.y) / 2 * 8));
        // Only the colour bits are compared, with the alpha byte masked off.
        EXPECT_EQ(drawn & 0xFFFFFF, layer.colour & 0xFFFFFF) << layer.name;
    }
    // Nothing is drawn in the margin beyond half a pen.
    EXPECT_EQ(picture.pixel(int((placement.x - 1) * 8), int((placement.y - 1) * 8)) & 0xFFFFFF, 0xFFFFFFu);
}

// Pen-down length, travel from the corner, one lift a path, and the time they take.
TEST(PlotStatistics, FiguresAddUpAtTheGivenSpeeds)
{
    const PlotDrawing drawing = smallDrawing();
    // The expected seconds below use these as 10 mm a second pen down, 100 mm a second pen up and
    // 0.5 s for each lift.
    const PlotterSpeeds speeds{10, 100, 0.5};
    const PlotStatistics statistics = plotStatistics(drawing, speeds);
    ASSERT_EQ(statistics.layers.size(), 2u);
    EXPECT_NEAR(statistics.layers[0].penDownMm, 20.25 + 0.5 + 20.25, 1e-9);
    // The pen travels up from the corner (0, 0) to the yellow path's start at (10, 20).
    EXPECT_NEAR(statistics.layers[0].penUpMm, std::hypot(10, 20), 1e-9);
    EXPECT_EQ(statistics.layers[0].lifts, 1);
    EXPECT_NEAR(statistics.layers[0].seconds, 41.0 / 10 + std::hypot(10, 20) / 100 + 0.5, 1e-9);
    // The black path adds 296.9996 − 2 = 294.9996 mm to the yellow path's 41 mm.
    EXPECT_NEAR(statistics.total.penDownMm, 41 + 294.9996, 1e-9);
    EXPECT_EQ(statistics.total.lifts, 2);
    EXPECT_NEAR(statistics.total.seconds, statistics.layers[0].seconds + statistics.layers[1].seconds, 1e-9);
}
