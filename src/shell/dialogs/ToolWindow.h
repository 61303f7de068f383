#pragma once

#include <QWidget>

namespace gridora::shell {

// A small floating window with a fixed border and only a close box that stays on top
// of other windows. It reports its closing, and only hides when closed.
class ToolWindow : public QWidget
{
    Q_OBJECT
public:
    explicit ToolWindow(QWidget* parent = nullptr);

    // Makes the client area exactly `size` pixels.
    void setClientSize(QSize size);

signals:
    // The user (or the program) closed the window.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Esc closes the window, from whichever of its controls does not use the key itself.
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace gridora::shell
