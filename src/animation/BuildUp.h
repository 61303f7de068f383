#pragma once

#include "painting/Bitmap32.h"
#include "painting/ControlValues.h"
#include "painting/PaintedRows.h"
#include "painting/PaintingModel.h"
#include "painting/PictureRows.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace gridora {

// A rectangle of a frame: columns left..right-1, rows top..bottom-1.
struct FrameRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool empty() const { return right <= left || bottom <= top; }
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    // The smallest rectangle holding both; an empty one adds nothing.
    FrameRect united(const FrameRect& other) const;
    friend bool operator==(const FrameRect&, const FrameRect&) = default;
};

// How finely the build-up is cut into steps.
enum class BuildUpSteps
{
    Levels,  // the canvas frame, the lines level by level (Type 2: grid line by grid line),
             // then the fills level by level
    Areas,   // the canvas frame, the lines area by area (Type 2: grid line by grid line),
             // then the fills area by area
};

// A painting building itself up from its area table: state 0 is the white canvas with
// its frame, each later state adds lines and then fills, and the last state is the still
// picture, byte for byte. A state is painted on demand a band of rows at a time, so no
// state is ever held whole, and the rectangle where a state differs from the one before
// is known without painting either.
//
// A level is a size class of the areas: an area about 4^L times smaller than the canvas
// belongs to level L, as the subdivision quarters its areas level by level and the table
// lists them largest first. A Type 2 painting draws its grid line by grid line, in the
// order the table first names each line.
//
// When the painting holds a picture of its own (hand edits, a picture without areas) that
// its table does not paint exactly, one more state shows that picture.
class BuildUp
{
public:
    // `tables` is copied; `still`, when given, is the picture the last state must equal and
    // is shared, not copied.
    BuildUp(const Painting& tables, const PaintingValues& values, BuildUpSteps steps, const Bitmap32* still = nullptr);
    // The build-up of a Truchet painting: its strands in drawing order, drawn again from
    // the generator state it started from (Painting::seed), then its fills at once, as
    // `still` shows them (its seeds came from the clock).
    static BuildUp truchet(const PaintingValues& values, std::uint32_t startState, const Bitmap32& still);

    int width() const { return parts.width; }
    int height() const { return parts.height; }
    // States 0..stateCount()-1; at least one for any painting with pixels.
    int stateCount() const { return states; }
    // Where state k differs from state k - 1 (possibly more): the whole canvas for k = 0.
    FrameRect changed(int k) const;
    // The part `crop` of state k, painted as it is read.
    std::unique_ptr<PictureRows> state(int k, const FrameRect& crop) const;
    // The whole of state k.
    std::unique_ptr<PictureRows> state(int k) const { return state(k, {0, 0, width(), height()}); }

private:
    BuildUp() = default;
    // The changed rectangles of the states painted from the parts, and the painting's own
    // picture as one more state where they do not end on it.
    void settle(const Bitmap32* still);
    // The rectangle a step touches, grown to the canvas edge where the edge band copies it.
    FrameRect touched(const PaintedRows::Rect& r) const;

    PaintedRows::Parts parts;
    std::vector<int> lineStep;   // the state that adds each of parts.lines
    std::vector<int> fillStep;   // the state that adds each of parts.fills
    std::vector<FrameRect> stepRects;  // changed(k) for the states painted from the table
    int tableStates = 0;               // states painted from the table
    int states = 0;
    Bitmap32 stillPicture;  // the painting's own picture when its table does not paint it exactly
    FrameRect stillChange;
};

// The pixels of `crop` of `rows`, as rows of crop.width() pixels from crop.top.
class CroppedRows final : public PictureRows
{
public:
    CroppedRows(std::unique_ptr<PictureRows> whole, const FrameRect& crop) : whole(std::move(whole)), crop(crop) {}
    int width() const override { return crop.width(); }
    int height() const override { return crop.height(); }
    bool bands(RowOrder order, const RowBandSink& sink) const override;

private:
    std::unique_ptr<PictureRows> whole;
    FrameRect crop;
};

} // namespace gridora
