/*
 * Draws a checkable button as a rounded track with a round knob, which sits at the right when
 * checked and at the left when not. The track takes Highlight when on and Mid when off, or the
 * disabled Mid when disabled; focus adds a darker outline.
 */
#include "ToggleSwitch.h"

#include <QPainter>

namespace gridora::shell {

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

void ToggleSwitch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The one-pixel inset keeps the 1.5-pixel focus outline inside the widget.
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    const qreal radius = track.height() / 2;
    const QPalette& pal = palette();
    const bool on = isChecked();
    QColor fill = on ? pal.color(QPalette::Highlight) : pal.color(QPalette::Mid);
    if (!isEnabled())
        fill = pal.color(QPalette::Disabled, QPalette::Mid);
    painter.setPen(hasFocus() ? QPen(pal.color(QPalette::Highlight).darker(130), 1.5) : Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(track, radius, radius);

    const qreal knob = track.height() - 4;
    // At the hinted 40 x 20 the track is 38 x 18 from (1, 1) and the knob 14, so x is 23 when on
    // and 3 when off.
    const qreal x = on ? track.right() - 2 - knob : track.left() + 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(pal.color(QPalette::Base));
    painter.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
}

} // namespace gridora::shell
