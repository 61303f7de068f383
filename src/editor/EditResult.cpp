/*
 * Gathers the clipped WorkBitmap blocks an edit touched, and gives their joint bounds and pixel
 * total.
 */
#include "editor/EditResult.h"

#include <algorithm>

namespace gridora {

void EditResult::addDirty(AreaRect block, int width, int height)
{
    block.left = std::max(block.left, 0);
    block.top = std::max(block.top, 0);
    block.right = std::min(block.right, width);
    block.bottom = std::min(block.bottom, height);
    // Clipping can empty a block: {-5, 0, 0, 10} becomes {0, 0, 0, 10} and is dropped.
    if (block.right <= block.left || block.bottom <= block.top)
        return;
    // Only exact repeats are dropped; overlapping blocks are all kept.
    if (std::find(dirty.begin(), dirty.end(), block) == dirty.end())
        dirty.push_back(block);
}

AreaRect EditResult::bounds() const
{
    if (dirty.empty())
        return FreeSlot;
    AreaRect all = dirty.front();
    for (const AreaRect& r : dirty) {
        all.left = std::min(all.left, r.left);
        all.top = std::min(all.top, r.top);
        all.right = std::max(all.right, r.right);
        all.bottom = std::max(all.bottom, r.bottom);
    }
    return all;
}

long long EditResult::dirtyPixels() const
{
    long long sum = 0;
    for (const AreaRect& r : dirty)
        sum += (long long)(r.right - r.left) * (r.bottom - r.top);
    return sum;
}

} // namespace gridora
