#include "CliRun.h"

#include "settings/DeliveredValues.h"

namespace gridora::cli {

// The renderer's values are the core's delivered values, which the web page shares.
ControlValues deliveredDefaults()
{
    return gridora::deliveredDefaults();
}

ControlValues controlValuesFor(const CliOptions& options)
{
    return gridora::controlValuesFor(ValueRequest{options.settingsFile, options.settingsSection, options.settings,
                                                  options.beads, options.plates, options.size});
}

} // namespace gridora::cli
