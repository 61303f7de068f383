/*
 * Turns the plotter options into the SVG and HPGL plotter files and a printed report of their
 * figures. parsePlotOption reads --plot-svg, --hpgl, --pen and --speeds into CliOptions, and
 * plotOptionsError checks that they go together. plotPageFor lays the painting on one page of
 * paper, A4 with 10 mm margins unless --paper and --margin say otherwise, through the print code's
 * paperPlanFor. writePlotOutputs then draws the whole picture and builds one ordered drawing. It
 * hands that same drawing to both writers, so the two files agree, and prints the figures per pen
 * and in total to `out`.
 */
#include "CliPlot.h"

#include "CliRun.h"

#include "plot/PathOrder.h"
#include "plot/PlotWriters.h"
#include "print/PaintingRectangles.h"
#include "session/PaintingDocument.h"

#include <cctype>
#include <cmath>
#include <filesystem>
#include <sstream>

namespace gridora::cli {

namespace {

// Pen widths in millimetres: parsePlotOption refuses a --pen outside MinPen..MaxPen (both ends
// allowed), and orderedPlotDrawing uses DefaultPen when --pen is not given.
constexpr double DefaultPen = 0.5, MinPen = 0.05, MaxPen = 5;
// plotPageFor uses these paper and margin defaults in place of the print PDF's, and only when
// --paper or --margin is not set.
constexpr const char* DefaultPlotPaper = "A4";
constexpr double DefaultPlotMargin = 10;

// The extension is lowered before the comparison, so "Out.SVG" matches ".svg". A name without a
// dot has an empty extension and never matches, so `ext` must be lower-case and include its dot.
bool endsWith(const std::string& file, const std::string& ext)
{
    std::string actual = std::filesystem::path(file).extension().string();
    for (char& c : actual)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return actual == ext;
}

// "DOWN,UP,LIFT": two speeds above zero and a lift time of zero or more.
bool parseSpeeds(const std::string& text, std::array<double, 3>& speeds)
{
    std::size_t from = 0;
    // The first two parts end at a comma and the third runs to the end of the text. So
    // "50,150,0.3" gives three values, while "50,150" fails because the second find returns npos.
    // Anything after a third comma stays in the third part for parseDecimal to judge.
    for (std::size_t k = 0; k < 3; ++k) {
        const std::size_t comma = k < 2 ? text.find(',', from) : text.size();
        if (comma == std::string::npos || !parseDecimal(std::string_view(text).substr(from, comma - from), speeds[k]))
            return false;
        from = comma + 1;
    }
    // Only the two speeds are checked here; the lift time is whatever parseDecimal accepted.
    return speeds[0] > 0 && speeds[1] > 0;
}

// Always prints exactly `decimals` digits after the point, e.g. fixed(0.5, 2) gives "0.50".
std::string fixed(double value, int decimals)
{
    std::ostringstream text;
    text.precision(decimals);
    text << std::fixed << value;
    return text.str();
}

// Rounds to whole seconds and adds a split form from one minute up. For example, 3725.4 becomes
// 3725, giving "3725 s (1 h 2 min 5 s)"; 75 gives "75 s (1 min 15 s)"; 59 gives just "59 s".
std::string duration(double seconds)
{
    const long long whole = std::llround(seconds);
    std::string text = std::to_string(whole) + " s";
    if (whole >= 60)
        text += " (" + (whole >= 3600 ? std::to_string(whole / 3600) + " h " : std::string()) +
                std::to_string(whole / 60 % 60) + " min " + std::to_string(whole % 60) + " s)";
    return text;
}

std::string figuresText(const PlotFigures& f)
{
    // Lengths arrive in millimetres and are printed in metres, e.g. 12340 mm gives "12.34 m".
    return "pen down " + fixed(f.penDownMm / 1000, 2) + " m, pen up " + fixed(f.penUpMm / 1000, 2) + " m, " +
           std::to_string(f.lifts) + " lifts, " + duration(f.seconds);
}

} // namespace

// Returns true whenever args[i] is one of the four options, even when its value is bad, so the
// caller must also look at `error`.
bool parsePlotOption(const std::vector<std::string>& args, std::size_t& i, CliOptions& o, std::string& error)
{
    const std::string& arg = args[i];
    if (arg != "--plot-svg" && arg != "--hpgl" && arg != "--pen" && arg != "--speeds")
        return false;
    // When the option is the last argument, nothing is consumed and the empty value is reported as
    // the option's error.
    const bool hasValue = i + 1 < args.size();
    const std::string value = hasValue ? args[++i] : std::string();
    if (arg == "--plot-svg" || arg == "--hpgl") {
        const std::string ext = arg == "--plot-svg" ? ".svg" : ".hpgl";
        if (!hasValue || !endsWith(value, ext))
            error = arg + " needs a file name ending in " + ext;
        else
            (arg == "--plot-svg" ? o.plotSvg : o.hpgl) = value;
    } else if (arg == "--pen") {
        double pen = 0;
        // Both limits are allowed: 0.05 and 5 pass, 0.04 fails.
        if (!hasValue || !parseDecimal(value, pen) || pen < MinPen || pen > MaxPen)
            error = "--pen needs the pen's width in millimetres, from 0.05 to 5";
        else
            o.pen = pen;
    } else {
        std::array<double, 3> speeds{};
        if (!hasValue || !parseSpeeds(value, speeds))
            error = "--speeds needs DOWN,UP,LIFT: drawing and travel speed in mm/s (above 0) and seconds per "
                    "pen lift, e.g. 50.2,150.6,0.277";
        else
            o.speeds = speeds;
    }
    return true;
}

// --pen and --speeds without a plotter file are refused. The --width-mm/--dpi and --truchet checks
// here apply only when a plotter file is asked for.
std::string plotOptionsError(const CliOptions& o)
{
    if (!o.wantsPlot()) {
        if (o.pen || o.speeds)
            return "--pen and --speeds need --plot-svg FILE.svg or --hpgl FILE.hpgl";
        return {};
    }
    if (o.widthMm && o.dpi)
        return "--width-mm and --dpi cannot be combined: each sets the printed size";
    if (o.truchet)
        return "--truchet paints curves, not areas: it cannot be drawn for a plotter";
    return {};
}

// Works on a copy so that paperPlanFor sees the plotter's paper and margin defaults without
// changing the caller's options. The printed size still comes from the caller's --width-mm or
// --dpi. Returns a plan with no pages and no error when no plotter file is wanted.
PrintPlan plotPageFor(const CliOptions& options, int widthPx, int heightPx)
{
    if (!options.wantsPlot())
        return {};
    CliOptions onPaper = options;
    onPaper.paper = options.paper.value_or(DefaultPlotPaper);
    onPaper.margin = options.margin.value_or(DefaultPlotMargin);
    return paperPlanFor(onPaper, *onPaper.paper, printedSizeFor(options, widthPx, heightPx));
}

PlotterSpeeds plotterSpeedsFor(const CliOptions& options)
{
    if (!options.speeds)
        return {};
    return {(*options.speeds)[0], (*options.speeds)[1], (*options.speeds)[2]};
}

// Uses only the plan's first page, so `plan` must hold a page, that is, be a plotPageFor plan
// without an error. orderLayers then puts the layers into the order they are drawn.
PlotDrawing orderedPlotDrawing(const CliOptions& options, const Painting& painting, const PaintingValues& values,
                               const PrintPlan& plan)
{
    PlotDrawing drawing = plotDrawing(printRectangles(painting, values), values.palette(), plan.pages.front().painting,
                                      plan.pages.front().media, options.pen.value_or(DefaultPen));
    orderLayers(drawing);
    return drawing;
}

void printPlotStatistics(const PlotDrawing& drawing, const PlotStatistics& statistics, const PlotterSpeeds& speeds,
                         std::ostream& out)
{
    out << "Plotter drawing on " << fixed(drawing.page.width, 1) << " x " << fixed(drawing.page.height, 1)
        << " mm, pen " << fixed(drawing.pen, 2) << " mm; time at " << fixed(speeds.drawMmPerSecond, 1)
        << " mm/s drawing, " << fixed(speeds.travelMmPerSecond, 1) << " mm/s travel, "
        << fixed(speeds.secondsPerLift, 3) << " s per lift\n";
    for (std::size_t i = 0; i < drawing.layers.size(); ++i)
        out << "  pen " << layerLabel(drawing, i) << ": " << figuresText(statistics.layers[i]) << "\n";
    out << "  total: " << figuresText(statistics.total) << "\n";
}

int writePlotOutputs(const CliOptions& options, PaintingDocument& document, const PaintingValues& values,
                     std::ostream& out, std::ostream& err)
{
    if (!options.wantsPlot())
        return ExitOk;
    const Painting& painting = document.painting();
    // The page was checked before anything was written.
    const PrintPlan plan = plotPageFor(options, painting.width, painting.height);
    // The document paints from its tables band by band, so the whole picture is drawn here before
    // its rectangles are taken for the drawing.
    document.drawPicture();
    const PlotDrawing drawing = orderedPlotDrawing(options, document.painting(), values, plan);
    int status = ExitOk;
    // A failed file sets the status but does not stop the other writer, so both files are always
    // tried.
    const auto report = [&](const FileResult& written) {
        if (!written) {
            err << "gridora-cli: " << written.message << "\n";
            status = ExitFileError;
        }
    };
    if (options.plotSvg)
        report(writePlotSvg(drawing, *options.plotSvg));
    if (options.hpgl)
        report(writeHpgl(drawing, *options.hpgl));
    // The figures are printed even when a file could not be written.
    const PlotterSpeeds speeds = plotterSpeedsFor(options);
    printPlotStatistics(drawing, plotStatistics(drawing, speeds), speeds, out);
    return status;
}

} // namespace gridora::cli
