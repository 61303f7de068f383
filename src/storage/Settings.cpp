#include "storage/Settings.h"

#include "storage/AtomicFile.h"
#include "storage/FileText.h"
#include "storage/SettingKeys.h"
#include "storage/SettingsIni.h"

#include <system_error>

namespace gridora {

namespace {

// A settings file is a few kilobytes; anything this large is not one.
constexpr std::size_t SettingsSizeLimit = 16u << 20;

FileResult unableToWrite(const std::filesystem::path& file, const std::string& reason)
{
    return FileResult::failure("Unable to write to " + file.string() + ": " + reason);
}

// Reads the file for an update: a missing file is an empty one; a file that exists but
// cannot be read must not be replaced, or its other sections would be lost.
FileResult readForUpdate(const std::filesystem::path& file, std::string& text)
{
    std::string reason;
    if (readFileText(file, text, reason, SettingsSizeLimit) == ReadStatus::Failed)
        return unableToWrite(file, reason);
    return FileResult::success();
}

// Creates the missing folders, then replaces the file with `text` in one step.
FileResult writeWholeFile(const std::filesystem::path& file, const std::string& text)
{
    const std::filesystem::path folder = file.parent_path();
    std::error_code ec;
    if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
        std::filesystem::create_directories(folder, ec);
        if (ec)
            return unableToWrite(file, ec.message());
    }
    AtomicFile out(file);
    if (out.open())
        out.write(text);
    const FileResult written = out.commit();
    if (written)
        return written;
    // AtomicFile reports "<path>: <reason>"; keep the reason under this message.
    const std::string prefix = file.string() + ": ";
    const std::string& message = written.message;
    return unableToWrite(file, message.starts_with(prefix) ? message.substr(prefix.size()) : message);
}

} // namespace

void loadSettingsFromText(std::string_view iniText, std::string_view iniSection, ControlValues& values)
{
    SettingsIni ini;
    ini.parse(iniText);
    for (const SettingKey* key : settingKeysInLoadOrder()) {
        const std::optional<std::string> text = ini.value(iniSection, key->name);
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
    if (FileResult read = readForUpdate(settingsFile, text); !read)
        return read;
    return writeWholeFile(settingsFile, mergeSettingsText(text, values));
}

std::optional<std::string> readSettingsText(const std::filesystem::path& file, std::string_view section,
                                            std::string_view key)
{
    std::string text;
    std::string reason;
    if (readFileText(file, text, reason, SettingsSizeLimit) != ReadStatus::Read)
        return std::nullopt;
    SettingsIni ini;
    ini.parse(text);
    return ini.value(section, key);
}

FileResult writeSettingsText(const std::filesystem::path& file, std::string_view section, std::string_view key,
                             std::string_view value)
{
    std::string text;
    if (FileResult read = readForUpdate(file, text); !read)
        return read;
    SettingsIni ini;
    ini.parse(text);
    ini.setValue(section, key, value);
    return writeWholeFile(file, ini.text());
}

ControlValues deliveredSettingValues()
{
    ControlValues values;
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
    for (const SettingKey& key : settingKeysInSaveOrder())
        ini.setValue(DefaultsSection, key.name, settingText(values, key));
    return ini.text();
}

FileResult writeDeliveredSettings(const std::filesystem::path& file)
{
    return writeWholeFile(file, deliveredSettingsText());
}

} // namespace gridora
