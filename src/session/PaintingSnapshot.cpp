/*
 * Builds the snapshot a worker reads from a document, and turns a snapshot into recovery-file
 * text.
 */
#include "session/PaintingSnapshot.h"

#include "session/RecoveryFile.h"

namespace gridora {

PaintingSnapshot snapshotOf(const PaintingDocument& document, const ControlValues& values)
{
    const Painting& shown = document.painting();
    return {std::shared_ptr<const Painting>(tablesCopy(shown)), std::make_shared<const Bitmap32>(shown.WorkBitmap),
            values, document.madeWith()};
}

std::string recoveryTextOf(const PaintingSnapshot& snapshot)
{
    // Before the first painting madeWith is empty, so recoveryText is given no seed.
    const std::optional<std::uint32_t> seed = snapshot.madeWith ? snapshot.madeWith->seed : std::nullopt;
    return recoveryText(*snapshot.tables, snapshot.values, snapshot.picture.get(), seed);
}

} // namespace gridora
