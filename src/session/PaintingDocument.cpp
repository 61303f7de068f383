/*
 * Carries out the document's operations on its one Painting model: making, re-colouring and
 * editing paintings, reading and writing projects and pictures, and moving between recent
 * paintings. An operation that replaces the painting first captures an entry for the old one,
 * often on a worker thread via entryToKeepAside while the new one is painted. Only on success does
 * it pass that entry to remember and call replaced, which empties the history and records the
 * made-with values and seed. The flags replayable, handEdited and fromEntry decide how kept()
 * stores the painting and whether wantsEntry asks for an entry. keepingMode, keptSinceModeSet and
 * foldEntry decide whether an entry is added or replaces the folded one.
 */
#include "session/PaintingDocument.h"

#include "editor/EditTools.h"
#include "painting/Finishing.h"
#include "painting/PaintedRows.h"
#include "painting/Truchet.h"
#include "painting/TypeTwo.h"
#include "session/RecentPaintings.h"
#include "session/RecoveryFile.h"
#include "session/SeedRepaint.h"
#include "storage/PictureWriters.h"
#include "storage/ProjectFile.h"

#include <algorithm>
#include <functional>
#include <future>
#include <new>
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
    // The size comes from the model after painting, so MadeWith records the size actually painted
    // rather than the one asked for.
    own.paintWidth = model->width;
    own.paintHeight = model->height;
    made = MadeWith{own, seed};
    // A seed alone makes the painting replayable, so createTruchet, readProject and entries
    // without a seed get kept by their tables.
    replayable = seed.has_value();
    handEdited = false;
    fromEntry = false;
}

std::function<KeptPainting()> PaintingDocument::keeping() const
{
    ControlValues values;
    if (made)
        static_cast<PaintingValues&>(values) = made->values;
    // Replayable with a seed: kept as generator values plus seed. Otherwise the tables and picture
    // are copied into the lambda.
    if (replayable && made && made->seed)
        return [kept = keepGenerated(values, *made->seed)] { return kept; };
    // Copies, so that nothing the document does next reaches them; the picture's pixels
    // are shared until the document draws into its own.
    return [tables = std::shared_ptr<const Painting>(tablesCopy(*model)), values, picture = model->WorkBitmap] {
        return keepTables(*tables, values, &picture);
    };
}

KeptPainting PaintingDocument::kept() const
{
    return keeping()();
}

std::optional<RecentEntry> PaintingDocument::entryToKeep() const
{
    if (!wantsEntry())
        return std::nullopt;
    return makeRecentEntry(kept(), model->WorkBitmap);
}

std::future<std::optional<RecentEntry>> PaintingDocument::entryToKeepAside() const
{
    // Without a wanted entry, a future already holding nullopt is returned, so callers treat both
    // paths alike and no thread starts.
    if (!wantsEntry()) {
        std::promise<std::optional<RecentEntry>> none;
        none.set_value(std::nullopt);
        return none.get_future();
    }
    // keeping() runs here on the calling thread, so the snapshot is taken before the caller
    // changes the model. std::launch::async then builds the entry on its own thread.
    return std::async(std::launch::async, [keep = keeping(), picture = model->WorkBitmap] {
        return std::optional(makeRecentEntry(keep(), picture));
    });
}

void PaintingDocument::remember(std::future<std::optional<RecentEntry>>& entry)
{
    // The painting has been replaced by now: a failure to keep the old one (out of
    // memory) is reported, not thrown.
    try {
        // get() waits for the worker and rethrows whatever it threw.
        remember(entry.get());
    } catch (const std::exception& error) {
        note = std::string("the last painting could not be kept: ") + error.what();
    }
}

bool PaintingDocument::wantsEntry() const
{
    // An entry brought back and not changed since is on the list already.
    const bool onItsEntry = fromEntry && recent && recent->cursor() < recent->size();
    // With FirstOnly, only the first replacement after setRecentKeeping is kept.
    return recent && made && !onItsEntry && !(keepingMode == RecentKeeping::FirstOnly && keptSinceModeSet > 0);
}

void PaintingDocument::remember(std::optional<RecentEntry> entry)
{
    note.clear();
    if (!entry || !wantsEntry())
        return;
    // In a continuous change the first painting replaced is the one from before it; the
    // ones the change made itself share one entry from the second on.
    const bool folding = keepingMode == RecentKeeping::Folded && keptSinceModeSet > 1 && foldEntry;
    const FileResult added = folding ? recent->replace(*foldEntry, std::move(*entry)) : recent->add(std::move(*entry));
    // On failure the count and foldEntry stay as they were, and the store's message goes to note.
    if (!added) {
        note = added.message;
        return;
    }
    ++keptSinceModeSet;
    if (keepingMode == RecentKeeping::Folded && keptSinceModeSet > 1)
        foldEntry = recent->idOf(recent->size() - 1);
}

