#include "document/PaintingKeeper.h"

#include "session/PaintingSnapshot.h"
#include "storage/AtomicFile.h"

#include <QDateTime>
#include <QTimer>

#include <utility>

namespace gridora::shell {

namespace {

// How long after a change the working painting is saved for recovery.
constexpr int RecoveryDelayMs = 2000;
// Paintings of automatic refresh this close together belong to one continuous change.
constexpr int ContinuousChangeMs = 1000;
// Left beside the recovery files by a normal exit that put the working painting on the
// recent list, so that the next start can say where it went.
constexpr const char* KeptAtExitName = "kept-at-exit";

const QString WhereItWent = QStringLiteral("\"Project\" > \"Previous painting\" (Alt+Left)");

QString joined(const std::vector<std::string>& notes)
{
    QStringList lines;
    for (const std::string& note : notes)
        lines << QString::fromStdString(note);
    return lines.join(QStringLiteral("; "));
}

} // namespace

PaintingKeeper::PaintingKeeper(ObservedDocument& document, std::filesystem::path dataDir, Hooks hooks)
    : document(document), dataDir(std::move(dataDir)), hooks(std::move(hooks))
{
    store = std::make_unique<RecentPaintings>(this->dataDir / "Recent paintings");
    // Entries that cannot be read are skipped and left as they are; the window says which.
    // They are said with the start's other notes, once a first painting cannot clear them.
    if (const std::vector<std::string> notes = store->load(); !notes.empty())
        startNotes << QStringLiteral("Recent paintings skipped: %1").arg(joined(notes));
    document.keepRecentIn(store.get());
    claim = std::make_unique<RecoveryClaim>(this->dataDir / "Recovery");

    saveTimer = new QTimer(this);
    saveTimer->setSingleShot(true);
    saveTimer->setInterval(RecoveryDelayMs);
    connect(saveTimer, &QTimer::timeout, this, &PaintingKeeper::save);
    const auto saveFailed = [this](const QString& reason) {
        emit note(QStringLiteral("The painting could not be saved for recovery: %1").arg(reason));
    };
    background = std::make_unique<BackgroundJob<FileResult>>(
        this,
        [saveFailed](const FileResult& saved) {
            if (!saved)
                saveFailed(QString::fromStdString(saved.message));
        },
        saveFailed);

    continuousChange = new QTimer(this);
    continuousChange->setSingleShot(true);
    continuousChange->setInterval(ContinuousChangeMs);
    connect(continuousChange, &QTimer::timeout, this, [this] {
        // A button still held is a drag that has paused.
        if (this->hooks.dragging()) {
            continuousChange->start();
            return;
        }
        if (!this->hooks.batchRunning())
            this->document.setRecentKeeping(PaintingDocument::RecentKeeping::Each);
    });
}

PaintingKeeper::~PaintingKeeper()
{
    background.reset();  // a save still going ends before the claim goes
}

void PaintingKeeper::foldContinuousChange()
{
    if (hooks.batchRunning())
        return;  // a batch run keeps its paintings off the list altogether
    if (!continuousChange->isActive())
        document.setRecentKeeping(PaintingDocument::RecentKeeping::Folded);
    continuousChange->start();
}

void PaintingKeeper::scheduleSave()
{
    // Until the start's question is answered nothing is written (an automatic first
    // painting would otherwise be saved while the user is being asked).
    if (asked && document.hasPainting())
        saveTimer->start();
}

// The text is made and written on a worker thread from a snapshot, so the window goes
// on at once; one save at a time, a change meanwhile saves again after it.
void PaintingKeeper::save()
{
    if (!document.hasPainting())
        return;
    const bool started = background->start(
        [snapshot = snapshotOf(document.core(), hooks.controls()), claim = claim.get()] {
            return claim->save(recoveryTextOf(snapshot));
        });
    if (!started)
        saveTimer->start();
}

// The files of programs that ended without removing them (and the single file of older
// versions) are offered in one question, each with its age. Yes brings the newest back
// as the working painting and puts the others on the recent list; No puts them all
// there. Either way no painting is lost, and a file stays where it cannot be kept.
void PaintingKeeper::offerRecovery()
{
    const std::filesystem::path folder = dataDir / "Recovery";
    std::error_code error;
    // Said once the question is answered: a painting brought back, or the first one made
    // at start, clears the status bar.
    QStringList notes = std::exchange(startNotes, {});
    if (std::filesystem::remove(folder / KeptAtExitName, error))
        notes << QStringLiteral("The painting you had when Gridora Creator last closed is on the recent list: %1 brings it back.")
                     .arg(WhereItWent);

    RecoveryFinding found = findOrphanedRecoveries(folder);
    std::vector<std::string> problems = std::move(found.problems);
    std::vector<OrphanedRecovery>& orphans = found.orphans;  // newest first
    if (!orphans.empty()) {
        const std::int64_t now = QDateTime::currentSecsSinceEpoch();
        QString list;
        for (const OrphanedRecovery& orphan : orphans)
            list += QStringLiteral("\n• a painting saved %1 ago").arg(QString::fromStdString(ageText(orphan.savedAt(), now)));
        const bool several = orphans.size() > 1;
        const QString question =
            QStringLiteral("Gridora Creator did not end normally last time. It can bring back, with its edits:%1\n\n"
                           "Yes: %2 No: %3 goes on the recent list, where %4 finds it.")
                .arg(list,
                     several ? QStringLiteral("the newest comes back now and the others go on the recent list.")
                             : QStringLiteral("the painting comes back now."),
                     several ? QStringLiteral("each") : QStringLiteral("it"), WhereItWent);
        const bool bringBack = hooks.askYesNo(QStringLiteral("Recover painting"), question);

        // Oldest first, so the list keeps their order; the newest last, or back on screen.
        const std::size_t keptOnList = bringBack ? 1 : 0;
        for (std::size_t i = orphans.size(); i-- > keptOnList;)
            if (const FileResult moved = orphans[i].moveToRecent(*store); !moved)
                problems.push_back(moved.message);
        if (bringBack) {
            ControlValues values = hooks.controls();
            if (const FileResult result = document.restoreRecovery(orphans[0].file(), values); !result) {
                hooks.showError(QString::fromStdString(result.message));  // the file stays
            } else {
                if (const FileResult forgotten = orphans[0].forget(); !forgotten)
                    problems.push_back(forgotten.message);
            }
        } else {
            notes << QStringLiteral("The paintings of last time are on the recent list: %1.").arg(WhereItWent);
        }
        emit listChanged();  // the moves went to the store itself, past the document
    }
    if (!problems.empty())
        notes << QStringLiteral("Recovery: %1").arg(joined(problems));
    if (!notes.empty())
        emit note(notes.join(QStringLiteral("  ")));
    asked = true;
    scheduleSave();
}

void PaintingKeeper::endRecovery()
{
    saveTimer->stop();
    background->wait();
    if (document.hasPainting()) {
        if (!document.keepAtExit()) {
            claim->save(recoveryTextOf(snapshotOf(document.core(), hooks.controls())));
            return;
        }
        writeFileAtomically(dataDir / "Recovery" / KeptAtExitName, "");
    }
    claim->release();
}

} // namespace gridora::shell
