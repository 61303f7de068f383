#include "panels/ToggleSwitch.h"

#include "panels/ColourContrast.h"

#include <QPainter>

namespace gridora::shell {

namespace {

// How far the knob stands apart from its track, as for any part of a control one has to see.
constexpr double KnobContrast = 3.0;

} // namespace

ToggleSwitch::ToggleSwitch(QWidget* parent) : QAbstractButton(parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize ToggleSwitch::sizeHint() const
{
    return {40, 20};
}

// On: a track in the selection colour with a knob in its text colour at the right. Off:
// the track is only outlined on the window's ground, outline and knob in the text colour.
// The style table keeps those text colours far enough from their grounds; a palette
// that does not (the platform's own) gets black or white instead.
void ToggleSwitch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    const qreal radius = track.height() / 2;
    const QPalette& pal = palette();
    const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
    const bool on = isChecked();
    const QColor fill = pal.color(group, on ? QPalette::Highlight : QPalette::Window);
    QColor knobColour = pal.color(group, on ? QPalette::HighlightedText : QPalette::WindowText);
    // Disabled switches are meant to fade; only enabled ones must stand out.
    if (isEnabled())
        knobColour = colourStandingOut(fill, {knobColour}, KnobContrast);

    QPen outline = on ? QPen(Qt::NoPen) : QPen(knobColour, 1.2);
    if (hasFocus())
        outline = QPen(pal.color(group, QPalette::Highlight), 2.0);
    painter.setPen(outline);
    painter.setBrush(fill);
    painter.drawRoundedRect(track, radius, radius);

    const qreal inset = 3;
    const qreal knob = track.height() - 2 * inset;
    const qreal x = on ? track.right() - inset - knob : track.left() + inset;
    painter.setPen(Qt::NoPen);
    painter.setBrush(knobColour);
    painter.drawEllipse(QRectF(x, track.top() + inset, knob, knob));
}

} // namespace gridora::shell
