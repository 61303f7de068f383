#include "dialogs/ToolWindow.h"

#include <QCloseEvent>
#include <QKeyEvent>

namespace gridora::shell {

ToolWindow::ToolWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
}

void ToolWindow::setClientSize(QSize size)
{
    setFixedSize(size);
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

} // namespace gridora::shell
