/*
 * Decides the start-up style from the settings file, checking in this order: a missing file, then
 * the UseVisualStyles switch, then the stored VisualStyle name, and last the default together with
 * a request to store it.
 */
#include "styles/StartupStyle.h"

#include "styles/VisualStyleTable.h"

#include "storage/Settings.h"
#include "storage/ValueText.h"

#include <system_error>

namespace gridora::shell {
namespace {

StartupStyle use(std::string_view name)
{
    StartupStyle style;
    style.name = name;
    return style;
}

} // namespace

StartupStyle chooseStartupStyle(const std::filesystem::path& settingsFile)
{
    std::error_code error;
    // A failed existence check counts as no file, because this overload of exists returns false on
    // error instead of throwing.
    if (!std::filesystem::exists(settingsFile, error))
        return use(PlainStyleName);

    // A switch is on for any integer but 0; a value that is no integer keeps the default, on.
    const std::optional<std::string> useStyles = readSettingsText(settingsFile, SettingsSection, "UseVisualStyles");
    if (useStyles && parseIniInteger(*useStyles).value_or(1) == 0)
        return use(PlainStyleName);

    const std::string stored =
        readSettingsText(settingsFile, SettingsSection, "VisualStyle").value_or(std::string(DefaultStyleName));
    if (equalsIgnoringCase(stored, PlainStyleName))
        return use(PlainStyleName);
    // The returned name is the table entry's own spelling, not the stored text, so whatever case
    // the file uses is normalised.
    if (const VisualStyleEntry* style = findVisualStyle(stored))
        return use(style->name);
    StartupStyle fallback = use(DefaultStyleName);
    fallback.errorMessage = "Style '" + stored + "' not found";
    fallback.storeDefault = true;
    return fallback;
}

} // namespace gridora::shell
