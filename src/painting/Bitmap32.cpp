#include "painting/Bitmap32.h"

#include <algorithm>

namespace gridora {

Bitmap32::Bitmap32(int width, int height, Colour32 fill)
{
    resize(width, height);
    clear(fill);
}

void Bitmap32::resize(int width, int height)
{
    w = std::max(width, 0);
    h = std::max(height, 0);
    if (w == 0 || h == 0)
        w = h = 0;
    data.resize(std::size_t(w) * std::size_t(h));
}

void Bitmap32::clear(Colour32 c)
{
    std::fill(data.begin(), data.end(), c);
}

void Bitmap32::fillRect(int left, int top, int right, int bottom, Colour32 c)
{
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, w);
    bottom = std::min(bottom, h);
    if (right <= left || bottom <= top)
        return;
    for (int y = top; y < bottom; ++y)
        std::fill(row(y) + left, row(y) + right, c);
}

void Bitmap32::setPenColour(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    pen = OpaqueAlpha | (std::uint32_t(red) << 16) | (std::uint32_t(green) << 8) | blue;
}

void Bitmap32::outline(int x1, int y1, int x2, int y2)
{
    if (x2 <= x1 || y2 <= y1)
        return;
    line(x1, y1, x2, y1, pen);
    line(x1, y2 - 1, x2, y2 - 1, pen);
    line(x1, y1, x1, y2, pen);
    line(x2 - 1, y1, x2 - 1, y2, pen);
}

void Bitmap32::line(int x1, int y1, int x2, int y2, Colour32 c)
{
    if (y1 == y2)
        fillRect(x1, y1, x2, y1 + 1, c);
    else if (x1 == x2)
        fillRect(x1, y1, x1 + 1, y2, c);
}

} // namespace gridora
