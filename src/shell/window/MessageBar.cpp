/*
 * Paints the bar's temporary message itself, wrapped to the space left of its visible child
 * widgets, and sizes the bar to fit it. Each message change and each width change runs fitMessage,
 * which measures the wrapped height through messageHeight. paintEvent lays the text out again over
 * the same messageArea, so the measured height and the drawn text agree.
 */
#include "window/MessageBar.h"

#include "dialogs/WrappedText.h"

#include <QPainter>
#include <QResizeEvent>
#include <QStyleOption>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace gridora::shell {

namespace {

constexpr int Margin = 4;  // beside and above the text, as the bar leaves for its own

} // namespace

MessageBar::MessageBar(QWidget* parent)
    : QStatusBar(parent)
{
    // A cleared message measures 0 here, which drops the minimum height again.
    connect(this, &QStatusBar::messageChanged, this, &MessageBar::fitMessage);
}

// From the left edge to the first permanent widget (the painting's size) that shows.
QRect MessageBar::messageArea() const
{
    int right = width() - Margin;
    // Each visible direct child narrows the area. With one starting at x = 300 in a 500-wide bar,
    // the right edge is 296.
    for (const QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (child->isVisible())
            right = std::min(right, child->geometry().left() - Margin);
    return QRect(QPoint(Margin + 2, 0), QPoint(right, height() - 1));
}

int MessageBar::messageHeight() const
{
    if (currentMessage().isEmpty())
        return 0;
    QTextLayout layout(currentMessage(), font());
    return int(std::ceil(layOutWrapped(layout, messageArea().width())));
}

void MessageBar::fitMessage()
{
    const int oneLine = fontMetrics().height();
    const int needed = messageHeight();
    // With a 16-pixel line, a message needing 40 pixels gives a minimum of 48. A message that fits
    // one line gives 0, leaving the bar its own height.
    setMinimumHeight(needed > oneLine ? needed + 2 * Margin : 0);
    update();
}

void MessageBar::resizeEvent(QResizeEvent* event)
{
    QStatusBar::resizeEvent(event);
    // Only a change of width alters the wrapping, so a change of height alone, such as the one
    // setMinimumHeight causes, does not refit.
    if (!currentMessage().isEmpty() && event->oldSize().width() != width())
        fitMessage();
}

void MessageBar::paintEvent(QPaintEvent* event)
{
    if (currentMessage().isEmpty()) {
        QStatusBar::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_PanelStatusBar, &option, &painter, this);
    // The permanent widgets keep their frames, as the bar draws them.
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!child->isVisible())
            continue;
        QStyleOption frame(0);
        frame.rect = child->geometry().adjusted(-2, -1, 2, 1);
        frame.palette = palette();
        frame.state = QStyle::State_None;
        style()->drawPrimitive(QStyle::PE_FrameStatusBarItem, &frame, &painter, child);
    }
    const QRect area = messageArea();
    QTextLayout layout(currentMessage(), font());
    const qreal height = layOutWrapped(layout, area.width());
    painter.setPen(palette().windowText().color());
    // Centred vertically, so a bar taller than the text leaves equal space above and below it.
    layout.draw(&painter, QPointF(area.left(), area.top() + (area.height() - height) / 2));
}

} // namespace gridora::shell
