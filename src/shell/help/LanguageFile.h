#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace gridora::shell {

// The name of the language file beside the program.
inline constexpr std::string_view LanguageFileName = "English.lan";

// A table of texts numbered from 1, as the help triggers and the update window count
// them.
template <std::size_t count>
struct NumberedTexts
{
    std::array<std::string, count> texts;
    // Text n, 1 <= n <= count.
    const std::string& operator[](std::size_t n) const { return texts.at(n - 1); }
    std::string& operator[](std::size_t n) { return texts.at(n - 1); }
};

// The help texts 1 to 11: HTML fragments on one line each.
using HelpTextTable = NumberedTexts<11>;
// The interface texts 1 to 25 of the update window.
using LangStringTable = NumberedTexts<25>;

// The longest help text kept; longer values are cut (at a character boundary).
inline constexpr std::size_t MaxHelpTextLength = 2047;

// Text n is key n of section "tips" (without regard to case); a missing key gives
// "tips" followed by n - 1. When the file does not exist or cannot be read, all texts
// stay empty.
HelpTextTable readHelpTexts(const std::filesystem::path& languageFile);

// The lines of the interface text list: "01=Cancel" to "25=Close". A language file
// may replace the text of line n by key n (two digits) of its section "LangTxt".
std::string LangTxtLines(const std::filesystem::path& languageFile);

// Text n is line n of `langTxt` from its fourth character on (empty when the line is
// shorter or missing).
LangStringTable ReadLanguage(std::string_view langTxt);

} // namespace gridora::shell
