// The pixel work behind the views: pictures that share a bitmap's pixels or own their
// buffer, copies of changed blocks, and scaling by nearest pixel or by area averaging.
#include "views/ViewImages.h"

#include "views/RepeatedRows.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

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

QImage newPicture32(QSize size)
{
    if (size.isEmpty())
        return {};
    using Held = std::shared_ptr<std::vector<Colour32>>;
    Held* held = nullptr;
    try {
        held = new Held(newPixelBuffer(std::size_t(size.width()) * std::size_t(size.height())));
    } catch (const std::bad_alloc&) {
        return {};
    }
    return QImage(
        reinterpret_cast<uchar*>((*held)->data()), size.width(), size.height(), qsizetype(size.width()) * 4,
        QImage::Format_RGB32, [](void* info) { delete static_cast<Held*>(info); }, held);
}

QImage ownCopy(const QImage& picture)
{
    QImage copy = newPicture32(picture.size());
    if (copy.isNull() || picture.format() != QImage::Format_RGB32)
        return picture.copy();
    const std::shared_ptr<const RowRepeats> repeats = repeatedRows(picture);
    const std::size_t rowBytes = std::size_t(picture.width()) * 4;
    for (int y = 0; y < picture.height(); ++y)
        std::memcpy(copy.scanLine(y), picture.constScanLine(y), rowBytes);
    noteRepeatedRows(copy, repeats);
    return copy;
}

QImage sharedPicture(const Bitmap32& bitmap)
{
    using Held = std::shared_ptr<const std::vector<Colour32>>;
    Held pixels = bitmap.share();
    if (bitmap.empty() || !pixels)
        return {};
    // One pass: every pixel must be opaque, as the picture's format promises; a row equal
    // to the one above needs no second look and is noted for the reductions.
    const int width = bitmap.width(), height = bitmap.height();
    auto repeats = std::make_shared<RowRepeats>(std::size_t(height), std::uint8_t(0));
    for (int y = 0; y < height; ++y) {
        const Colour32* row = bitmap.row(y);
        if (y > 0 && std::memcmp(row, bitmap.row(y - 1), std::size_t(width) * 4) == 0) {
            (*repeats)[std::size_t(y)] = 1;
            continue;
        }
        Colour32 alpha = OpaqueAlpha;
        for (int x = 0; x < width; ++x)
            alpha &= row[x];
        if (alpha != OpaqueAlpha)
            return {};
    }
    const auto* bits = reinterpret_cast<const uchar*>(pixels->data());
    auto* held = new Held(std::move(pixels));
    QImage picture(
        bits, width, height, qsizetype(width) * 4, QImage::Format_RGB32,
        [](void* info) { delete static_cast<Held*>(info); }, held);
    noteRepeatedRows(picture, std::move(repeats));
    return picture;
}

void copyBitmapBlock(const Bitmap32& bitmap, const AreaRect& block, QImage& picture)
{
    if (picture.format() != QImage::Format_RGB32 || picture.width() != bitmap.width() ||
        picture.height() != bitmap.height())
        return;
    const int left = std::max(block.left, 0);
    const int top = std::max(block.top, 0);
    const int right = std::min(block.right, bitmap.width());
    const int bottom = std::min(block.bottom, bitmap.height());
    if (right <= left || bottom <= top)
        return;
    // The rows that repeat the one above are noted on the way, while both rows are still
    // in the cache: for the whole picture, or to keep what is known of it up to date.
    std::shared_ptr<RowRepeats> repeats;
    if (left == 0 && top == 0 && right == bitmap.width() && bottom == bitmap.height())
        repeats = std::make_shared<RowRepeats>(std::size_t(bottom), std::uint8_t(0));
    else if (const std::shared_ptr<const RowRepeats> known = repeatedRows(picture))
        repeats = std::make_shared<RowRepeats>(*known);
    // Two pixels per step keeps the loop at the speed of a plain copy.
    constexpr std::uint64_t opaquePair = (std::uint64_t(OpaqueAlpha) << 32) | OpaqueAlpha;
    const int count = right - left;
    for (int y = top; y < bottom; ++y) {
        const auto* from = reinterpret_cast<const unsigned char*>(bitmap.row(y) + left);
        auto* to = picture.scanLine(y) + std::ptrdiff_t(left) * 4;
        int x = 0;
        for (; x + 2 <= count; x += 2) {
            std::uint64_t pair;
            std::memcpy(&pair, from + std::ptrdiff_t(x) * 4, 8);
            pair |= opaquePair;
            std::memcpy(to + std::ptrdiff_t(x) * 4, &pair, 8);
        }
        if (x < count)
            reinterpret_cast<QRgb*>(to)[x] = reinterpret_cast<const QRgb*>(from)[x] | OpaqueAlpha;
        if (repeats && y > 0)
            (*repeats)[std::size_t(y)] = sameRows(picture, y, y - 1);
    }
    if (repeats) {
        if (bottom < picture.height())
            (*repeats)[std::size_t(bottom)] = sameRows(picture, bottom, bottom - 1);
        noteRepeatedRows(picture, std::move(repeats));
    }
}

