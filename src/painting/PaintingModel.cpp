/*
 * Resets the area slots, starts a canvas, and copies a painting's size, type, seed and area tables
 * into a new Painting whose WorkBitmap is left default-constructed.
 */
#include "painting/PaintingModel.h"

#include <algorithm>

namespace gridora {

void Painting::freeAllSlots()
{
    // Starting at begin() + 1 leaves slot 0, the root of the subdivision, as it was.
    std::fill(AreaTable.begin() + 1, AreaTable.end(), FreeSlot);
    std::fill(AreaSize.begin() + 1, AreaSize.end(), 0);
}

void Painting::startCanvas(std::int32_t w, std::int32_t h, Colour32 background)
{
    width = w;
    height = h;
    WorkBitmap.resize(w, h);
    WorkBitmap.clear(background);
}

std::unique_ptr<Painting> tablesCopy(const Painting& painting)
{
    auto copy = std::make_unique<Painting>();
    copy->width = painting.width;
    copy->height = painting.height;
    copy->type = painting.type;
    copy->seed = painting.seed;
    copy->AreaTable = painting.AreaTable;
    copy->AreaSize = painting.AreaSize;
    copy->AreaColour = painting.AreaColour;
    copy->AreaCount = painting.AreaCount;
    return copy;
}

} // namespace gridora
