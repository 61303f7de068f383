#pragma once

#include "animation/AnimationSchedule.h"
#include "animation/BuildUp.h"
#include "painting/PictureRows.h"
#include "storage/AtomicFile.h"

#include <memory>

namespace gridora {

// One animation format's encoder, fed a frame at a time. Each call returns false on
// failure, having recorded the reason with file.fail().
class FrameEncoder
{
public:
    virtual ~FrameEncoder() = default;
    // Before the first frame: the canvas, the number of frames and whether it loops.
    virtual bool begin(AtomicFile& file, int width, int height, int frameCount, bool loop) = 0;
    // The frame's pixels inside `rect`, shown for the frame's time; outside `rect` the
    // frame equals the one before (the first frame's rect is the whole canvas).
    virtual bool frame(AtomicFile& file, const FrameRect& rect, const PictureRows& pixels,
                       const ScheduledFrame& time) = 0;
    // After the last frame.
    virtual bool finish(AtomicFile& file) = 0;
    // Whether frame rectangles must start on even columns and rows.
    virtual bool evenOrigins() const { return false; }
};

std::unique_ptr<FrameEncoder> makeWebpEncoder();
std::unique_ptr<FrameEncoder> makeGifEncoder();
std::unique_ptr<FrameEncoder> makeApngEncoder();

} // namespace gridora
