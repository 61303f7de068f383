#pragma once

#include "painting/Bitmap32.h"

#include <QImage>
#include <QWidget>

namespace gridora::shell {

// Where a picture of `picture` size lies when fitted into `view`: one scale for both
// directions (the aspect ratio kept), as large as fits, centred. With `enlarge` false a
// picture smaller than the view keeps its own size.
QRect fittedRect(QSize picture, QSize view, bool enlarge = true);

// The 24-bit copy of a working bitmap (alpha dropped) that a view holds.
QImage toImage24(const Bitmap32& bitmap);

// `picture` scaled to `size` with nearest-neighbour sampling (each target pixel takes
// the source pixel under its centre), as a 32-bit image ready to be drawn.
QImage scaledNearest(const QImage& picture, QSize size);

// A view of one painting. It holds its own 24-bit copy of the picture and draws it
// fitted to the widget on a background colour. The scaled picture is made once per
// picture and widget size, so repaints cost a plain copy.
class PaintingView : public QWidget
{
    Q_OBJECT
public:
    enum class Scaling { NearestNeighbour, Smooth };

    explicit PaintingView(QWidget* parent = nullptr);

    // The view's own picture (an empty image before the first painting).
    const QImage& picture() const { return image; }
    // Takes `picture` as the whole picture of the view.
    void setPicture(const QImage& picture);
    // Takes a copy of the picture another view holds.
    void copyPictureFrom(const PaintingView& other) { setPicture(other.picture()); }

    // Whether a picture smaller than the view is enlarged to fill it (the default).
    void setEnlargeSmallPictures(bool enlarge);
    void setScaling(Scaling scaling);
    void setBackground(const QColor& colour);
    QColor background() const { return backgroundColour; }

    // The rectangle the picture currently covers in the view's coordinates.
    QRect pictureRect() const { return fittedRect(image.size(), size(), enlarge); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void dropScaledCopy() { scaled = QImage(); }

    QImage image;
    QImage scaled;  // the picture at pictureRect() size; null when it must be made anew
    bool enlarge = true;
    Scaling scaling = Scaling::NearestNeighbour;
    QColor backgroundColour;
};

// Makes a temporary 24-bit copy of `bmp` and lets the view `img` take it as its whole
// picture. Later drawing into `bmp` does not change the view.
void Bitmap32ToImageEn(const Bitmap32& bmp, PaintingView& img);

} // namespace gridora::shell
