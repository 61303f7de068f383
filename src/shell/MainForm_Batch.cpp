// The batch statistics run: 100 Type 1 paintings with random settings, each logged as
// a line of comma-separated values and saved as a bitmap. No control starts it.
#include "MainForm.h"

#include "BatchRun.h"
#include "ToggleSwitch.h"

#include "painting/TypeOne.h"
#include "storage/AtomicFile.h"
#include "storage/PictureWriters.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>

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

void TForm1::MonteCarloTest()
{
    // However the run ends, BatchRunning is cleared.
    QScopedValueRollback running(BatchRunning, true);
    batchStopRequested = false;
    const std::filesystem::path folder = batchFolder(appFolders);
    std::error_code error;
    std::filesystem::create_directories(folder / "temp", error);
    // The log of the run begins with its header, so "dump.csv" is plain comma-separated values.
    Dump->setPlainText(QString::fromStdString(batchHeaderLine()));

    for (int run = 1; run <= BatchRuns && !batchStopRequested; ++run) {
        ControlsReady = false;
        const BatchDraw draw = drawBatchSettings(generator);
        // The spins clamp the drawn values; the shares are scaled from what they hold.
        GridSize->setValue(draw.gridSize);
        MinBar->setValue(draw.minBar);
        WidthBar->setValue(draw.widthBar);
        IterBar->setValue(draw.iterBar);
        RatioBar->setValue(draw.ratioBar);
        HorSpin->setValue(draw.horSpin);
        VerSpin->setValue(draw.verSpin);
        MaxCellBar->setValue(draw.maxCellBar);
        const std::array<QSpinBox*, 5> shares{RedSpin, BlueSpin, YellowSpin, WhiteSpin, BlackSpin};
        for (std::size_t i = 0; i < shares.size(); ++i)
            shares[i]->setValue(draw.shares[i]);
        const std::array<int, 5> held{RedSpin->value(), BlueSpin->value(), YellowSpin->value(),
                                      WhiteSpin->value(), BlackSpin->value()};
        const std::array<int, 5> normalised = normaliseShares(held);
        for (std::size_t i = 0; i < shares.size(); ++i)
            shares[i]->setValue(normalised[i]);
        {
            // A programmatic choice of plate does not change the size: the manual
            // size set below is the size of this run.
            const QSignalBlocker block(PlateBox);
            PlateBox->setCurrentIndex(draw.baseplate);
        }
        SWMerge->setChecked(draw.merge);
        SWEdge->setChecked(draw.edge);

        ControlsReady = true;
        BarChange();
        SetManualSize(nullptr);
        ColourSpinChange();

        Dump->appendPlainText(QString::fromStdString(batchLogLine(run, readControls())));
        const FileResult saved =
            writeFileAtomically(folder / "dump.csv", Dump->toPlainText().toStdString() + "\n");
        if (!saved) {
            showFileError(saved.message);
            return;
        }
        QCoreApplication::processEvents();

        if (batchPaintingTooLarge(PaintWidth, PaintHeight))
            continue;
        MakeGridora(*paintingModel, readControls(), generator);
        showPainting();
        if (!writeBmp(paintingModel->WorkBitmap, folder / batchPictureName(run)))
            Dump->appendPlainText(QStringLiteral("error %1").arg(run));
    }
    SWSaveExit->setChecked(false);
}

} // namespace gridora::shell
