/*
 * Converts screens from Qt's logical units to device pixels. A screen's size is its geometry
 * scaled by its own ratio. In the layout, a screen's corner is either chained to the device-pixel
 * edge of the screen it touches or scaled by its own ratio. screenSizeOf uses the widget's screen,
 * or the primary screen when the widget has none.
 */
#include "wallpaper/ScreenSize.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace gridora::shell {

QSize physicalPixelSize(const QScreen& screen)
{
    const double ratio = screen.devicePixelRatio();
    const QRect g = screen.geometry();
    // A 1920 x 1080 geometry at ratio 1.5 gives 2880 x 1620.
    return {int(std::lround(g.width() * ratio)), int(std::lround(g.height() * ratio))};
}

std::vector<QRect> physicalLayout(const QList<QScreen*>& screens)
{
    const int n = int(screens.size());
    std::vector<QRect> out(static_cast<std::size_t>(n));
    std::vector<QSize> sizes(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        sizes[std::size_t(i)] = physicalPixelSize(*screens[i]);
    // One axis at a time: a corner meeting the far edge of another screen follows that
    // screen's corner, which lies further up or left, so the recursion ends.
    const auto corner = [&](auto&& self, int i, bool horizontal) -> int {
        const QRect g = screens[i]->geometry();
        const int at = horizontal ? g.x() : g.y();
        for (int t = 0; t < n; ++t) {
            const QRect o = screens[t]->geometry();
            const int end = horizontal ? o.x() + o.width() : o.y() + o.height();
            // A coordinate of 0 is never chained, so a screen at the origin stays at 0 whatever
            // ends there.
            if (t != i && end == at && at != 0)
                return self(self, t, horizontal) +
                       (horizontal ? sizes[std::size_t(t)].width() : sizes[std::size_t(t)].height());
        }
        // For example, with screen A spanning x 0..1920 at ratio 2, a screen whose left edge is at
        // 1920 gets 0 + 3840, not 1920 times its own ratio.
        return int(std::lround(at * screens[i]->devicePixelRatio()));
    };
    for (int i = 0; i < n; ++i)
        out[std::size_t(i)] = QRect(QPoint(corner(corner, i, true), corner(corner, i, false)), sizes[std::size_t(i)]);
    return out;
}

QSize screenSizeOf(const QWidget& widget)
{
    const QScreen* screen = widget.screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? physicalPixelSize(*screen) : QSize();
}

} // namespace gridora::shell
