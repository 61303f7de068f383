#pragma once

#include "painting/ControlValues.h"
#include "painting/RandomGenerator.h"

#include <QString>

#include <filesystem>
#include <functional>

class QWidget;

namespace gridora::shell {

// Tools > Set as wallpaper: asks per screen or across all, paints new paintings with
// `values` at the screens' physical sizes from `random`, saves them in
// `dataDir`/Wallpapers and hands them to the desktop. `done` gets the outcome and the
// message to show (also when the dialog was cancelled: ok false, message empty).
void setAsWallpaper(QWidget* parent, const PaintingValues& values, RandomGenerator& random,
                    const std::filesystem::path& dataDir, std::function<void(bool ok, const QString& message)> done);

} // namespace gridora::shell
