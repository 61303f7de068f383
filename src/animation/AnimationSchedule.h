#pragma once

#include "animation/BuildUp.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace gridora {

// The animation formats, chosen by a file's extension.
enum class AnimationFormat { WebP, Gif, Apng };

// ".webp", ".gif" or ".png" (any case); nothing for another extension.
std::optional<AnimationFormat> animationFormatOf(const std::filesystem::path& file);
// "WebP", "GIF" or "APNG".
const char* animationFormatName(AnimationFormat format);

// How a build-up is played.
struct AnimationOptions
{
    double fps = 10;                // frames per second: 0.1 .. 100
    std::optional<double> seconds;  // the build-up's length (0 .. 600 s); none: one frame per step
    double hold = 2;                // seconds the last frame stays on top of its own time: 0 .. 600
    bool loop = true;               // play again and again, or once

    // The build-up's steps these options play: one frame per level, or the frames
    // sampled from the area-by-area steps.
    BuildUpSteps steps() const { return seconds ? BuildUpSteps::Areas : BuildUpSteps::Levels; }
};

// A frame of the animation: the build-up state it shows, from `start` to `end` seconds.
struct ScheduledFrame
{
    int state = 0;
    double start = 0;
    double end = 0;
};

// The frames of a build-up of `stateCount` states. One frame per step shows every
// state; a length of S seconds makes round(fps x S) frames spread evenly over the
// states from the first to the last, and a frame that would show the state before it
// again lengthens that frame instead. The last frame lasts `hold` seconds longer.
std::vector<ScheduledFrame> scheduleFrames(int stateCount, const AnimationOptions& options);

// Why `format` cannot hold these options or frames (empty when it can): values out of
// range, a frame shorter than 20 ms in a GIF, or a canvas larger than the format holds.
std::string animationRefusal(AnimationFormat format, const AnimationOptions& options, int width, int height,
                             const std::vector<ScheduledFrame>& frames);

// A frame's duration in whole units of `perSecond` (1000: milliseconds, 100: GIF's
// hundredths), rounded so that the durations add up to the rounded total.
int frameDuration(const ScheduledFrame& frame, int perSecond);

} // namespace gridora
