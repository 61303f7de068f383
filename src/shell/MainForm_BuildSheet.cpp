// The plate tools of a baseplate painting: "File" > "Export build sheet…" and the plate
// seams over the result view, plus the creation of every plate tool's menu entry and
// the refresh each time a painting is shown.
#include "MainForm.h"

#include "PaintingView.h"
#include "PlateSeamOverlay.h"

#include "plates/BuildPlan.h"
#include "plates/PlateLayout.h"
#include "buildsheet/BuildSheet.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QMenu>
#include <QProgressDialog>
#include <QSpinBox>

namespace gridora::shell {

namespace {

// The menu an entry created with QMenu::addAction belongs to.
QMenu* menuOf(const QObject* window, const char* actionName)
{
    // findChild searches every descendant by object name. An entry made with QMenu::addAction has
    // that menu as its parent, so the cast yields the menu, or nullptr when no entry has that
    // name.
    const auto* action = window->findChild<QAction*>(QString::fromLatin1(actionName));
    return action ? qobject_cast<QMenu*>(action->parent()) : nullptr;
}

// Inserts `action` into the menu right after `after`.
void insertAfter(QMenu* menu, QAction* after, QAction* action)
{
    const QList<QAction*> entries = menu->actions();
    const qsizetype at = entries.indexOf(after);
    // insertAction places the entry before the one that follows `after`; when `after` is last or
    // absent, nullptr makes it append. With [Save, separator, Exit] and `after` Save, the entry
    // lands before the separator.
    menu->insertAction(at >= 0 && at + 1 < entries.size() ? entries[at + 1] : nullptr, action);
}

} // namespace

void TForm1::createPlateTools()
{
    // The menus are found through entries that createMenu named, so createMenu must run first.
    QMenu* file = menuOf(this, "SaveGridora");
    ExportSheetItem = new QAction(QStringLiteral("Export &build sheet…"), file);
    ExportSheetItem->setObjectName("ExportBuildSheet");
    insertAfter(file, findChild<QAction*>("SaveGridora"), ExportSheetItem);
    connect(ExportSheetItem, &QAction::triggered, this, &TForm1::ExportBuildSheet);

    QMenu* project = menuOf(this, "OpenProject");
    SeedPaintItem = new QAction(QStringLiteral("Paint from s&eed…"), project);
    SeedPaintItem->setObjectName("PaintFromSeed");
    CopySeedItem = new QAction(QStringLiteral("&Copy seed"), project);
    CopySeedItem->setObjectName("CopySeed");
    insertAfter(project, findChild<QAction*>("OpenProject"), CopySeedItem);
    // Both entries go right after Read, with the later insert nearest it, giving Read, Paint from
    // seed, Copy seed.
    insertAfter(project, findChild<QAction*>("OpenProject"), SeedPaintItem);
    connect(SeedPaintItem, &QAction::triggered, this, &TForm1::PaintFromSeed);
    connect(CopySeedItem, &QAction::triggered, this, &TForm1::CopySeed);

    QMenu* tools = menuOf(this, "PainterCtrlBtn");
    SeamsItem = new QAction(QStringLiteral("Show plate &seams"), tools);
    SeamsItem->setObjectName("ShowPlateSeams");
    SeamsItem->setCheckable(true);
    tools->addAction(SeamsItem);
    connect(SeamsItem, &QAction::toggled, this, &TForm1::updateSeamOverlay);
    // The seam overlay is a child of the result view and stays hidden until the seams entry is
    // checked and plates are set.
    seamOverlay = new PlateSeamOverlay(ResultView);
    seamOverlay->setObjectName("PlateSeams");
    seamOverlay->hide();

    // A painting keeps its plates only while the quick size still describes it.
    connect(PlateBox, &QComboBox::currentIndexChanged, this, &TForm1::updatePlateActions);
    connect(HorSize, &QSpinBox::valueChanged, this, &TForm1::updatePlateActions);
    connect(VerSize, &QSpinBox::valueChanged, this, &TForm1::updatePlateActions);

    createShareLabels();
    createSeedLabel();
    updatePlateActions();
}

// Runs whenever a new, re-coloured or read painting reaches the views.
void TForm1::paintingShown()
{
    showSeed();
    showAchievedShares();
    updatePlateActions();
}

void TForm1::updatePlateActions()
{
    const Painting& shown = *paintingModel;
    // Export is offered only for a non-empty painting whose size, with the current controls,
    // yields a plate layout.
    const bool plates = shown.width > 0 && shown.height > 0 &&
                        plateLayoutFor(readControls(), shown.width, shown.height).layout.has_value();
    ExportSheetItem->setEnabled(plates);
    updateSeamOverlay();
}

void TForm1::updateSeamOverlay()
{
    auto* overlay = static_cast<PlateSeamOverlay*>(seamOverlay);
    const Painting& shown = *paintingModel;
    const PlateLayoutResult plates = plateLayoutFor(readControls(), shown.width, shown.height);
    // Seams are drawn only when there is a layout and a picture in the view; otherwise they are
    // cleared, so seams of an earlier layout are not kept.
    if (plates.layout && !ResultView->picture().isNull())
        overlay->setPlates(QSize(shown.width, shown.height), plates.layout->unitWidth, plates.layout->unitHeight);
    else
        overlay->clearPlates();
    // Both the menu check and a set of plates are needed to show the overlay.
    overlay->setVisible(SeamsItem->isChecked() && overlay->hasPlates());
}

void TForm1::ExportBuildSheet()
{
    // This also ends a direct call made while export is disabled.
    if (!ExportSheetItem->isEnabled())
        return;
    const BuildPlanResult made = makeBuildPlan(*paintingModel, readControls());
    if (!made.plan) {
        dialogs->showError(this, QStringLiteral("No build sheet: %1").arg(QString::fromStdString(made.error)));
        return;
    }
    const QString chosen = dialogs->askSaveFileName(this, QStringLiteral("Export build sheet"), toQString(PictureDir),
                                                    QStringLiteral("PDF files (*.pdf)"));
    if (chosen.isEmpty())
        return;
    std::filesystem::path file = toPath(chosen);
    // The extension is compared without regard to case: "plan.PDF" is kept, while "plan" and
    // "plan.txt" get ".pdf" appended.
    if (QString::fromStdString(file.extension().string()).toLower() != QStringLiteral(".pdf"))
        file += ".pdf";
    // The question is asked after the extension is settled, so it concerns the file that is
    // actually written.
    if (!confirmReplace(file))
        return;

    // One page plus one per plate, e.g. 7 for a 6-plate layout; the writer's callback may reset
    // the maximum to its own total.
    const int pages = 1 + made.plan->layout.plateCount();
    QProgressDialog progress(QStringLiteral("Writing the build sheet…"), QStringLiteral("Cancel"), 0, pages, this);
    progress.setObjectName("BuildSheetProgress");
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(300);
    progress.setValue(0);
    const sheet::SheetResult result =
        sheet::writeBuildSheet(*made.plan, file, [&progress](int done, int total) {
            progress.setMaximum(total);
            progress.setValue(done);
            QCoreApplication::processEvents();
            return !progress.wasCanceled();
        });
    progress.reset();
    // Only a failure is reported; any other status ends without a message.
    if (result.status == sheet::SheetResult::Status::Failed) {
        // The message names the file already when the writer knows it; otherwise say it.
        QString message = QString::fromStdString(result.message);
        if (!message.contains(toQString(file)))
            message = toQString(file) + QStringLiteral(": ") + message;
        dialogs->showError(this, message);
    }
}

} // namespace gridora::shell
