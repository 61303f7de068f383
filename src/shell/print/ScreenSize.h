#pragma once

#include <QRect>
#include <QSize>

class QScreen;
class QWidget;

namespace gridora::shell {

// A screen in device pixels: its geometry times its device pixel ratio, rounded.
QSize physicalPixelSize(const QScreen& screen);
// Where it lies on the desktop in device pixels: Qt keeps a screen's top-left corner in
// device pixels and divides only its size by the ratio.
QRect physicalPixelRect(const QScreen& screen);

// The physical size of the screen `widget` is on (the primary screen when it is on
// none): what a "Screen size" entry sets the painting's size to.
QSize screenSizeOf(const QWidget& widget);

} // namespace gridora::shell
