#pragma once

#include "painting/ControlValues.h"
#include "painting/PaintingModel.h"

#include <initializer_list>
#include <memory>

namespace gridora::test {

// Control values with the swatches' design colours, so pixels can be compared by colour.
inline ControlValues designValues()
{
    ControlValues v;
    for (std::size_t i = 0; i < v.swatches.size(); ++i)
        v.swatches[i] = DesignSwatchColours[i];
    return v;
}

// A painting of w x h whose slots 1..n hold the given rectangles (all white, blank canvas).
inline std::unique_ptr<Painting> handMadePainting(int w, int h, std::initializer_list<AreaRect> areas)
{
    auto p = std::make_unique<Painting>();
    p->freeAllSlots();
    p->startCanvas(w, h, opaque(0xFFFFFF));
    int i = 0;
    for (const AreaRect& r : areas) {
        ++i;
        p->AreaTable[std::size_t(i)] = r;
        p->AreaColour[std::size_t(i)] = White;
    }
    p->AreaCount = i;
    return p;
}

} // namespace gridora::test
