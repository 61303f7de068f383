/*
 * Exports a painting's labels: a JSON list of its coloured area rectangles and the rectangles its
 * lines are drawn as, and a grey PNG mask with one grey level per pixel class. The JSON comes from
 * the area tables and forEachLineRect; the mask comes from classifyPixels.
 */
#include "CliLabels.h"

#include "painting/LineRects.h"
#include "painting/PixelClasses.h"
#include "storage/AtomicFile.h"
#include "storage/PictureWriters.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace gridora::cli {

std::string labelsJson(const Painting& p, const PaintingValues& madeWith)
{
    using Json = nlohmann::ordered_json;
    Json json;
    json["width"] = p.width;
    json["height"] = p.height;
    json["seed"] = p.seed;
    json["pen width"] = madeWith.widthBar;
    json["edge"] = madeWith.drawEdge;
    json["areas"] = Json::array();
    for (int i = 1; i <= p.AreaCount; ++i) {
        const AreaRect& r = p.AreaTable[std::size_t(i)];
        const int colour = p.AreaColour[std::size_t(i)];
        // Only areas in use, with a real extent and a class from Red to Black, are listed.
        if (!r.inUse() || r.right <= r.left || r.bottom <= r.top || colour < Red || colour > Black)
            continue;
        json["areas"].push_back({{"left", r.left}, {"top", r.top}, {"right", r.right}, {"bottom", r.bottom},
                                 {"class", PixelClassNames[std::size_t(colour)]}});
    }
    json["lines"] = Json::array();
    forEachLineRect(p, madeWith.widthBar, [&](int left, int top, int right, int bottom) {
        // Line rectangles may reach past the canvas and are clipped to it: left -2 and right 3 on
        // a 100-wide canvas give 0..3, and a rectangle lying wholly outside becomes empty and is
        // dropped.
        left = std::max(left, 0);
        top = std::max(top, 0);
        right = std::min(right, p.width);
        bottom = std::min(bottom, p.height);
        if (right > left && bottom > top)
            json["lines"].push_back({{"left", left}, {"top", top}, {"right", right}, {"bottom", bottom}});
    });
    return json.dump() + "\n";
}

FileResult writeLabels(const Painting& painting, const PaintingValues& madeWith, const std::string& file)
{
    return writeFileAtomically(file, labelsJson(painting, madeWith));
}

FileResult writeLabelMask(const Painting& painting, const PaintingValues& madeWith, const std::string& file)
{
    const PixelClassMap map = classifyPixels(painting, madeWith.widthBar, madeWith.drawEdge);
    Bitmap32 mask(map.width, map.height);
    for (int y = 0; y < map.height; ++y) {
        const std::uint8_t* row = map.row(y);
        for (int x = 0; x < map.width; ++x) {
            const Colour32 grey = labelMaskGrey(row[x]);
            // The grey fills red, green and blue at full alpha: class 3 gives grey 120, so the
            // pixel is 120,120,120.
            mask.setPixel(x, y, OpaqueAlpha | grey << 16 | grey << 8 | grey);
        }
    }
    return writePng(mask, file);
}

} // namespace gridora::cli
