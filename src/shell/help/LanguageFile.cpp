/*
 * Reads the language file beside the program into the help texts of section "tips" and the update
 * window's interface lines of section "LangTxt", using built-in texts where the file gives none.
 * Both readers go through languageFileText, so a missing or unreadable file behaves as no file.
 * LangTxtLines yields one "NN=text" line per interface text, and ReadLanguage turns such lines
 * back into a numbered table, so the output of the first is the input the second expects.
 */
#include "help/LanguageFile.h"

#include "storage/FileText.h"
#include "storage/SettingsIni.h"

#include <cstdio>
#include <optional>

namespace gridora::shell {
namespace {

// A language file holds a few dozen kilobytes of text; anything far larger is not one.
constexpr std::size_t LanguageFileSizeLimit = 1u << 20;

// The interface texts the program is built with, one "NN=text" line each.
constexpr std::array<std::string_view, 25> BuiltInLangTxt{
    "01=Cancel", "02=Stop", "03=Progress", "04=New folder name", "05=New folder",
    "06=Please specify folder name:", "07=Folders", "08=Make new folder", "09=OK", "10=Save",
    "11=Product name", "12=Download filename", "13=Your version", "14=Version on the web",
    "15=We recommend to download the update.", "16=Download", "17=Exit ", "18=Download information",
    "19=Checking the web for a newer version", "20=Your version is up to date.", "21=No need to download.",
    "22=There is a newer version available.", "23=Download completed.", "24=Downloading file", "25=Close",
};

// The parsed language file, or nothing when it is missing or unreadable.
std::optional<std::string> languageFileText(const std::filesystem::path& languageFile)
{
    std::string text;
    std::string reason;
    // Any status but Read gives nothing; the reason text is not used.
    if (readFileText(languageFile, text, reason, LanguageFileSizeLimit) != ReadStatus::Read)
        return std::nullopt;
    return text;
}

// `text` cut to `limit` characters of UTF-8, never inside a character.
std::string cutToCharacters(std::string text, std::size_t limit)
{
    std::size_t characters = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character and every other byte starts one.
        // With limit 2, "aé!" (a, C3 A9, !) counts a and C3, then ! is the third start and the
        // text is cut before it, keeping "aé".
        const bool startsCharacter = (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80;
        if (startsCharacter && ++characters > limit) {
            text.resize(at);
            break;
        }
    }
    return text;
}

// The LangTxt key for n, zero-padded to two digits: 7 gives "07", 25 gives "25".
std::string twoDigits(std::size_t n)
{
    char key[8];
    std::snprintf(key, sizeof key, "%02zu", n);
    return key;
}

} // namespace

HelpTextTable readHelpTexts(const std::filesystem::path& languageFile)
{
    HelpTextTable table;
    const std::optional<std::string> text = languageFileText(languageFile);
    // No file leaves all 11 texts empty, not set to the "tips" fallbacks.
    if (!text)
        return table;
    SettingsIni ini;
    ini.parse(*text);
    for (std::size_t n = 1; n <= table.texts.size(); ++n) {
        // Tips keys are plain decimal, "1" to "11", unlike the two-digit LangTxt keys.
        const std::optional<std::string> value = ini.value("tips", std::to_string(n));
        // A missing key n gives "tips" followed by n - 1, so a missing key 3 gives "tips2"; a
        // present value is cut to 2047 characters.
        table[n] = value ? cutToCharacters(*value, MaxHelpTextLength) : "tips" + std::to_string(n - 1);
    }
    return table;
}

std::string LangTxtLines(const std::filesystem::path& languageFile)
{
    SettingsIni ini;
    // Without a file the ini stays empty, so every line is the built-in one.
    if (const std::optional<std::string> text = languageFileText(languageFile))
        ini.parse(*text);
    std::string lines;
    for (std::size_t n = 1; n <= BuiltInLangTxt.size(); ++n) {
        const std::string key = twoDigits(n);
        const std::optional<std::string> replacement = ini.value("LangTxt", key);
        lines += replacement ? key + "=" + *replacement : std::string(BuiltInLangTxt[n - 1]);
        lines += '\n';
    }
    return lines;
}

LangStringTable ReadLanguage(std::string_view langTxt)
{
    LangStringTable table;
    for (std::size_t n = 1; n <= table.texts.size() && !langTxt.empty(); ++n) {
        const std::size_t end = langTxt.find('\n');
        std::string_view line = langTxt.substr(0, end);
        // A CRLF line keeps its text without the carriage return.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // The first three characters are the two-digit key and "=", so "09=OK" gives "OK"; a line
        // like "09=" leaves text n empty.
        if (line.size() > 3)
            table[n] = std::string(line.substr(3));
        // A last line without a newline empties langTxt and ends the loop; fewer than 25 lines
        // leave the remaining texts empty.
        langTxt = end == std::string_view::npos ? std::string_view() : langTxt.substr(end + 1);
    }
    return table;
}

} // namespace gridora::shell
