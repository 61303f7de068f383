/*
 * Finds 4-connected regions as row spans with one scanline search, which the magic wand and the
 * bounded flood fill share and which differ only in the pixel test. The scanner's visited mask and
 * stack persist between calls. Free helpers reduce the spans to a bounding box or paint them;
 * FloodFill searches first and paints afterwards.
 */
#include "painting/RegionFill.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace gridora {

namespace {

constexpr Colour32 RgbMask = 0x00FFFFFFu;

int channel(Colour32 c, int shift) { return int((c >> shift) & 0xFFu); }

} // namespace

// Scanline fill over 4 neighbours: each popped point grows into the widest run of its row,
// and the rows above and below that run get one pending point per run of candidates. The
// visited mask keeps every pixel from being taken twice; it is cleared along the spans
// afterwards, so the next call finds it all 0 without touching the whole canvas.
template <typename Accept>
const std::vector<PixelSpan>& RegionScanner::collect(const Bitmap32& image, int x, int y, Accept accept)
{
    spans.clear();
    pending.clear();
    // A start outside the bitmap or a rejected start pixel returns no spans and leaves the mask
    // untouched.
    if (!image.contains(x, y) || !accept(image.pixel(x, y)))
        return spans;
    const int w = image.width();
    const int h = image.height();
    // The mask is reallocated and zeroed only when the bitmap size changes; otherwise it is
    // already all 0.
    if (w != maskWidth || h != maskHeight) {
        visited.assign(std::size_t(w) * std::size_t(h), 0);
        maskWidth = w;
        maskHeight = h;
    }
    auto mask = [&](int row) { return visited.data() + std::size_t(row) * std::size_t(w); };

    pending.emplace_back(x, y);
    while (!pending.empty()) {
        const auto [px, py] = pending.back();
        pending.pop_back();
        std::uint8_t* seen = mask(py);
        // A point can be pushed more than once before it is popped, so one already inside an
        // earlier span is skipped.
        if (seen[px])
            continue;
        const Colour32* pixels = image.row(py);
        int left = px;
        // Growth stops at pixels already seen as well as at rejected ones, which keeps the spans
        // from overlapping.
        while (left > 0 && !seen[left - 1] && accept(pixels[left - 1]))
            --left;
        int right = px + 1;
        while (right < w && !seen[right] && accept(pixels[right]))
            ++right;
        std::memset(seen + left, 1, std::size_t(right - left));
        spans.push_back({py, left, right});
        for (const int ny : {py - 1, py + 1}) {
            if (ny < 0 || ny >= h)
                continue;
            const Colour32* next = image.row(ny);
            const std::uint8_t* nextSeen = mask(ny);
            bool inRun = false;
            for (int i = left; i < right; ++i) {
                // Only the first pixel of each run of candidates is pushed. For example,
                // candidates at 2, 3 and 5 push (2, ny) and (5, ny). When a pushed point is
                // popped, it widens to its whole run, even past left..right.
                const bool candidate = !nextSeen[i] && accept(next[i]);
                if (candidate && !inRun)
                    pending.emplace_back(i, ny);
                inRun = candidate;
            }
        }
    }
    // Only the pixels this call marked are cleared, which restores the all-zero mask for the next
    // call.
    for (const PixelSpan& s : spans)
        std::memset(mask(s.y) + s.left, 0, std::size_t(s.right - s.left));
    return spans;
}

const std::vector<PixelSpan>& RegionScanner::magicWand(const Bitmap32& image, int x, int y, int tolerance)
{
    const Colour32 seed = image.pixel(x, y);
    const int r = channel(seed, 16), g = channel(seed, 8), b = channel(seed, 0);
    return collect(image, x, y, [=](Colour32 c) {
        // An exact RGB match always passes, so a negative tolerance selects only pixels of the
        // seed's exact colour.
        return ((c ^ seed) & RgbMask) == 0 || (std::abs(channel(c, 16) - r) <= tolerance && std::abs(channel(c, 8) - g) <= tolerance &&
               std::abs(channel(c, 0) - b) <= tolerance);
    });
}

const std::vector<PixelSpan>& RegionScanner::floodRegion(const Bitmap32& image, int x, int y, Colour32 border)
{
    // Alpha is ignored in both the border colour and the pixels.
    const Colour32 stop = border & RgbMask;
    return collect(image, x, y, [=](Colour32 c) { return (c & RgbMask) != stop; });
}

RegionBox boundingBox(const std::vector<PixelSpan>& spans)
{
    if (spans.empty())
        return {};
    // The box starts from the first span, so the min and max work on real values and not on zeros.
    RegionBox box{spans.front().left, spans.front().y, spans.front().right, spans.front().y + 1};
    for (const PixelSpan& s : spans) {
        box.left = std::min(box.left, s.left);
        box.right = std::max(box.right, s.right);
        box.top = std::min(box.top, s.y);
        box.bottom = std::max(box.bottom, s.y + 1);
    }
    return box;
}

void paintSpans(Bitmap32& image, const std::vector<PixelSpan>& spans, Colour32 colour)
{
    for (const PixelSpan& s : spans)
        std::fill(image.row(s.y) + s.left, image.row(s.y) + s.right, colour);
}

const std::vector<PixelSpan>& FloodFill(Bitmap32& image, int x, int y, Colour32 border, Colour32 fill,
                                        RegionScanner& scanner)
{
    const std::vector<PixelSpan>& spans = scanner.floodRegion(image, x, y, border);
    // The whole region is found before any pixel is painted, so the fill colour cannot affect the
    // search; the returned spans belong to the scanner.
    paintSpans(image, spans, fill);
    return spans;
}

RegionBox MagicWandBox(const Bitmap32& image, int x, int y, int tolerance, RegionScanner& scanner)
{
    return boundingBox(scanner.magicWand(image, x, y, tolerance));
}

} // namespace gridora
