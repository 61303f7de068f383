/*
 * Paints the wallpaper pictures for a set of screens and saves them as PNG files. screenPlaces()
 * pairs each QScreen's name with its rectangle in device pixels. makeWallpapers() takes the
 * screens' bounding box as the desktop and paints either one picture across it, cut into a part
 * for each screen, or one picture per screen, each placed into the whole. It then writes the whole
 * picture and each screen's part under time-stamped names that are not yet taken.
 */
#include "wallpaper/WallpaperPictures.h"

#include "wallpaper/ScreenSize.h"

#include "session/PaintingTypes.h"
#include "storage/PictureWriters.h"

#include <QDateTime>
#include <QScreen>

#include <algorithm>
#include <memory>
#include <system_error>

namespace gridora::shell {

namespace {

// The part `area` of `picture` (both in the picture's pixels; `area` inside it).
Bitmap32 cropped(const Bitmap32& picture, const QRect& area)
{
    Bitmap32 part(area.width(), area.height());
    for (int y = 0; y < area.height(); ++y)
        std::copy_n(picture.row(area.y() + y) + area.x(), area.width(), part.row(y));
    return part;
}

void place(Bitmap32& canvas, const Bitmap32& picture, QPoint at)
{
    for (int y = 0; y < picture.height(); ++y)
        std::copy_n(picture.row(y), picture.width(), canvas.row(at.y() + y) + at.x());
}

// "<stem>.png" in `folder`, or "<stem>-2.png" and so on when that name is taken.
std::filesystem::path freshName(const std::filesystem::path& folder, const std::string& stem)
{
    std::filesystem::path file = folder / (stem + ".png");
    // For example, with "wallpaper-x.png" and "wallpaper-x-2.png" present, the result is
    // "wallpaper-x-3.png".
    for (int n = 2; std::filesystem::exists(file); ++n)
        file = folder / (stem + "-" + std::to_string(n) + ".png");
    return file;
}

} // namespace

std::vector<ScreenPlace> screenPlaces(const QList<QScreen*>& screens)
{
    std::vector<ScreenPlace> places;
    // The layout lists one rectangle per screen in the same order as `screens`, so index i pairs
    // them.
    const std::vector<QRect> layout = physicalLayout(screens);
    for (qsizetype i = 0; i < screens.size(); ++i)
        places.push_back({screens[i]->name(), layout[std::size_t(i)]});
    return places;
}

WallpaperSet makeWallpapers(const std::vector<ScreenPlace>& screens, WallpaperLayout layout, PaintingValues values,
                            RandomGenerator& random, const std::filesystem::path& folder)
{
    WallpaperSet set;
    set.layout = layout;
    if (screens.empty()) {
        set.error = "there is no screen";
        return set;
    }
    QRect desktop;
    // For example, 1920x1080 at (0,0) and 2560x1440 at (1920,0) unite to a desktop of 4480x1440 at
    // (0,0).
    for (const ScreenPlace& s : screens)
        desktop = desktop.united(s.pixels);
    // The whole desktop is checked even for per-screen pictures, because the whole picture is
    // always made at that size.
    if (desktop.width() > limits::PaintSideMax || desktop.height() > limits::PaintSideMax) {
        set.error = "the screens span " + std::to_string(desktop.width()) + " x " + std::to_string(desktop.height()) +
                    " pixels; a painting is at most " + std::to_string(limits::PaintSideMax) + " pixels on a side";
        return set;
    }
    // `values` is a copy, so setting its size here leaves the caller's values unchanged.
    const auto paint = [&](QSize size, Bitmap32& into) {
        values.paintWidth = size.width();
        values.paintHeight = size.height();
        auto painting = std::make_unique<Painting>();
        // Any status other than Painted means no picture at this size.
        if (paintByType(*painting, values, random) != PaintStatus::Painted)
            return false;
        into = painting->WorkBitmap;
        return true;
    };

    // Screens may leave gaps in their bounding box: those stay white.
    Bitmap32 whole(desktop.width(), desktop.height(), opaque(values.palette()[White]));
    std::vector<Bitmap32> parts;
    if (layout == WallpaperLayout::Spanning) {
        // The painting replaces the white fill of `whole`, so a spanning picture has no white
        // gaps.
        if (!paint(desktop.size(), whole)) {
            set.error = "no painting can be made at " + std::to_string(desktop.width()) + " x " +
                        std::to_string(desktop.height()) + " pixels with these settings";
            return set;
        }
        for (const ScreenPlace& s : screens)
            parts.push_back(cropped(whole, s.pixels.translated(-desktop.topLeft())));
    } else {
        for (const ScreenPlace& s : screens) {
            Bitmap32 part;
            if (!paint(s.pixels.size(), part)) {
                set.error = "no painting can be made at " + std::to_string(s.pixels.width()) + " x " +
                            std::to_string(s.pixels.height()) + " pixels with these settings";
                return set;
            }
            // Subtracting the desktop's corner handles screens at negative desktop coordinates. In
            // the example, the first screen's part leaves rows 1080 to 1439 of columns 0 to 1919
            // white.
            place(whole, part, s.pixels.topLeft() - desktop.topLeft());
            parts.push_back(std::move(part));
        }
    }

    std::error_code made;
    // The error_code overload does not throw, and a folder that already exists is no error.
    std::filesystem::create_directories(folder, made);
    // The milliseconds keep two sets made within the same second apart; freshName() still guards
    // against a name that is taken.
    const std::string stem =
        "wallpaper-" + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")).toStdString();
    set.whole = freshName(folder, stem);
    if (const FileResult r = writePng(whole, set.whole); !r) {
        set.error = r.message;
        return set;
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::filesystem::path file = freshName(folder, stem + "-screen" + std::to_string(i + 1));
        if (const FileResult r = writePng(parts[i], file); !r) {
            set.error = r.message;
            return set;
        }
        set.perScreen.push_back(file);
        // Names are added in step with the files, so perScreen[i] and screenNames[i] describe the
        // same screen, which setXfceBackdrop relies on.
        set.screenNames.push_back(screens[i].name);
    }
    return set;
}

} // namespace gridora::shell
