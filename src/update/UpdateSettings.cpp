/*
 * Turns the build's two update macros into functions and reads the settings file's update address
 * and key. chooseUpdateKey then weighs that key against the built-in one, so readUpdateSettings
 * runs first and its settingsPublicKey feeds chooseUpdateKey.
 */
#include "update/UpdateSettings.h"

#include "storage/Settings.h"
#include "storage/ValueText.h"

// The build passes both values to this file alone (src/CMakeLists.txt), so that
// changing them rebuilds nothing else.
#ifndef GRIDORA_UPDATE_PUBLIC_KEY
#error "GRIDORA_UPDATE_PUBLIC_KEY must name the maker's public key"
#endif
#ifndef GRIDORA_UPDATE_KEY_FROM_SETTINGS
#define GRIDORA_UPDATE_KEY_FROM_SETTINGS 0
#endif

namespace gridora {

std::string_view builtInUpdatePublicKey()
{
    return GRIDORA_UPDATE_PUBLIC_KEY;
}

bool settingsUpdateKeyAccepted()
{
    return GRIDORA_UPDATE_KEY_FROM_SETTINGS != 0;
}

UpdateSettings readUpdateSettings(const std::filesystem::path& settingsFile)
{
    UpdateSettings settings;
    // An empty PageAddress counts as missing, so the default address stays.
    if (auto address = readSettingsText(settingsFile, UpdateSection, PageAddressKey); address && !address->empty())
        settings.pageAddress = *address;
    if (auto key = readSettingsText(settingsFile, UpdateSection, PublicKeyKey); key)
        settings.settingsPublicKey = std::string(trimBlanks(*key));
    return settings;
}

UpdateKeyChoice chooseUpdateKey(std::string_view trustedKey, std::string_view settingsKey, bool acceptSettingsKey)
{
    settingsKey = trimBlanks(settingsKey);
    // A settings key equal to the built-in one, blanks aside, gives no note, and the trusted key
    // is handed back as given, not trimmed.
    if (settingsKey.empty() || settingsKey == trimBlanks(trustedKey))
        return {std::string(trustedKey), {}};
    if (acceptSettingsKey)
        return {std::string(settingsKey), {}};
    return {std::string(trustedKey), "The settings file's PublicKey is ignored: only the built-in key is trusted."};
}

} // namespace gridora
