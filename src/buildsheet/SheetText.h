#pragma once

#include <QPainter>
#include <QRectF>
#include <QString>

namespace gridora::sheet {

// Geometry on sheet pages is drawn in millimetres through the painter's transform;
// text is drawn untransformed at its point size, so glyphs are hinted at their real
// size on every device.
void useMillimetres(QPainter& painter);

// Draws `text` in the millimetre rectangle `box` at `points` size.
void drawText(QPainter& painter, const QRectF& box, int flags, const QString& text, double points,
              bool bold = false, const QColor& colour = Qt::black);

} // namespace gridora::sheet
