#pragma once

#include <QProxyStyle>

namespace gridora::shell {

// The Fusion style with radio buttons that stay in sight on every palette: Fusion rings
// them in a shade of the window colour, which vanishes on a dark window. Here the ring
// stands 3 : 1 apart from the window, the dot is drawn in the text colour on the field.
class ContrastStyle : public QProxyStyle
{
    Q_OBJECT
public:
    ContrastStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
};

} // namespace gridora::shell
