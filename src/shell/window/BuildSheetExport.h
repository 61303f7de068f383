#pragma once

#include "jobs/BackgroundJob.h"

#include "buildsheet/BuildSheet.h"
#include "plates/BuildPlan.h"

#include <QObject>
#include <QPointer>

#include <filesystem>
#include <memory>

class QProgressDialog;
class QWidget;

namespace gridora::shell {

// "Export build sheet…" as a job: the PDF is written beside the window while a progress
// window (not modal: a modal one runs the event loop inside each step) shows the pages
// done and offers Cancel. The write starts in the next turn of the event loop, once the
// progress window is set up, so a Cancel in that turn counts before any page is written.
class BuildSheetExport : public QObject
{
    Q_OBJECT
public:
    explicit BuildSheetExport(QObject* parent = nullptr);
    ~BuildSheetExport() override;

    bool running() const { return busy; }
    // Writes the sheet of `plan` to `file`; the progress window belongs to `dialogParent`.
    // Nothing while a write goes on.
    void start(std::unique_ptr<BuildPlan> plan, std::filesystem::path file, QWidget* dialogParent);
    // Stops the write at its next page (a close of the window); finished() still comes.
    void cancel();

signals:
    // Once per start(), on this thread: how the write of `pages` pages to `file` ended.
    void finished(const gridora::sheet::SheetResult& result, const std::filesystem::path& file, int pages);

private:
    void end(const sheet::SheetResult& result);

    std::unique_ptr<BackgroundJob<sheet::SheetResult>> job;
    QPointer<QProgressDialog> progress;
    std::filesystem::path file;
    int pages = 0;
    bool busy = false;
};

} // namespace gridora::shell
