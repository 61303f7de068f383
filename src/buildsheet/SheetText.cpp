/*
 * Sets a painter's transform to millimetres and draws text in millimetre boxes at its true point
 * size, by mapping each box to device coordinates and drawing the text untransformed.
 */
#include "buildsheet/SheetText.h"

#include <QPaintDevice>

namespace gridora::sheet {

void useMillimetres(QPainter& painter)
{
    // Logical dots per inch over 25.4 millimetres per inch: at 96 dpi, about 3.78 device units per
    // millimetre.
    const double perMm = painter.device()->logicalDpiX() / 25.4;
    painter.setTransform(QTransform::fromScale(perMm, perMm));
}

void drawText(QPainter& painter, const QRectF& box, int flags, const QString& text, double points, bool bold,
              const QColor& colour)
{
    painter.save();
    const QRectF target = painter.transform().mapRect(box);
    painter.resetTransform();
    QFont font = painter.font();
    font.setPointSizeF(points);
    font.setBold(bold);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(target, flags, text);
    painter.restore();
}

} // namespace gridora::sheet
