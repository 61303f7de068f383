#pragma once

#include "session/PaintingDocument.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <filesystem>

namespace gridora::shell {

// The painting document as the window holds it: every change goes through here and is
// announced, so the views, labels, actions and timers refresh themselves by subscribing,
// and every replaced painting (every edit) refreshes the same things, whichever command
// made it. What only reads the document is passed on as it is; what changes it is
// offered here under the document's own names, so nothing changes it unannounced (the
// document is a private base for that reason).
class ObservedDocument : public QObject, private PaintingDocument
{
    Q_OBJECT
public:
    explicit ObservedDocument(QObject* parent = nullptr);

    // The document itself, to read.
    const PaintingDocument& core() const { return *this; }

    using PaintingDocument::buildPlan;
    using PaintingDocument::canRedo;
    using PaintingDocument::canUndo;
    using PaintingDocument::hasPainting;
    using PaintingDocument::history;
    using PaintingDocument::kept;
    using PaintingDocument::madeWith;
    using PaintingDocument::painting;
    using PaintingDocument::plates;
    using PaintingDocument::seed;
    using PaintingDocument::setRecentKeeping;
    using PaintingDocument::writePicture;
    using PaintingDocument::writeProject;
    // The generator every painting draws from: drawing from it changes nothing shown.
    using PaintingDocument::random;

    // The store replaced paintings go to (not owned); nothing is announced.
    void keepRecentIn(RecentPaintings* store);
    // The blank canvas before the first painting: there is no painting to announce yet.
    void startCanvas(int width, int height, Colour32 background);

    // A painting made anew or coloured anew. Each announces paintingReplaced and
    // historyChanged when the painting was replaced, and recentChanged when the painting
    // it replaced went on the recent list.
    PaintStatus create(const PaintingValues& values, Reseed reseed = Reseed::Continue);
    PaintStatus repaintFromSeed(const PaintingValues& values, std::uint32_t seed);
    void createTruchet(const PaintingValues& values);
    // Changes nothing, so announces nothing.
    void createTriangles(const PaintingValues& values) { PaintingDocument::createTriangles(values); }
    void colourAnew(const PaintingValues& values, Finishing finishing);

    // A painting read or brought back: on success paintingValuesTaken(values) comes first,
    // then what any replaced painting announces. A failure announces only a change of the
    // recent list (the painting on screen may have gone on it before the failure).
    FileResult readProject(const std::filesystem::path& file, ControlValues& values);
    FileResult stepRecent(bool back, ControlValues& values);
    FileResult restoreRecentEntry(std::uint64_t id, ControlValues& values);
    FileResult restoreRecovery(const std::filesystem::path& file, ControlValues& values);
    // At a normal exit; announces recentChanged when the painting went on the list.
    FileResult keepAtExit();

    // The edit tools: an edit that changed the picture announces edited(result) and
    // historyChanged; one that changed nothing announces nothing.
    EditResult recolour(const PaintingValues& current, int x, int y, int colour);
    EditResult merge(const PaintingValues& current, int downX, int downY, int upX, int upY);
    EditResult cut(const PaintingValues& current, int x, int y, bool down, bool toGrid);
    EditResult undo(const PaintingValues& current);
    EditResult redo(const PaintingValues& current);

signals:
    // A painting read or brought back came with values of its own; announced before
    // paintingReplaced, so the controls hold them when the rest refreshes.
    void paintingValuesTaken(const gridora::ControlValues& values);
    // The painting was replaced (new, read, brought back, coloured anew): whatever shows
    // it shows it whole again.
    void paintingReplaced();
    // An edit, an undo or a redo changed the painting; only the blocks in result.dirty of
    // its picture changed.
    void edited(const gridora::EditResult& result);
    // What can be undone or redone changed: an edit, or a replaced painting emptied it.
    void historyChanged();
    // The recent list changed: an entry came or went, or the cursor moved.
    void recentChanged();
    // Why the painting just replaced could not go on the recent list; each reason once.
    void recentKeepFailed(const QString& reason);

private:
    // What tells whether the recent list changed: its length, its cursor, its newest entry.
    struct RecentMark
    {
        int size = 0;
        int cursor = 0;
        std::uint64_t newest = 0;
        friend bool operator==(const RecentMark&, const RecentMark&) = default;
    };
    RecentMark recentMark() const;

    // Announces what an operation that started with the recent list at `before` did.
    void announce(bool replaced, const RecentMark& before, const ControlValues* values = nullptr);
    FileResult announceRead(FileResult result, const RecentMark& before, const ControlValues& values);
    EditResult announceEdit(EditResult result);

    RecentPaintings* recentStore = nullptr;
    std::string shownNote;  // the last reason already announced by recentKeepFailed
};

} // namespace gridora::shell
