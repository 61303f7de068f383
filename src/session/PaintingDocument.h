#pragma once

#include "editor/EditHistory.h"
#include "editor/EditResult.h"
#include "painting/ControlValues.h"
#include "painting/PaintingModel.h"
#include "painting/RandomGenerator.h"
#include "plates/BuildPlan.h"
#include "plates/PlateLayout.h"
#include "session/KeptPainting.h"
#include "session/RecentPaintings.h"
#include "session/PaintingTypes.h"
#include "storage/FileResult.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string_view>

namespace gridora {

// What the painting on screen was made with.
struct MadeWith
{
    // The values it was made (or read) with; paintWidth x paintHeight is its own size.
    PaintingValues values;
    // The generator state it started from; none for a painting read from a project or
    // made by a generator that cannot be replayed.
    std::optional<std::uint32_t> seed;
};

// The painting document: the one painting of a run, its edit history, the random
// generator every painting draws from, and the values the painting was made with.
// Whatever replaces or re-sorts the area table empties the history here, so no record
// can outlive the table it names. Operations that the user's current controls steer
// (an edit's pen width, a re-colouring's shares) take those values as an argument; what
// belongs to the painting itself (its plates, its seed) comes from madeWith().
class PaintingDocument
{
public:
    // An empty document; the generator is seeded from the clock.
    PaintingDocument();

    const Painting& painting() const { return *model; }
    RandomGenerator& random() { return generator; }
    const RandomGenerator& random() const { return generator; }
    const EditHistory& history() const { return edits; }
    // Nothing until the first painting is made or read.
    const std::optional<MadeWith>& madeWith() const { return made; }
    bool hasPainting() const { return made.has_value(); }
    std::optional<std::uint32_t> seed() const { return made ? made->seed : std::nullopt; }
    bool canUndo() const { return edits.HistoryCount() > 0; }
    bool canRedo() const { return edits.RedoCount() > 0; }
    // The plates of the painting, from the baseplates it was made with; an error when it
    // was not sized by baseplates or there is no painting.
    PlateLayoutResult plates() const;

    // With PictureMode::FromTables (the renderer's choice) a new painting or a read
    // project keeps only its area table: writePicture paints it a band of rows at a time
    // and drawPicture() makes the whole bitmap where one is needed. The window keeps the
    // default, Drawn, since its views show the bitmap.
    void setPictureMode(PictureMode mode) { pictures = mode; }
    // Draws the picture of a painting that kept only its table into WorkBitmap; nothing
    // when the bitmap is there already.
    void drawPicture();

    // A blank canvas of w x h before the first painting: no painting yet.
    void startCanvas(int width, int height, Colour32 background);

    // A new painting of values.paintType at values.paintWidth x values.paintHeight. On
    // anything but Painted nothing changes. A Type 1 painting re-seeds the generator
    // first when `reseed` says so ("Randomise at start").
    PaintStatus create(const PaintingValues& values, Reseed reseed = Reseed::Continue);
    // The painting that started from generator state `seed`, byte for byte, with `values`.
    PaintStatus repaintFromSeed(const PaintingValues& values, std::uint32_t seed);
    // The Truchet-line painting: a picture without areas and without a seed to replay.
    void createTruchet(const PaintingValues& values);
    // Triangle paintings are not made: changes nothing.
    void createTriangles(const PaintingValues& values);

    // Colours the current areas anew with the shares, colours and pen width of `values`:
    // with the Type 1 finishing whatever made the areas, or with the finishing of
    // values.paintType. The table is re-sorted, so the history is emptied.
    enum class Finishing { TypeOne, OfSelectedType };
    void colourAnew(const PaintingValues& values, Finishing finishing);

    // The edit tools on the painting at its own size, steered by the current controls.
    EditResult recolour(const PaintingValues& current, int x, int y, int colour);
    EditResult merge(const PaintingValues& current, int downX, int downY, int upX, int upY);
    // Cuts across at y, or down at x with `down`; `toGrid` snaps the point to the grid.
    EditResult cut(const PaintingValues& current, int x, int y, bool down, bool toGrid);
    EditResult undo(const PaintingValues& current);
    // Takes back the last undo; a new edit forgets what could be redone.
    EditResult redo(const PaintingValues& current);

