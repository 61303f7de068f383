#include "update/UpdateSettings.h"

#include "storage/Settings.h"

namespace gridora {

UpdateSettings readUpdateSettings(const std::filesystem::path& settingsFile)
{
    UpdateSettings settings;
    if (auto address = readSettingsText(settingsFile, UpdateSection, PageAddressKey); address && !address->empty())
        settings.pageAddress = *address;
    if (auto key = readSettingsText(settingsFile, UpdateSection, PublicKeyKey); key && !key->empty())
        settings.publicKey = *key;
    return settings;
}

} // namespace gridora
