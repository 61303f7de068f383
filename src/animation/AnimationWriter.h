#pragma once

#include "animation/AnimationSchedule.h"
#include "animation/BuildUp.h"
#include "storage/FileResult.h"

#include <atomic>
#include <filesystem>

namespace gridora {

// Writes the build-up as an animation in the format of the file's extension (".webp":
// lossless animated WebP, ".gif", ".png": APNG), a frame at a time: each frame is painted
// and encoded as the rectangle where it differs from the frame before, so memory does not
// grow with the number of frames. Options the format cannot hold are refused before
// anything is written; a refused, failed or cancelled write (`cancel` set while it runs)
// leaves the file as it was.
FileResult writeAnimation(const BuildUp& buildUp, const AnimationOptions& options, const std::filesystem::path& file,
                          const std::atomic<bool>* cancel = nullptr);

} // namespace gridora