namespace {

// `part` clipped to the display and to the target; empty when either picture is not
// Format_RGB32 or there is nothing to show.
QRect renderedPart(const QImage& picture, QSize displaySize, QRect part, const QImage& target, QPoint targetOrigin)
{
    if (picture.format() != QImage::Format_RGB32 || displaySize.isEmpty() || target.format() != QImage::Format_RGB32)
        return {};
    return part & QRect(QPoint(0, 0), displaySize) & QRect(targetOrigin, target.size());
}

} // namespace

void renderNearestInto(const QImage& picture, QSize displaySize, QRect part, QImage& target, QPoint targetOrigin)
{
    part = renderedPart(picture, displaySize, part, target, targetOrigin);
    if (part.isEmpty())
        return;
    const qint64 sw = picture.width(), sh = picture.height();
    const qint64 dw = displaySize.width(), dh = displaySize.height();
    std::vector<int> column(std::size_t(part.width()));
    for (int i = 0; i < part.width(); ++i)
        column[std::size_t(i)] = int((2 * qint64(part.left() + i) + 1) * sw / (2 * dw));
    qint64 previousRow = -1;
    const int toLeft = part.left() - targetOrigin.x();
    for (int y = part.top(); y <= part.bottom(); ++y) {
        auto* to = reinterpret_cast<QRgb*>(target.scanLine(y - targetOrigin.y())) + toLeft;
        const qint64 sourceRow = (2 * qint64(y) + 1) * sh / (2 * dh);
        if (sourceRow == previousRow) {
            const auto* above = reinterpret_cast<const QRgb*>(target.constScanLine(y - 1 - targetOrigin.y())) + toLeft;
            std::copy_n(above, part.width(), to);
            continue;
        }
        const auto* from = reinterpret_cast<const QRgb*>(picture.constScanLine(int(sourceRow)));
        for (int i = 0; i < part.width(); ++i)
            to[i] = from[column[std::size_t(i)]] | OpaqueAlpha;
        previousRow = sourceRow;
    }
}

namespace {

// Sums of one channel each, weighted.
struct ChannelSums
{
    std::uint64_t red = 0, green = 0, blue = 0;
};

// The weighted sums of the source pixels along x for display columns first..last-1:
// display column d covers [d * sw, (d + 1) * sw) and source pixel s covers
// [s * dw, (s + 1) * dw) on one axis, so every overlap is a whole number and the
// weights of one display column add up to sw.
class RowAverager
{
public:
    RowAverager(qint64 sourceWidth, qint64 displayWidth, int first, int last)
        : sw(sourceWidth), dw(displayWidth), first(first), last(last),
          sourceFirst(int(qint64(first) * sw / dw)), sourceLast(int((qint64(last) * sw + dw - 1) / dw)),
          sums(std::size_t(last - first))
    {
    }

    // Whether two source rows agree in the pixels the display columns cover.
    bool same(const QRgb* a, const QRgb* b) const
    {
        return a == b || std::memcmp(a + sourceFirst, b + sourceFirst, std::size_t(sourceLast - sourceFirst) * 4) == 0;
    }

    // Sums `row` run by run: a run of equal pixels costs one step per display column it
    // reaches, not one per pixel. `at` walks along the axis in whole units, so no step
    // divides.
    void sum(const QRgb* row)
    {
        std::fill(sums.begin(), sums.end(), Sums{});
        qint64 at = qint64(sourceFirst) * dw;
        qint64 column = at / sw;
        qint64 columnEnd = (column + 1) * sw;
        for (int x = sourceFirst; x < sourceLast;) {
            const QRgb v = row[x];
            int end = x + 1;
            // Eight pixels a step, as four pairs, while the run lasts: runs of an area's
            // colour are long.
            const std::uint64_t pair = (std::uint64_t(v) << 32) | v;
            while (end + 8 <= sourceLast && row[end] == v) {
                std::uint64_t a, b, c, d;
                std::memcpy(&a, row + end, 8);
                std::memcpy(&b, row + end + 2, 8);
                std::memcpy(&c, row + end + 4, 8);
                std::memcpy(&d, row + end + 6, 8);
                if (((a ^ pair) | (b ^ pair) | (c ^ pair) | (d ^ pair)) != 0)
                    break;
                end += 8;
            }
            while (end < sourceLast && row[end] == v)
                ++end;
            const qint64 runEnd = qint64(end) * dw;
            const std::uint32_t r = std::uint32_t(qRed(v)), g = std::uint32_t(qGreen(v)), b = std::uint32_t(qBlue(v));
            for (;;) {
                const qint64 stop = std::min(runEnd, columnEnd);
                if (column >= first && column < last) {
                    const auto weight = std::uint32_t(stop - at);
                    Sums& s = sums[std::size_t(column - first)];
                    s.red += weight * r;
                    s.green += weight * g;
                    s.blue += weight * b;
                }
                at = stop;
                if (at == columnEnd) {
                    ++column;
                    columnEnd += sw;
                }
                if (at == runEnd)
                    break;
            }
            x = end;
        }
    }

