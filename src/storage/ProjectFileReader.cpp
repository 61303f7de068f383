/*
 * Reads a project file into a ProjectRecord and leaves the painting untouched. readProjectRecord
 * loads the file text up to a size limit and hands it to parseProjectText. That function runs a
 * ProjectParser, which parses the XML in place inside that text and records the first child of the
 * root for each element name. The parser then checks that every settings element is present, reads
 * the settings in Element order and finally reads the children of areas by position. Every fault
 * goes through fail, which puts the file label in front, and parsing stops at the first fault, so
 * the element reported is the first faulty one in check order.
 */
#include "storage/FileText.h"
#include "storage/ProjectElements.h"
#include "storage/ProjectFile.h"
#include "storage/ValueText.h"

#include <pugixml.hpp>

#include <cstring>
#include <optional>
#include <string_view>

namespace gridora {

namespace {

// The largest project has 22000 areas of about 200 bytes; a file far beyond that is not one.
constexpr std::size_t ProjectSizeLimit = 64u << 20;

using namespace project;

// A value as a message shows it: quoted, at most 40 characters, control bytes as '?'.
std::string shown(std::string_view text)
{
    // The limit counts bytes, not characters. A 50-byte value shows its first 40 bytes followed by
    // "...", all inside quotes.
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size() && i < 40; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        out += (c < 0x20 || c == 0x7F) ? '?' : char(c);
    }
    if (text.size() > 40)
        out += "...";
    return out + "\"";
}

// A null node or an element without text gives an empty view, which each reader below then rejects
// or treats as no match.
std::string_view valueOf(pugi::xml_node node) { return node.text().get(); }

class ProjectParser
{
public:
    // Only references are kept, so the label and the record must outlive the parser;
    // parseProjectText uses it as a temporary within one expression.
    ProjectParser(const std::string& fileLabel, ProjectRecord& record) : label(fileLabel), record(record) {}

