#pragma once

#include <QObject>
#include <QPoint>
#include <QSet>

class QWidget;

namespace gridora::shell {

// Watches the mouse on the help triggers (the help buttons and the group boxes whose
// captions carry the help image) and on nothing else: it is installed on each trigger
// by watch(), and reports what the trigger itself receives, in the trigger's pixels.
class HelpTriggers : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Reports the mouse presses on `trigger`, and its moves unless `pressOnly`.
    void watch(QWidget* trigger, bool pressOnly);

signals:
    void pressed(QWidget* trigger, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint at);
    void moved(QWidget* trigger, Qt::KeyboardModifiers modifiers, QPoint at);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QSet<const QObject*> moveWatched;  // the triggers whose moves are reported too
};

} // namespace gridora::shell
