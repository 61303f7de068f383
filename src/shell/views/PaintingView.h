#pragma once

#include "views/ViewImages.h"

#include "painting/Bitmap32.h"
#include "painting/PaintingModel.h"

#include <QAbstractScrollArea>
#include <QImage>

#include <vector>

namespace gridora::shell {

// A view of one painting. It holds the picture and draws it on a background colour,
// either fitted to the view or at a zoom with scroll offsets. Views that copy a picture
// from one another share its pixels until one of them takes new ones, so a view that is
// not shown costs no copy. Only the visible part is scaled, once per picture, zoom and
// position, so a repaint costs a plain copy. A picture shown smaller than it is, is
// reduced by area averaging, so every line of a large painting stays visible; one shown
// larger keeps its pixels sharp (nearest neighbour) unless the scaling is Smooth. Mouse
// positions are reported in the coordinates of the view's drawing area (the viewport),
// the coordinates pictureRect() and toPicture() use.
class PaintingView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    // How an enlarged picture is shown: whole source pixels, or averaged like a reduced
    // one (edges blend). A reduced picture is always averaged.
    enum class Scaling { NearestNeighbour, Smooth };

    explicit PaintingView(QWidget* parent = nullptr);

    // The view's picture (an empty image before the first painting). A picture taken
    // from a bitmap is Format_RGB32 (the program draws only opaque pixels).
    const QImage& picture() const { return image; }
    // Takes `picture` as the whole picture of the view.
    void setPicture(const QImage& picture);
    // Shows the picture another view holds. The pixels are shared, not copied: a later
    // change to either view's picture gives that view pixels of its own first.
    void copyPictureFrom(const PaintingView& other);
    // Takes the pixels of `bitmap` as they are now as the whole picture. Opaque pixels
    // (all the program draws) are shared, not copied: the bitmap copies them first if it
    // is drawn into while they are shown. Others are copied with their alpha made opaque.
    void takeBitmap(const Bitmap32& bitmap);
    // Copies only `blocks` of `bitmap` (painting coordinates) into the picture and
    // repaints only what they cover; the whole bitmap when the sizes differ. A picture
    // shared with another view is first copied into pixels of this view's own.
    void takeBitmapBlocks(const Bitmap32& bitmap, const std::vector<AreaRect>& blocks);

    // Whether a picture smaller than the view is enlarged to fill it (the default).
    void setEnlargeSmallPictures(bool enlarge);
    void setScaling(Scaling scaling);
    void setBackground(const QColor& colour);
    // A line shown in the middle of the view while it holds no picture.
    void setEmptyHint(const QString& hint);
    const QString& emptyHint() const { return hint; }
    QColor background() const { return backgroundColour; }

    // Fitting (the default): the whole picture, one scale, centred. Turning it off keeps
    // the zoom the picture is shown at now.
    bool fit() const { return fitting; }
    void setFit(bool fit);
    // Turns fitting off and shows the picture at `percent`, keeping the picture point at
    // the centre of the view where it is.
    void setZoom(double percent);
    // The zoom the picture is shown at, per direction, in percent (100 x shown size /
    // picture size); 100 with no picture.
    double zoomX() const;
    double zoomY() const;

    // Scroll offsets in display pixels: how far the shown picture is moved left (up).
    // Setting clamps to 0..(shown size - view size), 0 when the picture fits.
    int viewX() const;
    int viewY() const;
    void setViewX(int x);
    void setViewY(int y);

    // The rectangle the whole picture covers in viewport coordinates; it reaches
    // beyond the view when the picture is larger than the view.
    QRect pictureRect() const;
    // Painting coordinates of the viewport position: (X - picture offset) divided by the
    // zoom in percent, times 100, rounded to nearest, halves to even; y likewise. A
    // position beside the picture gives coordinates outside the painting.
    QPoint toPicture(QPoint position) const;

    // With pan by drag on, a drag with any mouse button moves the picture with the
    // mouse, pixel for pixel, and the open-hand cursor shows wherever the picture is
    // larger than the view (elsewhere the arrow). Off by default.
    void setPanByDrag(bool pan);
    bool panByDrag() const { return panning; }
    // True when the shown picture is larger than the view in either direction.
    bool movable() const;

    QSize sizeHint() const override { return {160, 120}; }

signals:
    void mousePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint position);
    void mouseMoved(Qt::KeyboardModifiers modifiers, QPoint position);
    void mouseReleased(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint position);

protected:
    void paintEvent(QPaintEvent* event) override;
    // A new size of the drawing area (the view resized, or a scroll bar shown or hidden)
    // changes the fitted size and the scroll ranges.
    bool viewportEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The size the whole picture is shown at.
    QSize displaySize() const;
    void pictureChanged();
    void updateScrollRanges();
    void updatePanCursor();
    void dropScaledCopy() { scaled = QImage(); }
    void makeScaledCopy(QRect target, QRect visible);
    // The picture in Format_RGB32, the form the scaling reads.
    const QImage& pixels() const { return converted.isNull() ? image : converted; }
    // Draws the display pixels `part` of the picture shown at `displaySize` into
    // `target`, whose pixel (0, 0) is the display pixel `origin`.
    void renderPart(QSize displaySize, QRect part, QImage& target, QPoint origin) const;

    QImage image;
    bool writable = false;  // `image` is a buffer of this view's (shared at most with other views)
    QImage converted;    // `image` in Format_RGB32 when it came in another format, else null
    QImage scaled;       // the visible part of the shown picture; null when it must be made anew
    QRect scaledTarget;  // pictureRect() when `scaled` was made
    QRect scaledPart;    // the viewport rectangle `scaled` covers
    bool enlarge = true;
    bool fitting = true;
    double zoomPercent = 100.0;
    Scaling scaling = Scaling::NearestNeighbour;
    QColor backgroundColour;
    QString hint;
    bool panning = false;
    bool bdrag = false;      // a pan drag is going on
    int Xold = 0, YOld = 0;  // where the drag began, in viewport coordinates
    int Vwx = 0, Vwy = 0;    // the scroll offsets when the drag began
};

// Lets the view `img` take `bmp` as it is now as its whole picture. Later drawing into
// `bmp` does not change the view.
void Bitmap32ToImageEn(const Bitmap32& bmp, PaintingView& img);

} // namespace gridora::shell
