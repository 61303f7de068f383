/*
 * Handles Left and Right itself, one single step each, with the direction flipped in a
 * right-to-left layout; other keys go to the plain scroll bar, and strong focus lets Tab and
 * clicks focus it.
 */
#include "panels/ShapeBar.h"

#include <QKeyEvent>

namespace gridora::shell {

ShapeBar::ShapeBar(QWidget* parent) : QScrollBar(Qt::Horizontal, parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void ShapeBar::keyPressEvent(QKeyEvent* event)
{
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    if (event->key() == Qt::Key_Right || event->key() == Qt::Key_Left) {
        const bool increase = (event->key() == Qt::Key_Right) != rightToLeft;
        triggerAction(increase ? SliderSingleStepAdd : SliderSingleStepSub);
        event->accept();
        return;
    }
    QScrollBar::keyPressEvent(event);
}

} // namespace gridora::shell
