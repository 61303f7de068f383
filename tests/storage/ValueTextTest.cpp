/*
 * Checks the text conversions behind settings and messages. `parseIniInteger` reads integers,
 * `Color2Hex` and `Hex2Color` handle six-digit colours, and `printableText` quotes arbitrary bytes
 * for display. The setting-key functions apply stored text to `ControlValues`, read values back as
 * text, and fix the load order. Most tests are tables of input and expected output, and each
 * failure message quotes the input.
 */
#include "settings/SettingKeys.h"
#include "storage/ValueText.h"

#include <gtest/gtest.h>

using namespace gridora;

TEST(ValueText, IntegersInDecimalAndHexadecimal)
{
    struct Case { const char* text; std::optional<int> value; };
    // Signs, surrounding blanks, and the `0x`, `0X` and `$` prefixes are accepted. Hex is read as
    // 32 bits and taken as `int`, so `$FFFFFFFF` gives -1. Decimal `2147483648` does not fit and
    // is rejected, as is the nine-digit `$123456789`. Trailing letters, fractions, a bare prefix
    // and empty text all give no value.
    const Case cases[] = {
        {"1200", 1200}, {"-5", -5}, {"+7", 7}, {" 42 ", 42}, {"0x10", 16}, {"0X1f", 31}, {"$10", 16},
        {"$FFFFFFFF", -1}, {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt}, {"abc", std::nullopt}, {"", std::nullopt}, {"12a", std::nullopt},
        {"0x", std::nullopt}, {"$123456789", std::nullopt}, {"1.5", std::nullopt}, {"yes", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseIniInteger(c.text), c.value) << '"' << c.text << '"';
}

TEST(ValueText, ColourText)
{
    // Output is six upper-case digits with leading zeros, e.g. `0x0A0B0C` gives `"0A0B0C"`.
    EXPECT_EQ(Color2Hex(0x00FF00), "00FF00");
    EXPECT_EQ(Color2Hex(0xFF0000), "FF0000");
    EXPECT_EQ(Color2Hex(0x0A0B0C), "0A0B0C");
    struct Case { const char* text; std::optional<std::uint32_t> colour; };
    // Only the first six digits count (`FF000012` gives `0xFF0000`). Five digits read as if a 0
    // followed (`FFFF0` gives `0xFFFF00`). Four digits, non-hex letters and blanks give no colour.
    const Case cases[] = {
        {"0080FF", 0x0080FF}, {"ff0000", 0xFF0000}, {"FF000012", 0xFF0000}, {"FFFF0", 0xFFFF00},
        {"FFFF", std::nullopt}, {"GG0000", std::nullopt}, {"", std::nullopt}, {"12 456", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Hex2Color(c.text), c.colour) << '"' << c.text << '"';
}

// Text quoted back in a message cannot steer a terminal: controls are escaped, UTF-8
// letters stay.
TEST(ValueText, PrintableTextEscapesControlsAndBrokenUtf8)
{
    struct Case { std::string text, shown; };
    // Controls and DEL become upper-case `\xHH`, while newline, return and tab use their short
    // escapes. Backslash and double quote are escaped too. Well-formed UTF-8 letters stay as they
    // are. A C1 control written in UTF-8, a cut-short sequence, an overlong form or a surrogate is
    // escaped byte by byte.
    const Case cases[] = {
        {"Pen width", "Pen width"},
        {"\x1b]0;TITLE\x07", "\\x1B]0;TITLE\\x07"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"one\ntwo\r\tthree", "one\\ntwo\\r\\tthree"},
        {"back\\slash \"quote\"", "back\\\\slash \\\"quote\\\""},
        {"\x7f", "\\x7F"},
        {"Gr\xC3\xBC\xC3\x9F \xE2\x82\xAC \xF0\x9F\x8E\xA8", "Gr\xC3\xBC\xC3\x9F \xE2\x82\xAC \xF0\x9F\x8E\xA8"},
        {"\xC2\x9B" "2J", "\\xC2\\x9B2J"},          // C1 control (CSI) as UTF-8
        {"\xFF\xC3", "\\xFF\\xC3"},                 // not UTF-8, cut short
        {"\xE0\x80\xAF", "\\xE0\\x80\\xAF"},     // overlong
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"},     // a surrogate
    };
    for (const Case& c : cases)
        EXPECT_EQ(printableText(c.text), c.shown) << c.shown;
}

TEST(SettingKeys, StoredTextIsReadLikeTheSettingsFile)
{
    // `field` points at a member, so one table can check different `int` fields of
    // `ControlValues`.
    struct Case { const char* key; const char* text; int ControlValues::*field; int expected; };
    // Key names match in any case (`grid SIZE`). Out-of-range and unreadable text give values that
    // differ by key. Grid size 100 gives 32 and `abc` gives 20, Type 7 gives 2 and `x` gives 1,
    // and Baseplate 9 gives -1.
    const Case cases[] = {
        {"Grid size", "100", &ControlValues::gridSize, 32},
        {"grid SIZE", "0x10", &ControlValues::gridSize, 16},
        {"Grid size", "$10", &ControlValues::gridSize, 16},
        {"Grid size", "abc", &ControlValues::gridSize, 20},
        {"Type", "2", &ControlValues::paintType, 2},
        {"Type", "7", &ControlValues::paintType, 2},
        {"Type", "x", &ControlValues::paintType, 1},
        {"Width", "10", &ControlValues::horSpin, 48},
        {"Baseplate", "9", &ControlValues::baseplate, -1},
        {"Baseplate", "7", &ControlValues::baseplate, 7},
    };
    for (const Case& c : cases) {
        ControlValues v;
        // `findSettingKey` is dereferenced without a check, so every key in the table must exist.
        applySettingText(v, *findSettingKey(c.key), std::string_view(c.text));
        EXPECT_EQ(v.*c.field, c.expected) << c.key << "=" << c.text;
    }
    ControlValues v;
    // `"2"` sets Autostart to true, while `"yes"` is not an integer and sets it to false.
    applySettingText(v, *findSettingKey("Autostart"), std::string_view("2"));
    EXPECT_TRUE(v.autoStart);
    applySettingText(v, *findSettingKey("Autostart"), std::string_view("yes"));
    EXPECT_FALSE(v.autoStart);
    // Both an unreadable colour and a missing value leave swatch 0 at `FF00FF`. There is no key
    // named `Colour 7`.
    applySettingText(v, *findSettingKey("Colour 1"), std::string_view("zz"));
    EXPECT_EQ(v.swatches[0], 0xFF00FFu);
    applySettingText(v, *findSettingKey("Colour 1"), std::nullopt);
    EXPECT_EQ(v.swatches[0], 0xFF00FFu);
    EXPECT_EQ(findSettingKey("Colour 7"), nullptr);
}

TEST(SettingKeys, LoadOrderReadsTheBaseplateBeforeTheSizes)
{
    // The load order has as many keys as the save order. Type comes first, then Baseplate, and the
    // pairs compared below must keep their relative order.
    const auto order = settingKeysInLoadOrder();
    ASSERT_EQ(order.size(), settingKeysInSaveOrder().size());
    std::vector<std::string_view> names;
    for (const SettingKey* key : order)
        names.push_back(key->name);
    EXPECT_EQ(names.front(), "Type");
    EXPECT_EQ(names[1], "Baseplate");
    const auto at = [&](std::string_view n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
    EXPECT_LT(at("Ver plates"), at("Grid size"));
    EXPECT_LT(at("Black"), at("Width"));
    EXPECT_LT(at("Height"), at("Autostart"));
    EXPECT_EQ(names.back(), "Colour 6");
    // A default `ControlValues` with only the baseplate changed reads back as decimal `"3"`,
    // Remove edge `"1"` and Colour 2 `"FF00FF"`.
    ControlValues v;
    v.baseplate = 3;
    EXPECT_EQ(settingText(v, *findSettingKey("Baseplate")), "3");
    EXPECT_EQ(settingText(v, *findSettingKey("Remove edge")), "1");
    EXPECT_EQ(settingText(v, *findSettingKey("Colour 2")), "FF00FF");
}