    FileResult parse(std::string& text)
    {
        pugi::xml_document document;
        // The parse works inside text's own buffer, and names and values point into it, so text
        // must stay alive and unchanged while the document is used.
        const pugi::xml_parse_result parsed =
            document.load_buffer_inplace(text.data(), text.size(), pugi::parse_default, pugi::encoding_auto);
        if (!parsed)
            return fail(std::string("not a readable XML file: ") + parsed.description() + " (at byte " +
                        std::to_string(parsed.offset) + ")");
        // document_element is the first element of the document; its name is never compared with
        // RootName.
        findElements(document.document_element());
        // Areas is left out here because readAreas reports it as missing itself. The loop follows
        // the enum order, so if both width and cell are absent, width is the one named.
        for (int e = Type; e < Areas; ++e)
            if (!found[std::size_t(e)])
                return missing(Element(e));
        if (FileResult r = readSettings(); !r)
            return r;
        return readAreas();
    }

private:
    // Records the first child of each name, names compared without regard to case.
    void findElements(pugi::xml_node root)
    {
        // Comments, text and other non-element nodes are skipped. Unknown names and later repeats
        // of a name are ignored.
        for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element)
                continue;
            const std::string_view name = child.name();
            for (std::size_t e = 0; e < ElementCount; ++e)
                if (!found[e] && equalsIgnoringCase(name, ElementNames[e])) {
                    found[e] = child;
                    break;
                }
        }
    }

    FileResult readSettings()
    {
        ProjectRecord& r = record;
        // The array is indexed by Element from Type to Cell and must follow that enum's order.
        // Edge has no integer and gets nullptr, and it never reaches the size check below because
        // that check asks for Width or Height first.
        std::int32_t* const numbers[] = {&r.type,      &r.width,     &r.height,  nullptr,    &r.gridWidth,
                                         &r.minimum,   &r.penWidth,  &r.iterations, &r.baseplate,
                                         &r.horPlates, &r.verPlates, &r.cell};
        for (int e = Type; e <= Cell; ++e) {
            if (e == Edge) {
                if (FileResult edge = readEdge(); !edge)
                    return edge;
            } else if (FileResult n = readInteger(Element(e), *numbers[e]); !n) {
                return n;
            }
            // The range is checked only after the number has parsed, so a width of 0 reports the
            // range, while a width of "abc" reports the integer.
            if ((e == Width || e == Height) && (*numbers[e] < ProjectSideMin || *numbers[e] > ProjectSideMax))
                return fail(elementText(Element(e)) + ": " + std::to_string(*numbers[e]) +
                            " is outside the painting sizes " + std::to_string(ProjectSideMin) + " to " +
                            std::to_string(ProjectSideMax));
        }
        // colour1..colour6 fill colours[0..5]; Hex2Color decides which texts count as colours.
        for (int e = Colour1; e <= Colour6; ++e) {
            const std::string_view text = valueOf(found[std::size_t(e)]);
            const std::optional<std::uint32_t> colour = Hex2Color(text);
            if (!colour)
                return fail(elementText(Element(e)) + ": " + shown(text) +
                            " is not a colour (hexadecimal RRGGBB)");
            r.colours[std::size_t(e - Colour1)] = *colour;
        }
        // The shares are stored red, blue, yellow, white, black, which is the order
        // RedShare..BlackShare.
        for (int e = RedShare; e <= BlackShare; ++e)
            if (FileResult n = readInteger(Element(e), r.shares[std::size_t(e - RedShare)]); !n)
                return n;
        if (FileResult n = readInteger(Horz, r.horz); !n)
            return n;
        return readInteger(Vert, r.vert);
    }

    FileResult readEdge()
    {
        // Only the first character after trimming decides, so "yes", "True" and "1" all give true
        // and "no" gives false. Empty text fails.
        const std::string_view text = trimBlanks(valueOf(found[Edge]));
        const std::string_view first = text.substr(0, 1);
        if (!first.empty() && std::string_view("1TtYy").find(first) != std::string_view::npos)
            record.edge = true;
        else if (!first.empty() && std::string_view("0FfNn").find(first) != std::string_view::npos)
            record.edge = false;
        else
            return fail(elementText(Edge) + ": " + shown(text) + " is not True or False");
        return FileResult::success();
    }

    FileResult readInteger(Element e, std::int32_t& into)
    {
        const std::string_view text = valueOf(found[std::size_t(e)]);
        // parseIniInteger decides the accepted syntax and returns nothing for text that does not
        // give a 32-bit value.
        const std::optional<std::int32_t> number = parseIniInteger(text);
        if (!number)
            return fail(elementText(e) + ": " + shown(text) + " is not a 32-bit integer");
        into = *number;
        return FileResult::success();
    }

    // The children of `areas` by position: slot i is the i-th element child.
    FileResult readAreas()
    {
        // This can still be null, because the presence check in parse stops before Areas.
        const pugi::xml_node areas = found[Areas];
        if (!areas)
            return missing(Areas);
        // This first pass counts element children only and stops as soon as the count passes
        // AreaCapacity, so the vector is sized once and never beyond capacity.
        std::size_t count = 0;
        for (pugi::xml_node child = areas.first_child(); child; child = child.next_sibling())
            if (child.type() == pugi::node_element && ++count > std::size_t(AreaCapacity))
                return fail(elementText(Areas) + " has more than " + std::to_string(AreaCapacity) +
                            " children: too many areas");
        // Every slot starts with isArea false, so a skipped child leaves its slot in the painting
        // as it was when the record is applied.
        record.areas.assign(count, ProjectArea{});
        std::size_t slot = 0;
        for (pugi::xml_node child = areas.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element)
                continue;
            if (FileResult a = readArea(child, ++slot); !a)
                return a;
        }
        return FileResult::success();
    }

    FileResult readArea(pugi::xml_node node, std::size_t slot)
    {
        // Only an element named exactly "area" fills its slot; another one is skipped.
        if (std::strcmp(node.name(), AreaName) != 0)
            return FileResult::success();
        // Only the first six element children are taken and any beyond them are ignored. An area
        // with five gives "area 3 has 5 elements; six are needed (...)".
        std::array<pugi::xml_node, AreaPartCount> parts;
        std::size_t n = 0;
        for (pugi::xml_node part = node.first_child(); part && n < parts.size(); part = part.next_sibling())
            if (part.type() == pugi::node_element)
                parts[n++] = part;
        const auto where = [slot] { return "area " + std::to_string(slot); };
        if (n < parts.size())
            return fail(where() + " has " + std::to_string(n) + " elements; six are needed (" + partList() + ")");
        // Slots count from 1, the vector from 0.
        ProjectArea& area = record.areas[slot - 1];
        // The array is indexed by AreaPart from Left to Size and must follow that enum's order.
        std::int32_t* const numbers[] = {&area.rect.left, &area.rect.top, &area.rect.right, &area.rect.bottom,
                                         &area.size};
        for (std::size_t k = Left; k <= Size; ++k) {
            const std::string_view text = valueOf(parts[k]);
            const std::optional<std::int32_t> number = parseIniInteger(text);
            if (!number)
                return fail(where() + ", element " + std::to_string(k + 1) + " " + shown(parts[k].name()) +
                            " (read as " + AreaPartNames[k] + "): " + shown(text) + " is not a 32-bit integer");
            *numbers[k] = *number;
        }
        // The comparison is with case, on the trimmed text, against the names for Red..Black. No
        // match leaves colour at 0.
        const std::string_view colourName = trimBlanks(valueOf(parts[Colour]));
        for (int c = Red; c <= Black; ++c)
            if (colourName == ColourNames[std::size_t(c)])
                area.colour = c;
        // isArea is set only after all five numbers have parsed.
        area.isArea = true;
        return FileResult::success();
    }

    // "left, top, right, bottom, size, color"
    static std::string partList()
    {
        std::string list;
        for (const char* name : AreaPartNames)
            list += (list.empty() ? "" : ", ") + std::string(name);
        return list;
    }
    static std::string elementText(Element e) { return std::string("element \"") + ElementNames[e] + "\""; }
    FileResult missing(Element e) { return fail(elementText(e) + " is missing"); }
    // Every message, missing elements included, starts with the file label.
    FileResult fail(const std::string& reason) { return FileResult::failure(label + ": " + reason); }

    const std::string& label;
    ProjectRecord& record;
    // The entries stay null until findElements fills them; a null entry means the name was not
    // found.
    std::array<pugi::xml_node, ElementCount> found{};
};

} // namespace

// text is taken by value so that the in-place parse owns a buffer that lives until parse returns.
// On failure the record may already be partly filled.
FileResult parseProjectText(std::string text, const std::string& fileLabel, ProjectRecord& record)
{
    return ProjectParser(fileLabel, record).parse(text);
}

FileResult readProjectRecord(const std::filesystem::path& file, ProjectRecord& record)
{
    std::string text;
    std::string reason;
    // A missing file and a file that could not be read give different messages; the size limit is
    // enforced by readFileText.
    const ReadStatus status = readFileText(file, text, reason, ProjectSizeLimit);
    if (status == ReadStatus::Missing)
        return FileResult::failure(file.string() + ": no such file");
    if (status == ReadStatus::Failed)
        return FileResult::failure(file.string() + ": " + reason);
    return parseProjectText(std::move(text), file.string(), record);
}

} // namespace gridora
