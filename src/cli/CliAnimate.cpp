/*
 * Reads the command line's animation options into an AnimateRequest, checks them against each
 * other and against the chosen format, and writes the build-up animation once the painting is
 * made. parseAnimateOption is called for each argument while parsing, animateOptionsError once
 * afterwards, and writeAnimationOutput once the document holds its painting. animationOptions
 * turns the request into the writer's options, keeping the writer's defaults where an option was
 * not given. Without GRIDORA_HAS_ANIMATION no argument is an animation option, no error is raised,
 * nothing is written and the usage text is empty.
 */
#include "CliAnimate.h"

#include "CliOptions.h"
#include "CliRun.h"

#include "print/PrintGeometry.h"
#include "session/PaintingDocument.h"

#ifdef GRIDORA_HAS_ANIMATION
#include "animation/AnimationWriter.h"
#include "animation/BuildUp.h"
#endif


namespace gridora::cli {

#ifdef GRIDORA_HAS_ANIMATION

namespace {

// A decimal number (digits with an optional fraction), read the same on every target.
bool parseNumber(const std::string& text, double& value)
{
    return parseDecimal(text, value);
}

AnimationOptions animationOptions(const AnimateRequest& request)
{
    AnimationOptions options;
    // An unset option keeps the default that a fresh AnimationOptions holds; seconds is passed
    // through as given, set or unset.
    options.fps = request.fps.value_or(options.fps);
    options.seconds = request.seconds;
    options.hold = request.hold.value_or(options.hold);
    options.loop = request.loop.value_or(options.loop);
    return options;
}

} // namespace

std::optional<std::string> parseAnimateOption(const std::vector<std::string>& args, std::size_t& i,
                                              AnimateRequest& into)
{
    const std::string& arg = args[i];
    // A missing value leaves `value` empty rather than reading past the end; each option that
    // needs a value reports the missing value below.
    const bool hasValue = i + 1 < args.size();
    const std::string value = hasValue ? args[i + 1] : std::string();
    // --steps takes no value, so i is not moved on.
    if (arg == "--steps") {
        into.steps = true;
        return std::string();
    }
    if (arg != "--animate" && arg != "--fps" && arg != "--seconds" && arg != "--hold" && arg != "--loop")
        return std::nullopt;
    // i moves past the value even when the value turns out invalid, so the value is never read as
    // an option of its own.
    if (hasValue)
        ++i;
    if (arg == "--animate") {
        // The format comes from the file name; a name that animationFormatOf gives no format for
        // is refused.
        if (!hasValue || !animationFormatOf(value))
            return std::string("--animate needs a file name ending in .webp, .gif or .png");
        into.file = value;
        return std::string();
    }
    if (arg == "--loop") {
        if (value != "forever" && value != "once")
            return std::string("--loop needs forever or once");
        into.loop = value == "forever";
        return std::string();
    }
    // Each remaining option is a range, the field it fills and the phrase for its error; --hold is
    // the fall-through because only --fps, --seconds and --hold reach this point.
    struct Range { double min, max; std::optional<double>* field; const char* text; };
    const Range range = arg == "--fps"       ? Range{0.1, 100, &into.fps, "a number from 0.1 to 100"}
                        : arg == "--seconds" ? Range{0.001, 600, &into.seconds, "a number of seconds above 0, at most 600"}
                                             : Range{0, 600, &into.hold, "a number of seconds from 0 to 600"};
    double number = 0;
    // The bounds are inclusive: --fps 0.1 and --fps 100 pass, while --fps 0.05 is refused with
    // "--fps needs a number from 0.1 to 100"; --seconds 0 falls below its 0.001 floor.
    if (!hasValue || !parseNumber(value, number) || number < range.min || number > range.max)
        return arg + " needs " + range.text;
    *range.field = number;
    return std::string();
}

std::string animateOptionsError(const CliOptions& options)
{
    const AnimateRequest& request = options.animation;
    // Options given without --animate are an error; no animation options at all is none.
    if (!request.file) {
        if (request.anyOption())
            return "--fps, --seconds, --steps, --hold and --loop need --animate FILE";
        return {};
    }
    // seconds is an optional, so any --seconds value given together with --steps is refused.
    if (request.steps && request.seconds)
        return "--steps and --seconds cannot be combined: one frame per step, or frames spread over a length";
    // The format's limits on timing are known before anything is painted; a long schedule
    // stands for any painting's.
    const AnimationFormat format = *animationFormatOf(*request.file);
    const AnimationOptions played = animationOptions(request);
    // A non-empty refusal is reported with the option and the file name in front of it.
    if (const std::string refusal = animationRefusal(format, played, 1, 1, scheduleFrames(1000, played));
        !refusal.empty())
        return "--animate " + *request.file + ": " + refusal;
    return {};
}

FileResult writeAnimationOf(const AnimateRequest& request, bool truchet, const Painting& painting,
                            const PaintingValues& values, const std::filesystem::path& file)
{
    const AnimationOptions played = animationOptions(request);
    // The painting's own picture, where it holds one (a Truchet painting, hand edits):
    // the last frame must be that picture.
    const Bitmap32* still = painting.WorkBitmap.empty() ? nullptr : &painting.WorkBitmap;
    // The Truchet build-up is used only when the painting also holds a picture; otherwise the
    // ordinary build-up runs over played.steps() steps.
    const BuildUp buildUp = truchet && still ? BuildUp::truchet(values, painting.seed, *still)
                                             : BuildUp(painting, values, played.steps(), still);
    return writeAnimation(buildUp, played, file);
}

int writeAnimationOutput(const CliOptions& options, const PaintingDocument& document, std::ostream& err)
{
    if (!options.animation.file)
        return ExitOk;
    // A document without madeWith values falls back to default-constructed PaintingValues.
    const PaintingValues values = document.madeWith() ? document.madeWith()->values : PaintingValues{};
    const FileResult result = writeAnimationOf(options.animation, options.truchet, document.painting(), values,
                                               *options.animation.file);
    if (!result) {
        err << "gridora-cli: " << result.message << "\n";
        return ExitFileError;
    }
    return ExitOk;
}

#else

// Without animation support each argument falls through to the caller's other options.
std::optional<std::string> parseAnimateOption(const std::vector<std::string>&, std::size_t&, AnimateRequest&)
{
    return std::nullopt;
}

std::string animateOptionsError(const CliOptions&)
{
    return {};
}

int writeAnimationOutput(const CliOptions&, const PaintingDocument&, std::ostream&)
{
    return ExitOk;
}

#endif

std::string animateUsage()
{
#ifdef GRIDORA_HAS_ANIMATION
    return "  --animate FILE   write the painting building itself up as an animation: lossless .webp,\n"
           "                   .gif or animated .png (APNG) by extension; the last frame is the picture\n"
           "  --steps          one frame per step: the frame, the lines and the fills level by level\n"
           "                   (the default)\n"
           "  --seconds S      spread the build-up over S seconds instead, area by area (0..600)\n"
           "  --fps N          frames per second (0.1..100, default 10; a GIF holds at most 50)\n"
           "  --hold S         keep the last frame S seconds longer (0..600, default 2)\n"
           "  --loop forever|once  play again and again (the default) or once\n";
#else
    return {};
#endif
}

} // namespace gridora::cli
