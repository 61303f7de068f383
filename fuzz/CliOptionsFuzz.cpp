// Feeds arbitrary command lines (arguments separated by NUL bytes) to the renderer's
// option parsing, the animation options among them: a refused command line names its
// reason, and an accepted animation is one its format can hold, with every value in range.
#include "FuzzCheck.h"

#include "CliOptions.h"

#include "animation/AnimationSchedule.h"

#include <cstdint>
#include <string>
#include <vector>

using namespace gridora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size && args.size() < 64; ++i) {
        if (data[i] == 0)
            args.emplace_back();
        else
            args.back() += char(data[i]);
    }
    const cli::ParseOutcome parsed = cli::parseCliArguments(args);
    if (!parsed.error.empty() || parsed.options.help)
        return 0;
    const cli::AnimateRequest& animation = parsed.options.animation;
    if (!animation.file) {
        FUZZ_CHECK(!animation.anyOption());
        return 0;
    }
    const std::optional<AnimationFormat> format = animationFormatOf(*animation.file);
    FUZZ_CHECK(format.has_value());
    FUZZ_CHECK(!(animation.steps && animation.seconds));
    AnimationOptions options;
    options.fps = animation.fps.value_or(options.fps);
    options.seconds = animation.seconds;
    options.hold = animation.hold.value_or(options.hold);
    FUZZ_CHECK(options.fps >= 0.1 && options.fps <= 100);
    FUZZ_CHECK(!options.seconds || (*options.seconds > 0 && *options.seconds <= 600));
    FUZZ_CHECK(options.hold >= 0 && options.hold <= 600);
    // Whatever the painting's number of steps, the format holds the frames.
    for (const int states : {1, 2, 9, 5000}) {
        const auto frames = scheduleFrames(states, options);
        FUZZ_CHECK(!frames.empty() && frames.back().state == states - 1);
        FUZZ_CHECK(animationRefusal(*format, options, 100, 100, frames).empty());
    }
    return 0;
}
