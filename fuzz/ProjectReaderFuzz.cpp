// Feeds arbitrary bytes to the project reader: parse and check, make the thumbnail a file
// manager asks for from the table alone, then (for canvases small enough to keep the run
// fast) apply and rebuild, check the thumbnail against the rebuilt picture's, write the
// result and read it back.
#include "FuzzCheck.h"

#include "painting/AreaAverage.h"
#include "painting/RowsAverage.h"
#include "painting/PaintedRows.h"
#include "storage/ProjectFile.h"

#include <cstdint>
#include <memory>
#include <string>

using namespace gridora;

namespace {

// Rebuilding costs one pass over the canvas per area; larger canvases are only parsed.
constexpr std::int64_t RebuildPixelLimit = 1 << 18;

void checkRecord(const ProjectRecord& r)
{
    FUZZ_CHECK(r.width >= ProjectSideMin && r.width <= ProjectSideMax);
    FUZZ_CHECK(r.height >= ProjectSideMin && r.height <= ProjectSideMax);
    FUZZ_CHECK(r.areas.size() <= std::size_t(AreaCapacity));
    for (const ProjectArea& a : r.areas)
        FUZZ_CHECK(a.colour >= 0 && a.colour <= Black);
    for (std::uint32_t c : r.colours)
        FUZZ_CHECK(c <= 0xFFFFFFu);
}

bool sameTable(const Painting& a, const Painting& b)
{
    if (a.AreaCount != b.AreaCount || a.width != b.width || a.height != b.height || a.type != b.type)
        return false;
    for (int i = 1; i <= a.AreaCount; ++i) {
        const auto s = std::size_t(i);
        if (!(a.AreaTable[s] == b.AreaTable[s]) || a.AreaSize[s] != b.AreaSize[s] ||
            a.AreaColour[s] != b.AreaColour[s])
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ProjectRecord record;
    const FileResult parsed = parseProjectText(std::string(reinterpret_cast<const char*>(data), size), "fuzz.xml", record);
    if (!parsed) {
        FUZZ_CHECK(parsed.message.starts_with("fuzz.xml: "));
        return 0;
    }
    checkRecord(record);

    // The thumbnail, painted from the table a run of rows at a time at any canvas size.
    auto tables = std::make_unique<Painting>();
    ControlValues tableValues;
    applyProjectRecord(record, *tables, tableValues, PictureMode::FromTables);
    const PaintedRows rows(*tables, tableValues);
    const FittedSize fitted = fittedSize(rows.width(), rows.height(), 64, 64);
    const Bitmap32 thumbnail = averagedRows(rows, fitted.width, fitted.height);
    FUZZ_CHECK(thumbnail.width() == fitted.width && thumbnail.height() == fitted.height);
    FUZZ_CHECK(fitted.width >= 1 && fitted.width <= 64 && fitted.height >= 1 && fitted.height <= 64);
    if (std::int64_t(record.width) * record.height > RebuildPixelLimit)
        return 0;

    auto painting = std::make_unique<Painting>();
    ControlValues values;
    applyProjectRecord(record, *painting, values);
    FUZZ_CHECK(painting->WorkBitmap.width() == record.width && painting->WorkBitmap.height() == record.height);
    FUZZ_CHECK(painting->AreaCount == int(record.areas.size()));
    // The rows painted from the table are the rebuilt picture's, so their thumbnails agree.
    FUZZ_CHECK(averagedRows(BitmapRows(painting->WorkBitmap), fitted.width, fitted.height) == thumbnail);
    ControlValues clamped = values;
    clampToControls(clamped);
    FUZZ_CHECK(clamped == values);

    // What was read is written back and reads the same: table, values and picture.
    const std::string text = projectText(*painting, values);
    ProjectRecord again;
    const FileResult reparsed = parseProjectText(text, "again.xml", again);
    FUZZ_CHECK(reparsed.ok);
    auto copy = std::make_unique<Painting>(*painting);
    ControlValues copyValues = values;
    applyProjectRecord(again, *copy, copyValues);
    FUZZ_CHECK(copyValues == values);
    FUZZ_CHECK(sameTable(*copy, *painting));
    FUZZ_CHECK(copy->WorkBitmap == painting->WorkBitmap);
    FUZZ_CHECK(projectText(*copy, copyValues) == text);
    return 0;
}
