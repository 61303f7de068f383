#pragma once

#include "animation/BuildUp.h"
#include "painting/PaintedRows.h"
#include "painting/PaintingModel.h"
#include "painting/RandomGenerator.h"
#include "session/SeedRepaint.h"

#include "../painting/TestPaintings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace gridora::test {

// A painting the renderer would make: drawn from `seed` with `values`, its picture in
// WorkBitmap (the still picture the last frame must equal).
struct MadePainting
{
    std::unique_ptr<Painting> painting = std::make_unique<Painting>();
    PaintingValues values;
};

inline MadePainting madePainting(int type, int width, int height, std::uint32_t seed, int pen = 4, bool edge = true)
{
    MadePainting made;
    ControlValues v = designValues();
    v.paintType = type;
    v.paintWidth = width;
    v.paintHeight = height;
    v.widthBar = pen;
    v.drawEdge = edge;
    if (type == 2)
        v.gridSize = 6;  // a grid fine enough for a small canvas
    RandomGenerator random;
    EXPECT_TRUE(RepaintFromSeed(*made.painting, v, random, seed));
    made.values = v;
    return made;
}

// The picture as 8-bit RGB bytes, row by row, as the decoders give them.
inline std::string rgbBytes(const Bitmap32& picture)
{
    std::string bytes;
    bytes.reserve(std::size_t(picture.width()) * std::size_t(picture.height()) * 3);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const Colour32 c = picture.pixel(x, y);
            bytes += char(c >> 16);
            bytes += char(c >> 8);
            bytes += char(c);
        }
    return bytes;
}

} // namespace gridora::test
