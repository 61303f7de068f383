/*
 * Builds the project XML by hand and writes it to disk in one replacing step. projectText appends
 * every line to one string through ProjectLines: the declaration, the root, the settings in the
 * writer's own order, then each area with a number attribute and six parts. It takes the element
 * names from ProjectElements, the same table the reader matches against.
 */
#include "storage/AtomicFile.h"
#include "storage/ProjectElements.h"
#include "storage/ProjectFile.h"
#include "storage/ValueText.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace gridora {

using namespace project;

namespace {

// Appends the lines of the project: every line ends in CRLF, two spaces per level.
class ProjectLines
{
public:
    explicit ProjectLines(std::string& out) : out(out) {}

    // Puts the given number of spaces first and ends the line in CRLF, the same layout as the tag
    // helpers.
    void line(int indent, std::string_view text)
    {
        out.append(std::size_t(indent), ' ');
        out += text;
        out += "\r\n";
    }
    // <name>, </name> and <name/> on lines of their own.
    void startTag(int indent, std::string_view name) { tag(indent, "<", name, ">"); }
    void endTag(int indent, std::string_view name) { tag(indent, "</", name, ">"); }
    void emptyTag(int indent, std::string_view name) { tag(indent, "<", name, "/>"); }
    // Writes a whole element on one line; the text is inserted as given.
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
    // Integers are widened to 64 bits, and 24 bytes hold any such value with its sign.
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
        out += '<';
        out += AreaName;
        out += ' ';
        out += AreaNumberName;
        out += "=\"";
        out.append(digits, end);
        out += "\">\r\n";
    }

private:
    void tag(int indent, std::string_view open, std::string_view name, std::string_view close)
    {
        out.append(std::size_t(indent), ' ');
        out += open;
        out += name;
        out += close;
        out += "\r\n";
    }

    std::string& out;
};

} // namespace

std::string projectText(const Painting& painting, const PaintingValues& values)
{
    // A negative AreaCount writes no areas, and a larger one writes only AreaCapacity areas.
    const int count = std::clamp(painting.AreaCount, 0, AreaCapacity);
    // A painting that was never made has no size of its own yet.
    const bool made = painting.width >= 1 && painting.height >= 1;
    std::string text;
    text.reserve(1024 + std::size_t(count) * 192);
    ProjectLines out(text);
    const auto& name = ElementNames;

    out.line(0, R"(<?xml version="1.0" encoding="UTF-8"?>)");
    out.startTag(0, RootName);
    out.value(2, name[Type], values.paintType);
    out.value(2, name[Width], made ? painting.width : values.paintWidth);
    out.value(2, name[Height], made ? painting.height : values.paintHeight);
    // The reader looks only at the first letter, T or F.
    out.value(2, name[Edge], values.drawEdge ? "True" : "False");
    // The reader halves this value into gridSize.
    out.value(2, name[GridWidth], values.gridUnit());
    out.value(2, name[Minimum], values.minBar);
    out.value(2, name[PenWidth], values.widthBar);
    out.value(2, name[Iterations], values.iterBar);
    // baseplate comes last here, although the reader checks it before horplates; the reader finds
    // elements by name, so the order makes no difference.
    out.value(2, name[HorPlates], values.horPlates);
    out.value(2, name[VerPlates], values.verPlates);
    out.value(2, name[Cell], values.maxCellBar);
    // Swatch i becomes colour(i+1) in hexadecimal.
    for (std::size_t i = 0; i < values.swatches.size(); ++i)
        out.value(2, name[Colour1 + i], Color2Hex(values.swatches[i]));
    out.value(2, name[RedShare], values.redShare);
    out.value(2, name[BlueShare], values.blueShare);
    out.value(2, name[YellowShare], values.yellowShare);
    out.value(2, name[WhiteShare], values.whiteShare);
    out.value(2, name[BlackShare], values.blackShare);
    out.value(2, name[Horz], values.horSpin);
    out.value(2, name[Vert], values.verSpin);
    out.value(2, name[project::Baseplate], values.baseplate);
    // With no areas an empty element is written; the reader takes that as zero children.
    if (count == 0) {
        out.emptyTag(2, name[Areas]);
    } else {
        out.startTag(2, name[Areas]);
        for (int i = 1; i <= count; ++i) {
            const auto slot = std::size_t(i);
            const AreaRect& r = painting.AreaTable[slot];
            // The slot attribute is only informative, because the reader numbers slots by
            // position.
            out.areaStart(i);
            out.value(6, AreaPartNames[Left], r.left);
            out.value(6, AreaPartNames[Top], r.top);
            out.value(6, AreaPartNames[Right], r.right);
            out.value(6, AreaPartNames[Bottom], r.bottom);
            out.value(6, AreaPartNames[Size], painting.AreaSize[slot]);
            // A colour index outside 1..5 has no name; reading an empty name keeps the slot's colour.
            const std::int32_t colour = painting.AreaColour[slot];
            // An index outside Red..Black writes an empty element, so on reading the slot keeps
            // the colour it already has.
            out.value(6, AreaPartNames[Colour],
                      colour >= Red && colour <= Black ? ColourNames[std::size_t(colour)] : "");
            out.endTag(4, AreaName);
        }
        out.endTag(2, name[Areas]);
    }
    out.endTag(0, RootName);
    return text;
}

std::filesystem::path projectFileFor(const std::filesystem::path& chosen)
{
    // "plan.txt" becomes "plan.xml", and "plan" becomes "plan.xml".
    std::filesystem::path file = chosen;
    return file.replace_extension(".xml");
}

FileResult WriteProject(const std::filesystem::path& file, const Painting& painting, const PaintingValues& values)
{
    // Per the header, a failure yields "file: reason" and the file is replaced in one step.
    return writeFileAtomically(file, projectText(painting, values));
}

} // namespace gridora
