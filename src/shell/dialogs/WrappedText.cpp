/*
 * Lays a QTextLayout's text out in wrapped lines stacked downward from the top and returns their
 * total height.
 */
#include "dialogs/WrappedText.h"

#include <QTextLayout>
#include <QTextOption>

#include <algorithm>

namespace gridora::shell {

qreal layOutWrapped(QTextLayout& layout, int width)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(width, 1));
        // Each line starts where the lines above it end, so the running height is also the next
        // line's top.
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return height;
}

} // namespace gridora::shell
