// The plate tools of a baseplate painting: "File" > "Export build sheet…" and the plate
// seams over the result view.
#include "window/MainForm.h"

#include "views/PaintingView.h"
#include "views/PlateSeamOverlay.h"
#include "views/RecentPanel.h"

#include "buildsheet/BuildSheet.h"

#include <QAction>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QProgressDialog>
#include <QStatusBar>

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
    const BuildPlanResult made = document.buildPlan(readControls().beadRange);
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
    QProgressDialog progress(QStringLiteral("Writing the build sheet…"), QStringLiteral("Cancel"), 0, pages, dialogParent());
    progress.setObjectName("BuildSheetProgress");
    progress.setWindowTitle(QStringLiteral("Export build sheet"));
    progress.setMinimumWidth(std::max(progress.sizeHint().width(), widthForTitle(progress)));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(300);
    progress.setValue(0);
    // The write lets events run for the progress dialog; meanwhile no other command may
    // change the painting, and a close of the window cancels the write.
    jobStopRequested = false;
    holdCommands(true);
    const sheet::SheetResult result =
        sheet::writeBuildSheet(*made.plan, file, [this, &progress](int done, int total) {
            progress.setMaximum(total);
            progress.setValue(done);
            QCoreApplication::processEvents();
            return !progress.wasCanceled() && !jobStopRequested;
        });
    holdCommands(false);
    progress.reset();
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
            QStringLiteral("Exported the build sheet %1, %2 pages").arg(toQString(file.filename())).arg(pages), 8000);
    }
}

} // namespace gridora::shell
