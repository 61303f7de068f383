/*
 * Declares the settings-file calls: all ControlValues loaded from a named section or saved, single
 * text values read or written by section and key, and the delivered defaults written out.
 */
#pragma once
#include "painting/ControlValues.h"
#include "storage/FileResult.h"
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
namespace gridora {
void LoadSettings(const std::filesystem::path& settingsFile, std::string_view iniSection, ControlValues& values);
FileResult SaveSettings(const std::filesystem::path& settingsFile, const ControlValues& values);
// Empty when the file, the section or the key is absent.
std::optional<std::string> readSettingsText(const std::filesystem::path& settingsFile, std::string_view section,
                                            std::string_view key);
FileResult writeSettingsText(const std::filesystem::path& settingsFile, std::string_view section,
                             std::string_view key, std::string_view value);
FileResult writeDeliveredSettings(const std::filesystem::path& settingsFile);
} // namespace gridora
