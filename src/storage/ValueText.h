#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gridora {

// An integer value as the settings and project files write it: optional sign and
// decimal digits, or hexadecimal after "0x" (any case) or "$". Surrounding blanks are
// ignored. Hexadecimal values up to 8 digits wrap into the signed 32-bit range.
// Returns nothing for anything else, including values outside 32 bits.
std::optional<std::int32_t> parseIniInteger(std::string_view text);

// Six-digit colour text RRGGBB (upper-case, no prefix) of a colour 0xRRGGBB.
std::string Color2Hex(std::uint32_t rgb);

// Reads characters 1-2, 3-4 and 5-6 as red, green and blue (either case), ignoring
// anything after the sixth. Returns nothing when the text has fewer than five
// characters or a pair is not hexadecimal. Result as 0xRRGGBB.
std::optional<std::uint32_t> Hex2Color(std::string_view text);

// Text with leading and trailing blanks (spaces, tabs, CR, LF) removed.
std::string_view trimBlanks(std::string_view text);
// The value of one hexadecimal digit (either case), or -1.
int hexDigit(char c);

// Lower-case ASCII comparison, used for section, key and element names.
bool equalsIgnoringCase(std::string_view a, std::string_view b);

// Text safe to show on a terminal or in a label: line feed, carriage return and tab as
// \n, \r and \t, every other control character (C0, DEL, and C1 as UTF-8) and every byte
// that is not well-formed UTF-8 as \xHH, a backslash as \\ and a double quote as \".
// Printable text, UTF-8 included, stays as it is.
std::string printableText(std::string_view text);

} // namespace gridora
