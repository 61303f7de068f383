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
// The maker's Ed25519 public key (base64) that every update file must be signed with.
inline constexpr std::string_view DefaultUpdatePublicKey = "FYGZrCAf9TptgcJFHybD7BMlmbs6oZWBAUupyTYVG3U=";

// The program's own version, compared with the version on the web.
inline constexpr std::string_view OwnVersion = "5.0.4.0";

// Where the update check looks and whose signature it accepts.
struct UpdateSettings
{
    std::string pageAddress{DefaultUpdatePageAddress};
    std::string publicKey{DefaultUpdatePublicKey};
};

// The two update keys of the settings file; a missing file, key or empty value gives
// the built-in value.
UpdateSettings readUpdateSettings(const std::filesystem::path& settingsFile);

} // namespace gridora
