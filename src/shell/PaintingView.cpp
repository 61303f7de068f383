#include "PaintingView.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace gridora::shell {

QRect fittedRect(QSize picture, QSize view, bool enlarge)
{
    if (picture.isEmpty() || view.isEmpty())
        return {};
    double scale = std::min(double(view.width()) / picture.width(), double(view.height()) / picture.height());
    if (!enlarge)
        scale = std::min(scale, 1.0);
    const int w = std::max(1, int(std::lround(picture.width() * scale)));
    const int h = std::max(1, int(std::lround(picture.height() * scale)));
    return {(view.width() - w) / 2, (view.height() - h) / 2, w, h};
}

QImage toImage24(const Bitmap32& bitmap)
{
    if (bitmap.empty())
        return {};
    // Bitmap32 pixels are 0xAARRGGBB words, the layout of QImage::Format_RGB32, which
    // ignores the alpha byte; the conversion makes the view's own 24-bit copy.
    const QImage wrapped(reinterpret_cast<const uchar*>(bitmap.row(0)), bitmap.width(), bitmap.height(),
                         qsizetype(bitmap.width()) * 4, QImage::Format_RGB32);
    return wrapped.convertToFormat(QImage::Format_RGB888);
}

PaintingView::PaintingView(QWidget* parent) : QWidget(parent), backgroundColour(palette().color(QPalette::Button))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(16, 16);
}

void PaintingView::setPicture(const QImage& picture)
{
    image = picture;
    dropScaledCopy();
    update();
}

void PaintingView::setEnlargeSmallPictures(bool value)
{
    enlarge = value;
    dropScaledCopy();
    update();
}

void PaintingView::setScaling(Scaling value)
{
    scaling = value;
    dropScaledCopy();
    update();
}

void PaintingView::setBackground(const QColor& colour)
{
    backgroundColour = colour;
    update();
}

void PaintingView::resizeEvent(QResizeEvent*)
{
    dropScaledCopy();
}

void PaintingView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect target = pictureRect();
    if (target.isEmpty()) {
        painter.fillRect(rect(), backgroundColour);
        return;
    }
    if (scaled.isNull() || scaled.size() != target.size()) {
        const Qt::TransformationMode mode =
            scaling == Scaling::Smooth ? Qt::SmoothTransformation : Qt::FastTransformation;
        scaled = QPixmap::fromImage(image.scaled(target.size(), Qt::IgnoreAspectRatio, mode));
    }
    // Only the bands beside the picture need the background.
    const QRegion outside = QRegion(rect()).subtracted(QRegion(target));
    for (const QRect& band : outside)
        painter.fillRect(band, backgroundColour);
    painter.drawPixmap(target.topLeft(), scaled);
}

void Bitmap32ToImageEn(const Bitmap32& bmp, PaintingView& img)
{
    img.setPicture(toImage24(bmp));
}

} // namespace gridora::shell