void PaintingDocument::changedByHand(const EditResult& result)
{
    if (!result.changed)
        return;
    // Any real change, undo and redo included, stops replay from the seed. It also makes the
    // painting count as off its entry, so it is kept again.
    replayable = false;
    handEdited = true;
    fromEntry = false;
}

void PaintingDocument::startCanvas(int width, int height, Colour32 background)
{
    edits.clear();
    model->startCanvas(width, height, background);
    // With no made values, hasPainting is false and wantsEntry refuses any entry for the canvas.
    made.reset();
}

PaintStatus PaintingDocument::create(const PaintingValues& values, Reseed reseed)
{
    // Started before painting, so the worker snapshots the old painting. On any status but Painted
    // it is dropped, and the future's destructor waits for the worker.
    auto before = entryToKeepAside();
    const PaintStatus status = paintByType(*model, values, generator, reseed, pictures);
    if (status == PaintStatus::Painted) {
        remember(before);
        replaced(values, model->seed);
    }
    return status;
}

PaintStatus PaintingDocument::repaintFromSeed(const PaintingValues& values, std::uint32_t seed)
{
    // Only types 1 and 2 replay from a seed. This is checked before any snapshot is taken.
    if (values.paintType != 1 && values.paintType != 2)
        return PaintStatus::UnknownType;
    auto before = entryToKeepAside();
    if (!RepaintFromSeed(*model, values, generator, seed))
        return PaintStatus::CanvasTooSmall;
    remember(before);
    replaced(values, model->seed);
    return PaintStatus::Painted;
}

void PaintingDocument::createTruchet(const PaintingValues& values)
{
    auto before = entryToKeepAside();
    MakeTruchetGridora(*model, values, generator);
    remember(before);
    // No seed, so the Truchet painting is never replayable.
    replaced(values, std::nullopt);
}

void PaintingDocument::createTriangles(const PaintingValues& values)
{
    // Neither remember nor replaced is called: no entry is made, and the history and made-with
    // values stay as they were.
    MakeTriangleGridora(*model, values, generator);
}

void PaintingDocument::colourAnew(const PaintingValues& values, Finishing finishing)
{
    // Hand edits are lost to the new colouring: the painting with them is kept.
    if (handEdited)
        remember(entryToKeep());
    edits.clear();
    replayable = false;
    handEdited = false;
    fromEntry = false;
    // AltPostProcess draws from the shared generator, and PostProcess is given no generator.
    if (finishing == Finishing::TypeOne || values.paintType == 1)
        PostProcess(*model, values);
    else
        AltPostProcess(*model, values, generator);
    // After startCanvas, or before any painting, there are no made-with values to update.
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
    // Recolor records into `edits`, and changedByHand updates the flags only when the result
    // reports a change.
    EditResult result = Recolor(*model, current, x, y, colour, edits);
    changedByHand(result);
    return result;
}

EditResult PaintingDocument::merge(const PaintingValues& current, int downX, int downY, int upX, int upY)
{
    EditResult result = MergeAreas(*model, current, downX, downY, upX, upY, edits);
    changedByHand(result);
    return result;
}

EditResult PaintingDocument::cut(const PaintingValues& current, int x, int y, bool down, bool toGrid)
{
    // The remaining control values start from their defaults; only the grid snapping comes from
    // the caller.
    ControlValues steer{current, {}};
    steer.cutToGrid = toGrid;
    EditResult result = CutCell(*model, steer, x, y, down, edits);
    changedByHand(result);
    return result;
}

EditResult PaintingDocument::undo(const PaintingValues& current)
{
    EditResult result = edits.ApplyHistory(*model, current);
    changedByHand(result);
    return result;
}

EditResult PaintingDocument::redo(const PaintingValues& current)
{
    EditResult result = edits.Redo(*model, current);
    changedByHand(result);
    return result;
}

bool PaintingDocument::keepShownOnItsEntry()
{
    note.clear();
    // Nothing is added when there is no painting or the shown one is its entry unchanged. Callers
    // check `recent` first.
    if (!made || (fromEntry && recent->cursor() < recent->size()))
        return true;
    // Asked for by the user: kept whatever the list's keeping is set to.
    if (const FileResult added = recent->add(makeRecentEntry(kept(), model->WorkBitmap)); !added) {
        note = added.message;
        return false;
    }
    // The shown painting is now the newest entry.
    recent->setCursor(recent->size() - 1);
    fromEntry = true;
    return true;
}

FileResult PaintingDocument::stepRecent(bool back, ControlValues& values)
{
    if (!recent)
        return FileResult::failure("there are no recent paintings");
    if (!keepShownOnItsEntry())
        return FileResult::failure(note);
    // The cursor moves only once the painting is back.
    const std::optional<int> to = recent->neighbour(back);
    if (!to)
        return FileResult::failure(back ? "there is no earlier painting" : "there is no later painting");
    return bringBack(*to, values);
}

