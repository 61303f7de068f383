#pragma once

#include "painting/Bitmap32.h"

#include <array>
#include <cstdint>
#include <memory>

namespace gridora {

// A rectangle of the area table: Left and Top inclusive, Right and Bottom exclusive.
struct AreaRect
{
    std::int32_t left = -1;
    std::int32_t top = -1;
    std::int32_t right = -1;
    std::int32_t bottom = -1;

    // A slot is in use when its Left is 0 or more.
    bool inUse() const { return left >= 0; }
    // Strictly inside: a point on the Left/Top edge or beyond Right/Bottom is outside.
    friend bool operator==(const AreaRect&, const AreaRect&) = default;
};

inline constexpr AreaRect FreeSlot{-1, -1, -1, -1};

// Whether a new painting's picture is drawn into WorkBitmap at once, or left to be
// painted from the area table by whoever needs its pixels (WorkBitmap then stays empty).
enum class PictureMode { Drawn, FromTables };
// Slots 1..AreaCapacity hold areas; slot 0 is the root of the Type 1 subdivision.
inline constexpr int AreaCapacity = 22000;
inline constexpr int AreaSlots = AreaCapacity + 1;

// Colour indices 1..5 name the area colours; 6 is the line colour.
enum ColourIndex : int { Red = 1, Blue = 2, Yellow = 3, White = 4, Black = 5, LineColour = 6 };

// Palette[1..6] as 0xAARRGGBB, always opaque; entry 0 is unused.
using Palette = std::array<Colour32, 7>;

// The one painting the program holds: the area tables, the working bitmap and
// the size the bitmap was made at. Operations on an existing painting use this
// size, never the size the controls currently ask for.
struct Painting
{
    std::int32_t width = 0;  // size of WorkBitmap when the painting was made or read
    std::int32_t height = 0;
    std::uint8_t type = 1;   // generator that made it: 1 or 2
    std::uint32_t seed = 0;  // generator state the painting started from

    std::array<AreaRect, AreaSlots> AreaTable{};
    std::array<std::int32_t, AreaSlots> AreaSize{};
    std::array<std::int32_t, AreaSlots> AreaColour{};
    std::int32_t AreaCount = 0;

    Bitmap32 WorkBitmap;

    // Marks slots 1..AreaCapacity free with size 0; slot 0 and AreaColour stay.
    void freeAllSlots();
    // Resizes WorkBitmap to width x height, clears it to `background` and records the size.
    void startCanvas(std::int32_t w, std::int32_t h, Colour32 background);
};

// A painting with the size and the area tables of `painting` and an empty picture: what
// a count or a redraw on the side needs, without copying the bitmap.
std::unique_ptr<Painting> tablesCopy(const Painting& painting);

} // namespace gridora