    // Adds the last summed row `weight` times.
    void addTo(std::vector<ChannelSums>& total, std::uint64_t weight) const
    {
        for (std::size_t i = 0; i < sums.size(); ++i) {
            total[i].red += weight * sums[i].red;
            total[i].green += weight * sums[i].green;
            total[i].blue += weight * sums[i].blue;
        }
    }

private:
    // At most 255 x sw per channel, which 32 bits hold for any painting side.
    struct Sums
    {
        std::uint32_t red = 0, green = 0, blue = 0;
    };

    qint64 sw, dw;
    int first, last;
    int sourceFirst, sourceLast;  // the source columns under display columns first..last-1
    std::vector<Sums> sums;
};

} // namespace

void renderAveragedInto(const QImage& picture, QSize displaySize, QRect part, QImage& target, QPoint targetOrigin)
{
    part = renderedPart(picture, displaySize, part, target, targetOrigin);
    if (part.isEmpty())
        return;
    const qint64 sw = picture.width(), sh = picture.height();
    const qint64 dw = displaySize.width(), dh = displaySize.height();
    RowAverager rows(sw, dw, part.left(), part.right() + 1);
    std::vector<ChannelSums> total(std::size_t(part.width()));
    // Each display pixel's weights add up to sw x sh.
    const double scale = 1.0 / (double(sw) * double(sh));
    const int toLeft = part.left() - targetOrigin.x();

    // Which rows repeat the one above, as noted when the picture took a bitmap's pixels;
    // else each row is compared with the last one summed.
    const std::shared_ptr<const RowRepeats> repeats = repeatedRows(picture);
    const QRgb* summed = nullptr;  // the source row `rows` holds the sums of
    qint64 summedY = -1;
    const auto sameAsSummed = [&](qint64 y, const QRgb* row) {
        if (!summed)
            return false;
        if (!repeats || y < summedY)
            return rows.same(row, summed);
        for (qint64 k = summedY + 1; k <= y; ++k)
            if (!(*repeats)[std::size_t(k)])
                return false;
        return true;
    };
    int summedRuns = 0;            // counts the rows summed, to spot display rows made of one
    int previousRun = -1;          // the summed row behind the display row above when it was made of one, else -1
    for (int e = part.top(); e <= part.bottom(); ++e) {
        // Along y, display row e covers [e * sh, (e + 1) * sh) and source row y covers
        // [y * dh, (y + 1) * dh). Equal neighbouring rows are weighed together.
        const qint64 from = qint64(e) * sh, to = qint64(e + 1) * sh;
        std::fill(total.begin(), total.end(), ChannelSums{});
        std::uint64_t weight = 0;
        bool single = true;
        for (qint64 y = from / dh; y < sh && y * dh < to; ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(int(y)));
            const std::uint64_t overlap = std::uint64_t(std::min(to, (y + 1) * dh) - std::max(from, y * dh));
            if (!sameAsSummed(y, row)) {
                if (weight > 0) {
                    rows.addTo(total, weight);
                    single = false;
                }
                rows.sum(row);
                summed = row;
                summedY = y;
                ++summedRuns;
                weight = 0;
            }
            weight += overlap;
        }
        auto* out = reinterpret_cast<QRgb*>(target.scanLine(e - targetOrigin.y())) + toLeft;
        // A display row made of the same source row as the one above shows the same.
        if (single && summedRuns == previousRun && e > part.top()) {
            const auto* above = reinterpret_cast<const QRgb*>(target.constScanLine(e - 1 - targetOrigin.y())) + toLeft;
            std::copy_n(above, part.width(), out);
            continue;
        }
        rows.addTo(total, weight);
        previousRun = single ? summedRuns : -1;
        for (std::size_t i = 0; i < total.size(); ++i) {
            const auto channel = [scale](std::uint64_t sum) {
                return std::min(255, int(double(sum) * scale + 0.5));
            };
            out[i] = qRgb(channel(total[i].red), channel(total[i].green), channel(total[i].blue));
        }
    }
}

QRect displayBlock(const AreaRect& block, QSize pictureSize, QSize displaySize)
{
    if (pictureSize.isEmpty() || displaySize.isEmpty() || block.right <= block.left || block.bottom <= block.top)
        return {};
    // Display pixel d shows source pixel floor((2d + 1) * source / (2 * display)); one
    // pixel of margin on each side covers the rounding of both directions.
    const auto scaled = [](int v, int from, int to) { return double(v) * to / from; };
    const int left = int(std::floor(scaled(block.left, pictureSize.width(), displaySize.width()))) - 1;
    const int top = int(std::floor(scaled(block.top, pictureSize.height(), displaySize.height()))) - 1;
    const int right = int(std::ceil(scaled(block.right, pictureSize.width(), displaySize.width()))) + 1;
    const int bottom = int(std::ceil(scaled(block.bottom, pictureSize.height(), displaySize.height()))) + 1;
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)) & QRect(QPoint(0, 0), displaySize);
}

} // namespace gridora::shell
