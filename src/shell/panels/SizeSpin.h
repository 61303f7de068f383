#pragma once

#include <QSpinBox>

namespace gridora::shell {

// A spin box for a size in pixels whose typed number may run past its range: a number
// above the maximum becomes the maximum and one below the minimum the minimum once the
// typing ends (Enter or leaving the field). A plain spin box refuses the keystroke that
// takes a number past its maximum, so 5000 typed into a field that stops at 4800
// would silently stay 500.
class SizeSpin : public QSpinBox
{
    Q_OBJECT
public:
    explicit SizeSpin(QWidget* parent = nullptr);

protected:
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
};

} // namespace gridora::shell
