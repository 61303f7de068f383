#pragma once

#include <QAbstractButton>

namespace gridora::shell {

// An on/off switch: a rounded track with a knob that sits right when on. It is a
// checkable button, so clicks and the space key toggle it and `toggled` reports it.
class ToggleSwitch : public QAbstractButton
{
    Q_OBJECT
public:
    explicit ToggleSwitch(QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace gridora::shell
