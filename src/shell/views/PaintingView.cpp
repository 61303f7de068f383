// A view of one painting: the picture it holds, how it is fitted or zoomed, and the scaled
// copy of the visible part that each repaint draws.
#include "views/PaintingView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace gridora::shell {

namespace {

// True when `image` is a Format_RGB32 picture of `size` that no one else holds, so it
// can be written in place.
bool ownBuffer(const QImage& image, QSize size)
{
    // The buffer may be written in place only when this view holds the sole reference; a shared
    // buffer would be copied by the first scanLine() write.
    return !image.isNull() && image.size() == size && image.format() == QImage::Format_RGB32 && image.isDetached();
}

} // namespace

// The background starts as the palette's Button colour until setBackground changes it.
PaintingView::PaintingView(QWidget* parent) : QAbstractScrollArea(parent), backgroundColour(palette().color(QPalette::Button))
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    // paintEvent covers every viewport pixel, with the picture plus the background bands, so Qt
    // need not clear the viewport first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // Tracking makes mouseMoved fire with no button held.
    viewport()->setMouseTracking(true);
    setMinimumSize(16, 16);
}

void PaintingView::setPicture(const QImage& picture)
{
    image = picture;
    // The image is shared with the caller's QImage, so it must not be written in place.
    writable = false;
    // `converted` is made only for a non-null picture in another format; pixels() then reads it
    // instead of `image`.
    converted = picture.isNull() || picture.format() == QImage::Format_RGB32
                    ? QImage()
                    : picture.convertToFormat(QImage::Format_RGB32);
    pictureChanged();
}

void PaintingView::copyPictureFrom(const PaintingView& other)
{
    // Copying from itself would only drop the scaled copy and force a rebuild.
    if (&other == this)
        return;
    image = other.image;
    writable = other.writable;
    converted = other.converted;
    pictureChanged();
}

void PaintingView::takeBitmap(const Bitmap32& bitmap)
{
    const QSize size(bitmap.width(), bitmap.height());
    if (bitmap.empty()) {
        setPicture({});
        return;
    }
    converted = QImage();
    // A shared picture reads the bitmap's own pixels, so it is never written here; `writable`
    // stays false.
    if (QImage shared = sharedPicture(bitmap); !shared.isNull()) {
        image = std::move(shared);
        writable = false;
    } else {
        // The old buffer is reused only when it is this view's own, of the same size and format,
        // and held only here.
        if (!writable || !ownBuffer(image, size)) {
            image = QImage();  // released first, so its buffer can serve the new picture
            image = newPicture32(size);
        }
        copyBitmapBlock(bitmap, {0, 0, bitmap.width(), bitmap.height()}, image);
        writable = true;
    }
    pictureChanged();
}

void PaintingView::takeBitmapBlocks(const Bitmap32& bitmap, const std::vector<AreaRect>& blocks)
{
    const QSize size(bitmap.width(), bitmap.height());
    if (!writable || !ownBuffer(image, size)) {
        // The bitmap's own pixels, or shared with another view (after a new painting or
        // a transfer): a copy of our own first, which still shows what the scaled copy
        // was made from, so only the blocks need scaling again.
        if (image.size() != size || image.format() != QImage::Format_RGB32) {
            takeBitmap(bitmap);
            return;
        }
        // The copy keeps the old pixels, so the part of `scaled` outside the blocks stays correct.
        image = ownCopy(image);
        writable = true;
    }
    for (const AreaRect& block : blocks)
        copyBitmapBlock(bitmap, block, image);
    // The scaled copy can be patched only while the picture is still placed where it was when the
    // copy was made; otherwise the next paint rebuilds it whole.
    const bool patchable = !scaled.isNull() && scaledTarget == pictureRect();
    if (!patchable) {
        dropScaledCopy();
        viewport()->update();
        return;
    }
    // Only the shown pixels of the blocks are scaled again.
    const QPoint scaledOrigin = scaledPart.topLeft() - scaledTarget.topLeft();
    for (const AreaRect& block : blocks) {
        // The block in display pixels, relative to the picture's top left; shifting by
        // scaledTarget's corner gives viewport coordinates.
        const QRect shown = displayBlock(block, image.size(), scaledTarget.size());
        const QRect inView = shown.translated(scaledTarget.topLeft()) & scaledPart;
        if (inView.isEmpty())
            continue;
        renderPart(scaledTarget.size(), inView.translated(-scaledTarget.topLeft()), scaled, scaledOrigin);
        viewport()->update(inView);
    }
}

void PaintingView::setEnlargeSmallPictures(bool value)
{
    enlarge = value;
    pictureChanged();
}

void PaintingView::setScaling(Scaling value)
{
    scaling = value;
    dropScaledCopy();
    viewport()->update();
}

