/*
 * Writes the print as a PDF 1.4 file. Each PrintPage becomes a page object with its media, trim
 * and bleed boxes and a deflated content stream. That stream clips to the page's clip, maps
 * painting pixels to points, fills the rectangles colour run by colour, then strokes the marks and
 * sets the labels in Helvetica. Numbers are formatted with integer arithmetic, so the same input
 * gives the same bytes on every machine. writePdf streams through a callback and tracks byte
 * offsets for the cross-reference table; printPdfBytes collects the output in a string, and
 * writePrintPdf checks every page size before writing to a file.
 */
#include "print/PrintPdf.h"

#include "print/PageRectangles.h"

#include "storage/AtomicFile.h"

#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace gridora {

namespace {

// `value` rounded to `decimals` places, without trailing zeros: the same text on every
// machine and in every locale.
std::string number(double value, int decimals)
{
    // `scale` is an exact power of ten for the decimals passed here (2 to 6), so its casts below
    // are exact.
    const double scale = std::pow(10.0, decimals);
    // Whole units of 10^-decimals: integer arithmetic, since not every standard library
    // formats floating-point numbers with to_chars.
    const long long units = std::llround(value * scale);
    // Anything that rounds to zero, of either sign, is written "0", never "-0".
    if (units == 0)
        return "0";
    // Negating in unsigned arithmetic gives the magnitude even for the most negative long long.
    const unsigned long long magnitude = units < 0 ? 0ull - static_cast<unsigned long long>(units)
                                                   : static_cast<unsigned long long>(units);
    const unsigned long long whole = magnitude / static_cast<unsigned long long>(scale);
    unsigned long long part = magnitude % static_cast<unsigned long long>(scale);
    std::string text = (units < 0 ? "-" : "") + std::to_string(whole);
    if (part != 0) {
        // Worked: number(0.05, 3) gives units 50, whole 0 and part 50. Padded to "050" and
        // stripped to "05", it reads "0.05".
        std::string digits = std::to_string(part);
        digits.insert(0, std::size_t(decimals) - digits.size(), '0');
        while (digits.back() == '0')
            digits.pop_back();
        text += "." + digits;
    }
    return text;
}

std::string points(double mm) { return number(mm * PointsPerMillimetre, 3); }

// Text as a PDF string literal: printable ASCII as it is, anything else as '?'.
std::string literal(const std::string& text)
{
    std::string out = "(";
    for (const char c : text) {
        // Parentheses and backslashes are escaped so the text cannot end the literal early.
        if (c == '(' || c == ')' || c == '\\')
            out += '\\';
        // Bytes outside printable ASCII, including every byte of a multi-byte character, become
        // '?'.
        out += (c >= 32 && c < 127) ? c : '?';
    }
    return out + ")";
}

// Maps millimetres on a page (from the top-left, y down) to PDF points (y up).
struct PageSpace
{
    double height;
    std::string x(double mm) const { return points(mm); }
    // y is flipped about the page height, so 10 mm from the top of a 297 mm page lands 287 mm up.
    std::string y(double mm) const { return points(height - mm); }
    // A PDF box lists the lower-left then the upper-right corner, so the rectangle's bottom gives
    // the lower y.
    std::string box(const RectMm& r) const { return "[" + x(r.x) + " " + y(r.bottom()) + " " + x(r.right()) + " " + y(r.y) + "]"; }
};

std::string colour(Colour32 c)
{
    // Each 8-bit channel, red in bits 16-23 down to blue in bits 0-7, becomes a fraction of 255
    // with four decimals; the top byte is not written.
    const auto part = [c](int shift) { return number(double((c >> shift) & 0xFFu) / 255.0, 4); };
    return part(16) + " " + part(8) + " " + part(0);
}

// The drawing of one page.
std::string pageContent(const PaintingRectangles& painting, const PrintPage& page)
{
    const PageSpace space{page.media.height};
    std::string out;
    // With no pixels, an empty clip or an empty painting, the fill part is skipped, but marks and
    // labels are still drawn.
    if (painting.width > 0 && painting.height > 0 && !page.clip.empty() && !page.painting.empty()) {
        const RectMm& clip = page.clip;
        // The clip rectangle is given by its lower-left corner, hence clip.bottom(); "W n" clips
        // without painting the path.
        out += "q\n" + space.x(clip.x) + " " + space.y(clip.bottom()) + " " + points(clip.width) + " " +
               points(clip.height) + " re W n\n";
        // Painting pixels to points: y runs down the painting and up the page.
        const double sx = page.painting.width / painting.width, sy = page.painting.height / painting.height;
        // The matrix scales one painting pixel to its size in points and flips y, with the origin
        // at the painting's top-left corner, so the rectangles below are written in painting
        // pixels.
        out += number(sx * PointsPerMillimetre, 6) + " 0 0 " + number(-sy * PointsPerMillimetre, 6) + " " +
               space.x(page.painting.x) + " " + space.y(page.painting.y) + " cm\n";
        bool open = false;
        Colour32 current = 0;
        forEachRectOnPage(painting, page, [&](const PageRect& r) {
            // Consecutive rectangles of one colour share a single fill. A new colour first closes
            // the path so far with "f", which keeps the list's paint order.
            if (!open || r.colour != current) {
                if (open)
                    out += "f\n";
                out += colour(r.colour) + " rg\n";
                current = r.colour;
                open = true;
            }
            out += number(r.left, 4) + " " + number(r.top, 4) + " " + number(r.right - r.left, 4) + " " +
                   number(r.bottom - r.top, 4) + " re\n";
        });
        if (open)
            out += "f\n";
        out += "Q\n";
    }
    if (!page.marks.empty()) {
        // Marks are stroked in black at a quarter point.
        out += "0 G 0.25 w\n";
        for (const MarkLine& m : page.marks)
            out += space.x(m.x1) + " " + space.y(m.y1) + " m " + space.x(m.x2) + " " + space.y(m.y2) + " l S\n";
    }
    for (const PageLabel& label : page.labels)
        out += "BT /F1 " + number(label.sizePt, 2) + " Tf 0 g " + space.x(label.x) + " " + space.y(label.y) + " Td " +
               literal(label.text) + " Tj ET\n";
    return out;
}

std::string deflated(const std::string& text)
{
    // compressBound gives room for the worst case, and `size` then holds the real length. When
    // compression fails, the result is an empty string.
    uLongf size = compressBound(uLong(text.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
                  uLong(text.size()), 6) != Z_OK)
        return {};
    out.resize(size);
    return out;
}

} // namespace

