#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace gridora {

// A colour as 0xAARRGGBB. Everything the program draws is opaque.
using Colour32 = std::uint32_t;

inline constexpr Colour32 OpaqueAlpha = 0xFF000000u;
inline constexpr Colour32 opaque(std::uint32_t rgb) { return OpaqueAlpha | (rgb & 0x00FFFFFFu); }

// The 32-bit working bitmap and the drawing operations the painting code relies on.
// All operations clip to the bitmap; nothing reads or writes outside it.
//
// A copy shares the pixels until one side writes: a window can show a painting without
// copying it, and the copy is made only if the painting is edited while still shown.
// Every non-const member makes the pixels this bitmap's own first.
class Bitmap32
{
public:
    // The colour a read outside the bitmap returns.
    static constexpr Colour32 OuterColour = 0xFF000000u;

    Bitmap32() = default;
    Bitmap32(int width, int height, Colour32 fill = OpaqueAlpha);

    int width() const { return w; }
    int height() const { return h; }
    bool empty() const { return w <= 0 || h <= 0; }

    // Becomes width x height pixels (negative sizes count as 0); the contents are undefined afterwards.
    void resize(int width, int height);
    // Every pixel becomes c.
    void clear(Colour32 c);
    // Pixels x = left..right-1, y = top..bottom-1 become c, clipped; nothing when right <= left or bottom <= top.
    void fillRect(int left, int top, int right, int bottom, Colour32 c);
    // Sets the colour of the 1-pixel pen used by outline().
    void setPenColour(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    Colour32 penColour() const { return pen; }
    // Border of the block x1..x2-1 x y1..y2-1 with the pen: rows y1 and y2-1, columns x1 and x2-1.
    // An empty block (x2 <= x1 or y2 <= y1) draws nothing.
    void outline(int x1, int y1, int x2, int y2);
    // Horizontal (y1 == y2) or vertical (x1 == x2) line from (x1, y1) towards (x2, y2), end point
    // excluded. Lines that run backwards or diagonally draw nothing.
    void line(int x1, int y1, int x2, int y2, Colour32 c);
    // Ignored outside the bitmap.
    void setPixel(int x, int y, Colour32 c)
    {
        if (contains(x, y))
            own()[index(x, y)] = c;
    }
    // OuterColour outside the bitmap.
    Colour32 pixel(int x, int y) const { return contains(x, y) ? (*data)[index(x, y)] : OuterColour; }

    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    const Colour32* row(int y) const { return pixels().data() + std::size_t(y) * std::size_t(w); }
    Colour32* row(int y) { return own().data() + std::size_t(y) * std::size_t(w); }
    const std::vector<Colour32>& pixels() const { return data ? *data : noPixels(); }

    // The pixels as they are now, for a reader that keeps them: they stay unchanged
    // while it holds them, whatever this bitmap does next.
    std::shared_ptr<const std::vector<Colour32>> share() const { return data; }

    friend bool operator==(const Bitmap32& a, const Bitmap32& b)
    {
        return a.w == b.w && a.h == b.h && a.pen == b.pen && a.pixels() == b.pixels();
    }

private:
    std::size_t index(int x, int y) const { return std::size_t(y) * std::size_t(w) + std::size_t(x); }
    // The pixels, made this bitmap's own (copied) when another holds them too.
    std::vector<Colour32>& own();
    static const std::vector<Colour32>& noPixels();

    int w = 0;
    int h = 0;
    std::shared_ptr<std::vector<Colour32>> data;
    Colour32 pen = OpaqueAlpha;
};

// `count` pixels of undefined colour, for pixels of one's own: a large buffer is one a
// released bitmap or picture left behind, when one of that size is spare.
std::shared_ptr<std::vector<Colour32>> newPixelBuffer(std::size_t count);

} // namespace gridora
