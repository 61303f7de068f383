#include "dialogs/ToolWindow.h"

#include <QCloseEvent>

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

} // namespace gridora::shell
