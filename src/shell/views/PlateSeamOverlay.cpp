#include "views/PlateSeamOverlay.h"

#include "views/PaintingView.h"

#include <QEvent>
#include <QPainter>

namespace gridora::shell {

PlateSeamOverlay::PlateSeamOverlay(PaintingView* view) : QWidget(view), view(view)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(view->rect());
    view->installEventFilter(this);
}

void PlateSeamOverlay::setPlates(QSize size, int unitWidth, int unitHeight)
{
    paintingSize = size;
    unitW = unitWidth;
    unitH = unitHeight;
    update();
}

bool PlateSeamOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view && event->type() == QEvent::Resize)
        setGeometry(view->rect());
    return QWidget::eventFilter(watched, event);
}

void PlateSeamOverlay::paintEvent(QPaintEvent*)
{
    if (!hasPlates())
        return;
    const QRect picture = view->pictureRect();
    if (picture.isEmpty())
        return;
    // The seam lies between the last pixel of one plate and the first of the next; a
    // line two screen pixels wide shows at every scale, even below one pixel per stud.
    const double sx = double(picture.width()) / paintingSize.width();
    const double sy = double(picture.height()) / paintingSize.height();
    QPainter painter(this);
    QPen pen(seamColour());
    pen.setWidth(2);
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.setClipRect(picture);
    for (int x = unitW; x < paintingSize.width(); x += unitW) {
        const int at = picture.left() + int(x * sx + 0.5);
        painter.drawLine(at, picture.top(), at, picture.bottom());
    }
    for (int y = unitH; y < paintingSize.height(); y += unitH) {
        const int at = picture.top() + int(y * sy + 0.5);
        painter.drawLine(picture.left(), at, picture.right(), at);
    }
}

} // namespace gridora::shell
