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

// A rectangle of one colour: columns left..right-1, rows top..bottom-1.
struct ColourBlock
{
    int left, top, right, bottom;
    Colour32 colour;
};

// The picture as rectangles of one colour that cover it exactly, each handed to `emit`
// when its last row is known: each row is cut into runs of one colour, and a run that
// repeats exactly in the next row extends the block above it. Flat areas and straight
// lines become one rectangle each; a row equal to the one above costs no work.
void forEachColourBlock(const PictureRows& rows, const std::function<void(const ColourBlock&)>& emit);

} // namespace gridora
