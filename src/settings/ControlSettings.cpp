/*
 * Loads and saves control values through INI text. It reads every key from one section, merges the
 * saved keys into existing text and builds the delivered template of defaults. The file functions
 * wrap the text ones: LoadSettings reads the file and calls loadSettingsFromText. SaveSettings
 * reads the file for update and writes back mergeSettingsText's result.
 */
#include "settings/ControlSettings.h"

#include "settings/SettingKeys.h"
#include "storage/FileText.h"
#include "storage/SettingsIni.h"

namespace gridora {

void loadSettingsFromText(std::string_view iniText, std::string_view iniSection, ControlValues& values)
{
    SettingsIni ini;
    ini.parse(iniText);
    for (const SettingKey* key : settingKeysInLoadOrder()) {
        const std::optional<std::string> text = ini.value(iniSection, key->name);
        // An absent key passes an empty optional, for applySettingText to handle.
        applySettingText(values, *key,
                         text ? std::optional<std::string_view>(*text) : std::optional<std::string_view>());
    }
}

void LoadSettings(const std::filesystem::path& settingsFile, std::string_view iniSection, ControlValues& values)
{
    std::string text;
    std::string reason;
    // Whatever went wrong, an empty file gives every key its default.
    if (readFileText(settingsFile, text, reason, SettingsSizeLimit) != ReadStatus::Read)
        text.clear();
    loadSettingsFromText(text, iniSection, values);
}

std::string mergeSettingsText(std::string_view iniText, const ControlValues& values)
{
    SettingsIni ini;
    ini.parse(iniText);
    for (const SettingKey& key : settingKeysInSaveOrder())
        ini.setValue(SettingsSection, key.name, settingText(values, key));
    return ini.text();
}

FileResult SaveSettings(const std::filesystem::path& settingsFile, const ControlValues& values)
{
    std::string text;
    if (FileResult read = readSettingsForUpdate(settingsFile, text); !read)
        return read;
    return writeSettingsFile(settingsFile, mergeSettingsText(text, values));
}

ControlValues deliveredSettingValues()
{
    ControlValues values;
    // Everything not set here keeps ControlValues' own defaults.
    values.swatches = DesignSwatchColours;
    values.baseplate = 5;  // "50 x 50 pegs"
    values.horPlates = 24;
    values.verPlates = 16;
    return values;
}

std::string deliveredSettingsText()
{
    const ControlValues values = deliveredSettingValues();
    SettingsIni ini;
    // The INI starts empty, so the text holds only the Defaults section.
    for (const SettingKey& key : settingKeysInSaveOrder())
        ini.setValue(DefaultsSection, key.name, settingText(values, key));
    return ini.text();
}

FileResult writeDeliveredSettings(const std::filesystem::path& file)
{
    return writeSettingsFile(file, deliveredSettingsText());
}

} // namespace gridora
