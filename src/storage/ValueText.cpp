/*
 * Provides text helpers for settings and project values: blank trimming, ASCII comparison without
 * case, integer and colour parsing, colour formatting, and escaping of text for display.
 * parseIniInteger and Hex2Color trim first, and they reject malformed text as a whole instead of
 * returning part of it. printableText checks UTF-8 byte sequences itself to decide which bytes
 * stay and which are escaped.
 */
#include "storage/ValueText.h"

#include <cctype>

namespace gridora {

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string_view trimBlanks(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    // Strings of different lengths are never equal. Each byte is widened through unsigned char so
    // tolower never receives a negative value.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::optional<std::int32_t> parseIniInteger(std::string_view text)
{
    text = trimBlanks(text);
    bool negative = false;
    // The sign comes before any hexadecimal prefix, so "-0x10" gives -16 while "0x-10" is
    // rejected.
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    bool hex = false;
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        hex = true;
        text.remove_prefix(2);
    } else if (!text.empty() && text.front() == '$') {
        hex = true;
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    std::int64_t value = 0;
    if (hex) {
        // At most eight digits keep the value within 32 unsigned bits; "0xFFFFFFFF" wraps to -1.
        if (text.size() > 8)
            return std::nullopt;
        for (char c : text) {
            const int d = hexDigit(c);
            if (d < 0)
                return std::nullopt;
            value = value * 16 + d;
        }
        std::int32_t wrapped = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
        // The negation is done in unsigned arithmetic so that 0x80000000 cannot overflow;
        // "-0xFFFFFFFF" gives 1.
        return negative ? static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(wrapped)) : wrapped;
    }
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        // Reading stops once the value passes 2^31, so the 64-bit value cannot overflow.
        // 2147483648 itself is allowed here so that "-2147483648" parses, while "2147483648" fails
        // at the next range check.
        if (value > 2147483648LL)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > 2147483647LL)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::string Color2Hex(std::uint32_t rgb)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text(6, '0');
    for (int i = 0; i < 6; ++i)
        text[std::size_t(i)] = digits[(rgb >> (20 - 4 * i)) & 0xF];
    return text;
}

std::optional<std::uint32_t> Hex2Color(std::string_view text)
{
    text = trimBlanks(text);
    // With exactly five characters, the blue pair is only the fifth character: "12AB0" gives
    // 0x12AB00.
    if (text.size() < 5)
        return std::nullopt;
    std::uint32_t channels[3] = {0, 0, 0};
    for (std::size_t c = 0; c < 3; ++c) {
        const std::string_view pair = text.substr(2 * c, 2);
        for (char ch : pair) {
            const int d = hexDigit(ch);
            if (d < 0)
                return std::nullopt;
            channels[c] = channels[c] * 16 + std::uint32_t(d);
        }
    }
    return (channels[0] << 16) | (channels[1] << 8) | channels[2];
}

namespace {

// The length of the well-formed UTF-8 sequence at `at` (2..4), or 0 when there is none.
std::size_t utf8Length(std::string_view text, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    // The second-byte ranges exclude overlong forms (E0 below A0, F0 below 90), surrogates (ED
    // above 9F) and code points above U+10FFFF (F4 above 8F). Lead bytes C0, C1, F5 and above, and
    // continuation bytes, all give length 0.
    unsigned char low = 0x80, high = 0xBF;  // the second byte's range
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    }
    // The length is checked against the text end before any later byte is read, so a sequence cut
    // off at the end gives 0.
    if (length == 0 || at + length > text.size() || byte(at + 1) < low || byte(at + 1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF)
            return 0;
    return length;
}

} // namespace

std::string printableText(std::string_view text)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    const auto escaped = [&](unsigned char c) {
        out += "\\x";
        out += Hex[c >> 4];
        out += Hex[c & 15];
    };
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n' || c == '\r' || c == '\t') {
            out += c == '\n' ? "\\n" : c == '\r' ? "\\r" : "\\t";
        } else if (c == '\\' || c == '"') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20 || c == 0x7F) {
            escaped(c);
        } else if (c < 0x80) {
            out += char(c);
        } else if (const std::size_t length = utf8Length(text, i);
                   length != 0 && !(c == 0xC2 && static_cast<unsigned char>(text[i + 1]) <= 0x9F)) {
            out.append(text.substr(i, length));
            // The whole sequence is consumed here, and continue skips the single-byte step below.
            i += length;
            continue;
        } else {
            escaped(c);  // a C1 control's first byte, or a byte of broken UTF-8, one byte at a time
        }
        ++i;
    }
    return out;
}

} // namespace gridora
