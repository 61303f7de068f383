#pragma once

#include <QWidget>

class QScreen;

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
    // Shows the window in front and gives it the keyboard focus (its first control that
    // takes focus, else the window itself), so that Esc closes it at once.
    void present();

signals:
    // The user (or the program) closed the window.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Esc closes the window, from whichever of its controls does not use the key itself.
    void keyPressEvent(QKeyEvent* event) override;
};

// A new tool window with no owner, caption `caption`, a client area of `client`, the
// font `font`, centred on `screen` (when there is one) and hidden.
ToolWindow* buildToolWindow(const QString& caption, QSize client, const QFont& font, const QScreen* screen);

} // namespace gridora::shell
