#pragma once

#include <QtGlobal>

class QTextLayout;

namespace gridora::shell {

// Lays the layout's text out in lines no wider than `width` (at least one pixel),
// breaking at word boundaries where it can and anywhere else where it must, one line
// below the other from (0, 0). Returns the height of all lines; the layout's
// lineCount() says how many there are.
qreal layOutWrapped(QTextLayout& layout, int width);

} // namespace gridora::shell
