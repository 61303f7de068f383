#include "painting/PictureRows.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace gridora {

namespace {

// Runs handed over at a time: their pixels live in the bitmap, so a band costs nothing.
constexpr std::size_t RunsPerBand = 256;

} // namespace

bool BitmapRows::bands(RowOrder order, const RowBandSink& sink) const
{
    const int w = bitmap.width();
    const int h = bitmap.height();
    if (bitmap.empty())
        return true;
    const std::size_t rowBytes = std::size_t(w) * sizeof(Colour32);
    std::vector<RowRun> runs;
    runs.reserve(RunsPerBand);
    const bool down = order == RowOrder::TopDown;
    for (int i = 0; i < h; ++i) {
        const int y = down ? i : h - 1 - i;
        const Colour32* row = bitmap.row(y);
        if (!runs.empty() && std::memcmp(runs.back().pixels, row, rowBytes) == 0) {
            RowRun& last = runs.back();
            ++last.count;
            if (!down)
                last.top = y;
            continue;
        }
        if (runs.size() == RunsPerBand) {
            if (!sink(runs))
                return false;
            // The last run is complete: the row that follows it differs.
            runs.clear();
        }
        runs.push_back({y, 1, row});
    }
    return sink(runs);
}

Bitmap32 toBitmap(const PictureRows& rows)
{
    Bitmap32 bitmap(rows.width(), rows.height());
    const std::size_t w = std::size_t(std::max(rows.width(), 0));
    rows.bands(RowOrder::TopDown, [&](std::span<const RowRun> runs) {
        for (const RowRun& run : runs)
            for (int y = run.top; y < run.top + run.count; ++y)
                std::copy(run.pixels, run.pixels + w, bitmap.row(y));
        return true;
    });
    return bitmap;
}

void forEachColourBlock(const PictureRows& rows, const std::function<void(const ColourBlock&)>& emit)
{
    const int w = rows.width();
    // Open blocks of the rows above, left to right; `bottom` is not known yet.
    std::vector<ColourBlock> open, next;
    // Row y starts here (nullptr: the end of the picture).
    const auto rowAt = [&](const Colour32* row, int y) {
        next.clear();
        std::size_t o = 0;
        int x = 0;
        const auto close = [&](ColourBlock block) {
            block.bottom = y;
            emit(block);
        };
        while (row && x < w) {
            int end = x + 1;
            while (end < w && row[end] == row[x])
                ++end;
            // Close the open blocks that lie before this run or differ from it.
            while (o < open.size() && open[o].left < x)
                close(open[o++]);
            if (o < open.size() && open[o].left == x && open[o].right == end && open[o].colour == row[x])
                next.push_back(open[o++]);
            else
                next.push_back({x, y, end, y, row[x]});
            x = end;
        }
        for (; o < open.size(); ++o)
            close(open[o]);
        open.swap(next);
    };
    rows.bands(RowOrder::TopDown, [&](std::span<const RowRun> runs) {
        for (const RowRun& run : runs)
            rowAt(run.pixels, run.top);
        return true;
    });
    rowAt(nullptr, rows.height());
}

} // namespace gridora
