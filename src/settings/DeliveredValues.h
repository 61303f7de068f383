#pragma once

#include "painting/ControlValues.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace gridora {

// The control values the renderer and the web page start from: the built-in defaults
// with the swatches' design colours and a 24 x 16 plate quick size of "50 x 50 pegs".
ControlValues deliveredDefaults();

// What a caller asks to change in the delivered values, in the order it is applied.
struct ValueRequest
{
    std::optional<std::string> settingsFile;                    // read whole, every key
    std::optional<std::string> settingsSection;                 // the file's section; "Settings" when none
    std::vector<std::pair<std::string, std::string>> settings;  // KEY=VALUE, each a known key
    std::optional<std::string> beads;                           // a known bead range's id
    bool plates = false;                                        // the size from the plates
    std::optional<std::pair<int, int>> size;                    // the painting's size in pixels
};

// The delivered values after the settings file, the single settings, the bead range and
// the size the request names.
ControlValues controlValuesFor(const ValueRequest& request);

} // namespace gridora
