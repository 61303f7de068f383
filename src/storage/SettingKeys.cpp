/*
 * Holds a table of thirty setting keys, each tying a name in the settings file to a form, a
 * fallback, a range and either the ControlValues member or the swatch slot it fills. The table is
 * built once on first use. Save order is table order, and load order is a fixed list of pointers
 * into the same table. findSettingKey matches names after trimming and without regard to case.
 * applySettingText turns stored text into a value, using the fallback or the range where needed,
 * and settingText turns a value back into text.
 */
#include "storage/SettingKeys.h"

#include "storage/ValueText.h"

#include <algorithm>
#include <array>

namespace gridora {

namespace {

using CV = ControlValues;

// Integer and spin keys differ only in their form: both carry a number member, no flag, and swatch
// -1.
SettingKey integerKey(std::string_view name, int fallback, int min, int max, int CV::*member)
{
    return {name, KeyForm::Integer, fallback, min, max, member, nullptr, -1};
}
SettingKey spinKey(std::string_view name, int fallback, int min, int max, int CV::*member)
{
    return {name, KeyForm::Spin, fallback, min, max, member, nullptr, -1};
}
SettingKey switchKey(std::string_view name, bool fallback, bool CV::*flag)
{
    // A switch keeps its fallback as 0 or 1; applySettingText ignores the 0..1 range and treats
    // any nonzero parse as true.
    return {name, KeyForm::Switch, fallback ? 1 : 0, 0, 1, nullptr, flag, -1};
}
SettingKey colourKey(std::string_view name, int swatch)
{
    // A colour key has no member. Its swatch index selects the slot in values.swatches, and every
    // colour key shares DefaultSwatchColour as its fallback.
    return {name, KeyForm::Colour, int(DefaultSwatchColour), 0, 0xFFFFFF, nullptr, nullptr, swatch};
}

const std::array<SettingKey, 30>& keyTable()
{
    using namespace limits;
    // Function-local static, built on the first call, so the addresses handed out by the load
    // order and findSettingKey stay valid for the rest of the program.
    static const std::array<SettingKey, 30> table{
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
    // Built once as pointers into the static table. For example, load position 1 holds table index
    // 14 ("Baseplate"), and position 4 holds index 1 ("Grid size").
    static const auto order = [] {
        const auto& t = keyTable();
        // Type; Baseplate, Hor plates, Ver plates; the six bars; shares, Width, Height;
        // the seven switches; the six colours.
        constexpr std::array<int, 30> indices{0,  14, 15, 16, 1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                              12, 13, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29};
        std::array<const SettingKey*, 30> keys{};
        for (std::size_t i = 0; i < indices.size(); ++i)
            keys[i] = &t[std::size_t(indices[i])];
        return keys;
    }();
    return order;
}

const SettingKey* findSettingKey(std::string_view name)
{
    // Linear search through the thirty distinct names; the query is trimmed, so " grid SIZE "
    // finds "Grid size". An unknown name gives nullptr.
    for (const SettingKey& key : keyTable())
        if (equalsIgnoringCase(key.name, trimBlanks(name)))
            return &key;
    return nullptr;
}

void applySettingText(ControlValues& values, const SettingKey& key, const std::optional<std::string_view>& text)
{
    // Missing text, or text that Hex2Color rejects, stores the fallback colour in the key's swatch
    // slot; "zz0000" gives the fallback.
    if (key.form == KeyForm::Colour) {
        const std::optional<std::uint32_t> colour = text ? Hex2Color(*text) : std::nullopt;
        values.swatches[std::size_t(key.swatch)] = colour.value_or(std::uint32_t(key.fallback));
        return;
    }
    const std::optional<std::int32_t> parsed = text ? parseIniInteger(*text) : std::nullopt;
    if (key.form == KeyForm::Switch) {
        // Absent or unparsable text gives the fallback; "0x10" parses to 16 and sets the flag
        // true.
        values.*key.flag = parsed ? *parsed != 0 : key.fallback != 0;
        return;
    }
    const int value = parsed.value_or(key.fallback);
    // Type keeps only 1 or 2: any value other than 1, such as 0 or 7, becomes 2. Baseplate outside
    // its range becomes -1 instead of being clamped. Every other number is clamped, so a value
    // below key.min is stored as key.min.
    if (key.number == &CV::paintType)
        values.paintType = value == 1 ? 1 : 2;
    else if (key.number == &CV::baseplate)
        values.baseplate = (value >= key.min && value <= key.max) ? value : -1;
    else
        values.*key.number = std::clamp(value, key.min, key.max);
}

std::string settingText(const ControlValues& values, const SettingKey& key)
{
    // Only Integer and Spin keys fall through to read the number member; the other two forms
    // return before it.
    switch (key.form) {
    case KeyForm::Colour:
        return Color2Hex(values.swatches[std::size_t(key.swatch)]);
    case KeyForm::Switch:
        return values.*key.flag ? "1" : "0";
    case KeyForm::Integer:
    case KeyForm::Spin:
        break;
    }
    return std::to_string(values.*key.number);
}

} // namespace gridora
