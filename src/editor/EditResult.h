#pragma once

#include "painting/PaintingModel.h"

#include <vector>

namespace gridora {

// Why an edit changed nothing, where the user should be told.
enum class EditRefusal
{
    None,
    TableFull,   // a cut needs a slot and the table holds the most areas it can
    HiddenPart,  // a cut would leave a part no larger than the pen width: all line, nothing shown
};

// What an edit or an undo did: whether the model changed, and which blocks of
// WorkBitmap the shell has to copy into the edit view again.
struct EditResult
{
    // True when the tables changed and a history record was made or used.
    bool changed = false;
    // Why nothing changed, when that is worth saying.
    EditRefusal refusal = EditRefusal::None;
    // Blocks of WorkBitmap (painting coordinates, Right/Bottom exclusive) whose pixels
    // may have changed. Each is clipped to the painting and non-empty; they may overlap.
    std::vector<AreaRect> dirty;

    // Adds the block clipped to width x height; an empty or repeated block is dropped.
    void addDirty(AreaRect block, int width, int height);
    // The smallest block holding every dirty block; FreeSlot when nothing is dirty.
    AreaRect bounds() const;
    // Number of pixels in the dirty blocks, overlaps counted twice.
    long long dirtyPixels() const;
};

} // namespace gridora
