#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace gridora::shell {

// Where floating windows go, as pure functions over rectangles in global coordinates
// (frames included), and the frame of a window that a window manager may not have
// framed yet.

// `frame` moved (not resized) into `screen`: where it is larger than the screen, its
// top and left edges stay on the screen.
QRect keptInside(QRect frame, QRect screen);

// The top-left corner of a frame of `size` on `screen` that covers as little of `avoid`
// as it can: `preferred` when the frame there, kept on the screen, covers none of it;
// else the first of right of, left of, below and above `avoid` (beside it aligned with
// `preferred`'s row, above and below with its column), each kept on the screen, that
// covers least of it. An empty `avoid` keeps `preferred` on the screen.
QPoint placeBeside(QSize size, QPoint preferred, QRect avoid, QRect screen);

// The window's frame in global coordinates. Until a window manager has framed a new
// window its frame is unknown: a title bar of the style's height is assumed then, so
// a window placed by it is not cut off by the frame added later.
QRect frameOf(const QWidget& window);

// Moves `window` so that its frame (as frameOf gives it) starts at `frameTopLeft`.
void moveFrameTo(QWidget& window, QPoint frameTopLeft);

} // namespace gridora::shell
