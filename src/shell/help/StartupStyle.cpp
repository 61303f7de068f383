/*
 * Picks the style to start with from the settings file: the plain style when the file is absent,
 * UseVisualStyles is 0 or the stored name is the plain one; the table's own spelling of a known
 * name; otherwise the default style, with a not-found message and the flag set.
 */
#include "StartupStyle.h"

#include "VisualStyleTable.h"

#include "storage/Settings.h"
#include "storage/ValueText.h"

#include <system_error>

namespace gridora::shell {

StartupStyle chooseStartupStyle(const std::filesystem::path& settingsFile)
{
    const std::string plain(PlainStyleName);
    std::error_code error;
    // The error_code form does not throw, and an error while checking counts as no file.
    if (!std::filesystem::exists(settingsFile, error))
        return {plain};

    // A switch is on for any integer but 0; a value that is no integer keeps the default, on.
    const std::optional<std::string> useStyles = readSettingsText(settingsFile, SettingsSection, "UseVisualStyles");
    if (useStyles && parseIniInteger(*useStyles).value_or(1) == 0)
        return {plain};

    const std::string stored =
        readSettingsText(settingsFile, SettingsSection, "VisualStyle").value_or(std::string(DefaultStyleName));
    if (equalsIgnoringCase(stored, PlainStyleName))
        return {plain};
    if (const VisualStyleEntry* style = findVisualStyle(stored))
        return {std::string(style->name)};
    return {std::string(DefaultStyleName), "Style '" + stored + "' not found", true};
}

} // namespace gridora::shell
