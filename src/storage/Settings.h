#pragma once

#include "storage/FileResult.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace gridora {

// The section the program reads at start-up and writes when it closes.
inline constexpr std::string_view SettingsSection = "Settings";
// The optional section of stored defaults; the program reads it and never writes it.
inline constexpr std::string_view DefaultsSection = "Defaults";

// A settings file is a few kilobytes; anything this large is not one.
inline constexpr std::size_t SettingsSizeLimit = 16u << 20;

// The text of one key, as stored (trimmed); nothing when the file, section or key is
// missing or the file cannot be read. For the style and update keys.
std::optional<std::string> readSettingsText(const std::filesystem::path& file, std::string_view section,
                                            std::string_view key);

// Sets one key, keeping everything else in the file. Creates the folder when it is
// missing; the file is replaced in one step (temporary file renamed over it), so it is
// never half written. On failure: "Unable to write to <path>: <reason>".
FileResult writeSettingsText(const std::filesystem::path& file, std::string_view section, std::string_view key,
                             std::string_view value);

// The whole settings file for a change of some of its keys: a missing file is an empty
// one; a file that exists but cannot be read is a failure ("Unable to write to ..."),
// since replacing it would lose its other sections.
FileResult readSettingsForUpdate(const std::filesystem::path& file, std::string& text);
// Replaces the settings file with `text` as writeSettingsText does.
FileResult writeSettingsFile(const std::filesystem::path& file, const std::string& text);

} // namespace gridora
