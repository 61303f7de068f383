#pragma once

#include <cstdint>

namespace gridora {

// A colour in CIELAB under the D65 white point: lightness 0..100 and the a*, b* axes.
struct LabColour
{
    double L = 0.0;
    double a = 0.0;
    double b = 0.0;
};

// The sRGB colour 0xRRGGBB (the alpha byte is ignored) in CIELAB: the sRGB transfer
// curve undone, then sRGB's D65 primaries to XYZ, then CIELAB relative to D65 white.
LabColour labFromRgb(std::uint32_t rgb);

// The CIEDE2000 colour difference of two CIELAB colours, with the parametric factors
// kL = kC = kH = 1. Symmetric; 0 only for equal colours. About 1 is the smallest
// difference seen between two patches side by side.
double ciede2000(const LabColour& first, const LabColour& second);

} // namespace gridora
