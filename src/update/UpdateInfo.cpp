/*
 * Reads an update page line by line for META NAME="..." CONTENT="..." pairs and fills an
 * UpdateInfo. It also compares dotted versions, decides which redirections may be followed, and
 * cuts a proposed file name down to a plain base name. parseUpdateInfo calls readDatum for each
 * line, and fieldFor maps a datum name to its UpdateInfo string member. Only the first datum of
 * each name is kept, truncated to MaxInfoValueLength.
 */
#include "update/UpdateInfo.h"

#include "storage/ValueText.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <utility>
#include <vector>

namespace gridora {
namespace {

// Position of `needle` in `text` from `from` on, ignoring the case of ASCII letters.
std::size_t findIgnoringCase(std::string_view text, std::string_view needle, std::size_t from = 0)
{
    if (needle.size() > text.size())
        return std::string_view::npos;
    // Finds the first match at or after from: "<meta name" searched for "META NAME" gives 1. A
    // from past the end finds nothing.
    for (std::size_t at = from; at + needle.size() <= text.size(); ++at)
        if (equalsIgnoringCase(text.substr(at, needle.size()), needle))
            return at;
    return std::string_view::npos;
}

std::size_t skipBlanks(std::string_view text, std::size_t at)
{
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
        ++at;
    return at;
}

// The text between the quotation mark at `at` and the next one on the line.
bool quotedText(std::string_view line, std::size_t at, std::string_view& value, std::size_t& end)
{
    if (at >= line.size() || line[at] != '"')
        return false;
    // There is no escape handling, so a value ends at the next quotation mark and cannot contain
    // one.
    const std::size_t close = line.find('"', at + 1);
    if (close == std::string_view::npos)
        return false;
    value = line.substr(at + 1, close - at - 1);
    end = close + 1;
    return true;
}

// The field of `info` that holds the datum `name`, or nothing for an unknown name.
std::string* fieldFor(UpdateInfo& info, std::string_view name)
{
    const std::array<std::pair<std::string_view, std::string UpdateInfo::*>, 9> fields{{
        {infoNames::Product, &UpdateInfo::product},
        {infoNames::ClientSideName, &UpdateInfo::clientSideName},
        {infoNames::Version, &UpdateInfo::version},
        {infoNames::Download, &UpdateInfo::download},
        {infoNames::Redirection, &UpdateInfo::redirection},
        {infoNames::RunParameters, &UpdateInfo::runParameters},
        {infoNames::Author, &UpdateInfo::author},
        {infoNames::Email, &UpdateInfo::email},
        {infoNames::Signature, &UpdateInfo::signature},
    }};
    // The datum name is compared exactly, with case, unlike the "META NAME" and "CONTENT="
    // markers.
    for (const auto& [fieldName, member] : fields)
        if (fieldName == name)
            return &(info.*member);
    return nullptr;
}

void readDatum(std::string_view line, UpdateInfo& info)
{
    const std::size_t meta = findIgnoringCase(line, "META NAME");
    if (meta == std::string_view::npos)
        return;
    // 9 is the length of "META NAME". Blanks are allowed around the following "=", so meta name =
    // "Version" is read.
    std::size_t at = skipBlanks(line, meta + 9);
    if (at >= line.size() || line[at] != '=')
        return;
    std::string_view name;
    std::size_t afterName = 0;
    if (!quotedText(line, skipBlanks(line, at + 1), name, afterName))
        return;
    std::string* field = fieldFor(info, name);
    // A field that is already set keeps its first value, and later lines with the same name are
    // ignored.
    if (!field || !field->empty())
        return;
    const std::size_t content = findIgnoringCase(line, "CONTENT=", afterName);
    if (content == std::string_view::npos)
        return;
    std::string_view value;
    std::size_t afterValue = 0;
    // Here the quotation mark must follow "CONTENT=" at once; no blanks are skipped as they are
    // for the name.
    if (!quotedText(line, content + 8, value, afterValue))
        return;
    // The value is cut at MaxInfoValueLength bytes, which may split a multi-byte character.
    field->assign(value.substr(0, MaxInfoValueLength));
}

// The numbers of a version text, split at full stops.
std::vector<std::string_view> versionParts(std::string_view version)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = version.find('.', start);
        // Empty parts are kept: "1..2" gives "1", "" and "2", and the empty part counts as 0.
        parts.push_back(version.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos)
            return parts;
        start = dot + 1;
    }
}

