#include "plates/ColourDifference.h"

#include <cmath>
#include <numbers>

namespace gridora {

namespace {

constexpr double Pi = std::numbers::pi;

double linearLight(std::uint32_t rgb, int shift)
{
    const double c = double((rgb >> shift) & 0xFFu) / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The CIELAB companding of a tristimulus value relative to the white point's.
double labCurve(double t)
{
    constexpr double delta = 6.0 / 29.0;
    return t > delta * delta * delta ? std::cbrt(t) : t / (3 * delta * delta) + 4.0 / 29.0;
}

double degrees(double radians) { return radians * 180.0 / Pi; }
double radians(double degrees) { return degrees * Pi / 180.0; }

// The hue angle in degrees, 0..360; 0 for a neutral colour.
double hueAngle(double a, double b)
{
    if (a == 0.0 && b == 0.0)
        return 0.0;
    const double h = degrees(std::atan2(b, a));
    return h < 0 ? h + 360.0 : h;
}

// sqrt(C^7 / (C^7 + 25^7)): the weight of the a* rescaling and of the blue rotation.
double chromaWeight(double c)
{
    const double c7 = std::pow(c, 7);
    return std::sqrt(c7 / (c7 + 6103515625.0));  // 25^7
}

} // namespace

LabColour labFromRgb(std::uint32_t rgb)
{
    const double r = linearLight(rgb, 16), g = linearLight(rgb, 8), b = linearLight(rgb, 0);
    // sRGB primaries with the D65 white (IEC 61966-2-1).
    const double x = 0.4124564 * r + 0.3575761 * g + 0.1804375 * b;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = 0.0193339 * r + 0.1191920 * g + 0.9503041 * b;
    const double fx = labCurve(x / 0.95047), fy = labCurve(y / 1.0), fz = labCurve(z / 1.08883);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

double ciede2000(const LabColour& c1, const LabColour& c2)
{
    // a* is stretched for nearly neutral colours, where CIELAB's hue spacing is too tight.
    const double meanChroma = (std::hypot(c1.a, c1.b) + std::hypot(c2.a, c2.b)) / 2;
    const double g = 0.5 * (1 - chromaWeight(meanChroma));
    const double a1 = (1 + g) * c1.a, a2 = (1 + g) * c2.a;
    const double chroma1 = std::hypot(a1, c1.b), chroma2 = std::hypot(a2, c2.b);
    const double hue1 = hueAngle(a1, c1.b), hue2 = hueAngle(a2, c2.b);

    const double dL = c2.L - c1.L;
    const double dC = chroma2 - chroma1;
    // The hue difference and the mean hue take the shorter way round the circle; with a
    // neutral colour the hue difference is 0 and the mean is the sum.
    const bool neutral = chroma1 * chroma2 == 0.0;
    double dh = hue2 - hue1;
    if (neutral)
        dh = 0;
    else if (dh > 180)
        dh -= 360;
    else if (dh < -180)
        dh += 360;
    const double dH = 2 * std::sqrt(chroma1 * chroma2) * std::sin(radians(dh / 2));

    const double meanL = (c1.L + c2.L) / 2;
    const double meanC = (chroma1 + chroma2) / 2;
    double meanHue = hue1 + hue2;
    if (!neutral) {
        if (std::abs(hue1 - hue2) <= 180)
            meanHue /= 2;
        else
            meanHue = (meanHue < 360 ? meanHue + 360 : meanHue - 360) / 2;
    }

    const double t = 1 - 0.17 * std::cos(radians(meanHue - 30)) + 0.24 * std::cos(radians(2 * meanHue)) +
                     0.32 * std::cos(radians(3 * meanHue + 6)) - 0.20 * std::cos(radians(4 * meanHue - 63));
    const double lOffset = (meanL - 50) * (meanL - 50);
    const double sL = 1 + 0.015 * lOffset / std::sqrt(20 + lOffset);
    const double sC = 1 + 0.045 * meanC;
    const double sH = 1 + 0.015 * meanC * t;
    // Rotation term for the blue region, where chroma and hue differences interact.
    const double rotation = 30 * std::exp(-std::pow((meanHue - 275) / 25, 2));
    const double rT = -std::sin(radians(2 * rotation)) * 2 * chromaWeight(meanC);

    const double l = dL / sL, c = dC / sC, h = dH / sH;
    return std::sqrt(l * l + c * c + h * h + rT * c * h);
}

} // namespace gridora
