#pragma once

#include "painting/PaintingModel.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gridora {

// What each pixel of a painting is: the colour index 1..5 of the area that shows there,
// or LineColour (6) for a line. Pixels with equal RGB (black areas and black lines with
// the design colours) are still told apart.
struct PixelClassMap
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> classes;  // row-major, width x height entries, each 1..6

    std::uint8_t at(int x, int y) const { return classes[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
    const std::uint8_t* row(int y) const { return classes.data() + std::size_t(y) * std::size_t(width); }
};

// The number of the classes: entries 1..6 are used, entry 0 never.
inline constexpr int PixelClassCount = 7;

// Short names of the classes 1..6 as the parts list and the build sheet write them.
inline constexpr std::array<std::string_view, PixelClassCount> PixelClassNames{
    "", "red", "blue", "yellow", "white", "black", "line"};

// Redraws the painting's area table with the program's own fill, line drawing and edge
// removal, with class codes in place of colours, so the map matches WorkBitmap pixel for
// pixel when the picture was drawn with the same pen width and edge switch. Works at the
// painting's own size. A pixel no area covers counts as White (the blank canvas), and the
// few pixels the edge removal copies from outside a canvas smaller than its edge band
// count as Black (the colour a read outside the bitmap gives).
PixelClassMap classifyPixels(const Painting& painting, int penWidth, bool drawEdge);

// The colour each class shows in `bitmap`, read from the bitmap itself.
struct ShownColours
{
    Palette colours{};   // entries 1..6, opaque; a class without pixels takes the fallback
    std::string error;   // empty when every class shows one colour throughout
};

// Checks the class map against the picture: every pixel of one class must show the same
// colour. A mismatch (a picture drawn at another pen width, or partly re-coloured with a
// palette that has changed since) is reported with the first pixel that breaks it.
ShownColours coloursShown(const PixelClassMap& map, const Bitmap32& bitmap, const Palette& fallback);

} // namespace gridora
