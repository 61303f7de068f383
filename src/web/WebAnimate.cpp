// The animation's entry point of the web module.

#include "WebOptions.h"
#include "WebState.h"

#include "CliAnimate.h"
#include "CliOptions.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cerrno>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

using namespace gridora;

extern "C" {

// Writes the last painting, edits included, building itself up as the animation
// gridora-cli --animate writes: `format` "webp" or "gif", `options` the renderer's
// animation options one a line ("--seconds", "4", "--fps", "12"; none: a frame per step),
// read and checked as the renderer reads them. The file is made in the module's memory
// file system, read back and removed. Returns the size at gridora_file_data(), or 0 with
// the reason in gridora_text().
EMSCRIPTEN_KEEPALIVE int gridora_animate(const char* format, const char* options)
{
    WebState& web = state();
    web.file.clear();
    const std::string extension = format;
    if (extension != "webp" && extension != "gif") {
        web.text = "an animation is made as webp or gif, not \"" + extension + "\"";
        return 0;
    }
    const std::string file = "/painting." + extension;
    static const std::vector<std::string> animateOptions{"--steps", "--seconds", "--fps", "--hold", "--loop"};
    const auto outcome = parseDialogOptions(web, {"--animate", file}, options, animateOptions, "animation");
    if (!outcome)
        return 0;
    const cli::ParseOutcome& parsed = *outcome;
    // The renderer's reasons name its file; the page's have no file name.
    const auto withoutFile = [&](std::string reason) {
        for (const std::string& prefix : {"--animate " + file + ": ", file + ": "})
            if (reason.rfind(prefix, 0) == 0)
                reason.erase(0, prefix.size());
        return reason;
    };
    if (!parsed.error.empty()) {
        web.text = withoutFile(parsed.error);
        return 0;
    }
    if (web.painting.WorkBitmap.empty()) {
        web.text = "nothing is painted yet";
        return 0;
    }
    const FileResult written = cli::writeAnimationOf(parsed.options.animation, false, web.painting, web.values, file);
    if (!written) {
        web.text = withoutFile(written.message);
        return 0;
    }
    // The writer gives the file the modes the process's umask leaves, which in the memory
    // file system may be none: the module reads its own file back.
    ::chmod(file.c_str(), 0600);
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (!in) {
        web.text = std::string("the animation could not be read back: ") + std::strerror(errno);
        return 0;
    }
    char buffer[65536];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, in)) > 0;)
        web.file.append(buffer, got);
    std::fclose(in);
    std::remove(file.c_str());
    if (web.file.empty())
        web.text = "the animation could not be read back: it is empty";
    return int(web.file.size());
}

} // extern "C"
