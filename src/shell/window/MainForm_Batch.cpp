// The batch statistics run: 100 Type 1 paintings with random settings, each logged as
// a line of comma-separated values and saved as a bitmap. No control starts it.
#include "window/MainForm.h"

#include "jobs/SteppedJob.h"
#include "panels/ToggleSwitch.h"

#include "session/BatchRun.h"
#include "storage/AtomicFile.h"

#include <QPlainTextEdit>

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

// The run goes step by step through the event loop, where a close may stop it: the
// first run's settings and log line now, then each step paints the run before and
// logs the next. Meanwhile no other command may change the painting or the controls
// the run sets.
void TForm1::MonteCarloTest()
{
    if (batch->running())
        return;
    BatchRunning = true;
    holdCommands(true);
    // Only the painting from before the run goes on the recent list, not the run's own.
    document.setRecentKeeping(PaintingDocument::RecentKeeping::FirstOnly);
    batchFolderPath = batchFolder(appFolders);
    std::error_code error;
    std::filesystem::create_directories(batchFolderPath / "temp", error);
    // The log of the run begins with its header, so "dump.csv" is plain comma-separated values.
    Dump->setPlainText(QString::fromStdString(batchHeaderLine()));
    batchRun = 1;
    batchLogFailed = false;
    if (!logBatchRun()) {
        endBatch();
        return;
    }
    batch->start([this] { return stepBatch(); }, [this] { endBatch(); });
}

// The controls take the run's settings as changes by hand: with automatic refresh they
// paint and colour anew, and the manual spins set the size of this run (the run's choice
// of plate does not). False when the log cannot be saved: the run ends there.
bool TForm1::logBatchRun()
{
    const BatchDraw draw = drawBatchSettings(document.random());
    controls->enter(batchControlValues(draw, readControls()));

    Dump->appendPlainText(QString::fromStdString(batchLogLine(batchRun, readControls())));
    const FileResult saved =
        writeFileAtomically(batchFolderPath / "dump.csv", Dump->toPlainText().toStdString() + "\n");
    if (!saved) {
        showFileError(saved.message);
        batchLogFailed = true;
        return false;
    }
    batch->report(batchRun, BatchRuns);
    return true;
}

// The painting of the run logged last, then the next run's log line; false when the
// run is over.
bool TForm1::stepBatch()
{
    const ControlValues values = readControls();
    if (!batchPaintingTooLarge(values.paintWidth, values.paintHeight) &&
        !paintBatchPicture(values, batchFolderPath / batchPictureName(batchRun)))
        Dump->appendPlainText(QStringLiteral("error %1").arg(batchRun));
    if (++batchRun > BatchRuns)
        return false;
    return logBatchRun();
}

// However the run ends, the commands are free again and each painting is kept anew; a
// run that was not cut short by a failed log leaves its controls with automatic saving
// at exit off.
void TForm1::endBatch()
{
    if (!batchLogFailed) {
        ControlValues after = readControls();
        after.autoSave = false;
        controls->show(after);
    }
    document.setRecentKeeping(PaintingDocument::RecentKeeping::Each);
    holdCommands(false);
    BatchRunning = false;
}

} // namespace gridora::shell
