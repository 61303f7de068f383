// The views' zoom buttons, the result view's panning, and the keys the window sees
// before its controls: Ctrl+Z undoes an edit, Ctrl switches the cut cursor. Esc is each
// tool window's own.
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
    connect(ResultView, &PaintingView::mousePressed, this, &TForm1::ResultViewMouseDown);
    connect(ResultView, &PaintingView::mouseMoved, this, &TForm1::ResultViewMouseMove);
    connect(ResultView, &PaintingView::mouseReleased, this, &TForm1::ResultViewMouseUp);

    // The slide show: off until the first activation finds the library.
    SlideTimer = new QTimer(this);
    SlideTimer->setObjectName(QStringLiteral("SlideTimer"));
    SlideTimer->setInterval(10000);
    connect(SlideTimer, &QTimer::timeout, this, &TForm1::ShowNextImage);
    connect(SlideView, &PaintingView::mousePressed, this, &TForm1::StopStartSlideShow);
    SlideView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SlideView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    createSlidePausedLabel();

    // Key preview: the window's filter runs before any of its controls gets a key.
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

// A drag with any button moves the picture with the mouse, pixel for pixel.
void TForm1::ResultViewMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, QPoint position)
{
    bdrag = true;
    Xold = position.x();
    YOld = position.y();
    Vwx = ResultView->viewX();
    Vwy = ResultView->viewY();
}

void TForm1::ResultViewMouseMove(Qt::KeyboardModifiers, QPoint position)
{
    if (!bdrag)
        return;
    ResultView->setViewX(Vwx + (Xold - position.x()));
    ResultView->setViewY(Vwy + (YOld - position.y()));
}

void TForm1::ResultViewMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, QPoint)
{
    bdrag = false;
}

// The help triggers' mouse events and the key preview of the window.
bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    watchHelpMouse(watched, event);
    // Esc is the tool windows' own: each closes itself.
    const QEvent::Type type = event->type();
    if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this) {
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
