// Stand-ins until the settings, project and Type 2 code lands in the core.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include "painting/TypeOne.h"
#include "storage/AtomicFile.h"
#include "storage/ProjectFile.h"
#include "storage/SettingKeys.h"
#include "storage/Settings.h"

namespace gridora {

namespace {
// Reads the file as plain bytes, without Unicode handling; the result is false when the file
// cannot be loaded.
bool loadIni(const std::filesystem::path& file, CSimpleIniA& ini)
{
    ini.SetUnicode(false);
    return ini.LoadFile(file.c_str()) == SI_OK;
}
// Serialises the whole ini to text and writes it through writeFileAtomically; a failure there
// becomes one message naming the file, without the underlying cause.
FileResult saveIni(const std::filesystem::path& file, CSimpleIniA& ini)
{
    std::string text;
    ini.Save(text);
    if (auto r = writeFileAtomically(file, text); !r)
        return FileResult::failure("Unable to write to " + file.string());
    return {};
}
} // namespace

void LoadSettings(const std::filesystem::path& file, std::string_view section, ControlValues& values)
{
    CSimpleIniA ini(false, false, false);
    // A missing or unreadable file is not an error here: each key then reads as absent, and
    // applySettingText gets nullopt for it.
    loadIni(file, ini);
    // Every key of the load order is looked up in the given section and handed to
    // applySettingText, present or not.
    for (const SettingKey* key : settingKeysInLoadOrder()) {
        const char* text = ini.GetValue(std::string(section).c_str(), std::string(key->name).c_str(), nullptr);
        applySettingText(values, *key, text ? std::optional<std::string_view>(text) : std::nullopt);
    }
}

FileResult SaveSettings(const std::filesystem::path& file, const ControlValues& values)
{
    CSimpleIniA ini(false, false, false);
    // Loading first keeps the file's other sections and keys; only the save-order keys under
    // "Settings" are replaced, whatever section LoadSettings was given.
    loadIni(file, ini);
    for (const SettingKey& key : settingKeysInSaveOrder())
        ini.SetValue("Settings", std::string(key.name).c_str(), settingText(values, key).c_str());
    return saveIni(file, ini);
}

std::optional<std::string> readSettingsText(const std::filesystem::path& file, std::string_view section,
                                            std::string_view key)
{
    CSimpleIniA ini(false, false, false);
    loadIni(file, ini);
    const char* v = ini.GetValue(std::string(section).c_str(), std::string(key).c_str(), nullptr);
    return v ? std::optional<std::string>(v) : std::nullopt;
}

FileResult writeSettingsText(const std::filesystem::path& file, std::string_view section, std::string_view key,
                             std::string_view value)
{
    CSimpleIniA ini(false, false, false);
    // The same read, change and rewrite as SaveSettings, for a single key in any section.
    loadIni(file, ini);
    ini.SetValue(std::string(section).c_str(), std::string(key).c_str(), std::string(value).c_str());
    return saveIni(file, ini);
}

FileResult writeDeliveredSettings(const std::filesystem::path& file)
{
    ControlValues values;
    // Swatches 0 to 5 come from DesignSwatchColours, and the other values are set here;
    // SetQuickSize then runs on them before everything is saved under "Settings".
    for (std::size_t i = 0; i < 6; ++i)
        values.swatches[i] = DesignSwatchColours[i];
    values.baseplate = 5;
    values.horPlates = 24;
    values.verPlates = 16;
    values.startDefaults = false;
    SetQuickSize(values);
    return SaveSettings(file, values);
}

FileResult WriteProject(const std::filesystem::path& file, const Painting&, const ControlValues&)
{
    return FileResult::failure(file.string() + ": projects are not available yet");
}

FileResult ReadProject(const std::filesystem::path& file, Painting&, ControlValues&)
{
    return FileResult::failure(file.string() + ": projects are not available yet");
}

} // namespace gridora
