/*
 * Maps a file's extension to an animation format, plans which build-up state each frame shows and
 * for how long, and says why a format cannot take that plan. scheduleFrames builds the frames that
 * animationRefusal checks and that frameDuration turns into whole time units; an empty refusal
 * string means the format accepts them.
 */
#include "animation/AnimationSchedule.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace gridora {

std::optional<AnimationFormat> animationFormatOf(const std::filesystem::path& file)
{
    std::string ext = file.extension().string();
    // Lowercased through unsigned char, so ".PNG" and ".Png" both match; the extension keeps its
    // leading dot.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (ext == ".webp")
        return AnimationFormat::WebP;
    if (ext == ".gif")
        return AnimationFormat::Gif;
    if (ext == ".png")
        return AnimationFormat::Apng;
    return std::nullopt;
}

const char* animationFormatName(AnimationFormat format)
{
    switch (format) {
    case AnimationFormat::WebP: return "WebP";
    case AnimationFormat::Gif: return "GIF";
    case AnimationFormat::Apng: return "APNG";
    }
    return "";
}

std::vector<ScheduledFrame> scheduleFrames(int stateCount, const AnimationOptions& options)
{
    std::vector<ScheduledFrame> frames;
    if (stateCount <= 0)
        return frames;
    // With a length, round(fps × seconds) frames, never fewer than one; without one, a frame per
    // state. At fps 10 and 2.5 s this gives 25 frames.
    const long count = options.seconds ? std::max(1L, std::lround(options.fps * *options.seconds)) : stateCount;
    // Frame i shows state round(i × (stateCount − 1) / (count − 1)), so 5 states in 3 frames show
    // states 0, 2 and 4.
    for (long i = 0; i < count; ++i) {
        // The first frame shows the first state and the last frame the last.
        const int state = count == 1 ? stateCount - 1
                                     : int(std::lround(double(i) * double(stateCount - 1) / double(count - 1)));
        const double end = double(i + 1) / options.fps;
        // A frame repeating the previous state lengthens that frame instead of adding one, so no
        // two neighbouring frames share a state.
        if (!frames.empty() && frames.back().state == state)
            frames.back().end = end;
        else
            frames.push_back({state, double(i) / options.fps, end});
    }
    // count is at least one here, so frames is never empty.
    frames.back().end += options.hold;
    return frames;
}

int frameDuration(const ScheduledFrame& frame, int perSecond)
{
    // Both ends are rounded before subtracting, so durations add up: at 3 fps in hundredths,
    // 0–0.333 s gives 33 and 0.333–0.667 s gives 34.
    return int(std::llround(frame.end * perSecond) - std::llround(frame.start * perSecond));
}

std::string animationRefusal(AnimationFormat format, const AnimationOptions& options, int width, int height,
                             const std::vector<ScheduledFrame>& frames)
{
    // Negated range tests, so a NaN value is refused too.
    if (!(options.fps >= 0.1 && options.fps <= 100))
        return "the frames per second must lie between 0.1 and 100";
    if (options.seconds && !(*options.seconds > 0 && *options.seconds <= 600))
        return "the length must lie between 0 and 600 seconds";
    if (!(options.hold >= 0 && options.hold <= 600))
        return "the hold on the last frame must lie between 0 and 600 seconds";
    if (width <= 0 || height <= 0 || frames.empty())
        return "there is no picture to animate";
    switch (format) {
    case AnimationFormat::WebP:
        if (width > 16383 || height > 16383)
            return "a WebP animation holds at most 16383 x 16383 pixels";
        break;
    case AnimationFormat::Gif:
        if (width > 65535 || height > 65535)
            return "a GIF holds at most 65535 x 65535 pixels";
        // Any fps above 50, or any frame under 2 hundredths, refuses the GIF.
        for (const ScheduledFrame& frame : frames)
            if (options.fps > 50 || frameDuration(frame, 100) < 2)
                return "a GIF cannot hold frames shorter than 20 ms (players show them for 100 ms): "
                       "ask for at most 50 frames per second";
        break;
    case AnimationFormat::Apng:
        break;
    }
    return {};
}

} // namespace gridora
