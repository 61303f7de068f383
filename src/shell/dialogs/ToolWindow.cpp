/*
 * A fixed-size, always-on-top tool window that shows only a title and close box, takes the
 * keyboard focus when presented and closes on Esc, with a factory that sets its caption, font and
 * client size and centres it on a screen while it is still hidden; closing emits closed().
 */
#include "dialogs/ToolWindow.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QScreen>

namespace gridora::shell {

ToolWindow::ToolWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
}

void ToolWindow::setClientSize(QSize size)
{
    // A fixed size matches the fixed-border flag set in the constructor, so the user cannot resize
    // the window.
    setFixedSize(size);
}

void ToolWindow::present()
{
    setFocusPolicy(Qt::StrongFocus);
    show();
    raise();
    activateWindow();
    // Walks the focus chain to the first visible, enabled child that takes Tab focus; if there is
    // none, the walk comes back to the window itself, which StrongFocus above lets take the focus.
    QWidget* first = nextInFocusChain();
    while (first != this && !(first->isVisibleTo(this) && first->isEnabled() && first->focusPolicy() & Qt::TabFocus))
        first = first->nextInFocusChain();
    first->setFocus(Qt::ActiveWindowFocusReason);
}

void ToolWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    emit closed();
}

void ToolWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

ToolWindow* buildToolWindow(const QString& caption, QSize client, const QFont& font, const QScreen* screen)
{
    auto* window = new ToolWindow;
    window->setWindowTitle(caption);
    window->setFont(font);
    window->setClientSize(client);
    if (screen) {
        // Only the client size is centred; for example, 200x100 centred at (960,520) puts the
        // top-left at (861,471).
        QRect frame(QPoint(0, 0), client);
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
    return window;
}

} // namespace gridora::shell
