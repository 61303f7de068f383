#pragma once

#include "painting/Bitmap32.h"

#include <functional>
#include <span>

namespace gridora {

// Rows top .. top + count - 1 of a picture, all equal to `pixels` (width entries).
struct RowRun
{
    int top = 0;
    int count = 0;
    const Colour32* pixels = nullptr;
};

enum class RowOrder { TopDown, BottomUp };

// A few runs of rows, handed over together; their pixels stay valid only during the call.
// Returns false to stop the picture.
using RowBandSink = std::function<bool(std::span<const RowRun>)>;

// A picture read as runs of equal rows, a band at a time: what the picture writers take,
// so that a picture need not exist as a whole bitmap and a row repeated many times is
// handled once.
class PictureRows
{
public:
    virtual ~PictureRows() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Hands every row to `sink` once, in `order`, as runs no two neighbours of which
    // hold equal rows. False when the sink stopped.
    virtual bool bands(RowOrder order, const RowBandSink& sink) const = 0;
};

// The rows of a whole bitmap (not copied; it must outlive this object).
class BitmapRows final : public PictureRows
{
public:
    explicit BitmapRows(const Bitmap32& bitmap) : bitmap(bitmap) {}
    int width() const override { return bitmap.width(); }
    int height() const override { return bitmap.height(); }
    bool bands(RowOrder order, const RowBandSink& sink) const override;

private:
    const Bitmap32& bitmap;
};

// The picture as a bitmap, for tests and for readers that want it whole.
Bitmap32 toBitmap(const PictureRows& rows);

} // namespace gridora