std::int64_t versionNumber(std::string_view part)
{
    // An unparsable part counts as 0 ("2a" gives 0); a hexadecimal part such as "0x10" counts as
    // 16.
    return parseIniInteger(part).value_or(0);
}

// The scheme of an absolute address in lower case ("https"), or empty when there is none.
std::string schemeOf(std::string_view address)
{
    address = trimBlanks(address);
    const std::size_t colon = address.find(':');
    if (colon == std::string_view::npos || colon == 0)
        return {};
    std::string scheme;
    for (const char c : address.substr(0, colon)) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return {};
        scheme.push_back(char(std::tolower(static_cast<unsigned char>(c))));
    }
    return scheme;
}

} // namespace

UpdateInfo parseUpdateInfo(std::string_view page)
{
    UpdateInfo info;
    std::size_t start = 0;
    while (start < page.size()) {
        std::size_t end = page.find('\n', start);
        if (end == std::string_view::npos)
            end = page.size();
        std::string_view line = page.substr(start, end - start);
        // Lines may end in CRLF; the CR is dropped before the line is read.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        readDatum(line, info);
        start = end + 1;
    }
    return info;
}

bool isNewerVersion(std::string_view ownVersion, std::string_view webVersion)
{
    const std::vector<std::string_view> own = versionParts(trimBlanks(ownVersion));
    const std::vector<std::string_view> web = versionParts(trimBlanks(webVersion));
    // Only the own parts are walked, so extra web parts are ignored: own "1.2" against web "1.2.1"
    // is not newer. A missing web part counts as 0, so own "1.2.1" against web "1.2" compares 1
    // with 0 and gives false.
    for (std::size_t i = 0; i < own.size(); ++i) {
        const std::int64_t mine = versionNumber(own[i]);
        const std::int64_t theirs = i < web.size() ? versionNumber(web[i]) : 0;
        if (mine != theirs)
            return theirs > mine;
    }
    return false;
}

bool mayFollowAddress(std::string_view from, std::string_view to)
{
    const std::string fromScheme = schemeOf(from);
    const std::string toScheme = schemeOf(to);
    // An https target may be reached from http or https, and an http target only from http. Any
    // other scheme, or an address with no scheme, is refused.
    if (toScheme == "https")
        return fromScheme == "http" || fromScheme == "https";
    if (toScheme == "http")
        return fromScheme == "http";
    return false;
}

std::string safeDownloadName(std::string_view clientSideName, std::string_view fallback)
{
    // Both separators count, whatever the platform, and a drive prefix ("C:") goes too.
    const std::size_t cut = clientSideName.find_last_of("/\\:");
    // Everything up to the last separator or colon goes: "C:\dir/setup.exe" and "C:setup.exe" both
    // give "setup.exe".
    std::string_view base = cut == std::string_view::npos ? clientSideName : clientSideName.substr(cut + 1);
    std::string name;
    for (const char c : base) {
        const auto byte = static_cast<unsigned char>(c);
        // Control characters and the listed reserved characters are dropped, not replaced:
        // "a<b>.exe" becomes "ab.exe".
        if (byte < 0x20 || byte == 0x7F || std::string_view("<>\"|?*").find(c) != std::string_view::npos)
            continue;
        name.push_back(c);
    }
    // Trimming happens after filtering, so a name of blanks or controls falls back as well.
    const std::string_view trimmed = trimBlanks(name);
    // Names made only of dots (".", "..") would name a folder, not a file.
    if (trimmed.empty() || trimmed.find_first_not_of('.') == std::string_view::npos)
        return std::string(fallback);
    return std::string(trimmed);
}

} // namespace gridora
