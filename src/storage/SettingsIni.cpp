#include "storage/SettingsIni.h"

#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <vector>

namespace gridora {

struct SettingsIni::Document
{
    // Not UTF-8 aware (no conversion), keys may repeat, no multi-line values.
    CSimpleIniA ini{false, true, false};
};

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view trimmedLeft(std::string_view line)
{
    while (!line.empty() && isBlank(line.front()))
        line.remove_prefix(1);
    return line;
}

bool isComment(std::string_view line)
{
    line = trimmedLeft(line);
    return !line.empty() && (line.front() == ';' || line.front() == '#');
}

// A line the INI parser takes as a section ("[name]" on one line) or a key ("key=...",
// key not empty).
bool isEntry(std::string_view line)
{
    line = trimmedLeft(line);
    if (line.empty() || isComment(line))
        return false;
    if (line.front() == '[')
        return line.find(']') != std::string_view::npos;
    const auto eq = line.find('=');
    return eq != std::string_view::npos && eq > 0;
}

std::vector<std::string_view> splitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const auto end = text.find_first_of("\r\n");
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// The text as the parser can take it safely:
// - without byte-order marks at the start of a line: the parser drops one at the start
//   of the file only, so a key that began with one would lose it when written back first;
// - without leading blank lines, which would hide the file's opening comment from the
//   parser, so that it is written back in another place each time;
// - without lines that open a section but never close it ("[name" with no "]"). The
//   parser skips such a line but keeps pointing at its name, and files the keys that
//   follow under a section whose name runs over several lines; writing that back would
//   grow the file with every save. Dropped like any other unreadable line.
std::string parsableText(std::string_view text)
{
    constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    std::string kept;
    kept.reserve(text.size());
    for (std::string_view line : splitLines(text)) {
        std::string_view start = trimmedLeft(line);
        const std::string_view indent = line.substr(0, line.size() - start.size());
        while (start.starts_with(ByteOrderMark))
            start = trimmedLeft(start.substr(ByteOrderMark.size()));
        if (kept.empty() && start.empty())
            continue;
        if (!start.empty() && start.front() == '[' && start.find(']') == std::string_view::npos)
            continue;
        kept += indent;
        kept += start;
        kept += '\n';
    }
    return kept;
}

// Comment lines that follow the last entry. Without any entry the parser keeps the
// first block of comments as the file's comment, so only the lines after that block
// count.
std::string trailingCommentLines(std::string_view text)
{
    const std::vector<std::string_view> lines = splitLines(text);
    std::size_t from = lines.size();
    while (from > 0 && !isEntry(lines[from - 1]))
        --from;
    if (from == 0) {
        while (from < lines.size() && trimmedLeft(lines[from]).empty())
            ++from;
        while (from < lines.size() && isComment(lines[from]))
            ++from;
    }
    std::string kept;
    for (std::size_t i = from; i < lines.size(); ++i)
        if (isComment(lines[i])) {
            kept += trimmedLeft(lines[i]);
            kept += '\n';
        }
    return kept;
}

} // namespace

SettingsIni::SettingsIni() : document(std::make_unique<Document>())
{
    document->ini.SetSpaces(false);
}

SettingsIni::~SettingsIni() = default;

void SettingsIni::parse(std::string_view text)
{
    // The parser stops at a NUL byte; the trailing comments must see the same text.
    const std::string readable = parsableText(text.substr(0, text.find('\0')));
    document->ini.Reset();
    document->ini.LoadData(readable.data(), readable.size());
    trailingComments = trailingCommentLines(readable);
}

std::optional<std::string> SettingsIni::value(std::string_view section, std::string_view key) const
{
    const char* found = document->ini.GetValue(std::string(section).c_str(), std::string(key).c_str(), nullptr);
    if (!found)
        return std::nullopt;
    return std::string(found);
}

void SettingsIni::setValue(std::string_view section, std::string_view key, std::string_view value)
{
    document->ini.SetValue(std::string(section).c_str(), std::string(key).c_str(), std::string(value).c_str(),
                           nullptr, true);
}

std::string SettingsIni::text() const
{
    std::string out;
    document->ini.Save(out);
    if (!trailingComments.empty()) {
        if (!out.empty())
            out += '\n';
        out += trailingComments;
    }
    return out;
}

} // namespace gridora
