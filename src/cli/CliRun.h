#pragma once

#include "CliOptions.h"

#include "painting/ControlValues.h"

#include <cstdint>
#include <optional>
#include <ostream>

namespace gridora {
class PaintingDocument;
}

namespace gridora::cli {

class ManifestWriter;

// Exit codes of the renderer.
// ExitNotPainted: the settings make no painting (a canvas too small for Type 2).
enum ExitCode : int { ExitOk = 0, ExitFileError = 1, ExitNotPainted = 1, ExitUsage = 2 };

// The control values the renderer starts from: the built-in defaults with the
// swatches' design colours and a 24 x 16 plate quick size of "50 x 50 pegs".
ControlValues deliveredDefaults();

// Control values after the --set options, --beads and the size options.
ControlValues controlValuesFor(const CliOptions& options);

// Writes every output of the painting in `document` that the options name (pictures,
// project, plate outputs, print PDF, labels, animation, plotter files): the one place a
// painting's files are written, for a single run and each painting of a batch alike. Every file is tried even
// after a failure. Returns ExitOk, ExitFileError, or ExitUsage when the painting cannot
// be printed at the size asked for (then nothing is written).
int writeResults(const CliOptions& options, PaintingDocument& document, const ControlValues& values,
                 std::ostream& out, std::ostream& err);

// One painting of a run: paints it from `seed` (the document's generator as it is when
// none is given), or reads the --read project, fills the output name templates with its
// seed, `n` and size, writes it with writeResults and, when all is written, adds its
// line to `manifest` (may be null). Figures (a plotter file's) go to `out`, messages to `err`.
int paintAndWrite(const CliOptions& options, const ControlValues& values, PaintingDocument& document,
                  std::optional<std::uint32_t> seed, std::uint64_t n, ManifestWriter* manifest, std::ostream& out,
                  std::ostream& err);

// Paints and writes as the options say; messages go to `err`.
int runCli(const CliOptions& options, std::ostream& out, std::ostream& err);

// Parses and runs; the whole renderer.
int cliMain(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

} // namespace gridora::cli
