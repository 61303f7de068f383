/*
 * Turns Qt's screen geometry, which is in device-independent pixels, into device pixels for a
 * screen or for the screen a widget is on.
 */
#include "ScreenSize.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace gridora::shell {

QSize physicalPixelSize(const QScreen& screen)
{
    const double ratio = screen.devicePixelRatio();
    const QRect g = screen.geometry();
    // E.g. a 1280 x 720 geometry at ratio 1.5 gives 1920 x 1080; width 1366 at ratio 1.25 gives
    // 1707.5, which rounds to 1708.
    return {int(std::lround(g.width() * ratio)), int(std::lround(g.height() * ratio))};
}

QRect physicalPixelRect(const QScreen& screen)
{
    const double ratio = screen.devicePixelRatio();
    const QRect g = screen.geometry();
    return {g.topLeft(), physicalPixelSize(screen)};
}

QSize screenSizeOf(const QWidget& widget)
{
    const QScreen* screen = widget.screen();
    // A widget on no screen falls back to the primary screen; with no screen at all the size is
    // empty.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? physicalPixelSize(*screen) : QSize();
}

} // namespace gridora::shell