    // Recent paintings: with a store given (not owned), every painting that a new
    // painting, a project read or a re-colouring over hand edits replaces goes there
    // first. The last note says why the store could not keep it (empty when it could).
    void keepRecentIn(RecentPaintings* store) { recent = store; }
    const std::string& recentNote() const { return note; }
    // The painting as it is now, so that it comes back exactly: its generator and seed
    // while nothing changed it since, else its tables (and picture where a redraw of
    // them differs), with the values it was made with.
    KeptPainting kept() const;
    // Steps to the recent painting before (back) or after the one shown; the shown one
    // is kept first when it is on no entry or changed since it came from one. On
    // success `values` are the painting's and the history is empty; nothing changes
    // when there is no painting that way or it cannot be read (the reason in the result).
    // The window's preferences in `values` stay as they are.
    FileResult stepRecent(bool back, ControlValues& values);
    // Brings back recent entry `index` as stepRecent does, keeping the shown painting first.
    FileResult restoreRecent(int index, ControlValues& values);
    // The same for the entry of that id (RecentPaintings::idOf), which stays valid while
    // entries come and go, such as those that keeping the shown painting drops.
    FileResult restoreRecentEntry(std::uint64_t id, ControlValues& values);
    // At a normal exit: puts the painting on screen, with its edits, on the recent list,
    // unless it is an entry unchanged. The reason when its entry cannot be written.
    FileResult keepAtExit();

    // How paintings replaced from now on reach the recent list.
    enum class RecentKeeping
    {
        Each,       // every painting replaced gets an entry
        Folded,     // a continuous change (a drag): the painting from before it gets an entry,
                    // the paintings it made and replaced share one entry, the last of them
        FirstOnly,  // a batch run: only the painting from before it gets an entry
    };
    // Starts keeping paintings that way (Each again when the drag or the batch run ends).
    // Stepping, bringing an entry back and keepAtExit keep the shown painting in any case.
    void setRecentKeeping(RecentKeeping how);
    // Brings back a painting saved for recovery (OrphanedRecovery::file()), keeping the
    // painting it replaces on the recent list; all or nothing. It has the seed it was
    // saved with.
    FileResult restoreRecovery(const std::filesystem::path& file, ControlValues& values);

    // Reads a project: on success the painting, its made-with values (no seed) and
    // `values` are the file's and the history is empty; on failure nothing changes.
    // `values` comes in as the current controls, for what the file does not hold.
    FileResult readProject(const std::filesystem::path& file, PaintingValues& values);
    // Writes the project of the painting with the parameters of `controls`.
    FileResult writeProject(const std::filesystem::path& file, const PaintingValues& controls) const;
    // Writes the picture; the extension chooses PNG (".png"), SVG (".svg") or BMP. A
    // painting that kept only its table is painted band by band on the way.
    FileResult writePicture(const std::filesystem::path& file) const;
    // The build plan of the painting on its own plates; peg boards take their beads from
    // `beadRange` (an id of the bead lists).
    BuildPlanResult buildPlan(std::string_view beadRange = DefaultBeadRange) const;

private:
    void replaced(const PaintingValues& values, std::optional<std::uint32_t> seed);
    // What kept() gives, from copies of what it needs: safe to run on another thread
    // while the document goes on.
    std::function<KeptPainting()> keeping() const;
    // The entry for the painting on screen, made before something replaces it; nothing
    // without a store or a painting.
    std::optional<RecentEntry> entryToKeep() const;
    // The same entry made on a worker thread from a snapshot (the tables copied, the
    // picture shared), while the painting that replaces it is being made.
    std::future<std::optional<RecentEntry>> entryToKeepAside() const;
    // Puts that entry on the recent list once the painting has been replaced.
    void remember(std::optional<RecentEntry> entry);
    void remember(std::future<std::optional<RecentEntry>>& entry);
    void changedByHand(const EditResult& result);
    // Whether a replaced painting would go on the recent list now.
    bool wantsEntry() const;
    // Puts the shown painting on the list (unless it is an unchanged entry) and the cursor
    // on it; false with the reason in `note` when its file cannot be written.
    bool keepShownOnItsEntry();
    // Brings back entry `index` and puts the cursor on it; nothing changes on failure.
    FileResult bringBack(int index, ControlValues& values);

    std::unique_ptr<Painting> model;
    RandomGenerator generator;
    EditHistory edits;
    std::optional<MadeWith> made;
    bool replayable = false;   // the generator and seed still paint exactly this painting
    bool handEdited = false;   // an edit changed it since it was made, read or restored
    bool fromEntry = false;    // it came from a recent entry and nothing changed it since
    RecentPaintings* recent = nullptr;
    std::string note;
    PictureMode pictures = PictureMode::Drawn;
    RecentKeeping keepingMode = RecentKeeping::Each;
    int keptSinceModeSet = 0;                  // entries made since setRecentKeeping
    std::optional<std::uint64_t> foldEntry;    // the entry a continuous change keeps replacing
};

} // namespace gridora
