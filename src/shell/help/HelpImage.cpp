/*
 * Paints the help symbol at any size and gathers several sizes into one icon, so each view can
 * pick a sharp one.
 */
#include "help/HelpImage.h"

#include <QPainter>

namespace gridora::shell {

QPixmap helpImage(int size)
{
    QPixmap image(size, size);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Pen width and inset are both size / 16, so at 32 px a 2-px outline is centred 2 px in and
    // stays inside the pixmap.
    painter.setPen(QPen(QColor(0x1B, 0x4F, 0x8C), qMax(1.0, size / 16.0)));
    painter.setBrush(QColor(0x2A, 0x73, 0xB8));
    const qreal inset = size / 16.0;
    painter.drawEllipse(QRectF(inset, inset, size - 2 * inset, size - 2 * inset));
    QFont font;
    font.setBold(true);
    // The glyph is 72 % of the square, e.g. 23 px at 32.
    font.setPixelSize(qRound(size * 0.72));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, QStringLiteral("?"));
    return image;
}

QIcon helpIcon()
{
    QIcon icon;
    for (int size : {16, 20, 24, 32, 48})
        icon.addPixmap(helpImage(size));
    return icon;
}

} // namespace gridora::shell
