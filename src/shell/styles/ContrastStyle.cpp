/*
 * Draws radio button indicators itself and passes every other primitive to Fusion unchanged. The
 * ring colour comes from colourStandingOut against the window colour. The field is the palette's
 * base colour, and the checked dot is the palette's text colour, each picked by the option's
 * enabled state.
 */
#include "styles/ContrastStyle.h"

#include "panels/ColourContrast.h"

#include <QPainter>
#include <QStyleOption>

namespace gridora::shell {

namespace {

// The contrast ratio handed to colourStandingOut for the enabled ring.
constexpr double RingContrast = 3.0;

// `a` moved towards `b` by `share` (0..1).
QColor towards(const QColor& a, const QColor& b, double share)
{
    // Each channel moves in a straight line, and alpha stays at full. Black moved towards white by
    // 0.3 gives 0.3 in red, green and blue.
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * share),
                            float(a.greenF() + (b.greenF() - a.greenF()) * share),
                            float(a.blueF() + (b.blueF() - a.blueF()) * share));
}

} // namespace

ContrastStyle::ContrastStyle() : QProxyStyle(QStringLiteral("Fusion")) {}

void ContrastStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) const
{
    if (element != PE_IndicatorRadioButton) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const QPalette& pal = option->palette;
    const bool enabled = option->state & State_Enabled;
    const QColor window = pal.color(QPalette::Window);
    const QColor text = pal.color(QPalette::WindowText);
    // A softer ring where the palette allows it; disabled buttons fade as their captions do.
    const QColor ring = enabled ? colourStandingOut(window, {towards(text, window, 0.3), text}, RingContrast)
                                : pal.color(QPalette::Disabled, QPalette::WindowText);
    QColor field = pal.color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::Base);
    if (option->state & State_Sunken)
        field = towards(field, text, 0.2);

    // The circle uses the rect's shorter side less the 1.5 pen width, so the pen's half-width on
    // each side stays inside the rect. A 16 by 13 rect gives a side of 11.5 and a dot of 11.5 ×
    // 0.45 = 5.175, both centred.
    const qreal side = qMin(option->rect.width(), option->rect.height()) - 1.5;
    QRectF circle(0, 0, side, side);
    circle.moveCenter(QRectF(option->rect).center());
    // save and restore keep the antialiasing, pen and brush set here out of whatever the caller
    // paints next.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(QPen(ring, 1.5));
    painter->setBrush(field);
    painter->drawEllipse(circle);
    if (option->state & State_On) {
        const qreal dot = side * 0.45;
        QRectF centre(0, 0, dot, dot);
        centre.moveCenter(circle.center());
        painter->setPen(Qt::NoPen);
        painter->setBrush(pal.color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::Text));
        painter->drawEllipse(centre);
    }
    painter->restore();
}

} // namespace gridora::shell
