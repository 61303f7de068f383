/*
 * Runs the export of a build sheet through a background job while a non-modal progress dialog
 * shows the pages and offers Cancel. start() builds the dialog and defers the job's start to the
 * next turn of the event loop. The job's progress callback updates the dialog, and Cancel asks the
 * job to stop. end() is reached from success, failure or a cancel before the start; it removes the
 * dialog, clears `busy` and emits finished().
 */
#include "window/BuildSheetExport.h"

#include <QFontMetrics>
#include <QProgressDialog>
#include <QTimer>

#include <algorithm>

namespace gridora::shell {

namespace {

// Room for a window's whole title: title bars draw it larger and bold, beside an icon
// and three buttons.
int widthForTitle(const QWidget& window)
{
    // 160 pixels at 96 dpi, scaled with the screen: 240 at 144 dpi.
    const int iconAndButtons = 160 * window.logicalDpiX() / 96;
    QFont titleFont = window.font();
    titleFont.setBold(true);
    // A font set in pixels reports no point size, so its pixel size is enlarged by the same factor
    // instead.
    if (titleFont.pointSizeF() > 0)
        titleFont.setPointSizeF(titleFont.pointSizeF() * 1.2);
    else
        titleFont.setPixelSize(titleFont.pixelSize() * 6 / 5);
    return QFontMetrics(titleFont).horizontalAdvance(window.windowTitle()) + iconAndButtons;
}

} // namespace

BuildSheetExport::BuildSheetExport(QObject* parent) : QObject(parent)
{
    job = std::make_unique<BackgroundJob<sheet::SheetResult>>(
        this, [this](const sheet::SheetResult& result) { end(result); },
        [this](const QString& reason) { end(sheet::SheetResult{sheet::SheetResult::Status::Failed, reason.toStdString()}); },
        [this](int done, int total) {
            // The dialog may already be gone, after end() or the destructor, so the pointer is
            // checked.
            if (progress) {
                progress->setMaximum(total);
                progress->setValue(done);
            }
        });
}

BuildSheetExport::~BuildSheetExport()
{
    // The job is reset first, so no callback can reach the dialog after it is deleted.
    job.reset();  // a write still going stops at its next page and is awaited
    delete progress.data();
}

void BuildSheetExport::start(std::unique_ptr<BuildPlan> plan, std::filesystem::path target, QWidget* dialogParent)
{
    if (busy)
        return;
    busy = true;
    file = std::move(target);
    // One page for each plate and one more: a plan with 4 plates gives 5 pages, the dialog's
    // maximum.
    pages = 1 + plan->layout.plateCount();
    progress = new QProgressDialog(QStringLiteral("Writing the build sheet…"), QStringLiteral("Cancel"), 0, pages,
                                   dialogParent);
    progress->setObjectName("BuildSheetProgress");
    progress->setWindowTitle(QStringLiteral("Export build sheet"));
    progress->setMinimumWidth(std::max(progress->sizeHint().width(), widthForTitle(*progress)));
    // The dialog only appears if the write takes longer than 300 ms.
    progress->setMinimumDuration(300);
    progress->setValue(0);
    connect(progress, &QProgressDialog::canceled, this, [this] { job->requestStop(); });
    // The plan becomes a shared pointer so that the job's work can hold a copy of it. `busy`
    // already blocks another start in the meantime.
    QTimer::singleShot(0, this, [this, plan = std::shared_ptr<const BuildPlan>(std::move(plan))] {
        if (!progress || progress->wasCanceled()) {
            end(sheet::SheetResult{sheet::SheetResult::Status::Cancelled, {}});
            return;
        }
        // The work captures its own copy of the target path, so it reads nothing of this object
        // while it runs.
        job->start([plan, file = file](JobControl& run) {
            return sheet::writeBuildSheet(*plan, file, [&run](int done, int total) {
                run.progress(done, total);
                // The callback returns false once a stop is requested, which is how Cancel reaches
                // the writer between pages.
                return !run.stopRequested();
            });
        });
    });
}

void BuildSheetExport::cancel()
{
    if (progress)
        progress->cancel();
}

void BuildSheetExport::end(const sheet::SheetResult& result)
{
    delete progress.data();
    // `busy` is cleared before the signal, so a slot may start the next export.
    busy = false;
    emit finished(result, file, pages);
}

} // namespace gridora::shell
