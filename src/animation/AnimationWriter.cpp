#include "animation/AnimationWriter.h"

#include "animation/FrameEncoder.h"
#include "storage/AtomicFile.h"

namespace gridora {

FileResult writeAnimation(const BuildUp& buildUp, const AnimationOptions& options, const std::filesystem::path& file,
                          const std::atomic<bool>* cancel)
{
    const std::optional<AnimationFormat> format = animationFormatOf(file);
    if (!format)
        return FileResult::failure(file.string() + ": an animation is written as .webp, .gif or .png");
    const std::vector<ScheduledFrame> frames = scheduleFrames(buildUp.stateCount(), options);
    if (const std::string refusal = animationRefusal(*format, options, buildUp.width(), buildUp.height(), frames);
        !refusal.empty())
        return FileResult::failure(file.string() + ": " + refusal + "; nothing written");

    AtomicFile out(file, AtomicFile::Durability::Unsynced);
    // Made after the file, so that it goes first: an encoder may still hold the file.
    std::unique_ptr<FrameEncoder> encoder = *format == AnimationFormat::WebP ? makeWebpEncoder()
                                            : *format == AnimationFormat::Gif ? makeGifEncoder()
                                                                              : makeApngEncoder();
    if (!out.open() || !encoder->begin(out, buildUp.width(), buildUp.height(), int(frames.size()), options.loop))
        return out.commit();
    int shown = -1;
    for (const ScheduledFrame& frame : frames) {
        if (cancel && cancel->load())
            return FileResult::failure(file.string() + ": cancelled; nothing written");
        // What changed since the state shown last: the frame may skip states.
        FrameRect rect;
        for (int k = shown + 1; k <= frame.state; ++k)
            rect = rect.united(buildUp.changed(k));
        if (shown < 0)
            rect = {0, 0, buildUp.width(), buildUp.height()};
        if (rect.empty())
            rect = {0, 0, 1, 1};  // a frame that changes nothing still takes its time
        if (encoder->evenOrigins()) {
            rect.left -= rect.left % 2;
            rect.top -= rect.top % 2;
        }
        if (!encoder->frame(out, rect, *buildUp.state(frame.state, rect), frame))
            return out.commit();
        shown = frame.state;
    }
    encoder->finish(out);
    // A failure recorded on the way discards the file here.
    return out.commit();
}

} // namespace gridora
