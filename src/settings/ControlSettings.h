#pragma once

#include "painting/ControlValues.h"
#include "storage/FileResult.h"
#include "storage/Settings.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace gridora {

// Reads every stored key (all but the two style keys) from `iniSection` into `values`,
// in the order settingKeysInLoadOrder() gives. Section and key names match without
// regard to case. A missing or unreadable file, section or key, or a value that cannot
// be read, gives the key's built-in default; values outside a control's range are
// clamped. The file is read once, before anything changes, so the load is never left
// half done. paintWidth/paintHeight and cutToGrid are not keys and stay as they were.
void LoadSettings(const std::filesystem::path& settingsFile, std::string_view iniSection, ControlValues& values);

// Writes every stored key into "Settings" in save order, keeping the other sections,
// keys and comments of the file. Creates the folder when it is missing. The file is
// replaced in one step (temporary file renamed over it), so it is never half written.
// On failure: "Unable to write to <path>: <reason>".
FileResult SaveSettings(const std::filesystem::path& settingsFile, const ControlValues& values);

// The values the delivered settings template holds in its "Defaults" section: the
// built-in defaults with the swatches' design colours and the quick size of 24 x 16
// plates of "50 x 50 pegs" (1200 x 800).
ControlValues deliveredSettingValues();
// The text of the delivered template: only a "Defaults" section with every stored key.
std::string deliveredSettingsText();
// Writes the delivered template as the settings file, creating the folder. Used when
// no settings file exists yet.
FileResult writeDeliveredSettings(const std::filesystem::path& file);

// The same reading and merging on text in memory, without a file.
void loadSettingsFromText(std::string_view iniText, std::string_view iniSection, ControlValues& values);
// The file text after SaveSettings wrote `values` into `iniText`.
std::string mergeSettingsText(std::string_view iniText, const ControlValues& values);

} // namespace gridora