void PaintingView::setBackground(const QColor& colour)
{
    backgroundColour = colour;
    viewport()->update();
}

void PaintingView::setFit(bool fit)
{
    // Leaving fit takes the current horizontal zoom as the fixed zoom, so the picture keeps its
    // size.
    if (!fit)
        zoomPercent = zoomX();
    fitting = fit;
    pictureChanged();
}

void PaintingView::setZoom(double percent)
{
    // Zero or negative zooms are ignored.
    if (percent <= 0)
        return;
    // The picture point now at the centre of the view stays there.
    const QRect before = pictureRect();
    const QSize view = viewport()->size();
    // Picture x divided by 100: with a view 400 wide, picture left -100 and zoom 200, this is 1.5;
    // at a new zoom of 400, viewX becomes 1.5 x 400 - 200 = 400, which puts picture x 150 back at
    // view x 200.
    const double centreX = before.isEmpty() ? 0 : (view.width() / 2.0 - before.left()) / zoomX();
    const double centreY = before.isEmpty() ? 0 : (view.height() / 2.0 - before.top()) / zoomY();
    fitting = false;
    zoomPercent = percent;
    // The scroll ranges must be updated for the new size before the offsets are set, or the bars
    // clamp to the old ranges.
    pictureChanged();
    setViewX(int(std::lround(centreX * percent - viewport()->width() / 2.0)));
    setViewY(int(std::lround(centreY * percent - viewport()->height() / 2.0)));
}

double PaintingView::zoomX() const
{
    if (!fitting || image.isNull())
        return zoomPercent;
    // The fitted zoom follows from the shown size: a picture 300 wide shown at 450 gives 150.
    return 100.0 * displaySize().width() / image.width();
}

double PaintingView::zoomY() const
{
    if (!fitting || image.isNull())
        return zoomPercent;
    return 100.0 * displaySize().height() / image.height();
}

int PaintingView::viewX() const
{
    return horizontalScrollBar()->value();
}

int PaintingView::viewY() const
{
    return verticalScrollBar()->value();
}

void PaintingView::setViewX(int x)
{
    horizontalScrollBar()->setValue(x);  // the bar clamps to its range
}

void PaintingView::setViewY(int y)
{
    verticalScrollBar()->setValue(y);
}

QSize PaintingView::displaySize() const
{
    if (image.isNull())
        return {};
    if (fitting)
        return fittedRect(image.size(), viewport()->size(), enlarge).size();
    // At least one display pixel per direction, however small the zoom.
    return {std::max(1, int(std::lround(image.width() * zoomPercent / 100.0))),
            std::max(1, int(std::lround(image.height() * zoomPercent / 100.0)))};
}

QRect PaintingView::pictureRect() const
{
    const QSize shown = displaySize();
    if (shown.isEmpty())
        return {};
    const QSize view = viewport()->size();
    // A picture smaller than the view is centred; a larger one is moved by the offsets.
    const int left = shown.width() <= view.width() ? (view.width() - shown.width()) / 2 : -viewX();
    const int top = shown.height() <= view.height() ? (view.height() - shown.height()) / 2 : -viewY();
    return {QPoint(left, top), shown};
}

QPoint PaintingView::toPicture(QPoint position) const
{
    const QRect shown = pictureRect();
    if (shown.isEmpty())
        return {-1, -1};
    // Position x 250 with picture left 50 at zoom 200 gives (200 / 200) x 100 = 100. With no
    // picture shown the answer is (-1, -1).
    const double x = double(position.x() - shown.left()) / zoomX() * 100.0;
    const double y = double(position.y() - shown.top()) / zoomY() * 100.0;
    return {int(std::nearbyint(x)), int(std::nearbyint(y))};
}

void PaintingView::pictureChanged()
{
    // The order matters: the scaled copy is stale, the ranges depend on the new display size, and
    // then a repaint rebuilds the copy.
    dropScaledCopy();
    updateScrollRanges();
    viewport()->update();
}

void PaintingView::updateScrollRanges()
{
    const QSize shown = displaySize();
    const QSize view = viewport()->size();
    // The page step is the view size and a single step is a twentieth of it; extra is how far the
    // picture overhangs the view, and a negative value means no scrolling.
    for (auto [bar, extra, page] : {std::tuple{horizontalScrollBar(), shown.width() - view.width(), view.width()},
                                    std::tuple{verticalScrollBar(), shown.height() - view.height(), view.height()}}) {
        bar->setRange(0, std::max(0, extra));
        bar->setPageStep(std::max(1, page));
        bar->setSingleStep(std::max(1, page / 20));
    }
    // New ranges can change movable(), so the pan cursor follows.
    updatePanCursor();
}

