#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace gridora {

// The section and keys of the settings file that point the update check elsewhere.
// The program reads them and never writes them.
inline constexpr std::string_view UpdateSection = "Update";
inline constexpr std::string_view PageAddressKey = "PageAddress";
inline constexpr std::string_view PublicKeyKey = "PublicKey";

// The address of the information page that describes the newest version.
inline constexpr std::string_view DefaultUpdatePageAddress = "https://updates.korvex.invalid/gridora-creator/update.htm";

// The maker's Ed25519 public key (base64) built into the program: every release must be
// signed with its secret key. The build sets it (GRIDORA_UPDATE_PUBLIC_KEY).
std::string_view builtInUpdatePublicKey();

// True only in builds made with GRIDORA_UPDATE_KEY_FROM_SETTINGS on, which are meant for
// testing an update server: there a PublicKey in the settings file replaces the
// built-in key. Elsewhere whoever can write the settings file could choose whose
// signature the program accepts, so the key there is ignored.
bool settingsUpdateKeyAccepted();

// The program's own version, compared with the version on the web.
inline constexpr std::string_view OwnVersion = "5.0.4.0";

// What the settings file says about the update check.
struct UpdateSettings
{
    std::string pageAddress{DefaultUpdatePageAddress};
    // The PublicKey the file names, empty when it names none. Not trusted by itself:
    // chooseUpdateKey decides whether it counts.
    std::string settingsPublicKey;
};

// Reads the two update keys of the settings file; a missing file, key or empty value
// gives the built-in address and no key.
UpdateSettings readUpdateSettings(const std::filesystem::path& settingsFile);

// The key whose signatures the update check accepts.
struct UpdateKeyChoice
{
    std::string publicKey;
    // Says that the settings file's key was passed over; empty when the file names no
    // other key or when its key is used.
    std::string note;
};

// `trustedKey`, unless `acceptSettingsKey` and the settings file names a key
// (`settingsKey`, blanks around it ignored), which then takes its place.
UpdateKeyChoice chooseUpdateKey(std::string_view trustedKey, std::string_view settingsKey, bool acceptSettingsKey);

} // namespace gridora
