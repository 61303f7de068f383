/*
 * Moves option panels between their home widgets and one floating tool window. addPanel records
 * each panel's home and position and sends the panel there. dock reparents a panel into the
 * window, building the window on first use or after it was closed, and emits opened for a new
 * window. CloseEmptyForm, connected to the window's closed signal, only clears EmptyFormShown, so
 * the next dock builds a new window; panels go home only when the caller asks.
 */
#include "dialogs/OptionWindow.h"

#include "dialogs/WindowPlacement.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>

namespace gridora::shell {

OptionWindow::OptionWindow(QWidget* owner)
    : QObject(owner), owner(owner)
{
    setObjectName(QStringLiteral("OptionWindow"));
}

OptionWindow::~OptionWindow()
{
    // The window has no parent, so it is deleted here; if it is already gone, the QPointer is null
    // and the delete does nothing.
    delete EmptyForm.data();
}

void OptionWindow::addPanel(OptionPanel which, QWidget* panel, QWidget* home, QPoint position)
{
    const auto index = std::size_t(which);
    panels[index] = panel;
    homes[index] = home;
    homePositions[index] = position;
    sendPanelHome(which);
}

void OptionWindow::sendPanelHome(OptionPanel which)
{
    const auto index = std::size_t(which);
    QWidget* widget = panels[index];
    if (!widget)
        return;
    // Qt hides a widget when it is reparented, so the panel is shown again after the move.
    widget->setParent(homes[index]);
    widget->move(homePositions[index]);
    widget->show();
}

void OptionWindow::dock(OptionPanel which, const QString& caption)
{
    QWidget* widget = panels[std::size_t(which)];
    // A new window is needed when none is shown or when the shown one has already been destroyed.
    const bool fresh = !(EmptyFormShown && EmptyForm);
    if (fresh) {
        // The window the user closed held no panel since the caller sent it home.
        if (EmptyForm)
            EmptyForm->deleteLater();
        const QScreen* screen = owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
        EmptyForm = buildToolWindow(caption, widget->size(), owner->font(), screen);
        // Adding the owner's shortcut actions lets its shortcuts fire while the tool window has
        // the focus.
        EmptyForm->addActions(shortcutActionsOf(*owner));
        connect(EmptyForm, &ToolWindow::closed, this, &OptionWindow::CloseEmptyForm);
    } else {
        EmptyForm->setClientSize(widget->size());
    }
    // A caption such as "&Quick options " becomes the title "Quick options".
    EmptyForm->setWindowTitle(QString(caption).remove(QLatin1Char('&')).trimmed());
    widget->setParent(EmptyForm);
    widget->move(0, 0);
    widget->show();
    DockedPanel = which;
    EmptyFormShown = true;
    // Only a new window is placed and presented; a window already shown stays where it is.
    if (fresh) {
        placeNewWindow();
        EmptyForm->present();
        emit opened(EmptyForm);
    }
}

void OptionWindow::placeNewWindow()
{
    const QScreen* screen = owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    // Without a screen or a keep-clear area, the window stays where buildToolWindow put it.
    if (!screen || !keepClear)
        return;
    const QRect clear = keepClear();
    const QRect frame = frameOf(*EmptyForm);
    // The frame is aimed just right of the clear area, with its top level with the area's top,
    // inside the screen's available geometry.
    moveFrameTo(*EmptyForm, placeBeside(frame.size(), QPoint(clear.right() + 1, clear.top()), clear,
                                        screen->availableGeometry()));
}

void OptionWindow::close()
{
    if (EmptyFormShown && EmptyForm)
        EmptyForm->close();
}

QWidget* OptionWindow::dialogParent(QWidget* fallback) const
{
    if (EmptyFormShown && EmptyForm && EmptyForm->isVisible())
        return EmptyForm;
    return fallback;
}

void OptionWindow::CloseEmptyForm()
{
    EmptyFormShown = false;
}

QList<QAction*> shortcutActionsOf(const QWidget& owner)
{
    QList<QAction*> found;
    for (QAction* action : owner.findChildren<QAction*>())
        if (!action->shortcut().isEmpty())
            found << action;
    return found;
}

} // namespace gridora::shell
