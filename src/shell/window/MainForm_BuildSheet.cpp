// The plate tools of a baseplate painting: "File" > "Export build sheet…" and the plate
// seams over the result view.
#include "window/MainForm.h"

#include "jobs/SteppedJob.h"
#include "window/BuildSheetExport.h"
#include "views/PaintingView.h"
#include "views/PlateSeamOverlay.h"
#include "views/RecentPanel.h"

#include "buildsheet/BuildSheet.h"

#include <QAction>
#include <QStatusBar>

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
    sheetExport = new BuildSheetExport(this);
    connect(sheetExport, &BuildSheetExport::finished, this, &TForm1::sheetWritten);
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

    // The commands that could change the painting are held until the write ends.
    holdCommands(true);
    sheetExport->start(std::move(made.plan), file, dialogParent());
}

// The end of the build-sheet write, on the window's thread (its progress window gone):
// the commands are free again, and the outcome is told.
void TForm1::sheetWritten(const sheet::SheetResult& result, const std::filesystem::path& file, int pages)
{
    holdCommands(false);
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
