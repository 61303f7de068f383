#pragma once

#include <QColor>
#include <QWidget>

namespace gridora::shell {

// A swatch showing one palette colour as a filled bar with a thin border.
// A mouse press reports `pressed`; what a press does is up to the window.
class ColourSwatch : public QWidget
{
    Q_OBJECT
public:
    explicit ColourSwatch(QWidget* parent = nullptr);

    QColor colour() const { return fill; }
    // The colour as 0xRRGGBB.
    std::uint32_t rgb() const { return fill.rgb() & 0xFFFFFFu; }
    void setColour(const QColor& colour);
    void setRgb(std::uint32_t rgb) { setColour(QColor::fromRgb(rgb & 0xFFFFFFu)); }

    QSize sizeHint() const override { return {40, 14}; }

signals:
    // The swatch shows another colour (set by a dialog, a load or a show).
    void colourChanged(const QColor& colour);
    void pressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    static constexpr double BorderContrast = 3.0;
    QColor fill = Qt::white;
};

} // namespace gridora::shell
