// The plate tools of a baseplate painting: "File" > "Export build sheet…" and the plate
// seams over the result view.
#include "window/MainForm.h"

#include "jobs/SteppedJob.h"
#include "views/PaintingView.h"
#include "views/PlateSeamOverlay.h"
#include "views/RecentPanel.h"

#include "buildsheet/BuildSheet.h"

#include <QAction>
#include <QFontMetrics>
#include <QProgressDialog>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>

namespace gridora::shell {

// The seam overlay over the result view, the seed label and the achieved shares; their
// menu entries are made with the other actions.
void TForm1::createPlateTools()
{
    seamOverlay = new PlateSeamOverlay(ResultView);
    seamOverlay->setObjectName("PlateSeams");
    seamOverlay->hide();
    createShareLabels();
    showSeed();
    sheetWrite = std::make_unique<BackgroundJob<sheet::SheetResult>>(
        this, [this](const sheet::SheetResult& result) { sheetWritten(result); },
        [this](const QString& reason) {
            sheetWritten(sheet::SheetResult{sheet::SheetResult::Status::Failed, reason.toStdString()});
        },
        [this](int done, int total) {
            if (sheetProgress) {
                sheetProgress->setMaximum(total);
                sheetProgress->setValue(done);
            }
        });
    batch = new SteppedJob(this);
}

// The seams of the plates the painting on screen was made on.
void TForm1::updateSeamOverlay()
{
    auto* overlay = static_cast<PlateSeamOverlay*>(seamOverlay);
    const Painting& shown = document.painting();
    const PlateLayoutResult plates = document.plates();
    if (plates.layout)
        overlay->setPlates(QSize(shown.width, shown.height), plates.layout->unitWidth, plates.layout->unitHeight);
    else
        overlay->clearPlates();
    overlay->setVisible(SeamsItem->isChecked() && overlay->hasPlates());
}

namespace {

// Room for a window's whole title: title bars draw it larger and bold, beside an icon
// and three buttons.
int widthForTitle(const QWidget& window)
{
    const int iconAndButtons = 160 * window.logicalDpiX() / 96;
    QFont titleFont = window.font();
    titleFont.setBold(true);
    if (titleFont.pointSizeF() > 0)
        titleFont.setPointSizeF(titleFont.pointSizeF() * 1.2);
    else
        titleFont.setPixelSize(titleFont.pixelSize() * 6 / 5);
    return QFontMetrics(titleFont).horizontalAdvance(window.windowTitle()) + iconAndButtons;
}

} // namespace

void TForm1::ExportBuildSheet()
{
    if (!ExportSheetItem->isEnabled())
        return;
    BuildPlanResult made = document.buildPlan(readControls().beadRange);
    if (!made.plan) {
        dialogs->showError(dialogParent(), QStringLiteral("No build sheet: %1").arg(QString::fromStdString(made.error)));
        return;
    }
    const QString chosen = dialogs->askSaveFileName(dialogParent(), QStringLiteral("Export build sheet"), toQString(PictureDir),
                                                    QStringLiteral("PDF files (*.pdf)"));
    if (chosen.isEmpty())
        return;
    std::filesystem::path file = toPath(chosen);
    if (QString::fromStdString(file.extension().string()).toLower() != QStringLiteral(".pdf"))
        file += ".pdf";
    if (!confirmReplace(file))
        return;

    const int pages = 1 + made.plan->layout.plateCount();
    // Not modal: a modal progress window runs the event loop inside each setValue().
    // The commands that could change the painting are held until the write ends.
    auto* progress = new QProgressDialog(QStringLiteral("Writing the build sheet…"), QStringLiteral("Cancel"), 0, pages,
                                         dialogParent());
    progress->setObjectName("BuildSheetProgress");
    progress->setWindowTitle(QStringLiteral("Export build sheet"));
    progress->setMinimumWidth(std::max(progress->sizeHint().width(), widthForTitle(*progress)));
    progress->setMinimumDuration(300);
    progress->setValue(0);
    sheetProgress = progress;
    connect(progress, &QProgressDialog::canceled, this, [this] { sheetWrite->requestStop(); });
    holdCommands(true);
    // The write starts once the progress window is set up, so a Cancel in that turn
    // counts before any page is written.
    QTimer::singleShot(0, this, [this, plan = std::shared_ptr<const BuildPlan>(std::move(made.plan)), file, pages] {
        sheetFile = file;
        sheetPages = pages;
        if (!sheetProgress || sheetProgress->wasCanceled()) {
            sheetWritten(sheet::SheetResult{sheet::SheetResult::Status::Cancelled, {}});
            return;
        }
        sheetWrite->start([plan, file](JobControl& run) {
            return sheet::writeBuildSheet(*plan, file, [&run](int done, int total) {
                run.progress(done, total);
                return !run.stopRequested();
            });
        });
    });
}

// The end of the build-sheet write, on the window's thread: the progress window goes,
// the commands are free again, and the outcome is told.
void TForm1::sheetWritten(const sheet::SheetResult& result)
{
    delete sheetProgress.data();
    holdCommands(false);
    const std::filesystem::path& file = sheetFile;
    if (result.status == sheet::SheetResult::Status::Failed) {
        // The message names the file already when the writer knows it; otherwise say it.
        QString message = QString::fromStdString(result.message);
        if (!message.contains(toQString(file)))
            message = toQString(file) + QStringLiteral(": ") + message;
        dialogs->showError(dialogParent(), message);
    } else if (result.status == sheet::SheetResult::Status::Cancelled) {
        statusBar()->showMessage(QStringLiteral("Build sheet cancelled: %1 was not written.").arg(toQString(file.filename())),
                                 8000);
    } else {
        statusBar()->showMessage(
            QStringLiteral("Exported the build sheet %1, %2 pages").arg(toQString(file.filename())).arg(sheetPages), 8000);
    }
}

} // namespace gridora::shell
