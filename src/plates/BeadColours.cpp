/*
 * Reads fuse-bead lists line by line into a BeadRange and stops at the first faulty line with a
 * message naming the file and, where it applies, the line. The colour matcher is built only after
 * the whole list has passed its checks. The built-in lists are parsed once, on the first call to
 * beadRanges, into a static vector sorted by id. The lookups by exact id and by prefix, and the
 * joined list text, all read that vector, so the pointers they return stay valid until the program
 * ends.
 */
#include "plates/BeadColours.h"

#include "plates/BeadListData.h"
#include "storage/ValueText.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace gridora {

namespace {

// The header is compared byte for byte: unlike the field values, it allows no blanks and no case
// differences.
constexpr std::string_view Header = "code,name,rgb,design";
// The design column's words, by colour index (1 red .. 5 black).
constexpr std::array<std::string_view, 6> DesignWords{"", "red", "blue", "yellow", "white", "black"};

// Splits at every comma, with no quoting, so a name that contains a comma gives more than four
// fields and the line is rejected. Each field is trimmed: "A, B ,,x" gives "A", "B", "" and "x".
std::vector<std::string_view> splitFields(std::string_view line)
{
    std::vector<std::string_view> fields;
    for (;;) {
        const std::size_t comma = line.find(',');
        fields.push_back(trimBlanks(line.substr(0, comma)));
        if (comma == std::string_view::npos)
            return fields;
        line.remove_prefix(comma + 1);
    }
}

// The parse runs before the size test, and the result is used only when exactly six characters
// were all consumed. "C91A09" gives 0xC91A09, while "0xFF00" stops at the 'x' and fails.
std::optional<std::uint32_t> parseRgb(std::string_view text)
{
    std::uint32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (text.size() != 6 || ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The text after "# <key>:" on a comment line, if the line is that comment.
std::optional<std::string_view> commentValue(std::string_view line, std::string_view key)
{
    // The caller only passes lines starting with '#', which substr(1) drops. The key must be
    // followed directly by ':', so "# range : x" does not match. A value made only of blanks comes
    // back empty.
    std::string_view rest = trimBlanks(line.substr(1));
    if (rest.size() <= key.size() || rest[key.size()] != ':' || !equalsIgnoringCase(rest.substr(0, key.size()), key))
        return std::nullopt;
    return trimBlanks(rest.substr(key.size() + 1));
}

} // namespace

ColourMatch BeadRange::match(std::uint32_t rgb) const { return matcher->nearest(rgb); }

BeadListResult parseBeadList(std::string_view text, std::string_view fileName)
{
    BeadListResult result;
    auto fail = [&](int line, const std::string& reason) {
        result.error = fileName;
        if (line > 0)
            result.error.append(":").append(std::to_string(line));
        result.error.append(": ").append(reason);
        return result;
    };
    BeadRange range;
    // Zero means not yet seen, since line numbers start at 1; index 0 is unused.
    std::array<int, 6> designLine{};  // line of the bead standing for each design colour
    bool header = false;
    int lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a newline takes the rest of the text.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Drops the CR of CRLF endings before the blank test and the header comparison.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (trimBlanks(line).empty())
            continue;
        // Comment lines count for line numbers and may stand anywhere, even between beads. Unknown
        // keys are ignored, and a later "# source:" replaces an earlier one.
        if (line.front() == '#') {
            if (const auto id = commentValue(line, "range")) {
                if (!range.id.empty())
                    return fail(lineNumber, "a second \"# range:\" line");
                if (id->empty())
                    return fail(lineNumber, "\"# range:\" names no range");
                range.id = *id;
            } else if (const auto source = commentValue(line, "source")) {
                range.source = *source;
            }
            continue;
        }
        if (!header) {
            if (line != Header)
                return fail(lineNumber, "the header must be \"" + std::string(Header) + "\"");
            header = true;
            continue;
        }
        const std::vector<std::string_view> fields = splitFields(line);
        if (fields.size() != 4)
            return fail(lineNumber, "4 fields (code,name,rgb,design) expected, found " + std::to_string(fields.size()));
        const std::string_view code = fields[0], name = fields[1], design = fields[3];
        if (code.empty() || name.empty())
            return fail(lineNumber, "a bead needs a code and a name");
        const std::optional<std::uint32_t> rgb = parseRgb(fields[2]);
        if (!rgb)
            return fail(lineNumber, "colour \"" + std::string(fields[2]) + "\" is not six hexadecimal digits (RRGGBB)");
        // Codes are compared exactly, so "h05" and "H05" count as different.
        for (const BeadColour& earlier : range.colours)
            if (earlier.code == code)
                return fail(lineNumber, "code \"" + std::string(code) + "\" appears twice");
        if (!design.empty()) {
            // The search starts past the empty word at index 0, so an empty entry can never match;
            // design words are case-sensitive.
            const auto word = std::find(DesignWords.begin() + 1, DesignWords.end(), design);
            if (word == DesignWords.end())
                return fail(lineNumber, "design colour \"" + std::string(design) +
                                            "\" is none of red, blue, yellow, white, black");
            const std::size_t k = std::size_t(word - DesignWords.begin());
            if (designLine[k] != 0)
                return fail(lineNumber, "a second bead for design colour " + std::string(design) +
                                            " (the first on line " + std::to_string(designLine[k]) + ")");
            designLine[k] = lineNumber;
            // This is the index the bead gets from the push_back below, so that push_back must
            // stay after this line.
            range.counterparts[k] = range.colours.size();
        }
        range.colours.push_back({std::string(code), std::string(name), *rgb});
    }
    if (range.id.empty())
        return fail(0, "no \"# range: <name>\" line");
    if (range.source.empty())
        return fail(0, "no \"# source: <where the colours come from>\" line");
    if (!header)
        return fail(0, "no header line \"" + std::string(Header) + "\"");
    // Each of the five design colours needs its own bead.
    for (std::size_t k = 1; k < DesignWords.size(); ++k)
        if (designLine[k] == 0)
            return fail(0, "no bead stands for design colour " + std::string(DesignWords[k]));

    std::vector<std::uint32_t> rgbs;
    for (const BeadColour& c : range.colours)
        rgbs.push_back(c.rgb);
    // The matcher sees the colours in file order, so the indices it returns index range.colours.
    range.matcher.emplace(rgbs, range.counterparts);
    result.range = std::move(range);
    return result;
}

std::span<const BeadRange> beadRanges()
{
    // A built-in list that does not read is left out; the tests read each of them.
    static const std::vector<BeadRange> ranges = [] {
        std::vector<BeadRange> read;
        for (const EmbeddedBeadList& list : embeddedBeadLists())
            if (BeadListResult r = parseBeadList(list.text, list.fileName); r.range)
                read.push_back(std::move(*r.range));
        // Ids are sorted in byte order, which is case-sensitive.
        std::sort(read.begin(), read.end(), [](const BeadRange& a, const BeadRange& b) { return a.id < b.id; });
        return read;
    }();
    return ranges;
}

const BeadRange* findBeadRange(std::string_view id)
{
    // If two ids differ only in case, the first in sorted order wins.
    for (const BeadRange& range : beadRanges())
        if (equalsIgnoringCase(range.id, trimBlanks(id)))
            return &range;
    return nullptr;
}

std::vector<const BeadRange*> beadRangesNamed(std::string_view text)
{
    const std::string_view name = trimBlanks(text);
    // An exact id wins even when it is also the start of other ids.
    if (const BeadRange* exact = findBeadRange(name))
        return {exact};
    std::vector<const BeadRange*> found;
    // An empty name would be a prefix of every id, so it matches none.
    if (name.empty())
        return found;
    for (const BeadRange& range : beadRanges())
        if (range.id.size() >= name.size() && equalsIgnoringCase(std::string_view(range.id).substr(0, name.size()), name))
            found.push_back(&range);
    return found;
}

std::optional<std::string> beadRangeId(std::string_view text)
{
    const BeadRange* range = findBeadRange(text);
    return range ? std::optional<std::string>(range->id) : std::nullopt;
}

std::string beadRangeList()
{
    std::string list;
    for (const BeadRange& range : beadRanges())
        list += (list.empty() ? "\"" : ", \"") + range.id + "\"";
    return list;
}

} // namespace gridora
