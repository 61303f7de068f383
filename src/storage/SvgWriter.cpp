/*
 * Turns a picture into SVG text with one rectangle per single-colour block and writes that text to
 * a file in one step. The Bitmap32 overloads wrap the bitmap in BitmapRows and reuse the row-based
 * path.
 */
#include "storage/AtomicFile.h"
#include "storage/PictureWriters.h"
#include "storage/ValueText.h"

namespace gridora {

// The picture as rectangles of one colour each (forEachColourBlock).
std::string svgText(const PictureRows& rows)
{
    const int w = rows.width();
    const int h = rows.height();
    // Width, height and viewBox match, so one user unit is one pixel; crispEdges keeps block
    // borders from being smoothed.
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                      std::to_string(w) + "\" height=\"" + std::to_string(h) + "\" viewBox=\"0 0 " +
                      std::to_string(w) + " " + std::to_string(h) + "\" shape-rendering=\"crispEdges\">\n";
    forEachColourBlock(rows, [&out](const ColourBlock& b) {
        // Width is right minus left, so left 3 and right 7 give width 4. The colour is masked to
        // its low 24 bits before it becomes RRGGBB.
        out += "<rect x=\"" + std::to_string(b.left) + "\" y=\"" + std::to_string(b.top) + "\" width=\"" +
               std::to_string(b.right - b.left) + "\" height=\"" + std::to_string(b.bottom - b.top) + "\" fill=\"#" +
               Color2Hex(b.colour & 0xFFFFFFu) + "\"/>\n";
    });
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
