#pragma once

#include <QScrollBar>

namespace gridora::shell {

// A horizontal scroll bar for a shape parameter. Qt 6.4 steps a horizontal scroll bar
// the wrong way for the Left and Right keys; here Right (or Left in a right-to-left
// layout) increases the position, as the bar's arrows do.
class ShapeBar : public QScrollBar
{
    Q_OBJECT
public:
    explicit ShapeBar(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace gridora::shell
