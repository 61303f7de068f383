/*
 * Draws the program's icons with QPainter. Each public function hands a drawing lambda to
 * drawnIcon, which gives it a transparent pixmap of 80 x 80 pixels at device pixel ratio 2, so
 * every lambda draws in 40 x 40 logical units. The shape settings icon and the application icon
 * both use smallPainting and differ only in the square they give it.
 */
#include "window/ShellIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace gridora::shell {

namespace {

// Ink outlines the icons. Red, Blue and Yellow fill the painting's fields, the size arrows and the
// toggle that is on.
const QColor Ink(40, 40, 40);
const QColor Red(214, 40, 40);
const QColor Blue(32, 72, 170);
const QColor Yellow(245, 200, 30);

// A 40 x 40 icon drawn at twice the resolution, so it stays sharp on dense screens.
QIcon drawnIcon(const std::function<void(QPainter&)>& draw)
{
    QPixmap pixmap(80, 80);
    pixmap.setDevicePixelRatio(2.0);
    // A new pixmap's pixels are not set, so the corners no lambda paints must be cleared to show
    // through.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    // The painter has to finish with the pixmap before the pixmap is turned into the icon.
    painter.end();
    return QIcon(pixmap);
}

// A small composition of our kind: white ground, black lines, three coloured fields.
void smallPainting(QPainter& p, const QRectF& r)
{
    // Maps fractions of the square to points: with r = (5, 5, 30, 30), at(0.62, 0.62) is (23.6,
    // 23.6).
    const auto at = [&r](double x, double y) { return QPointF(r.left() + x * r.width(), r.top() + y * r.height()); };
    p.fillRect(r, Qt::white);
    p.fillRect(QRectF(at(0, 0), at(0.62, 0.62)), Red);
    p.fillRect(QRectF(at(0.62, 0.80), at(1, 1)), Blue);
    p.fillRect(QRectF(at(0, 0.80), at(0.25, 1)), Yellow);
    // The line width follows the square: 30 / 14 ≈ 2.1 for the option button, 36 / 14 ≈ 2.6 for
    // the application icon. Flat caps stop lines at their ends instead of running past the frame.
    QPen pen(Qt::black, r.width() / 14.0);
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    p.drawLine(at(0.62, 0), at(0.62, 1));
    p.drawLine(at(0, 0.62), at(1, 0.62));
    p.drawLine(at(0, 0.80), at(1, 0.80));
    p.drawLine(at(0.25, 0.62), at(0.25, 1));
    p.drawLine(at(0.62, 0.32), at(1, 0.32));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
}

} // namespace

QIcon quickSizeIcon()
{
    return drawnIcon([](QPainter& p) {
        p.setPen(QPen(Ink, 1.5));
        p.setBrush(QColor(90, 160, 90));
        p.drawRoundedRect(QRectF(5, 5, 30, 30), 3, 3);
        p.setBrush(QColor(130, 200, 130));
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                p.drawEllipse(QPointF(10.5 + x * 6.3, 10.5 + y * 6.3), 2.2, 2.2);
    });
}

QIcon shapeSettingsIcon()
{
    return drawnIcon([](QPainter& p) { smallPainting(p, QRectF(5, 5, 30, 30)); });
}

QIcon manualSizeIcon()
{
    return drawnIcon([](QPainter& p) {
        p.setPen(QPen(Ink, 1.5));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(11, 11, 24, 18));
        QPen arrow(Red, 1.8);
        p.setPen(arrow);
        p.drawLine(QPointF(11, 5), QPointF(35, 5));
        p.drawLine(QPointF(5, 11), QPointF(5, 29));
        QPainterPath heads;
        // Each closed triangle has its tip on a line's end and its base 4 units inward, so each
        // head points outward.
        heads.addPolygon(QPolygonF({QPointF(11, 5), QPointF(15, 2.5), QPointF(15, 7.5), QPointF(11, 5)}));
        heads.addPolygon(QPolygonF({QPointF(35, 5), QPointF(31, 2.5), QPointF(31, 7.5), QPointF(35, 5)}));
        heads.addPolygon(QPolygonF({QPointF(5, 11), QPointF(2.5, 15), QPointF(7.5, 15), QPointF(5, 11)}));
        heads.addPolygon(QPolygonF({QPointF(5, 29), QPointF(2.5, 25), QPointF(7.5, 25), QPointF(5, 29)}));
        p.fillPath(heads, Red);
    });
}

QIcon generalOptionsIcon()
{
    return drawnIcon([](QPainter& p) {
        // One switch: a 28 x 12 track rounded into a pill. When on, the track is blue with the
        // knob at the right (23.5); when off, it is grey with the knob at the left (7.5).
        const auto toggle = [&p](double y, bool on) {
            const QRectF track(6, y, 28, 12);
            p.setPen(Qt::NoPen);
            p.setBrush(on ? Blue : QColor(170, 170, 170));
            p.drawRoundedRect(track, 6, 6);
            p.setBrush(Qt::white);
            p.drawEllipse(QRectF(on ? 23.5 : 7.5, y + 1.5, 9, 9));
        };
        toggle(8, true);
        toggle(21, false);
    });
}

QIcon applicationIcon()
{
    // A 36-unit square instead of the option icon's 30, leaving a 2-unit border.
    return drawnIcon([](QPainter& p) { smallPainting(p, QRectF(2, 2, 36, 36)); });
}

} // namespace gridora::shell
