#pragma once

#include "CliOptions.h"

#include "painting/ControlValues.h"
#include "painting/PaintingModel.h"

#include <ostream>
#include <string>

namespace gridora::cli {

// Why the baseplate outputs cannot be made with these control values (no baseplate
// chosen, a wanted list for bead boards, or a build without PDF support); empty when
// they can or none is asked for. Checked before anything is painted.
std::string plateOutputsUsageError(const CliOptions& options, const ControlValues& values);

// Writes the build sheet, the parts list and the wanted list that the options ask for;
// every file is tried even after a failure. Returns ExitOk or ExitFileError.
int writePlateOutputs(const CliOptions& options, const Painting& painting, const ControlValues& values,
                      std::ostream& err);

} // namespace gridora::cli
