#pragma once

#include "painting/Bitmap32.h"
#include "painting/ControlValues.h"
#include "painting/PaintingModel.h"
#include "session/PaintingDocument.h"

#include <memory>
#include <optional>

namespace gridora {

// What a worker thread reads of the painting on screen: copies taken on the document's
// thread, so the document can go on (and replace its painting) while the worker runs.
struct PaintingSnapshot
{
    std::shared_ptr<const Painting> tables;   // a tablesCopy: its picture is not held
    std::shared_ptr<const Bitmap32> picture;  // shares the painting's pixels until the document draws
    ControlValues values;                     // the controls as they are now
    std::optional<MadeWith> madeWith;         // what the painting was made with; none before the first
};

// The one snapshot every worker takes. Cheap: the tables are copied, the pixels shared.
PaintingSnapshot snapshotOf(const PaintingDocument& document, const ControlValues& values);

// The recovery file's text of a snapshot, with the seed the painting was made from.
std::string recoveryTextOf(const PaintingSnapshot& snapshot);

} // namespace gridora
