#pragma once

#include <QWidget>

namespace gridora::shell {

class PaintingView;

// Lines along the plate seams of a baseplate painting, drawn over a painting view. It
// covers the whole view, lets the mouse through, and places the seams from the view's
// picture rectangle, so they stay on the seams at whatever scale the view shows.
class PlateSeamOverlay : public QWidget
{
public:
    explicit PlateSeamOverlay(PaintingView* view);

    // The plates of the painting shown: `unitWidth` x `unitHeight` pixels each, on a
    // painting of `paintingSize`. A unit of 0 draws nothing.
    void setPlates(QSize paintingSize, int unitWidth, int unitHeight);
    void clearPlates() { setPlates({}, 0, 0); }
    bool hasPlates() const { return unitW > 0 && unitH > 0 && !paintingSize.isEmpty(); }

    // The seam colour, so a test can look for it.
    static QColor seamColour() { return QColor(0, 190, 255); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    PaintingView* view;
    QSize paintingSize;
    int unitW = 0;
    int unitH = 0;
};

} // namespace gridora::shell
