#include "wallpaper/ScreenSize.h"
#include "wallpaper/WallpaperDialog.h"
#include "wallpaper/WallpaperHandover.h"
#include "wallpaper/WallpaperPictures.h"

#include "storage/PngReader.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QRadioButton>
#include <QScreen>
#include <QWidget>

#include <fstream>

using namespace gridora;
using namespace gridora::shell;
using gridora::test::readAll;
using gridora::test::TempDir;

namespace {

Bitmap32 readPng(const std::filesystem::path& file)
{
    Bitmap32 picture;
    EXPECT_TRUE(decodePng(readAll(file), file.string(), picture, 20000, 20000)) << file;
    return picture;
}

Bitmap32 part(const Bitmap32& picture, const QRect& area)
{
    Bitmap32 out(area.width(), area.height());
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x)
            out.setPixel(x, y, picture.pixel(area.x() + x, area.y() + y));
    return out;
}

} // namespace

// The offscreen platform here has two screens side by side: "Left" 1600 x 1000 in Qt's
// units at ratio 2 (3200 x 2000 device pixels) and "Right" 1024 x 768 at ratio 1, 100
// lower. In device pixels the right one starts where the left one ends.
TEST(ScreenSize, PhysicalSizesOfTwoScreensAndTheScreenAWidgetIsOn)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 2);
    EXPECT_EQ(screens[0]->geometry(), QRect(0, 0, 1600, 1000));
    EXPECT_EQ(physicalPixelSize(*screens[0]), QSize(3200, 2000));
    EXPECT_EQ(physicalLayout(screens), (std::vector<QRect>{{0, 0, 3200, 2000}, {3200, 100, 1024, 768}}));

    QWidget onRight;
    onRight.setScreen(screens[1]);
    EXPECT_EQ(screenSizeOf(onRight), QSize(1024, 768));
    QWidget onLeft;
    onLeft.setScreen(screens[0]);
    EXPECT_EQ(screenSizeOf(onLeft), QSize(3200, 2000));
}

// One painting per screen at its physical size, laid out as the desktop is; or one across
// both, each screen taking its part. Every run writes files of new names.
TEST(Wallpaper, PicturesPerScreenOrAcrossAtThePhysicalSizes)
{
    TempDir dir;
    const std::vector<ScreenPlace> screens = screenPlaces(QGuiApplication::screens());
    PaintingValues values;
    values.swatches = {0xFF0000, 0x0000FF, 0xFFFF00, 0xFFFFFF, 0x000000, 0x000000};
    RandomGenerator random;
    random.fixSeed(5);

    const WallpaperSet each = makeWallpapers(screens, WallpaperLayout::PerScreen, values, random, dir.path / "W");
    ASSERT_TRUE(each.error.empty()) << each.error;
    ASSERT_EQ(each.perScreen.size(), 2u);
    const Bitmap32 left = readPng(each.perScreen[0]), right = readPng(each.perScreen[1]);
    EXPECT_EQ(left.width(), 3200);
    EXPECT_EQ(left.height(), 2000);
    EXPECT_EQ(right.width(), 1024);
    EXPECT_EQ(right.height(), 768);
    const Bitmap32 whole = readPng(each.whole);
    EXPECT_EQ(whole.width(), 4224);
    EXPECT_EQ(whole.height(), 2000);
    EXPECT_EQ(part(whole, {0, 0, 3200, 2000}).pixels(), left.pixels());
    EXPECT_EQ(part(whole, {3200, 100, 1024, 768}).pixels(), right.pixels());
    EXPECT_EQ(whole.pixel(3600, 50), opaque(0xFFFFFF));  // above the lower screen: no screen there
    EXPECT_EQ((QStringList{each.screenNames[0], each.screenNames[1]}), (QStringList{"Left", "Right"}));

    const WallpaperSet across = makeWallpapers(screens, WallpaperLayout::Spanning, values, random, dir.path / "W");
    ASSERT_TRUE(across.error.empty()) << across.error;
    EXPECT_NE(across.whole, each.whole);
    const Bitmap32 spanning = readPng(across.whole);
    EXPECT_EQ(spanning.width(), 4224);
    EXPECT_EQ(part(spanning, {3200, 100, 1024, 768}).pixels(), readPng(across.perScreen[1]).pixels());
    EXPECT_EQ(part(spanning, {0, 0, 3200, 2000}).pixels(), readPng(across.perScreen[0]).pixels());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path / "W"), std::filesystem::directory_iterator()), 6);
}

TEST(Wallpaper, DialogListsTheScreensAndOffersSpanningForSeveral)
{
    const std::vector<ScreenPlace> screens = screenPlaces(QGuiApplication::screens());
    WallpaperDialog dialog(screens);
    const auto* list = dialog.findChild<QLabel*>(QStringLiteral("WallpaperScreens"));
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->text().contains(QStringLiteral("Left: 3200 x 2000 pixels")));
    EXPECT_TRUE(list->text().contains(QStringLiteral("Right: 1024 x 768 pixels")));
    EXPECT_EQ(dialog.layout(), WallpaperLayout::PerScreen);
    dialog.findChild<QRadioButton*>(QStringLiteral("WallpaperSpanning"))->click();
    EXPECT_EQ(dialog.layout(), WallpaperLayout::Spanning);

    WallpaperDialog single({screens[0]});
    EXPECT_FALSE(single.findChild<QRadioButton*>(QStringLiteral("WallpaperSpanning"))->isEnabled());
}

// Xfce's backdrop through xfconf-query (here a stand-in script that lists two monitors and
// notes each call): every monitor's last-image is set, the one named like a screen to
// that screen's picture, and a file name with blanks and quotes arrives as one argument.
TEST(Wallpaper, XfceSetsEachMonitorsLastImageWithPlainArguments)
{
    TempDir dir;
    const std::filesystem::path bin = dir.path / "bin", calls = dir.path / "calls";
    std::filesystem::create_directories(bin);
    {
        std::ofstream script(bin / "xfconf-query");
        script << "#!/bin/sh\n"
                  "if [ \"$3\" = -l ]; then\n"
                  "  echo /backdrop/screen0/monitorLeft/workspace0/last-image\n"
                  "  echo /backdrop/screen0/monitorLeft/workspace0/image-style\n"
                  "  echo /backdrop/screen0/monitorRight/workspace0/last-image\n"
                  "  exit 0\n"
                  "fi\n"
                  "for a in \"$@\"; do printf '%s|' \"$a\" >> '" << calls.string() << "'; done\n"
                  "echo >> '" << calls.string() << "'\n";
    }
    std::filesystem::permissions(bin / "xfconf-query", std::filesystem::perms::owner_all);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QByteArray(bin.c_str()) + ':' + path);
    const std::vector<std::filesystem::path> files{dir.path / "a \"b\" 'c'.png", dir.path / "$(d).png"};
    const QString failed = setXfceBackdrop(files, {QStringLiteral("Left"), QStringLiteral("Right")});
    qputenv("PATH", path);
    EXPECT_TRUE(failed.isEmpty()) << failed.toStdString();
    EXPECT_EQ(readAll(calls),
              "-c|xfce4-desktop|-p|/backdrop/screen0/monitorLeft/workspace0/last-image|-s|" + files[0].string() + "|\n" +
                  "-c|xfce4-desktop|-p|/backdrop/screen0/monitorRight/workspace0/last-image|-s|" + files[1].string() +
                  "|\n");
}
