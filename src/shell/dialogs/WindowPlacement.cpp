/*
 * Placement helpers for floating windows: keptInside clamps a rectangle onto a screen, placeBeside
 * tries the preferred spot and then four spots around a rectangle to avoid, keeping the one that
 * covers it least, and frameOf with moveFrameTo let a window be placed by its outer frame.
 */
#include "dialogs/WindowPlacement.h"

#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <array>

namespace gridora::shell {

namespace {

long long coveredArea(const QRect& frame, const QRect& avoid)
{
    const QRect covered = frame & avoid;
    // The area is computed in 64 bits so that a large overlap cannot overflow int.
    return covered.isEmpty() ? 0 : (long long)covered.width() * covered.height();
}

} // namespace

QRect keptInside(QRect frame, QRect screen)
{
    // The upper bound is never below the screen's left edge, so a frame wider than the screen is
    // pinned there; for example, a screen spanning 0 to 1919 with width 300 and x 1800 gives 1620.
    const int x = std::clamp(frame.x(), screen.left(), std::max(screen.left(), screen.right() + 1 - frame.width()));
    const int y = std::clamp(frame.y(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - frame.height()));
    frame.moveTopLeft(QPoint(x, y));
    return frame;
}

QPoint placeBeside(QSize size, QPoint preferred, QRect avoid, QRect screen)
{
    const QRect wanted = keptInside(QRect(preferred, size), screen);
    if (avoid.isEmpty() || coveredArea(wanted, avoid) == 0)
        return wanted.topLeft();
    const std::array<QPoint, 4> sides{QPoint(avoid.right() + 1, preferred.y()),
                                      QPoint(avoid.left() - size.width(), preferred.y()),
                                      QPoint(preferred.x(), avoid.bottom() + 1),
                                      QPoint(preferred.x(), avoid.top() - size.height())};
    QRect best = wanted;
    long long least = coveredArea(wanted, avoid);
    for (const QPoint& side : sides) {
        const QRect frame = keptInside(QRect(side, size), screen);
        // Strict less-than keeps the earlier candidate on a tie, so right beats left, below and
        // above.
        if (const long long covered = coveredArea(frame, avoid); covered < least) {
            best = frame;
            least = covered;
        }
    }
    return best.topLeft();
}

QRect frameOf(const QWidget& window)
{
    QRect frame = window.frameGeometry();
    // Equal geometries mean that no frame has been added yet.
    if (frame == window.geometry() && !window.windowFlags().testFlag(Qt::FramelessWindowHint)) {
        const int titleBar = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
        frame.adjust(0, -titleBar, 0, 0);
    }
    return frame;
}

void moveFrameTo(QWidget& window, QPoint frameTopLeft)
{
    const QRect frame = frameOf(window);
    if (frame.topLeft() != frameTopLeft)
        window.move(window.pos() + (frameTopLeft - frame.topLeft()));
}

} // namespace gridora::shell
