#include "session/PaintingDocument.h"

#include "editor/EditTools.h"
#include "painting/Finishing.h"
#include "painting/Truchet.h"
#include "painting/TypeTwo.h"
#include "session/SeedRepaint.h"
#include "storage/PictureWriters.h"
#include "storage/ProjectFile.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace gridora {

PaintingDocument::PaintingDocument() : model(std::make_unique<Painting>())
{
    // The one generator of the run is seeded from the clock once, when it starts.
    generator.seedFromClock();
}

void PaintingDocument::replaced(const PaintingValues& values, std::optional<std::uint32_t> seed)
{
    edits.clear();
    PaintingValues own = values;
    own.paintWidth = model->width;
    own.paintHeight = model->height;
    made = MadeWith{own, seed};
}

void PaintingDocument::startCanvas(int width, int height, Colour32 background)
{
    edits.clear();
    model->startCanvas(width, height, background);
    made.reset();
}

PaintStatus PaintingDocument::create(const PaintingValues& values)
{
    const PaintStatus status = paintByType(*model, values, generator);
    if (status == PaintStatus::Painted)
        replaced(values, model->seed);
    return status;
}

PaintStatus PaintingDocument::repaintFromSeed(const PaintingValues& values, std::uint32_t seed)
{
    if (values.paintType != 1 && values.paintType != 2)
        return PaintStatus::UnknownType;
    if (!RepaintFromSeed(*model, values, generator, seed))
        return PaintStatus::CanvasTooSmall;
    replaced(values, model->seed);
    return PaintStatus::Painted;
}

void PaintingDocument::createTruchet(const PaintingValues& values)
{
    MakeTruchetGridora(*model, ControlValues{values}, generator);
    replaced(values, std::nullopt);
}

void PaintingDocument::createTriangles(const PaintingValues& values)
{
    MakeTriangleGridora(*model, ControlValues{values}, generator);
}

void PaintingDocument::colourAnew(const PaintingValues& values, Finishing finishing)
{
    edits.clear();
    if (finishing == Finishing::TypeOne || values.paintType == 1)
        PostProcess(*model, ControlValues{values});
    else
        AltPostProcess(*model, ControlValues{values}, generator);
    if (!made)
        return;
    // The areas keep their size, plates, type and seed; their colouring is the new one.
    PaintingValues coloured = made->values;
    coloured.redShare = values.redShare;
    coloured.blueShare = values.blueShare;
    coloured.yellowShare = values.yellowShare;
    coloured.whiteShare = values.whiteShare;
    coloured.blackShare = values.blackShare;
    coloured.swatches = values.swatches;
    coloured.widthBar = values.widthBar;
    coloured.drawEdge = values.drawEdge;
    coloured.autoMerge = values.autoMerge;
    made->values = coloured;
}

EditResult PaintingDocument::recolour(const PaintingValues& current, int x, int y, int colour)
{
    return Recolor(*model, ControlValues{current}, x, y, colour, edits);
}

EditResult PaintingDocument::merge(const PaintingValues& current, int downX, int downY, int upX, int upY)
{
    return MergeAreas(*model, ControlValues{current}, downX, downY, upX, upY, edits);
}

EditResult PaintingDocument::cut(const PaintingValues& current, int x, int y, bool down, bool toGrid)
{
    ControlValues steer{current};
    steer.cutToGrid = toGrid;
    return CutCell(*model, steer, x, y, down, edits);
}

EditResult PaintingDocument::undo(const PaintingValues& current)
{
    return edits.ApplyHistory(*model, ControlValues{current});
}

FileResult PaintingDocument::readProject(const std::filesystem::path& file, PaintingValues& values)
{
    ControlValues read{values};
    if (FileResult result = ReadProject(file, *model, read); !result)
        return result;
    values = read;
    replaced(values, std::nullopt);
    return FileResult::success();
}

FileResult PaintingDocument::writeProject(const std::filesystem::path& file, const PaintingValues& controls) const
{
    return WriteProject(file, *model, ControlValues{controls});
}

FileResult PaintingDocument::writePicture(const std::filesystem::path& file) const
{
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (ext == ".png")
        return writePng(model->WorkBitmap, file);
    if (ext == ".svg")
        return writeSvg(model->WorkBitmap, file);
    return writeBmp(model->WorkBitmap, file);
}

PlateLayoutResult PaintingDocument::plates() const
{
    if (!made)
        return {std::nullopt, "there is no painting yet"};
    return plateLayoutFor(ControlValues{made->values}, model->width, model->height);
}

BuildPlanResult PaintingDocument::buildPlan(std::string_view beadRange) const
{
    if (!made)
        return {nullptr, "there is no painting yet"};
    ControlValues plan{made->values};
    plan.beadRange = std::string(beadRange);
    return makeBuildPlan(*model, plan);
}

} // namespace gridora
