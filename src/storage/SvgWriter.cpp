#include "storage/AtomicFile.h"
#include "storage/PictureWriters.h"
#include "storage/ValueText.h"

#include <vector>

namespace gridora {

namespace {

// A horizontal run of one colour, possibly extended over several rows.
struct Block
{
    int x0, x1;  // columns x0..x1-1
    int y0;      // first row
    Colour32 colour;
};

void appendRect(std::string& out, const Block& b, int y1)
{
    out += "<rect x=\"" + std::to_string(b.x0) + "\" y=\"" + std::to_string(b.y0) + "\" width=\"" +
           std::to_string(b.x1 - b.x0) + "\" height=\"" + std::to_string(y1 - b.y0) + "\" fill=\"#" +
           Color2Hex(b.colour & 0xFFFFFFu) + "\"/>\n";
}

} // namespace

// Each row is cut into runs of one colour; a run that repeats exactly in the next row
// extends the block above it. Flat areas and straight lines become one rectangle each.
// A row equal to the one above extends every open block, so it needs no work.
std::string svgText(const PictureRows& rows)
{
    const int w = rows.width();
    const int h = rows.height();
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                      std::to_string(w) + "\" height=\"" + std::to_string(h) + "\" viewBox=\"0 0 " +
                      std::to_string(w) + " " + std::to_string(h) + "\" shape-rendering=\"crispEdges\">\n";
    std::vector<Block> open, next;
    // Row y starts here (nullptr: the end of the picture).
    const auto rowAt = [&](const Colour32* row, int y) {
        next.clear();
        std::size_t o = 0;
        int x = 0;
        while (row && x < w) {
            int end = x + 1;
            while (end < w && row[end] == row[x])
                ++end;
            // Close the open blocks that lie before this run or differ from it.
            while (o < open.size() && open[o].x0 < x)
                appendRect(out, open[o++], y);
            if (o < open.size() && open[o].x0 == x && open[o].x1 == end && open[o].colour == row[x])
                next.push_back(open[o++]);
            else
                next.push_back({x, end, y, row[x]});
            x = end;
        }
        for (; o < open.size(); ++o)
            appendRect(out, open[o], y);
        open.swap(next);
    };
    rows.bands(RowOrder::TopDown, [&](std::span<const RowRun> runs) {
        for (const RowRun& run : runs)
            rowAt(run.pixels, run.top);
        return true;
    });
    rowAt(nullptr, h);
    out += "</svg>\n";
    return out;
}

std::string svgText(const Bitmap32& bitmap)
{
    return svgText(BitmapRows(bitmap));
}

FileResult writeSvg(const PictureRows& rows, const std::filesystem::path& path)
{
    return writeFileAtomically(path, svgText(rows));
}

FileResult writeSvg(const Bitmap32& bitmap, const std::filesystem::path& path)
{
    return writeFileAtomically(path, svgText(bitmap));
}

} // namespace gridora
