// The batch statistics run: 100 Type 1 paintings with random settings, each logged as
// a line of comma-separated values and saved as a bitmap. No control starts it.
#include "window/MainForm.h"

#include "panels/ScopedFlag.h"
#include "panels/ToggleSwitch.h"

#include "session/BatchRun.h"
#include "storage/AtomicFile.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QScopedValueRollback>

#include <unistd.h>

namespace gridora::shell {

namespace {

// The log and the pictures go beside the program when that folder is writable, else
// into the user's data folder.
std::filesystem::path batchFolder(const AppFolders& folders)
{
    std::error_code error;
    if (!folders.exeDir.empty() && std::filesystem::is_directory(folders.exeDir, error) &&
        ::access(folders.exeDir.c_str(), W_OK) == 0)
        return folders.exeDir;
    return folders.dataDir;
}

} // namespace

// A Type 1 painting of the run, whatever type is selected, shown and saved. A failure
// of either step (the picture cannot be written, the painting cannot be made) is the
// run's alone: it is reported as false and the batch goes on.
bool TForm1::paintBatchPicture(const ControlValues& values, const std::filesystem::path& file)
{
    PaintingValues typeOne = values;
    typeOne.paintType = 1;
    try {
        document.create(typeOne, values.reseed());
    } catch (const std::exception&) {
        return false;
    }
    return bool(document.writePicture(file));
}

void TForm1::MonteCarloTest()
{
    // However the run ends, BatchRunning is cleared.
    QScopedValueRollback running(BatchRunning, true);
    jobStopRequested = false;
    // The run lets events run after each log line; meanwhile no other command may change
    // the painting or the controls it sets.
    holdCommands(true);
    const auto release = qScopeGuard([this] { holdCommands(false); });
    // Only the painting from before the run goes on the recent list, not the run's own.
    document.setRecentKeeping(PaintingDocument::RecentKeeping::FirstOnly);
    const auto keepEach = qScopeGuard([this] { document.setRecentKeeping(PaintingDocument::RecentKeeping::Each); });
    const std::filesystem::path folder = batchFolder(appFolders);
    std::error_code error;
    std::filesystem::create_directories(folder / "temp", error);
    // The log of the run begins with its header, so "dump.csv" is plain comma-separated values.
    Dump->setPlainText(QString::fromStdString(batchHeaderLine()));

    for (int run = 1; run <= BatchRuns && !jobStopRequested; ++run) {
        // The controls take the run's settings as changes by hand: with automatic refresh
        // they paint and colour anew, and the manual spins set the size of this run (the
        // run's choice of plate does not). The run's own painting follows.
        const BatchDraw draw = drawBatchSettings(document.random());
        controls->enter(batchControlValues(draw, readControls()));

        Dump->appendPlainText(QString::fromStdString(batchLogLine(run, readControls())));
        const FileResult saved =
            writeFileAtomically(folder / "dump.csv", Dump->toPlainText().toStdString() + "\n");
        if (!saved) {
            showFileError(saved.message);
            return;
        }
        QCoreApplication::processEvents();
        if (jobStopRequested)
            break;  // the window closed: no painting follows

        const ControlValues values = readControls();
        if (batchPaintingTooLarge(values.paintWidth, values.paintHeight))
            continue;
        if (!paintBatchPicture(values, folder / batchPictureName(run)))
            Dump->appendPlainText(QStringLiteral("error %1").arg(run));
    }
    ControlValues after = readControls();
    after.autoSave = false;
    controls->show(after);
}

} // namespace gridora::shell
