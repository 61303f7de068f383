#pragma once

#include <QList>
#include <QRect>
#include <QSize>

#include <vector>

class QScreen;
class QWidget;

namespace gridora::shell {

// A screen in device pixels: its geometry times its device pixel ratio, rounded.
QSize physicalPixelSize(const QScreen& screen);
// Where the screens lie on the desktop in device pixels, in their order. Platforms place
// screens of different ratios differently (some keep the corner in device pixels, some
// in Qt's units), so a screen whose edge meets another's edge in Qt's units stays
// against that screen; any other corner is scaled by the screen's own ratio.
std::vector<QRect> physicalLayout(const QList<QScreen*>& screens);

// The physical size of the screen `widget` is on (the primary screen when it is on
// none): what a "Screen size" entry sets the painting's size to.
QSize screenSizeOf(const QWidget& widget);

} // namespace gridora::shell
