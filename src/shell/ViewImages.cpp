#include "ViewImages.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace gridora::shell {

namespace {

// Buffers of released large pictures, kept for the next picture of the same byte size.
// Only the user-interface thread makes pictures, but a picture may be released anywhere.
struct SpareBuffers
{
    struct Block
    {
        std::size_t bytes;
        uchar* data;
    };
    std::mutex lock;
    std::vector<Block*> spares;

    ~SpareBuffers()
    {
        for (Block* block : spares) {
            std::free(block->data);
            delete block;
        }
    }
};

// Below this a fresh allocation is cheap enough; above it the first touch of fresh pages
// costs several times the copy.
constexpr std::size_t PooledMinimum = std::size_t(4) << 20;
// Two spares cover a new painting while the old one is still shown elsewhere.
constexpr std::size_t SpareLimit = 2;

using Block = SpareBuffers::Block;

SpareBuffers& spareBuffers()
{
    static SpareBuffers buffers;
    return buffers;
}

void releaseBlock(void* info)
{
    auto* block = static_cast<Block*>(info);
    SpareBuffers& buffers = spareBuffers();
    Block* dropped = nullptr;
    {
        const std::lock_guard guard(buffers.lock);
        buffers.spares.push_back(block);
        if (buffers.spares.size() > SpareLimit) {
            dropped = buffers.spares.front();
            buffers.spares.erase(buffers.spares.begin());
        }
    }
    if (dropped) {
        std::free(dropped->data);
        delete dropped;
    }
}

Block* takeBlock(std::size_t bytes)
{
    SpareBuffers& buffers = spareBuffers();
    {
        const std::lock_guard guard(buffers.lock);
        const auto found = std::find_if(buffers.spares.begin(), buffers.spares.end(),
                                        [bytes](const Block* b) { return b->bytes == bytes; });
        if (found != buffers.spares.end()) {
            Block* block = *found;
            buffers.spares.erase(found);
            return block;
        }
    }
    auto* data = static_cast<uchar*>(std::malloc(bytes));
    if (!data)
        return nullptr;
    return new Block{bytes, data};
}

// One row of 0xAARRGGBB pixels as R, G, B bytes. Four pixels make three whole words,
// which keeps the loop close to the speed of a plain copy.
void convertRow(const Colour32* from, uchar* to, int count)
{
    int x = 0;
    for (; x + 4 <= count; x += 4, to += 12) {
        // After the byte swap and shift each word holds R, G, B in its low three bytes
        // in memory order.
        const std::uint32_t a = __builtin_bswap32(from[x]) >> 8;
        const std::uint32_t b = __builtin_bswap32(from[x + 1]) >> 8;
        const std::uint32_t c = __builtin_bswap32(from[x + 2]) >> 8;
        const std::uint32_t d = __builtin_bswap32(from[x + 3]) >> 8;
        // Three word stores; one 12-byte copy of an array would go through the stack.
        const std::uint32_t w0 = a | (b << 24), w1 = (b >> 8) | (c << 16), w2 = (c >> 16) | (d << 8);
        std::memcpy(to, &w0, 4);
        std::memcpy(to + 4, &w1, 4);
        std::memcpy(to + 8, &w2, 4);
    }
    for (; x < count; ++x, to += 3) {
        const Colour32 pixel = from[x];
        to[0] = uchar(pixel >> 16);
        to[1] = uchar(pixel >> 8);
        to[2] = uchar(pixel);
    }
}

static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "convertRow assumes little-endian words");

} // namespace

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

QImage newPicture24(QSize size)
{
    if (size.isEmpty())
        return {};
    const qsizetype bytesPerLine = (qsizetype(size.width()) * 3 + 3) & ~qsizetype(3);
    const std::size_t bytes = std::size_t(bytesPerLine) * std::size_t(size.height());
    if (bytes < PooledMinimum)
        return QImage(size, QImage::Format_RGB888);
    Block* block = takeBlock(bytes);
    if (!block)
        return {};
    return QImage(block->data, size.width(), size.height(), bytesPerLine, QImage::Format_RGB888, releaseBlock, block);
}

QImage toImage24(const Bitmap32& bitmap)
{
    if (bitmap.empty())
        return {};
    QImage image = newPicture24(QSize(bitmap.width(), bitmap.height()));
    if (!image.isNull())
        copyBitmapBlock(bitmap, {0, 0, bitmap.width(), bitmap.height()}, image);
    return image;
}

void copyBitmapBlock(const Bitmap32& bitmap, const AreaRect& block, QImage& picture)
{
    if (picture.format() != QImage::Format_RGB888 || picture.width() != bitmap.width() ||
        picture.height() != bitmap.height())
        return;
    const int left = std::max(block.left, 0);
    const int top = std::max(block.top, 0);
    const int right = std::min(block.right, bitmap.width());
    const int bottom = std::min(block.bottom, bitmap.height());
    if (right <= left || bottom <= top)
        return;
    for (int y = top; y < bottom; ++y)
        convertRow(bitmap.row(y) + left, picture.scanLine(y) + std::ptrdiff_t(left) * 3, right - left);
}

void renderNearestInto(const QImage& picture, QSize displaySize, QRect part, QImage& target, QPoint targetOrigin)
{
    if (picture.isNull() || displaySize.isEmpty() || target.format() != QImage::Format_RGB32)
        return;
    part &= QRect(QPoint(0, 0), displaySize);
    part &= QRect(targetOrigin, target.size());
    if (part.isEmpty())
        return;
    const QImage source =
        picture.format() == QImage::Format_RGB888 ? picture : picture.convertToFormat(QImage::Format_RGB888);
    const qint64 sw = source.width(), sh = source.height();
    const qint64 dw = displaySize.width(), dh = displaySize.height();
    // Each display pixel takes the source pixel under its centre.
    std::vector<int> column(std::size_t(part.width()));
    for (int i = 0; i < part.width(); ++i)
        column[std::size_t(i)] = int((2 * qint64(part.left() + i) + 1) * sw / (2 * dw)) * 3;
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
        const uchar* from = source.constScanLine(int(sourceRow));
        for (int i = 0; i < part.width(); ++i) {
            const uchar* p = from + column[std::size_t(i)];
            to[i] = qRgb(p[0], p[1], p[2]);
        }
        previousRow = sourceRow;
    }
}

QImage scaledNearest(const QImage& picture, QSize size)
{
    QImage result(size, QImage::Format_RGB32);
    if (picture.isNull() || size.isEmpty())
        return result;
    renderNearestInto(picture, size, QRect(QPoint(0, 0), size), result, QPoint(0, 0));
    return result;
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
