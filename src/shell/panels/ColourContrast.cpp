/*
 * Computes the WCAG relative luminance and contrast ratio of Qt colours, and picks a colour
 * standing far enough from a ground colour.
 */
#include "panels/ColourContrast.h"

#include <algorithm>
#include <cmath>

namespace gridora::shell {

double relativeLuminance(const QColor& colour)
{
    // sRGB channels are linearised: values up to 0.03928 scale by 1/12.92, larger ones follow the
    // 2.4 power curve.
    const auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = relativeLuminance(a), lb = relativeLuminance(b);
    // Each side adds 0.05, so white against black gives 1.05 / 0.05 = 21 and equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor colourStandingOut(const QColor& ground, std::initializer_list<QColor> candidates, double ratio)
{
    for (const QColor& candidate : candidates)
        if (contrastRatio(candidate, ground) >= ratio)
            return candidate;
    const QColor black(Qt::black), white(Qt::white);
    // When black and white stand equally far from the ground, black is chosen.
    return contrastRatio(black, ground) >= contrastRatio(white, ground) ? black : white;
}

} // namespace gridora::shell