namespace {

// Writes the PDF through `emit`, one page's content at a time: memory does not grow with
// the number of pages beyond their offsets.
template <typename Emit>
void writePdf(const PaintingRectangles& painting, const std::vector<PrintPage>& pages, const std::string& title,
              Emit&& emit)
{
    // `written` counts every byte emitted so far, which gives each object's offset for the
    // cross-reference table.
    std::size_t written = 0;
    const auto put = [&](const std::string& text) {
        written += text.size();
        emit(text);
    };
    put("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    std::vector<std::size_t> offsets;
    // Objects are numbered from 1 in the order they are written, so the order of the calls below
    // must match the object numbers they refer to.
    const auto object = [&](const std::string& body) {
        offsets.push_back(written);
        put(std::to_string(offsets.size()) + " 0 obj\n" + body + "\nendobj\n");
    };
    // Objects 1-4 are fixed; page k (from 0) is object 5 + 2k, its content 6 + 2k.
    std::string kids;
    // Page object numbers follow from the fixed layout, so the page tree can list them before any
    // page is written.
    for (std::size_t k = 0; k < pages.size(); ++k)
        kids += (k ? " " : "") + std::to_string(5 + 2 * k) + " 0 R";
    object("<< /Type /Catalog /Pages 2 0 R >>");
    object("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) + " >>");
    kids = std::string();
    object("<< /Title " + literal(title) + " /Producer (Gridora Creator) >>");
    object("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    for (std::size_t k = 0; k < pages.size(); ++k) {
        const PrintPage& page = pages[k];
        const PageSpace space{page.media.height};
        std::string dict = "<< /Type /Page /Parent 2 0 R /MediaBox " + space.box({0, 0, page.media.width, page.media.height});
        if (page.trimBox)
            dict += " /TrimBox " + space.box(*page.trimBox);
        if (page.bleedBox)
            dict += " /BleedBox " + space.box(*page.bleedBox);
        dict += " /Resources << /Font << /F1 4 0 R >> >> /Contents " + std::to_string(6 + 2 * k) + " 0 R >>";
        object(dict);
        const std::string packed = deflated(pageContent(painting, page));
        object("<< /Length " + std::to_string(packed.size()) + " /Filter /FlateDecode >>\nstream\n" + packed +
               "\nendstream");
    }
    const std::size_t xref = written;
    // Entry 0 heads the free list, and every entry is exactly 20 bytes, as the cross-reference
    // format requires.
    std::string tail = "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (const std::size_t at : offsets) {
        char line[24];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", at);
        tail += line;
    }
    tail += "trailer\n<< /Size " + std::to_string(offsets.size() + 1) + " /Root 1 0 R /Info 3 0 R >>\nstartxref\n" +
            std::to_string(xref) + "\n%%EOF\n";
    put(tail);
}

} // namespace

std::string printPdfBytes(const PaintingRectangles& painting, const std::vector<PrintPage>& pages,
                          const std::string& title)
{
    std::string pdf;
    writePdf(painting, pages, title, [&pdf](const std::string& text) { pdf += text; });
    return pdf;
}

FileResult writePrintPdf(const PaintingRectangles& painting, const std::vector<PrintPage>& pages,
                         const std::string& title, const std::filesystem::path& path)
{
    // Every page size is checked before the file is opened, so a page too large or too small
    // leaves no file written.
    for (const PrintPage& page : pages)
        if (const std::string error = pdfPageSizeError(page.media); !error.empty())
            return FileResult::failure(path.string() + ": " + error);
    AtomicFile out(path);
    // When open fails, nothing is written, and the result still comes from commit.
    if (out.open())
        writePdf(painting, pages, title, [&out](const std::string& text) { out.write(text); });
    return out.commit();
}

} // namespace gridora