FileResult PaintingDocument::restoreRecent(int index, ControlValues& values)
{
    if (!recent || index < 0 || index >= recent->size())
        return FileResult::failure("there is no such recent painting");
    // Goes by id, because keeping the shown painting may drop old entries and shift indices.
    return restoreRecentEntry(recent->idOf(index), values);
}

FileResult PaintingDocument::restoreRecentEntry(std::uint64_t id, ControlValues& values)
{
    if (!recent || !recent->indexOf(id))
        return FileResult::failure("there is no such recent painting");
    if (!keepShownOnItsEntry())
        return FileResult::failure(note);
    // Keeping the shown painting may have dropped the oldest entries: look it up again.
    const std::optional<int> index = recent->indexOf(id);
    if (!index)
        return FileResult::failure("the painting has left the list of recent paintings");
    return bringBack(*index, values);
}

FileResult PaintingDocument::bringBack(int index, ControlValues& values)
{
    // The restore works on a copy, so `values` changes only once it has succeeded.
    ControlValues restored = values;
    if (FileResult result = recent->restore(index, *model, restored); !result)
        return result;
    recent->setCursor(index);
    const KeptPainting& entry = recent->at(index).painting;
    // Only the PaintingValues part is copied back; the rest of ControlValues keeps the caller's
    // preferences.
    static_cast<PaintingValues&>(values) = restored;
    // Only entries kept by seed come back replayable.
    replaced(restored, entry.source == KeptPainting::Source::Seed ? std::optional(entry.seed) : std::nullopt);
    fromEntry = true;
    return FileResult::success();
}

FileResult PaintingDocument::keepAtExit()
{
    // With no store there is nothing to keep, and that counts as success.
    if (!recent || keepShownOnItsEntry())
        return FileResult::success();
    return FileResult::failure(note);
}

void PaintingDocument::setRecentKeeping(RecentKeeping how)
{
    keepingMode = how;
    // The count restarts so that Folded and FirstOnly measure from this call.
    keptSinceModeSet = 0;
    foldEntry.reset();
}

FileResult PaintingDocument::restoreRecovery(const std::filesystem::path& file, ControlValues& values)
{
    ControlValues restored = values;
    // A painting made before the answer (an automatic first painting) is kept.
    std::optional<RecentEntry> before = entryToKeep();
    std::optional<std::uint32_t> seed;
    if (FileResult result = readRecoveryFile(file, *model, restored, &seed); !result)
        return result;
    remember(std::move(before));
    static_cast<PaintingValues&>(values) = restored;
    replaced(restored, seed);
    // The seed names where the painting came from; edits since may be in it, so it is
    // kept by its tables, never painted again from the seed.
    replayable = false;
    return FileResult::success();
}

FileResult PaintingDocument::readProject(const std::filesystem::path& file, PaintingValues& values)
{
    ControlValues read{values, {}};
    // The try covers the read and the apply, turning std::bad_alloc into a failure; `values` is
    // written only after both.
    try {
        ProjectRecord record;
        if (FileResult result = readProjectRecord(file, record); !result)
            return result;
        // The snapshot is made only once the record has been read successfully.
        std::optional<RecentEntry> before = entryToKeep();
        applyProjectRecord(record, *model, read, pictures);
        remember(std::move(before));
    } catch (const std::bad_alloc&) {
        return FileResult::failure(file.string() + ": not enough memory to read the project");
    }
    values = read;
    replaced(values, std::nullopt);
    return FileResult::success();
}

FileResult PaintingDocument::writeProject(const std::filesystem::path& file, const PaintingValues& controls) const
{
    return WriteProject(file, *model, controls);
}

FileResult PaintingDocument::writePicture(const std::filesystem::path& file) const
{
    // Lower-cased, so ".PNG" picks PNG too. Any other extension, or none, gives BMP.
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    std::unique_ptr<PictureRows> rows;
    // An empty bitmap with made-with values means only the table was kept, so rows are painted
    // from it band by band.
    if (model->WorkBitmap.empty() && made)
        rows = std::make_unique<PaintedRows>(*model, made->values);
    else
        rows = std::make_unique<BitmapRows>(model->WorkBitmap);
    if (ext == ".png")
        return writePng(*rows, file);
    if (ext == ".svg")
        return writeSvg(*rows, file);
    return writeBmp(*rows, file);
}

void PaintingDocument::drawPicture()
{
    if (model->WorkBitmap.empty() && made)
        rebuildPicture(*model, made->values);
}

PlateLayoutResult PaintingDocument::plates() const
{
    if (!made)
        return {std::nullopt, "there is no painting yet"};
    return plateLayoutFor(made->values, model->width, model->height);
}

BuildPlanResult PaintingDocument::buildPlan(std::string_view beadRange) const
{
    if (!made)
        return {nullptr, "there is no painting yet"};
    // The plan follows the painting's own made-with values; only the bead range comes from the
    // caller.
    ControlValues plan{made->values, {}};
    plan.beadRange = std::string(beadRange);
    return makeBuildPlan(*model, plan);
}

} // namespace gridora
