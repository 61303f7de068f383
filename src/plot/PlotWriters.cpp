/*
 * Writes a PlotDrawing as plotter text: plotSvgText makes an SVG with one Inkscape layer group per
 * pen, hpglText makes HPGL commands, both walking layers and paths in the drawing's order. SVG
 * numbers go through appendMm, HPGL coordinates are rounded to 1/40 mm, and the two write
 * functions pass the text to writeFileAtomically.
 */
#include "plot/PlotWriters.h"

#include "storage/AtomicFile.h"

#include <cmath>
#include <cstdio>

namespace gridora {

namespace {

// Millimetres to the micrometre, without trailing zeros and independent of the locale.
void appendMm(std::string& out, double mm)
{
    // Rounding to whole micrometres before splitting keeps the integer and fraction parts
    // consistent, and the sign is taken off first so both parts come from a non-negative count:
    // -1.2345 mm becomes -1235, written "-1.235".
    long long micro = std::llround(mm * 1000);
    if (micro < 0) {
        out += '-';
        micro = -micro;
    }
    out += std::to_string(micro / 1000);
    if (long long fraction = micro % 1000; fraction != 0) {
        char digits[8];
        // Three zero-padded digits, then trailing zeros are trimmed: a fraction of 50 gives ".050"
        // and then ".05"; since fraction is below 1000 it fits the buffer.
        std::snprintf(digits, sizeof digits, ".%03lld", fraction);
        std::string text = digits;
        while (text.back() == '0')
            text.pop_back();
        out += text;
    }
}

std::string hexColour(Colour32 colour)
{
    char text[8];
    // Only the low 24 bits are printed, so an alpha byte above them never appears.
    std::snprintf(text, sizeof text, "#%06X", unsigned(colour & 0xFFFFFF));
    return text;
}

constexpr double HpglUnitsPerMm = 40;

} // namespace

std::string layerLabel(const PlotDrawing& drawing, std::size_t index)
{
    const PlotLayer& layer = drawing.layers[index];
    return std::to_string(index + 1) + " " + layer.name + " " + hexColour(layer.colour);
}

std::string plotSvgText(const PlotDrawing& drawing)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" "
                      "xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\" width=\"";
    appendMm(out, drawing.page.width);
    out += "mm\" height=\"";
    appendMm(out, drawing.page.height);
    out += "mm\" viewBox=\"0 0 ";
    appendMm(out, drawing.page.width);
    out += ' ';
    appendMm(out, drawing.page.height);
    out += "\">\n";
    for (std::size_t i = 0; i < drawing.layers.size(); ++i) {
        out += "<g inkscape:groupmode=\"layer\" id=\"layer" + std::to_string(i + 1) + "\" inkscape:label=\"" +
               layerLabel(drawing, i) + "\" fill=\"none\" stroke=\"" + hexColour(drawing.layers[i].colour) +
               "\" stroke-width=\"";
        appendMm(out, drawing.pen);
        out += "\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n";
        for (const PlotPath& path : drawing.layers[i].paths) {
            out += "<path d=\"M";
            for (std::size_t k = 0; k < path.size(); ++k) {
                // The first point follows "M", " L" comes before the second, and the later points
                // are separated by spaces only: "M 1,2 L 3,4 5,6".
                out += k == 1 ? " L" : " ";
                appendMm(out, path[k].x);
                out += ',';
                appendMm(out, path[k].y);
            }
            out += "\"/>\n";
        }
        out += "</g>\n";
    }
    out += "</svg>\n";
    return out;
}

std::string hpglText(const PlotDrawing& drawing)
{
    const auto point = [&](PointMm p) {
        // y is measured from the page's bottom: 10 mm down a 297 mm page gives (297 - 10) * 40 =
        // 11480.
        return std::to_string(std::llround(p.x * HpglUnitsPerMm)) + "," +
               std::to_string(std::llround((drawing.page.height - p.y) * HpglUnitsPerMm));
    };
    std::string out = "IN;\n";
    for (std::size_t i = 0; i < drawing.layers.size(); ++i) {
        out += "SP";
        out += std::to_string(i + 1);
        out += ";\n";
        for (const PlotPath& path : drawing.layers[i].paths) {
            out += "PU";
            out += point(path.front());
            out += ";PD";
            for (std::size_t k = 1; k < path.size(); ++k) {
                // PD takes the remaining points as one comma-separated list.
                if (k > 1)
                    out += ',';
                out += point(path[k]);
            }
            out += ";\n";
        }
    }
    // Lifts the pen and puts it away after the last layer.
    out += "PU;SP0;\n";
    return out;
}

FileResult writePlotSvg(const PlotDrawing& drawing, const std::filesystem::path& path)
{
    return writeFileAtomically(path, plotSvgText(drawing));
}

FileResult writeHpgl(const PlotDrawing& drawing, const std::filesystem::path& path)
{
    return writeFileAtomically(path, hpglText(drawing));
}

} // namespace gridora
