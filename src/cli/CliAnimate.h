#pragma once

#include "painting/ControlValues.h"
#include "painting/PaintingModel.h"
#include "storage/FileResult.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace gridora {
class PaintingDocument;
}

namespace gridora::cli {

struct CliOptions;

// The animation the command line asks for: --animate FILE and how it plays.
struct AnimateRequest
{
    std::optional<std::string> file;  // --animate FILE.webp|.gif|.png
    std::optional<double> fps;        // --fps N
    std::optional<double> seconds;    // --seconds S: the build-up's length
    bool steps = false;               // --steps: one frame per step (the default)
    std::optional<double> hold;       // --hold S: extra time on the last frame
    std::optional<bool> loop;         // --loop forever|once

    bool anyOption() const { return fps || seconds || steps || hold || loop; }
};

// Takes args[i] (and its value, moving i on) when it is an animation option. Nothing when
// it is not one; else the usage error, empty when it was read.
std::optional<std::string> parseAnimateOption(const std::vector<std::string>& args, std::size_t& i,
                                              AnimateRequest& into);

// Why the animation options do not go together or cannot be held by the file's format;
// empty when they can.
std::string animateOptionsError(const CliOptions& options);

// The lines of the usage text for the animation options.
std::string animateUsage();

// Writes the animation of `painting` (made with `values`; a Truchet painting's strands
// when `truchet`) to `file` as `request` plays it, as --animate does. Built where the
// animation writers are.
FileResult writeAnimationOf(const AnimateRequest& request, bool truchet, const Painting& painting,
                            const PaintingValues& values, const std::filesystem::path& file);

// Writes the animation of the document's painting when --animate asks for one: ExitOk,
// or ExitFileError with the reason on `err`.
int writeAnimationOutput(const CliOptions& options, const PaintingDocument& document, std::ostream& err);

} // namespace gridora::cli
