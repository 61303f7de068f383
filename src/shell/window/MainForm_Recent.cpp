// Never lose a painting: the recent paintings ("Project" > "Previous painting", "Next
// painting", "Recent paintings…"), this program's own recovery file, which the working
// painting is saved to a few seconds after each change, and at start the one question
// about the files of programs that ended without removing theirs.
#include "window/MainForm.h"

#include "views/RecentPanel.h"

#include "session/PaintingSnapshot.h"
#include "storage/AtomicFile.h"

#include <QApplication>
#include <QDateTime>
#include <QStatusBar>
#include <QTimer>

#include <memory>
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

// Before the widgets: the store beside the document, and this program's recovery file.
void TForm1::openKeeping()
{
    recentPaintings = std::make_unique<RecentPaintings>(appFolders.dataDir / "Recent paintings");
    // Entries that cannot be read are skipped and left as they are; the window says which.
    // They are said with the start's other notes, once a first painting cannot clear them.
    if (const std::vector<std::string> notes = recentPaintings->load(); !notes.empty())
        startNotes << QStringLiteral("Recent paintings skipped: %1").arg(joined(notes));
    document.keepRecentIn(recentPaintings.get());
    recoveryClaim = std::make_unique<RecoveryClaim>(appFolders.dataDir / "Recovery");

    recoveryTimer = new QTimer(this);
    recoveryTimer->setSingleShot(true);
    recoveryTimer->setInterval(RecoveryDelayMs);
    connect(recoveryTimer, &QTimer::timeout, this, &TForm1::saveRecovery);
    const auto saveFailed = [this](const QString& reason) {
        statusBar()->showMessage(QStringLiteral("The painting could not be saved for recovery: %1").arg(reason));
    };
    recoverySave = std::make_unique<BackgroundJob<FileResult>>(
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
        if (QApplication::mouseButtons() != Qt::NoButton) {
            continuousChange->start();
            return;
        }
        if (!BatchRunning)
            document.setRecentKeeping(PaintingDocument::RecentKeeping::Each);
    });
}

QWidget* TForm1::createRecentPanel()
{
    recentPanel = new RecentPanel;
    connect(recentPanel, &RecentPanel::entryChosen, this, &TForm1::RestoreRecent);
    connect(recentPanel, &RecentPanel::problem, this,
            [this](const QString& problem) { statusBar()->showMessage(QStringLiteral("Recent paintings: %1").arg(problem)); });
    return recentPanel;
}

void TForm1::fillRecentList()
{
    recentPanel->showEntries(*recentPaintings);
}

// Previous and Next follow the list, and so does the panel while it is open.
void TForm1::recentListChanged()
{
    updateActions();
    if (recentPanel->isVisible())
        fillRecentList();
}

void TForm1::StepRecent(bool back)
{
    ControlValues values = readControls();
    if (const FileResult result = document.stepRecent(back, values); !result)
        statusBar()->showMessage(QString::fromStdString(result.message), 5000);
}

// The painting on screen goes on the list first, so nothing is lost by the choice.
void TForm1::RestoreRecent(std::uint64_t id)
{
    ControlValues values = readControls();
    if (const FileResult result = document.restoreRecentEntry(id, values); !result)
        dialogs->showError(dialogParent(), QString::fromStdString(result.message));
}

// The paintings of one continuous change (a drag with automatic refresh) share one
// recent entry: from its first painting until the controls have rested a moment.
void TForm1::foldContinuousChange()
{
    if (BatchRunning)
        return;  // a batch run keeps its paintings off the list altogether
    if (!continuousChange->isActive())
        document.setRecentKeeping(PaintingDocument::RecentKeeping::Folded);
    continuousChange->start();
}

void TForm1::scheduleRecoverySave()
{
    // Until the start's question is answered nothing is written (an automatic first
    // painting would otherwise be saved while the user is being asked).
    if (recoveryTimer && recoveryAsked && document.hasPainting())
        recoveryTimer->start();
}

// The text is made and written on a worker thread from a snapshot, so the window goes
// on at once; one save at a time, a change meanwhile saves again after it.
void TForm1::saveRecovery()
{
    if (!document.hasPainting())
        return;
    const bool started = recoverySave->start(
        [snapshot = snapshotOf(document.core(), readControls()), claim = recoveryClaim.get()] {
            return claim->save(recoveryTextOf(snapshot));
        });
    if (!started)
        recoveryTimer->start();
}

// At start: the files of programs that ended without removing them (and the single file
// of older versions) are offered in one question, each with its age. Yes brings the
// newest back as the working painting and puts the others on the recent list; No puts
// them all there. Either way no painting is lost, and a file stays where it cannot be kept.
void TForm1::offerRecovery()
{
    const std::filesystem::path folder = appFolders.dataDir / "Recovery";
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
        const bool bringBack = dialogs->askYesNo(dialogParent(), QStringLiteral("Recover painting"), question);

        // Oldest first, so the list keeps their order; the newest last, or back on screen.
        const std::size_t keptOnList = bringBack ? 1 : 0;
        for (std::size_t i = orphans.size(); i-- > keptOnList;)
            if (const FileResult moved = orphans[i].moveToRecent(*recentPaintings); !moved)
                problems.push_back(moved.message);
        if (bringBack) {
            ControlValues values = readControls();
            if (const FileResult result = document.restoreRecovery(orphans[0].file(), values); !result) {
                dialogs->showError(dialogParent(), QString::fromStdString(result.message));  // the file stays
            } else {
                if (const FileResult forgotten = orphans[0].forget(); !forgotten)
                    problems.push_back(forgotten.message);
            }
        } else {
            notes << QStringLiteral("The paintings of last time are on the recent list: %1.").arg(WhereItWent);
        }
        recentListChanged();  // the moves went to the store itself, past the document
    }
    if (!problems.empty())
        notes << QStringLiteral("Recovery: %1").arg(joined(problems));
    if (!notes.empty())
        statusBar()->showMessage(notes.join(QStringLiteral("  ")));
    recoveryAsked = true;
    scheduleRecoverySave();
}

// A normal end: the working painting, with its edits, goes on the recent list, so the
// next start can step back to it; only once it is safely there is this program's file
// given up, and no other program's. Otherwise the file, saved once more now, stays and
// the next start offers it.
void TForm1::endRecovery()
{
    if (!recoveryTimer || !recoveryClaim)
        return;
    recoveryTimer->stop();
    recoverySave->wait();
    if (document.hasPainting()) {
        if (!document.keepAtExit()) {
            recoveryClaim->save(recoveryTextOf(snapshotOf(document.core(), readControls())));
            return;
        }
        writeFileAtomically(appFolders.dataDir / "Recovery" / KeptAtExitName, "");
    }
    recoveryClaim->release();
}

} // namespace gridora::shell
