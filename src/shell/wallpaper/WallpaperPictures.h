#pragma once

#include "painting/ControlValues.h"
#include "painting/RandomGenerator.h"

#include <QList>
#include <QRect>
#include <QString>

#include <filesystem>
#include <string>
#include <vector>

class QScreen;

namespace gridora::shell {

// One painting per screen, or one painting across all of them.
enum class WallpaperLayout { PerScreen, Spanning };

// A screen as the wallpaper sees it: its name and where it lies on the desktop in device
// pixels (see physicalLayout).
struct ScreenPlace
{
    QString name;
    QRect pixels;
};

std::vector<ScreenPlace> screenPlaces(const QList<QScreen*>& screens);

// The pictures made for the desktop, saved under names not used before.
struct WallpaperSet
{
    WallpaperLayout layout = WallpaperLayout::PerScreen;
    // The whole desktop as one picture (the screens' bounding box, each screen's part in
    // its place): for desktops that take one picture for all screens.
    std::filesystem::path whole;
    // Each screen's own picture, in the order of the screens.
    std::vector<std::filesystem::path> perScreen;
    std::vector<QString> screenNames;
    std::string error;  // why nothing was made (no file written)
};

// Paints the wallpapers with `values` (its size replaced by each screen's) from
// `random`, one per screen at its physical size or one across the screens' bounding box
// (each screen then takes its part), and saves them as PNG in `folder` (made when
// missing) under names with the time in them: some desktops keep a picture by its name.
WallpaperSet makeWallpapers(const std::vector<ScreenPlace>& screens, WallpaperLayout layout, PaintingValues values,
                            RandomGenerator& random, const std::filesystem::path& folder);

} // namespace gridora::shell
