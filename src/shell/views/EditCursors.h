#pragma once

#include <QCursor>

namespace gridora::shell {

// The edit view's pointers in recolour and merge mode: a cross whose centre is the hot
// spot, with a small sign of the tool beside it. Cut mode uses the split cursors.
QCursor recolourCursor();
QCursor mergeCursor();

} // namespace gridora::shell
