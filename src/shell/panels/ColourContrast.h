#pragma once

#include <QColor>

#include <initializer_list>

namespace gridora::shell {

// Relative luminance of a colour, 0 (black) to 1 (white), as screens weigh the channels.
double relativeLuminance(const QColor& colour);

// How far two colours stand apart: 1 (alike) to 21 (black on white).
double contrastRatio(const QColor& a, const QColor& b);

// The first of `candidates` that stands apart from `ground` by at least `ratio`; when
// none does, black or white, whichever stands apart more (never less than 4.5 : 1).
QColor colourStandingOut(const QColor& ground, std::initializer_list<QColor> candidates, double ratio);

} // namespace gridora::shell
