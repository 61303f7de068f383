/*
 * Builds a class map by running the fill, line drawing and edge removal again on a scratch copy,
 * with class codes in place of colours, and then reading each pixel's low byte back. coloursShown
 * walks a picture alongside that map. It records the first colour each class shows and stops at a
 * size mismatch or at the first pixel that disagrees. Classes with no pixels take the fallback
 * colour.
 */
#include "painting/PixelClasses.h"

#include "painting/Finishing.h"

#include <memory>

namespace gridora {

PixelClassMap classifyPixels(const Painting& painting, int penWidth, bool drawEdge)
{
    // A scratch painting with the same tables: the fill and the line drawing write class
    // codes (opaque 1..6) instead of palette colours.
    const std::unique_ptr<Painting> scratch = tablesCopy(painting);
    // The scratch bitmap takes the painting's size, so the map can be laid over WorkBitmap.
    scratch->WorkBitmap.resize(painting.width, painting.height);

    Palette codes{};
    // Code k sits in the low byte of an opaque colour, so it survives the drawing and is read back
    // below.
    for (int k = Red; k <= LineColour; ++k)
        codes[std::size_t(k)] = opaque(std::uint32_t(k));
    // The blank canvas gets White's code, which is why pixels that no area covers count as White.
    FillAreas(*scratch, codes, codes[White]);
    DrawLines(*scratch, penWidth, codes[LineColour]);
    if (!drawEdge)
        RemoveEdge(*scratch, penWidth);

    PixelClassMap map;
    map.width = scratch->WorkBitmap.width();
    map.height = scratch->WorkBitmap.height();
    map.classes.resize(std::size_t(map.width) * std::size_t(map.height));
    std::size_t i = 0;
    for (int y = 0; y < map.height; ++y) {
        const Colour32* row = scratch->WorkBitmap.row(y);
        for (int x = 0; x < map.width; ++x) {
            // Masking to the low byte drops the alpha that opaque() added.
            const std::uint32_t code = row[x] & 0xFFu;
            // Only the outer colour (code 0) can lie outside 1..6.
            map.classes[i++] = std::uint8_t(code >= Red && code <= LineColour ? code : std::uint32_t(Black));
        }
    }
    return map;
}

ShownColours coloursShown(const PixelClassMap& map, const Bitmap32& bitmap, const Palette& fallback)
{
    ShownColours shown;
    // On a size mismatch, `colours` stays all zero and only `error` is set.
    if (bitmap.width() != map.width || bitmap.height() != map.height) {
        shown.error = "the picture is " + std::to_string(bitmap.width()) + " x " + std::to_string(bitmap.height()) +
                      " pixels but its area table describes " + std::to_string(map.width) + " x " +
                      std::to_string(map.height);
        return shown;
    }
    std::array<bool, PixelClassCount> seen{};
    for (int y = 0; y < map.height; ++y) {
        const std::uint8_t* classes = map.row(y);
        const Colour32* pixels = bitmap.row(y);
        for (int x = 0; x < map.width; ++x) {
            const std::size_t k = classes[x];
            // Alpha is forced opaque, so two pixels that differ only in alpha do not count as a
            // mismatch.
            const Colour32 colour = opaque(pixels[x]);
            if (!seen[k]) {
                seen[k] = true;
                shown.colours[k] = colour;
            } else if (shown.colours[k] != colour) {
                shown.error = "the picture does not match its area table at pixel (" + std::to_string(x) + ", " +
                              std::to_string(y) + "): paint or re-colour it again first";
                return shown;
            }
        }
    }
    // The fallback fills only the classes that have no pixel at all, such as a colour no area
    // uses.
    for (int k = Red; k <= LineColour; ++k)
        if (!seen[std::size_t(k)])
            shown.colours[std::size_t(k)] = opaque(fallback[std::size_t(k)]);
    return shown;
}

} // namespace gridora
