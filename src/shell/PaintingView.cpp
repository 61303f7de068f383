/*
 * Shows one painting fitted into a widget. The free functions find the fitted rectangle, turn a
 * 32-bit working bitmap into a 24-bit RGB picture and scale a picture to 32-bit by
 * nearest-neighbour sampling. PaintingView keeps its own picture plus a cached scaled copy. Each
 * setter that changes what the copy shows drops it. paintEvent rebuilds the copy whenever its size
 * differs from pictureRect(), then fills the bands around it with the background.
 */
#include "PaintingView.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace gridora::shell {

QRect fittedRect(QSize picture, QSize view, bool enlarge)
{
    if (picture.isEmpty() || view.isEmpty())
        return {};
    // The smaller of the two ratios makes both sides fit: a 200 x 100 picture in a 100 x 100 view
    // gets 0.5, so 100 x 50 at (0, 25).
    double scale = std::min(double(view.width()) / picture.width(), double(view.height()) / picture.height());
    if (!enlarge)
        scale = std::min(scale, 1.0);
    // At least one pixel, so a very thin picture still shows.
    const int w = std::max(1, int(std::lround(picture.width() * scale)));
    const int h = std::max(1, int(std::lround(picture.height() * scale)));
    return {(view.width() - w) / 2, (view.height() - h) / 2, w, h};
}

QImage toImage24(const Bitmap32& bitmap)
{
    if (bitmap.empty())
        return {};
    // A plain loop: several times faster than the general format conversion, which
    // matters while a dragged bar makes one painting per position.
    QImage image(bitmap.width(), bitmap.height(), QImage::Format_RGB888);
    for (int y = 0; y < bitmap.height(); ++y) {
        const Colour32* from = bitmap.row(y);
        uchar* to = image.scanLine(y);
        for (int x = 0; x < bitmap.width(); ++x, to += 3) {
            const Colour32 pixel = from[x];
            // Bits 16–23, 8–15 and 0–7 go to the R, G and B bytes; the top byte is dropped.
            to[0] = uchar(pixel >> 16);
            to[1] = uchar(pixel >> 8);
            to[2] = uchar(pixel);
        }
    }
    return image;
}

QImage scaledNearest(const QImage& picture, QSize size)
{
    QImage result(size, QImage::Format_RGB32);
    if (picture.isNull() || size.isEmpty())
        return result;
    const QImage source =
        picture.format() == QImage::Format_RGB888 ? picture : picture.convertToFormat(QImage::Format_RGB888);
    const qint64 sw = source.width(), sh = source.height(), tw = size.width(), th = size.height();
    // Each target pixel takes the source pixel under its centre.
    std::vector<int> column(static_cast<std::size_t>(tw));
    for (qint64 x = 0; x < tw; ++x)
        column[std::size_t(x)] = int((2 * x + 1) * sw / (2 * tw)) * 3;
    qint64 previousRow = -1;
    for (qint64 y = 0; y < th; ++y) {
        auto* to = reinterpret_cast<QRgb*>(result.scanLine(int(y)));
        const qint64 sourceRow = (2 * y + 1) * sh / (2 * th);
        // When enlarging, neighbouring target rows fall on the same source row (source height 2,
        // target 4: rows 0, 0, 1, 1), so the row above is copied instead of sampled again.
        if (sourceRow == previousRow) {
            std::copy_n(reinterpret_cast<const QRgb*>(result.constScanLine(int(y - 1))), tw, to);
            continue;
        }
        const uchar* from = source.constScanLine(int(sourceRow));
        for (qint64 x = 0; x < tw; ++x) {
            const uchar* p = from + column[std::size_t(x)];
            to[x] = qRgb(p[0], p[1], p[2]);
        }
        previousRow = sourceRow;
    }
    return result;
}

PaintingView::PaintingView(QWidget* parent) : QWidget(parent), backgroundColour(palette().color(QPalette::Button))
{
    // Every pixel is drawn, either as background band or as picture, so Qt need not clear the
    // widget first.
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
    // The colour is not part of the scaled copy, so the copy stays.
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
    // Only a new picture, setting or widget size makes the copy again.
    if (scaled.isNull() || scaled.size() != target.size()) {
        // Only for reductions below half width: 4800 wide into 150 goes to 300 by sampling, then
        // to 150 smoothly.
        if (scaling == Scaling::Smooth && target.width() * 2 < image.width()) {
            // Thumbnails: a cheap reduction to twice the size, then a smooth last step.
            scaled = scaledNearest(image, target.size() * 2)
                         .scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        } else {
            scaled = scaledNearest(image, target.size());
        }
    }
    // Only the bands beside the picture need the background.
    const QRegion outside = QRegion(rect()).subtracted(QRegion(target));
    for (const QRect& band : outside)
        painter.fillRect(band, backgroundColour);
    painter.drawImage(target.topLeft(), scaled);
}

void Bitmap32ToImageEn(const Bitmap32& bmp, PaintingView& img)
{
    img.setPicture(toImage24(bmp));
}

} // namespace gridora::shell
