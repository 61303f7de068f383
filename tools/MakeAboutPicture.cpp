// Paints the about picture (500 x 116) with the program's own Type 1 generator: a
// painting on the left and a white panel on the right that carries the about labels.
#include "painting/Bitmap32.h"
#include "painting/ControlValues.h"
#include "painting/PaintingModel.h"
#include "painting/RandomGenerator.h"
#include "painting/TypeOne.h"
#include "storage/PictureWriters.h"

#include <cstdio>
#include <memory>

using namespace gridora;

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: gridora-about-picture OUT.png\n");
        return 2;
    }
    constexpr int width = 500, height = 116, paintingWidth = 320, pen = 4;
    constexpr Colour32 black = opaque(0x000000), white = opaque(0xFFFFFF);

    ControlValues values;
    values.swatches = DesignSwatchColours;
    values.gridSize = 5;
    values.iterBar = 3;
    values.widthBar = pen;
    values.redShare = 18;
    values.blueShare = 14;
    values.yellowShare = 14;
    values.whiteShare = 46;
    values.blackShare = 8;
    values.paintWidth = paintingWidth;
    values.paintHeight = height;
    RandomGenerator random;
    random.fixSeed(2024);
    auto painting = std::make_unique<Painting>();
    MakeGridora(*painting, values, random);

    Bitmap32 picture(width, height, white);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < paintingWidth; ++x)
            picture.setPixel(x, y, painting->WorkBitmap.pixel(x, y));
    // The panel is one more cell of the painting: a black line left of it, a black
    // line under the texts, and two coloured cells in its lower row.
    picture.fillRect(paintingWidth, 0, paintingWidth + pen, height, black);
    picture.fillRect(paintingWidth, 84, width, 84 + pen, black);
    picture.fillRect(paintingWidth + pen, 84 + pen, 384, height, opaque(0x0000FF));
    picture.fillRect(384, 84 + pen, 384 + pen, height, black);
    picture.fillRect(456, 84 + pen, 456 + pen, height, black);
    picture.fillRect(456 + pen, 84 + pen, width, height, opaque(0xFF0000));
    // The frame around the whole picture last, so no cell runs over it.
    picture.fillRect(0, 0, width, pen, black);
    picture.fillRect(0, height - pen, width, height, black);
    picture.fillRect(0, 0, pen, height, black);
    picture.fillRect(width - pen, 0, width, height, black);
    const FileResult written = writePng(picture, argv[1]);
    if (!written) {
        std::fprintf(stderr, "gridora-about-picture: %s\n", written.message.c_str());
        return 1;
    }
    return 0;
}
