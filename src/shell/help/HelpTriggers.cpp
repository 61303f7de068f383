/*
 * One event filter object serves every help trigger. watch() records which triggers also report
 * moves and installs the filter. The filter turns press and move events into signals carrying the
 * trigger and the position local to it.
 */
#include "help/HelpTriggers.h"

#include <QMouseEvent>
#include <QWidget>

namespace gridora::shell {

void HelpTriggers::watch(QWidget* trigger, bool pressOnly)
{
    if (!pressOnly) {
        moveWatched.insert(trigger);
        // Without mouse tracking, moves would arrive only while a button is held.
        trigger->setMouseTracking(true);
    }
    trigger->installEventFilter(this);
}

bool HelpTriggers::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseMove) {
        // The casts hold because watch() installs the filter only on widgets, and both event types
        // are mouse events.
        auto* trigger = static_cast<QWidget*>(watched);
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint at = mouse->position().toPoint();
        // Presses are reported for every watched trigger; moves only for those recorded in
        // moveWatched.
        if (type == QEvent::MouseButtonPress)
            emit pressed(trigger, mouse->button(), mouse->modifiers(), at);
        else if (moveWatched.contains(watched))
            emit moved(trigger, mouse->modifiers(), at);
    }
    // The trigger still gets the event: a help button is pressed as well.
    return QObject::eventFilter(watched, event);
}

} // namespace gridora::shell
