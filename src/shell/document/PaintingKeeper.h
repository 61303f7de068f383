#pragma once

#include "document/ObservedDocument.h"
#include "jobs/BackgroundJob.h"

#include "painting/ControlValues.h"
#include "session/RecentPaintings.h"
#include "session/RecoveryFile.h"
#include "storage/FileResult.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <functional>
#include <memory>

class QTimer;

namespace gridora::shell {

// Never lose a painting: the recent paintings the document fills, this program's own
// recovery file, which the working painting is saved to in the background a few
// seconds after each change, the folding of a continuous change into one recent entry,
// and at start the one question about the files of programs that ended without removing
// theirs. The window connects the document's announcements to scheduleSave() and hands
// it what only the window knows, as the hooks below.
class PaintingKeeper : public QObject
{
    Q_OBJECT
public:
    struct Hooks
    {
        std::function<ControlValues()> controls;  // the controls now
        std::function<bool(const QString& title, const QString& question)> askYesNo;
        std::function<void(const QString& message)> showError;
        std::function<bool()> dragging;      // a mouse button is held
        std::function<bool()> batchRunning;  // the batch run keeps its paintings off the list
    };

    // Opens the store in `dataDir`/Recent paintings (the document keeps its recent
    // paintings there) and claims this program's recovery file in `dataDir`/Recovery.
    // `document` outlives the keeper.
    PaintingKeeper(ObservedDocument& document, std::filesystem::path dataDir, Hooks hooks);
    ~PaintingKeeper() override;

    // The recent paintings, held here alone.
    const RecentPaintings& recent() const { return *store; }

    // The paintings of one continuous change (a drag with automatic refresh) share one
    // recent entry: from its first painting until the controls have rested a moment.
    void foldContinuousChange();
    // A change of the painting: saved for recovery a moment later, once the start's
    // question is answered.
    void scheduleSave();
    // At start: the question about other programs' recovery files; then saving begins.
    void offerRecovery();
    // A normal end: the working painting goes on the recent list and this program's file
    // is given up; otherwise the file, saved once more, stays for the next start.
    void endRecovery();

signals:
    // Something for the status bar.
    void note(const QString& text);
    // The start's question moved files onto the recent list, past the document.
    void listChanged();

private:
    void save();

    ObservedDocument& document;
    std::filesystem::path dataDir;
    Hooks hooks;
    std::unique_ptr<RecentPaintings> store;
    std::unique_ptr<RecoveryClaim> claim;
    bool asked = false;      // the start's question on other programs' files is answered
    QStringList startNotes;  // what the start has to say, said after its question
    QTimer* saveTimer = nullptr;
    QTimer* continuousChange = nullptr;  // runs while a drag's paintings share one recent entry
    // After the claim: a save still running is awaited before the claim goes.
    std::unique_ptr<BackgroundJob<FileResult>> background;
};

} // namespace gridora::shell
