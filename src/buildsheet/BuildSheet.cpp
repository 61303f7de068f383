/*
 * Writes a plan's build sheet as a PDF: a Qt GUI application is made to exist first, the output
 * goes through an AtomicFile whose stream a QFile wraps, and a QPdfWriter draws the cover page and
 * then one page per plate. The progress callback runs after each page, and a false answer stops
 * further pages. The painter and writer end before the device closes, and only after that is the
 * file committed, so the PDF is complete when it is renamed into place.
 */
#include "buildsheet/BuildSheet.h"

#include "buildsheet/SheetPages.h"
#include "storage/AtomicFile.h"

#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace gridora::sheet {

void ensureGuiApplication()
{
    // Any existing application, of whatever kind, is left as it is.
    if (QCoreApplication::instance())
        return;
    // The offscreen platform is chosen only when the variable is unset or empty.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Kept for the life of the process: Qt needs argc and argv to outlive the
    // application, and tearing it down at exit gains nothing.
    static int argc = 1;
    static char name[] = "gridora";
    static char* argv[] = {name, nullptr};
    // The application is deliberately never deleted.
    new QGuiApplication(argc, argv);
}

namespace {

constexpr int SheetResolution = 600;  // dots per inch of the PDF's drawing coordinates

QPageLayout pageLayout(bool landscape)
{
    return QPageLayout(QPageSize(QPageSize::A4), landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

} // namespace

SheetResult writeBuildSheet(const BuildPlan& plan, const std::filesystem::path& path, const SheetProgress& progress)
{
    ensureGuiApplication();
    SheetResult result;
    AtomicFile file(path, AtomicFile::Durability::Unsynced);
    if (!file.open())
        return {SheetResult::Status::Failed, file.error()};

    const int total = 1 + plan.layout.plateCount();
    bool cancelled = false;
    QFile device;
    // DontCloseHandle leaves the stream open, because the AtomicFile still owns it and must commit
    // it afterwards.
    if (!device.open(file.stream(), QIODevice::WriteOnly, QFileDevice::DontCloseHandle))
        return {SheetResult::Status::Failed, path.string() + ": " + device.errorString().toStdString()};
    {
        // The block ends the writer before the device closes, so the whole PDF reaches the stream
        // first.
        QPdfWriter writer(&device);
        writer.setResolution(SheetResolution);
        writer.setCreator(QStringLiteral("Gridora Creator"));
        writer.setTitle(QStringLiteral("Build sheet"));
        writer.setPageLayout(pageLayout(coverLandscape(plan)));
        QPainter painter(&writer);
        drawCoverPage(painter, plan);
        cancelled = progress && !progress(1, total);

        const PlatePageLayout page = platePageLayout(plan.layout);
        // Set before the first newPage, this layout applies to every plate page, so all plate
        // pages share one orientation.
        writer.setPageLayout(pageLayout(page.landscape));
        for (int i = 0; i < plan.layout.plateCount() && !cancelled; ++i) {
            writer.newPage();
            drawPlatePage(painter, plan, page, i);
            cancelled = progress && !progress(i + 2, total);
        }
        painter.end();
    }
    device.close();
    // Returning without a commit leaves the temporary file uncommitted.
    if (cancelled)
        return {SheetResult::Status::Cancelled, {}};
    // A device error is recorded on the file ahead of the commit.
    if (device.error() != QFileDevice::NoError)
        file.fail(device.errorString().toStdString());
    const FileResult committed = file.commit();
    if (!committed)
        return {SheetResult::Status::Failed, committed.message};
    // Default result: Written, with an empty message.
    return result;
}

} // namespace gridora::sheet
