// The main window's start-up, close and "Create painting".
#include "window/MainForm.h"

#include "wallpaper/ScreenSize.h"

#include "window/BusyCursor.h"
#include "window/ChangeCompressor.h"
#include "window/MessageBar.h"
#include "document/PaintingKeeper.h"
#include "jobs/SteppedJob.h"
#include "window/BuildSheetExport.h"
#include "panels/ColourSwatch.h"
#include "panels/ToggleSwitch.h"
#include "dialogs/OptionWindow.h"
#include "dialogs/ToolWindow.h"
#include "views/SlideShow.h"
#include "styles/VisualStyles.h"

#include "painting/PaintingSize.h"
#include "settings/ControlSettings.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QStatusBar>
#include <QTimer>

namespace gridora::shell {

TForm1::TForm1(AppFolders folders, std::unique_ptr<ShellDialogs> dialogs, QWidget* parent)
    : QMainWindow(parent), appFolders(std::move(folders)), dialogs(dialogs ? std::move(dialogs) : makeStandardDialogs()),
      shapeChanges(new ChangeCompressor([this] { StartGridora(); }, this))
{
    // Before anything writes to the status bar: long messages wrap and show whole.
    setStatusBar(new MessageBar(this));
    controls = new ControlPanel(*this->dialogs, this);
    controls->setScreenSizeSource([this] { return screenSizeOf(*this); });
    options = new OptionWindow(this);
    options->setKeepClear([this] { return paintingArea(); });
    // The recent store and this program's recovery file before any painting is made.
    openKeeping();
    // The menu first, so the window's size adds the menu bar to the client area.
    createActions();
    createLayout();
    createPlateTools();
    connectControls();
    connectEditTab();
    connectViews();
    createDesktopHooks();
    subscribeToDocument();
    FormCreate();
    createHelpWindow();
    // Asked once the window is up, as the first thing the user meets.
    QTimer::singleShot(0, keeping.get(), &PaintingKeeper::offerRecovery);
}

TForm1::~TForm1()
{
    qApp->removeEventFilter(this);
    // A batch run the event loop left behind ends now, while the controls are there.
    batch->finishNow();
    // The option, about and manual windows have no owner: they go with the main window,
    // before its controls.
    delete options;
    delete AboutForm.data();
    delete ManualWindow.data();
}

// The start-up of the window. The order matters: later steps overwrite what earlier
// ones set, and the change handlers that the settings load triggers make no painting
// while ControlsReady is false.
void TForm1::FormCreate()
{
    ControlsReady = false;
    slides->setIndex(document.random().Random(28) + 1);

    PictureDir = appFolders.documentsDir;
    writeTemplateOnFirstStart(appFolders);
    LoadSettings(SettingsSection);
    CreateHints();
    ReadLanguage();
    if (readControls().startDefaults)
        LoadSettings(DefaultsSection);
    // The palette is taken from the swatches with every snapshot of the controls.

    PageControl1->setTabVisible(PageControl1->indexOf(TabOptions), false);
    PageControl1->setTabVisible(PageControl1->indexOf(TabHidden), false);
    PageControl1->setTabVisible(PageControl1->indexOf(TabTriangle), false);
    PageControl1->setCurrentIndex(0);
    FaceColour = applicationStyles().faceColour();
    showFaceColour();

    // A canvas of the manual size on the grid until the first painting replaces it.
    ControlValues values = readControls();
    document.startCanvas(values.horSpin / values.gridUnit() * values.gridUnit(),
                         values.verSpin / values.gridUnit() * values.gridUnit(), values.palette()[White]);
    EditColour = 1;

    // The settings set the manual size last; at start the quick size wins.
    if (gridora::SetQuickSize(values))
        controls->show(values);
    showSizeLabel();
    ShowNextImage();
    ControlsReady = true;
    fillStyleList();
    updateActions();

    setWindowTitle(QStringLiteral("Gridora Creator v") + QStringLiteral(GRIDORA_VERSION));
    if (readControls().autoStart)
        StartGridora();
}

// A first start finds no settings file: the delivered template is written first, so a
// new user starts with the design colours and a 1200 x 800 painting.
void TForm1::writeTemplateOnFirstStart(const AppFolders& folders)
{
    const std::filesystem::path file = folders.settingsFile();
    std::error_code error;
    if (folders.settingsDir.empty() || std::filesystem::exists(file, error))
        return;
    std::filesystem::create_directories(folders.settingsDir, error);
    // A template that cannot be written is no error: the built-in defaults apply.
    writeDeliveredSettings(file);
}

bool TForm1::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && !Activated)
        FormActivate();
    return QMainWindow::event(event);
}

void TForm1::FormActivate()
{
    // Shown before Activated is set, so that the selection changes no style.
    selectActiveStyle();
    slides->startWhenLibraryExists();
    Activated = true;
}

void TForm1::closeEvent(QCloseEvent* event)
{
    FormClose();
    event->accept();
}

void TForm1::FormClose()
{
    // A batch run or a build-sheet write that is still going stops at its next step, and
    // the controls paint no more: what a drag still queues is not painted.
    batch->requestStop();
    sheetExport->cancel();
    shapeChanges->cancel();
    if (readControls().autoSave)
        SaveSettings();
    keeping->endRecovery();
    options->close();
    ControlsReady = false;
}

void TForm1::ExitApplication()
{
    if (close())
        QCoreApplication::quit();
}

// "Create painting": a new painting of the selected type at the size the size
// controls set, shown in both views.
void TForm1::StartGridora()
{
    if (!BatchRunning)
        Dump->clear();
    const BusyCursor busy;
    const ControlValues values = readControls();
    const PaintStatus status = document.create(values, values.reseed());
    if (status == PaintStatus::CanvasTooSmall)
        statusBar()->showMessage(QStringLiteral("Nothing painted: the canvas of %1 x %2 pixels is too small for a "
                                                "Type 2 painting with grid size %3 and pen width %4.")
                                     .arg(values.paintWidth)
                                     .arg(values.paintHeight)
                                     .arg(values.gridSize)
                                     .arg(values.widthBar));
}

} // namespace gridora::shell
