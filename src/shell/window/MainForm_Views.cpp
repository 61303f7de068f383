// The views' zoom buttons (the result view pans itself by drag), and the keys the window
// sees before its controls and those of the option window: Ctrl+Z undoes an edit, Ctrl
// switches the cut cursor. Esc is each tool window's own.
#include "window/MainForm.h"

#include "views/PaintingView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

namespace gridora::shell {

void TForm1::connectViews()
{
    for (QToolButton* zoom : {FullBtn, TwiceBtn, FitBtn, PostFullBtn, PostTwiceBtn, PostFitBtn}) {
        zoom->setEnabled(true);
        connect(zoom, &QToolButton::clicked, this, [this, zoom] { SetZoom(zoom); });
    }
    createSlideShow();

    // Key preview: the window's filter sees a key before the focused control does,
    // wherever in this window or the option window that control is.
    qApp->installEventFilter(this);
}

// The result view's buttons zoom the result view, the edit tab's the edit view; the
// checked button (exclusive in its bar) shows which zoom is on.
void TForm1::SetZoom(QObject* sender)
{
    const bool edit = sender == PostFullBtn || sender == PostTwiceBtn || sender == PostFitBtn;
    PaintingView* view = edit ? PostView : ResultView;
    if (sender == FullBtn || sender == PostFullBtn)
        view->setZoom(100);
    else if (sender == TwiceBtn || sender == PostTwiceBtn)
        view->setZoom(200);
    else if (sender == FitBtn || sender == PostFitBtn)
        view->setFit(true);
    if (auto* button = qobject_cast<QToolButton*>(sender))
        button->setChecked(true);
    view->viewport()->repaint();
}

// The key preview of the window. Esc is the tool windows' own: each closes itself.
bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !watched->isWidgetType())
        return QMainWindow::eventFilter(watched, event);
    const QWidget* keyWindow = static_cast<QWidget*>(watched)->window();
    if (keyWindow == this || keyWindow == optionWindow()) {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        if (type == QEvent::KeyPress)
            return FormKeyDown(key);
        FormKeyUp(key);
    }
    return QMainWindow::eventFilter(watched, event);
}

// Whether Ctrl is held once the event has happened: a press of Ctrl itself counts, its
// release does not, whatever the platform reports in the event's modifiers.
static bool ctrlHeldAfter(const QKeyEvent& key)
{
    if (key.key() == Qt::Key_Control)
        return key.type() == QEvent::KeyPress;
    return key.modifiers().testFlag(Qt::ControlModifier);
}

// True when the key was used up (Ctrl+Z, Ctrl+Y): the focused control does not get it too.
// A press the Edit menu's entry took never arrives here, so a press acts once; here come
// those a focused control claimed for itself, with Shift or Alt, or while the entry is off.
bool TForm1::FormKeyDown(const QKeyEvent& key)
{
    if (RBCut->isChecked())
        setCutCursor(ctrlHeldAfter(key));
    // Held by a long job, the keys are used up without an edit.
    if (key.key() == Qt::Key_Z && key.modifiers().testFlag(Qt::ControlModifier)) {
        if (!commandsHeld)
            ApplyHistory();
        return true;
    }
    if (key.key() == Qt::Key_Y && key.modifiers().testFlag(Qt::ControlModifier)) {
        if (!commandsHeld)
            RedoEdit();
        return true;
    }
    return false;
}

void TForm1::FormKeyUp(const QKeyEvent& key)
{
    if (RBCut->isChecked())
        setCutCursor(ctrlHeldAfter(key));
}

} // namespace gridora::shell