bool PaintingView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Resize) {
        // A new viewport size changes the fitted size and the centring, so the scaled copy no
        // longer matches.
        dropScaledCopy();
        updateScrollRanges();
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void PaintingView::scrollContentsBy(int, int)
{
    // Nothing is shifted in place; the repaint sees a new pictureRect() and remakes the scaled
    // copy.
    viewport()->update();
}

void PaintingView::makeScaledCopy(QRect target, QRect visible)
{
    scaledTarget = target;
    scaledPart = visible;
    scaled = QImage(visible.size(), QImage::Format_RGB32);
    renderPart(target.size(), visible.translated(-target.topLeft()), scaled, visible.topLeft() - target.topLeft());
}

void PaintingView::renderPart(QSize displaySize, QRect part, QImage& target, QPoint origin) const
{
    const QImage& source = pixels();
    // Smaller in either direction counts as reduced and is always averaged, whatever the Scaling
    // setting.
    const bool reduced = displaySize.width() < source.width() || displaySize.height() < source.height();
    if (reduced || scaling == Scaling::Smooth)
        renderAveragedInto(source, displaySize, part, target, origin);
    else
        renderNearestInto(source, displaySize, part, target, origin);
}

void PaintingView::setEmptyHint(const QString& text)
{
    hint = text;
    viewport()->update();
}

void PaintingView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    const QRect target = pictureRect();
    const QRect visible = target & viewport()->rect();
    // Nothing of the picture falls in the view, either because there is no picture or because it
    // is placed outside.
    if (visible.isEmpty()) {
        painter.fillRect(viewport()->rect(), backgroundColour);
        if (picture().isNull() && !hint.isEmpty()) {
            // Text that reads on the ground, light or dark.
            painter.setPen(backgroundColour.lightness() < 128 ? QColor(230, 230, 230) : QColor(40, 40, 40));
            painter.drawText(viewport()->rect().adjusted(16, 16, -16, -16), Qt::AlignCenter | Qt::TextWordWrap, hint);
        }
        return;
    }
    // Any change of placement or visible part remakes the copy, so a plain repaint only copies
    // pixels.
    if (scaled.isNull() || scaledTarget != target || scaledPart != visible)
        makeScaledCopy(target, visible);
    // Only the bands beside the picture need the background.
    const QRegion outside = QRegion(viewport()->rect()).subtracted(QRegion(visible));
    for (const QRect& band : outside)
        painter.fillRect(band, backgroundColour);
    painter.drawImage(visible.topLeft(), scaled);
}

void PaintingView::setPanByDrag(bool pan)
{
    panning = pan;
    // Any drag in progress is forgotten, so turning panning off mid-drag stops the offsets from
    // following the mouse.
    bdrag = false;
    if (pan)
        updatePanCursor();
    else
        viewport()->unsetCursor();
}

bool PaintingView::movable() const
{
    // A scroll maximum above 0 means the shown picture overhangs the view in that direction.
    return horizontalScrollBar()->maximum() > 0 || verticalScrollBar()->maximum() > 0;
}

void PaintingView::updatePanCursor()
{
    if (!panning)
        return;
    if (bdrag && movable())
        viewport()->setCursor(Qt::ClosedHandCursor);
    else if (movable())
        viewport()->setCursor(Qt::OpenHandCursor);
    else
        viewport()->unsetCursor();
}

// The pan drag: the offsets follow the mouse from where the press found them.
void PaintingView::mousePressEvent(QMouseEvent* event)
{
    // The signal is emitted whether or not panning, so listeners see every press in viewport
    // coordinates.
    const QPoint at = event->position().toPoint();
    if (panning) {
        bdrag = true;
        Xold = at.x();
        YOld = at.y();
        Vwx = viewX();
        Vwy = viewY();
        updatePanCursor();
    }
    emit mousePressed(event->button(), event->modifiers(), at);
}

void PaintingView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (bdrag) {
        // Dragging follows the mouse: pressed at x 100 with viewX 50, moving to x 80 sets viewX
        // 70, and the picture moves 20 pixels left with the mouse.
        setViewX(Vwx + (Xold - at.x()));
        setViewY(Vwy + (YOld - at.y()));
    }
    emit mouseMoved(event->modifiers(), at);
}

void PaintingView::mouseReleaseEvent(QMouseEvent* event)
{
    if (bdrag) {
        bdrag = false;
        updatePanCursor();
    }
    emit mouseReleased(event->button(), event->modifiers(), event->position().toPoint());
}

void Bitmap32ToImageEn(const Bitmap32& bmp, PaintingView& img)
{
    // takeBitmap either shares opaque pixels, which the bitmap copies before it is drawn into
    // again, or copies them outright.
    img.takeBitmap(bmp);
}

} // namespace gridora::shell
