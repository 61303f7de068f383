#include "CliRun.h"

#include "painting/PaintingSize.h"
#include "settings/ControlSettings.h"
#include "settings/SettingKeys.h"

namespace gridora::cli {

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

ControlValues controlValuesFor(const CliOptions& options)
{
    ControlValues values = deliveredDefaults();
    // Every key is read, so a key missing from the file takes its built-in default.
    if (options.settingsFile)
        LoadSettings(*options.settingsFile, options.settingsSection.value_or(std::string(SettingsSection)), values);
    for (const auto& [key, text] : options.settings)
        applySettingText(values, *findSettingKey(key), std::string_view(text));
    if (options.beads)
        values.beadRange = *options.beads;
    values.paintWidth = values.horSpin;
    values.paintHeight = values.verSpin;
    if (options.plates)
        SetQuickSize(values);
    if (options.size) {
        values.paintWidth = options.size->first;
        values.paintHeight = options.size->second;
    }
    return values;
}

} // namespace gridora::cli
