/*
 * Builds the control values a caller starts from: fixed defaults, then a request's settings file,
 * single KEY=VALUE settings, bead range and size, applied in that order so that each later step
 * overrides the earlier ones.
 */
#include "settings/DeliveredValues.h"

#include "painting/PaintingSize.h"
#include "settings/ControlSettings.h"
#include "settings/SettingKeys.h"

namespace gridora {

ControlValues deliveredDefaults()
{
    ControlValues values;
    for (std::size_t i = 0; i < values.swatches.size(); ++i)
        values.swatches[i] = DesignSwatchColours[i];
    values.baseplate = 5;
    values.horPlates = 24;
    values.verPlates = 16;
    SetQuickSize(values);
    return values;
}

ControlValues controlValuesFor(const ValueRequest& request)
{
    ControlValues values = deliveredDefaults();
    // Every key is read, so a key missing from the file takes its built-in default.
    if (request.settingsFile)
        LoadSettings(*request.settingsFile, request.settingsSection.value_or(std::string(SettingsSection)), values);
    for (const auto& [key, text] : request.settings)
        applySettingText(values, *findSettingKey(key), std::string_view(text));
    if (request.beads)
        values.beadRange = *request.beads;
    values.paintWidth = values.horSpin;
    values.paintHeight = values.verSpin;
    // The quick size from the plates is recomputed after the spins were copied, and an explicit
    // size, applied last, wins over both.
    if (request.plates)
        SetQuickSize(values);
    if (request.size) {
        values.paintWidth = request.size->first;
        values.paintHeight = request.size->second;
    }
    return values;
}

} // namespace gridora
