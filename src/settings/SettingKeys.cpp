/*
 * Describes each stored setting as a SettingKey in one static table and turns stored texts into
 * control values and back. The save order is the table order, the load order is a fixed
 * permutation of pointers into it, and lookup by name scans it. applySettingText dispatches on the
 * key's form to write through the matching member pointer or swatch index. settingText reads the
 * same member back as text.
 */
#include "settings/SettingKeys.h"

#include "plates/BeadColours.h"
#include "storage/ValueText.h"

#include <algorithm>
#include <array>

namespace gridora {

namespace {

using CV = ControlValues;

// The helpers fill the aggregate in SettingKey's field order, leaving the pointers a form does not
// use null and the swatch at -1.
SettingKey integerKey(std::string_view name, int fallback, int min, int max, int CV::*member)
{
    return {name, KeyForm::Integer, fallback, min, max, member, nullptr, -1, nullptr, nullptr, {}};
}
SettingKey spinKey(std::string_view name, int fallback, int min, int max, int CV::*member)
{
    return {name, KeyForm::Spin, fallback, min, max, member, nullptr, -1, nullptr, nullptr, {}};
}
SettingKey switchKey(std::string_view name, bool fallback, bool CV::*flag)
{
    // A switch's range is 0..1 and its default is stored as 1 or 0, so applySettingText can
    // compare it with zero.
    return {name, KeyForm::Switch, fallback ? 1 : 0, 0, 1, nullptr, flag, -1, nullptr, nullptr, {}};
}
SettingKey colourKey(std::string_view name, int swatch)
{
    // Every colour key shares one default and the 24-bit range; its swatch index selects the entry
    // of values.swatches.
    return {name, KeyForm::Colour, int(DefaultSwatchColour), 0, 0xFFFFFF, nullptr, nullptr, swatch,
            nullptr, nullptr, {}};
}
SettingKey choiceKey(std::string_view name, std::string CV::*member,
                     std::optional<std::string> (*choose)(std::string_view), std::string_view fallback)
{
    return {name, KeyForm::Choice, 0, 0, 0, nullptr, nullptr, -1, member, choose, fallback};
}

// The table holds exactly this many entries, and the load order's index array uses the same count.
constexpr std::size_t KeyCount = 31;

const std::array<SettingKey, KeyCount>& keyTable()
{
    using namespace limits;
    // As a function-local static, the table is built on the first call and its addresses stay
    // valid for the rest of the run, which the load order's stored pointers rely on.
    static const std::array<SettingKey, KeyCount> table{
        integerKey("Type", 1, 1, 2, &CV::paintType),
        integerKey("Grid size", 20, GridSizeMin, GridSizeMax, &CV::gridSize),
        integerKey("Minimum size", 10, MinBarMin, MinBarMax, &CV::minBar),
        integerKey("Pen width", 4, WidthBarMin, WidthBarMax, &CV::widthBar),
        integerKey("Iterations", 5, IterBarMin, IterBarMax, &CV::iterBar),
        integerKey("Ratio size", 30, RatioBarMin, RatioBarMax, &CV::ratioBar),
        integerKey("Cell size", 40, MaxCellBarMin, MaxCellBarMax, &CV::maxCellBar),
        spinKey("Reds", 10, ShareMin, ShareMax, &CV::redShare),
        spinKey("Blues", 10, ShareMin, ShareMax, &CV::blueShare),
        spinKey("Yellow", 10, ShareMin, ShareMax, &CV::yellowShare),
        spinKey("Whites", 60, ShareMin, ShareMax, &CV::whiteShare),
        spinKey("Black", 10, ShareMin, ShareMax, &CV::blackShare),
        spinKey("Width", 1200, SizeSpinMin, SizeSpinMax, &CV::horSpin),
        spinKey("Height", 800, SizeSpinMin, SizeSpinMax, &CV::verSpin),
        integerKey("Baseplate", 0, BaseplateMin, BaseplateMax, &CV::baseplate),
        spinKey("Hor plates", 1, PlatesMin, PlatesMax, &CV::horPlates),
        spinKey("Ver plates", 1, PlatesMin, PlatesMax, &CV::verPlates),
        choiceKey("Bead range", &CV::beadRange, beadRangeId, DefaultBeadRange),
        switchKey("Autostart", false, &CV::autoStart),
        switchKey("Autorefresh", true, &CV::autoRefresh),
        switchKey("Automerge", false, &CV::autoMerge),
        switchKey("Autosave", false, &CV::autoSave),
        switchKey("Randomise", true, &CV::randomise),
        switchKey("Remove edge", true, &CV::drawEdge),
        switchKey("Start defaults", true, &CV::startDefaults),
        colourKey("Colour 1", 0),
        colourKey("Colour 2", 1),
        colourKey("Colour 3", 2),
        colourKey("Colour 4", 3),
        colourKey("Colour 5", 4),
        colourKey("Colour 6", 5),
    };
    return table;
}

} // namespace

std::span<const SettingKey> settingKeysInSaveOrder()
{
    return keyTable();
}

std::span<const SettingKey* const> settingKeysInLoadOrder()
{
    // Built once; indices[i] names the table entry read in place i, so place 1 of the order is
    // table entry 14, Baseplate.
    static const auto order = [] {
        const auto& t = keyTable();
        // Type; Baseplate, Hor plates, Ver plates, Bead range; the six bars; shares,
        // Width, Height; the seven switches; the six colours.
        constexpr std::array<int, KeyCount> indices{0,  14, 15, 16, 17, 1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                                    12, 13, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30};
        std::array<const SettingKey*, KeyCount> keys{};
        for (std::size_t i = 0; i < indices.size(); ++i)
            keys[i] = &t[std::size_t(indices[i])];
        return keys;
    }();
    return order;
}

const SettingKey* findSettingKey(std::string_view name)
{
    // A linear scan with the given name passed through trimBlanks; the first case-insensitive
    // match is returned, so "grid SIZE" finds "Grid size".
    for (const SettingKey& key : keyTable())
        if (equalsIgnoringCase(key.name, trimBlanks(name)))
            return &key;
    return nullptr;
}

void applySettingText(ControlValues& values, const SettingKey& key, const std::optional<std::string_view>& text)
{
    if (key.form == KeyForm::Choice) {
        // A missing text and a text that choose rejects both end at the key's textFallback.
        std::optional<std::string> chosen = text ? key.choose(*text) : std::nullopt;
        values.*key.text = chosen ? std::move(*chosen) : std::string(key.textFallback);
        return;
    }
    if (key.form == KeyForm::Colour) {
        const std::optional<std::uint32_t> colour = text ? Hex2Color(*text) : std::nullopt;
        values.swatches[std::size_t(key.swatch)] = colour.value_or(std::uint32_t(key.fallback));
        return;
    }
    // Switches, integers and spins share one parse; an unreadable text leaves parsed empty and
    // selects the fallback.
    const std::optional<std::int32_t> parsed = text ? parseIniInteger(*text) : std::nullopt;
    if (key.form == KeyForm::Switch) {
        // Any nonzero number reads as on, so "2" sets the flag.
        values.*key.flag = parsed ? *parsed != 0 : key.fallback != 0;
        return;
    }
    const int value = parsed.value_or(key.fallback);
    // Two keys bypass clamping. Type maps 1 to 1 and any other integer, 0 or 5 alike, to 2.
    // Baseplate keeps an in-range value and turns anything else into -1 rather than its nearest
    // end. Every other integer or spin is clamped, so a value above max becomes max.
    if (key.number == &CV::paintType)
        values.paintType = value == 1 ? 1 : 2;
    else if (key.number == &CV::baseplate)
        values.baseplate = (value >= key.min && value <= key.max) ? value : -1;
    else
        values.*key.number = std::clamp(value, key.min, key.max);
}

std::string settingText(const ControlValues& values, const SettingKey& key)
{
    // Colours, switches and choices return from inside the switch; integers and spins fall through
    // to the number written in decimal.
    switch (key.form) {
    case KeyForm::Colour:
        return Color2Hex(values.swatches[std::size_t(key.swatch)]);
    case KeyForm::Switch:
        return values.*key.flag ? "1" : "0";
    case KeyForm::Choice:
        return values.*key.text;
    case KeyForm::Integer:
    case KeyForm::Spin:
        break;
    }
    return std::to_string(values.*key.number);
}

} // namespace gridora
