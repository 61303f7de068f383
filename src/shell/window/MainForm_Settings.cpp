// The settings file from the window's side: loading into the controls in the reader's
// key order, saving, and "Default".
#include "window/MainForm.h"

#include "panels/ScopedFlag.h"

#include "settings/ControlSettings.h"

namespace gridora::shell {

// Reads every key of `section` (a missing one gives its default) and sets the
// controls in the reader's key order, each running its change handler as a setting
// does: the baseplate keys set the quick size, then "Width" and "Height" the manual size.
void TForm1::LoadSettings(std::string_view section)
{
    ControlValues values = readControls();
    gridora::LoadSettings(appFolders.settingsFile(), section, values);
    controls->load(values);
}

void TForm1::SaveSettings()
{
    const FileResult result = gridora::SaveSettings(appFolders.settingsFile(), readControls());
    if (!result)
        showFileError(result.message);
}

// "Project" > "Default": the stored defaults, then a new painting.
void TForm1::SetDefaults()
{
    {
        const ScopedFlag loading(ControlsReady, false);
        LoadSettings(DefaultsSection);
    }
    StartGridora();
}

} // namespace gridora::shell
