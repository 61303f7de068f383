#pragma once

#include "CliOptions.h"

#include "painting/ControlValues.h"

#include <ostream>

namespace gridora::cli {

// Exit codes of the renderer.
// ExitNotPainted: the settings make no painting (a canvas too small for Type 2).
enum ExitCode : int { ExitOk = 0, ExitFileError = 1, ExitNotPainted = 1, ExitUsage = 2 };

// The control values the renderer starts from: the built-in defaults with the
// swatches' design colours and a 24 x 16 plate quick size of "50 x 50 pegs".
ControlValues deliveredDefaults();

// Control values after the --set options, --beads and the size options.
ControlValues controlValuesFor(const CliOptions& options);

// Paints and writes as the options say; messages go to `err`.
int runCli(const CliOptions& options, std::ostream& out, std::ostream& err);

// Parses and runs; the whole renderer.
int cliMain(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

} // namespace gridora::cli
