#include "views/EditCursors.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace gridora::shell {

namespace {

constexpr int Side = 32;
constexpr int Hot = 10;

// A black cross with a white rim, so it shows on every colour of a painting; `sign`
// draws the tool's sign in the lower right part.
template <class Sign> QCursor crossWithSign(Sign sign)
{
    QPixmap pixmap(Side, Side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    for (const auto& [colour, width] : {std::pair{QColor(Qt::white), 3}, std::pair{QColor(Qt::black), 1}}) {
        painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(Hot, 1, Hot, Hot - 3);
        painter.drawLine(Hot, Hot + 3, Hot, 2 * Hot - 1);
        painter.drawLine(1, Hot, Hot - 3, Hot);
        painter.drawLine(Hot + 3, Hot, 2 * Hot - 1, Hot);
    }
    painter.setPen(QPen(Qt::black, 1));
    sign(painter);
    painter.end();
    return QCursor(pixmap, Hot, Hot);
}

} // namespace

QCursor recolourCursor()
{
    // A paint drop.
    return crossWithSign([](QPainter& painter) {
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath drop;
        drop.moveTo(24, 14);
        drop.cubicTo(24, 18, 29, 22, 29, 25);
        drop.arcTo(19, 20, 10, 10, 0, -180);
        drop.cubicTo(19, 22, 24, 18, 24, 14);
        painter.setBrush(QColor(0xC0, 0x10, 0x10));
        painter.drawPath(drop);
    });
}

QCursor mergeCursor()
{
    // Two squares pushed together.
    return crossWithSign([](QPainter& painter) {
        painter.setBrush(Qt::white);
        painter.drawRect(15, 20, 7, 7);
        painter.setBrush(QColor(0x10, 0x30, 0xC0));
        painter.drawRect(22, 20, 7, 7);
        painter.drawLine(18, 17, 26, 17);
        painter.drawLine(18, 17, 20, 15);
        painter.drawLine(26, 17, 24, 15);
    });
}

} // namespace gridora::shell
