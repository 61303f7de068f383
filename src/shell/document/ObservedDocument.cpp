/*
 * Wraps each call that changes the document: it takes a mark of the recent list, calls the base,
 * then emits signals according to what the result shows. Replacements go through announce, reads
 * through announceRead, which also passes on the read values, and edits through announceEdit.
 * Comparing length, cursor and newest id before and after tells whether the recent list changed,
 * without the store reporting it.
 */
#include "document/ObservedDocument.h"

#include <utility>

namespace gridora::shell {

ObservedDocument::ObservedDocument(QObject* parent) : QObject(parent) {}

void ObservedDocument::keepRecentIn(RecentPaintings* store)
{
    // The pointer is kept so recentMark can read the store the base writes to; with it null,
    // recentChanged is never emitted.
    recentStore = store;
    PaintingDocument::keepRecentIn(store);
}

void ObservedDocument::startCanvas(int width, int height, Colour32 background)
{
    PaintingDocument::startCanvas(width, height, background);
}

ObservedDocument::RecentMark ObservedDocument::recentMark() const
{
    // A missing or empty store gives the default mark, so two such states compare equal.
    if (!recentStore || recentStore->size() == 0)
        return {};
    // If an entry is added while another is dropped, the size stays the same but the last id
    // differs, so the mark still changes.
    return {recentStore->size(), recentStore->cursor(), recentStore->idOf(recentStore->size() - 1)};
}

void ObservedDocument::announce(bool replaced, const RecentMark& before, const ControlValues* values)
{
    // The values come first so the controls hold them before paintingReplaced refreshes the views;
    // historyChanged follows because a replacement empties undo.
    if (replaced) {
        if (values)
            emit paintingValuesTaken(*values);
        emit paintingReplaced();
        emit historyChanged();
    }
    // This is checked even when nothing was replaced, since a failed read may already have put the
    // old painting on the list.
    if (recentMark() != before)
        emit recentChanged();
    // The reason is the document's last word on keeping the painting it replaced; it is
    // cleared when one is kept, so the same reason after a success is news again.
    if (replaced && PaintingDocument::recentNote() != shownNote) {
        shownNote = PaintingDocument::recentNote();
        // An empty note is remembered but not announced.
        if (!shownNote.empty())
            emit recentKeepFailed(QString::fromStdString(shownNote));
    }
}

PaintStatus ObservedDocument::create(const PaintingValues& values, Reseed reseed)
{
    const RecentMark before = recentMark();
    const PaintStatus status = PaintingDocument::create(values, reseed);
    // Only Painted counts as a replacement; any other status may still change the recent list,
    // which announce checks.
    announce(status == PaintStatus::Painted, before);
    return status;
}

PaintStatus ObservedDocument::repaintFromSeed(const PaintingValues& values, std::uint32_t seed)
{
    const RecentMark before = recentMark();
    const PaintStatus status = PaintingDocument::repaintFromSeed(values, seed);
    announce(status == PaintStatus::Painted, before);
    return status;
}

void ObservedDocument::createTruchet(const PaintingValues& values)
{
    const RecentMark before = recentMark();
    PaintingDocument::createTruchet(values);
    // These calls return no status, so a replacement is always announced.
    announce(true, before);
}

void ObservedDocument::colourAnew(const PaintingValues& values, Finishing finishing)
{
    const RecentMark before = recentMark();
    PaintingDocument::colourAnew(values, finishing);
    announce(true, before);
}

FileResult ObservedDocument::announceRead(FileResult result, const RecentMark& before, const ControlValues& values)
{
    // Success alone decides the replacement, so paintingValuesTaken fires only when the read
    // succeeded.
    announce(result.ok, before, &values);
    return result;
}

FileResult ObservedDocument::readProject(const std::filesystem::path& file, ControlValues& values)
{
    const RecentMark before = recentMark();
    // The mark is taken before the base call, because the base may put the current painting on the
    // list before it reads or fails.
    return announceRead(PaintingDocument::readProject(file, values), before, values);
}

FileResult ObservedDocument::stepRecent(bool back, ControlValues& values)
{
    const RecentMark before = recentMark();
    return announceRead(PaintingDocument::stepRecent(back, values), before, values);
}

FileResult ObservedDocument::restoreRecentEntry(std::uint64_t id, ControlValues& values)
{
    const RecentMark before = recentMark();
    return announceRead(PaintingDocument::restoreRecentEntry(id, values), before, values);
}

FileResult ObservedDocument::restoreRecovery(const std::filesystem::path& file, ControlValues& values)
{
    const RecentMark before = recentMark();
    return announceRead(PaintingDocument::restoreRecovery(file, values), before, values);
}

FileResult ObservedDocument::keepAtExit()
{
    const RecentMark before = recentMark();
    FileResult result = PaintingDocument::keepAtExit();
    // This is never a replacement; only the recent list may change.
    announce(false, before);
    return result;
}

EditResult ObservedDocument::announceEdit(EditResult result)
{
    // A result with dirty blocks but no change still emits edited so those blocks repaint; only a
    // change touches the history.
    if (result.changed || !result.dirty.empty())
        emit edited(result);
    if (result.changed)
        emit historyChanged();
    return result;
}

EditResult ObservedDocument::recolour(const PaintingValues& current, int x, int y, int colour)
{
    return announceEdit(PaintingDocument::recolour(current, x, y, colour));
}

EditResult ObservedDocument::merge(const PaintingValues& current, int downX, int downY, int upX, int upY)
{
    return announceEdit(PaintingDocument::merge(current, downX, downY, upX, upY));
}

EditResult ObservedDocument::cut(const PaintingValues& current, int x, int y, bool down, bool toGrid)
{
    return announceEdit(PaintingDocument::cut(current, x, y, down, toGrid));
}

EditResult ObservedDocument::undo(const PaintingValues& current)
{
    return announceEdit(PaintingDocument::undo(current));
}

EditResult ObservedDocument::redo(const PaintingValues& current)
{
    return announceEdit(PaintingDocument::redo(current));
}

} // namespace gridora::shell
