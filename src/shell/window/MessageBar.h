#pragma once

#include <QStatusBar>

namespace gridora::shell {

// The window's status bar. A message too long for one line (a reason naming a file deep
// in the data folder, say) wraps onto as many lines as it needs, at word boundaries or,
// inside a long path, anywhere, and the bar grows to show it whole; a message that fits
// and an empty bar keep the bar's own height.
class MessageBar : public QStatusBar
{
    Q_OBJECT
public:
    explicit MessageBar(QWidget* parent = nullptr);

    // The height the message needs when wrapped to the width it is given.
    int messageHeight() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRect messageArea() const;
    void fitMessage();
};

} // namespace gridora::shell
