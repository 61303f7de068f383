#pragma once

#include "painting/ControlValues.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace gridora {

// How a key's value is written and read.
enum class KeyForm { Integer, Switch, Spin, Colour, Choice };

// One key of the settings file and the control value it holds.
struct SettingKey
{
    std::string_view name;   // as written; matched without regard to case
    KeyForm form;
    int fallback;            // built-in default (a colour as 0xRRGGBB)
    int min;                 // range of the control (integers and spins)
    int max;
    int ControlValues::*number = nullptr;  // integer and spin keys
    bool ControlValues::*flag = nullptr;   // switch keys
    int swatch = -1;                       // colour keys: 0..5 for Shape1..Shape6
    std::string ControlValues::*text = nullptr;  // choice keys
    // Choice keys: the choice a stored text names, in its own spelling, or nothing when
    // it names none; the value is then `textFallback`.
    std::optional<std::string> (*choose)(std::string_view) = nullptr;
    std::string_view textFallback;
};

// Every stored key in the order SaveSettings writes them ("Type" first, "Colour 6" last;
// "Bead range" follows the baseplate keys).
std::span<const SettingKey> settingKeysInSaveOrder();
// The same keys in the order LoadSettings reads them: "Type", the baseplate keys and the
// bead range, the shape bars, shares and manual size, the switches, the colours.
std::span<const SettingKey* const> settingKeysInLoadOrder();
// The key of that name (any case), or nullptr.
const SettingKey* findSettingKey(std::string_view name);

// Sets the key's control value from its stored text as the settings reader does: a
// missing text or one that cannot be read gives the built-in default, a number outside
// the control's range is brought to its nearest end, "Type" 1 is type 1 and any other
// integer type 2, a "Baseplate" outside 0..7 leaves no entry selected (-1), and a choice
// is matched without regard to case (a text that names no choice gives the default).
void applySettingText(ControlValues& values, const SettingKey& key, const std::optional<std::string_view>& text);

// The text the settings writer stores for the key.
std::string settingText(const ControlValues& values, const SettingKey& key);

} // namespace gridora
