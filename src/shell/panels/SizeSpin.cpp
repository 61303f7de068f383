#include "panels/SizeSpin.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace gridora::shell {

namespace {

// The digits of `input` as a number, or nothing when it holds anything else: sizes have
// no sign and no grouping. A number longer than any size counts as very large.
std::optional<long long> typedNumber(const QString& input)
{
    const QString digits = input.trimmed();
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    if (digits.size() > 9)
        return std::numeric_limits<int>::max();
    return digits.toLongLong();
}

} // namespace

SizeSpin::SizeSpin(QWidget* parent) : QSpinBox(parent) {}

// A number in range is taken as typed; any other number is kept as intermediate so the
// typing may go on, and fixup() brings it into range at the end.
QValidator::State SizeSpin::validate(QString& input, int& pos) const
{
    const QValidator::State plain = QSpinBox::validate(input, pos);
    if (plain != QValidator::Invalid)
        return plain;
    return typedNumber(input) ? QValidator::Intermediate : QValidator::Invalid;
}

void SizeSpin::fixup(QString& input) const
{
    if (const auto number = typedNumber(input))
        input = QString::number(std::clamp<long long>(*number, minimum(), maximum()));
}

} // namespace gridora::shell
