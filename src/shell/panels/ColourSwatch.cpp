#include "panels/ColourSwatch.h"

#include "panels/ColourContrast.h"

#include <QMouseEvent>
#include <QPainter>

namespace gridora::shell {

ColourSwatch::ColourSwatch(QWidget* parent) : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void ColourSwatch::setColour(const QColor& colour)
{
    if (colour == fill)
        return;
    fill = colour;
    update();
    emit colourChanged(fill);
}

// The border keeps the swatch's shape in sight whatever its colour: a black bar on a
// dark window, a white one on a light window. It stands 3 : 1 apart from the window.
void ColourSwatch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), fill);
    const QPalette& pal = palette();
    painter.setPen(colourStandingOut(pal.color(QPalette::Window), {pal.color(QPalette::Dark), pal.color(QPalette::WindowText)},
                                     BorderContrast));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void ColourSwatch::mousePressEvent(QMouseEvent* event)
{
    emit pressed(event->button(), event->modifiers(), event->position().toPoint());
}

} // namespace gridora::shell
