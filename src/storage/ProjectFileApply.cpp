#include "painting/Finishing.h"
#include "storage/ProjectFile.h"

#include <algorithm>
#include <new>
#include <vector>

namespace gridora {

namespace {

// The control values after reading: the project's parameters as the controls take them.
ControlValues valuesFromRecord(const ProjectRecord& r, const ControlValues& before)
{
    ControlValues v = before;
    // The type buttons select Type 1 for a low byte of 1 and Type 2 for anything else.
    v.paintType = (std::uint32_t(r.type) & 0xFFu) == 1 ? 1 : 2;
    v.drawEdge = r.edge;
    v.gridSize = r.gridWidth / 2;
    v.minBar = r.minimum;
    v.widthBar = r.penWidth;
    v.iterBar = r.iterations;
    v.baseplate = r.baseplate;
    v.horPlates = r.horPlates;
    v.verPlates = r.verPlates;
    v.maxCellBar = r.cell;
    v.swatches = r.colours;
    v.redShare = r.shares[0];
    v.blueShare = r.shares[1];
    v.yellowShare = r.shares[2];
    v.whiteShare = r.shares[3];
    v.blackShare = r.shares[4];
    v.horSpin = r.horz;
    v.verSpin = r.vert;
    clampToControls(v);
    v.autoMerge = false;
    v.paintWidth = r.width;
    v.paintHeight = r.height;
    return v;
}

// Coordinates this far outside the canvas draw nothing more than ones just outside it:
// every frame lies at most half the widest pen inside its rectangle.
constexpr std::int32_t OutsideBand = 64;

// Fills every slot, draws the lines and removes the edge line, on a bitmap already
// cleared to white. The lines are drawn from coordinates brought within the band around
// the canvas, which draws the same pixels and keeps the line arithmetic (Right + 1,
// Left + c) far from the 32-bit limits that a file can reach. `keep` must hold
// AreaCount entries of capacity so that nothing is allocated here.
void drawPicture(Painting& p, const PaintingValues& values, std::vector<AreaRect>& keep)
{
    const Palette palette = values.palette();
    const int count = std::clamp(p.AreaCount, 0, AreaCapacity);
    for (int i = 1; i <= count; ++i)
        FillArea(p, i, palette);

    keep.assign(p.AreaTable.begin() + 1, p.AreaTable.begin() + 1 + count);
    const std::int32_t right = std::max(p.width, 0) + OutsideBand;
    const std::int32_t bottom = std::max(p.height, 0) + OutsideBand;
    const auto clampX = [&](std::int32_t x) { return std::clamp(x, -OutsideBand, right); };
    const auto clampY = [&](std::int32_t y) { return std::clamp(y, -OutsideBand, bottom); };
    for (int i = 1; i <= count; ++i) {
        AreaRect& r = p.AreaTable[std::size_t(i)];
        r = {clampX(r.left), clampY(r.top), clampX(r.right), clampY(r.bottom)};
    }
    DrawLines(p, values.widthBar, palette[LineColour]);
    std::copy(keep.begin(), keep.end(), p.AreaTable.begin() + 1);

    if (!values.drawEdge)
        RemoveEdge(p, values.widthBar);
}

} // namespace

void rebuildPicture(Painting& painting, const PaintingValues& values)
{
    std::vector<AreaRect> keep;
    keep.reserve(std::size_t(std::clamp(painting.AreaCount, 0, AreaCapacity)));
    painting.startCanvas(painting.width, painting.height, values.palette()[White]);
    drawPicture(painting, values, keep);
}

void applyProjectRecord(const ProjectRecord& record, Painting& painting, ControlValues& values, PictureMode mode)
{
    const ControlValues next = valuesFromRecord(record, values);
    // Everything that allocates comes first: until the commit below, a failure leaves
    // the painting and the values untouched.
    const bool drawn = mode == PictureMode::Drawn;
    Bitmap32 canvas = drawn ? Bitmap32(record.width, record.height, next.palette()[White]) : Bitmap32();
    std::vector<AreaRect> keep;
    keep.reserve(record.areas.size());

    values = next;
    painting.type = std::uint8_t(next.paintType);
    painting.width = record.width;
    painting.height = record.height;
    painting.AreaCount = std::int32_t(record.areas.size());
    for (std::size_t i = 0; i < record.areas.size(); ++i) {
        const ProjectArea& area = record.areas[i];
        if (!area.isArea)
            continue;  // the slot keeps what it held
        painting.AreaTable[i + 1] = area.rect;
        painting.AreaSize[i + 1] = area.size;
        if (area.colour != 0)
            painting.AreaColour[i + 1] = area.colour;
    }
    painting.WorkBitmap = std::move(canvas);
    if (drawn)
        drawPicture(painting, values, keep);
}

FileResult ReadProject(const std::filesystem::path& file, Painting& painting, ControlValues& values)
{
    try {
        ProjectRecord record;
        if (FileResult read = readProjectRecord(file, record); !read)
            return read;
        applyProjectRecord(record, painting, values);
    } catch (const std::bad_alloc&) {
        return FileResult::failure(file.string() + ": not enough memory to read the project");
    }
    return FileResult::success();
}

} // namespace gridora
