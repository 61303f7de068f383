#include "storage/AtomicFile.h"
#include "storage/ProjectFile.h"
#include "storage/ValueText.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace gridora {

namespace {

// Appends the lines of the project: every line ends in CRLF, two spaces per level.
class ProjectLines
{
public:
    explicit ProjectLines(std::string& out) : out(out) {}

    void line(int indent, std::string_view text)
    {
        out.append(std::size_t(indent), ' ');
        out += text;
        out += "\r\n";
    }
    void value(int indent, std::string_view name, std::string_view text)
    {
        out.append(std::size_t(indent), ' ');
        out += '<';
        out += name;
        out += '>';
        out += text;
        out += "</";
        out += name;
        out += ">\r\n";
    }
    void value(int indent, std::string_view name, std::int64_t number)
    {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
        value(indent, name, std::string_view(digits, std::size_t(end - digits)));
    }
    // The start tag of an area: <area number="slot">.
    void areaStart(int slot)
    {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, slot).ptr;
        out.append(4, ' ');
        out += "<area number=\"";
        out.append(digits, end);
        out += "\">\r\n";
    }

private:
    std::string& out;
};

} // namespace

std::string projectText(const Painting& painting, const ControlValues& values)
{
    const int count = std::clamp(painting.AreaCount, 0, AreaCapacity);
    // A painting that was never made has no size of its own yet.
    const bool made = painting.width >= 1 && painting.height >= 1;
    std::string text;
    text.reserve(1024 + std::size_t(count) * 192);
    ProjectLines out(text);

    out.line(0, R"(<?xml version="1.0" encoding="UTF-8"?>)");
    out.line(0, "<dataset>");
    out.value(2, "type", values.paintType);
    out.value(2, "width", made ? painting.width : values.paintWidth);
    out.value(2, "height", made ? painting.height : values.paintHeight);
    out.value(2, "edge", values.drawEdge ? "True" : "False");
    out.value(2, "gridwidth", values.gridUnit());
    out.value(2, "minimum", values.minBar);
    out.value(2, "penwidth", values.widthBar);
    out.value(2, "iterations", values.iterBar);
    out.value(2, "horplates", values.horPlates);
    out.value(2, "verplates", values.verPlates);
    out.value(2, "cell", values.maxCellBar);
    static constexpr std::array<std::string_view, 6> colourElements{"colour1", "colour2", "colour3",
                                                                    "colour4", "colour5", "colour6"};
    for (std::size_t i = 0; i < colourElements.size(); ++i)
        out.value(2, colourElements[i], Color2Hex(values.swatches[i]));
    out.value(2, "red", values.redShare);
    out.value(2, "blue", values.blueShare);
    out.value(2, "yellow", values.yellowShare);
    out.value(2, "white", values.whiteShare);
    out.value(2, "black", values.blackShare);
    out.value(2, "horz", values.horSpin);
    out.value(2, "vert", values.verSpin);
    out.value(2, "baseplate", values.baseplate);
    if (count == 0) {
        out.line(2, "<areas/>");
    } else {
        out.line(2, "<areas>");
        for (int i = 1; i <= count; ++i) {
            const auto slot = std::size_t(i);
            const AreaRect& r = painting.AreaTable[slot];
            out.areaStart(i);
            out.value(6, "left", r.left);
            out.value(6, "top", r.top);
            out.value(6, "right", r.right);
            out.value(6, "bottom", r.bottom);
            out.value(6, "size", painting.AreaSize[slot]);
            // A colour index outside 1..5 has no name; reading an empty name keeps the slot's colour.
            const std::int32_t colour = painting.AreaColour[slot];
            out.value(6, "color", colour >= Red && colour <= Black ? ColourNames[std::size_t(colour)] : "");
            out.line(4, "</area>");
        }
        out.line(2, "</areas>");
    }
    out.line(0, "</dataset>");
    return text;
}

std::filesystem::path projectFileFor(const std::filesystem::path& chosen)
{
    std::filesystem::path file = chosen;
    return file.replace_extension(".xml");
}

FileResult WriteProject(const std::filesystem::path& file, const Painting& painting, const ControlValues& values)
{
    return writeFileAtomically(file, projectText(painting, values));
}

} // namespace gridora
