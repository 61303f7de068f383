#pragma once

#include <filesystem>
#include <string>

namespace gridora::shell {

// The look the program starts with, decided from the settings file before any window
// exists.
struct StartupStyle
{
    std::string name;          // the style to set, as the style list spells it
    std::string errorMessage;  // "Style '<name>' not found" when the stored name is unknown
    bool storeDefault = false; // write the default name back as "VisualStyle"
};

// No settings file, or "UseVisualStyles" off, gives the plain look; otherwise the
// stored "VisualStyle" (default "Sky"), matched without regard to case; an unknown
// name gives "Sky", the message and the request to store "Sky".
StartupStyle chooseStartupStyle(const std::filesystem::path& settingsFile);

} // namespace gridora::shell
