#pragma once

#include "document/ObservedDocument.h"
#include "files/AppFolders.h"
#include "dialogs/ShellDialogs.h"
#include "dialogs/OptionWindow.h"
#include "dialogs/ToolWindow.h"
#include "desktop/StartRequest.h"

#include "panels/ControlPanel.h"
#include "help/InfoForm.h"
#include "help/LanguageFile.h"

#include "editor/EditResult.h"
#include "painting/ControlValues.h"
#include "plates/PartsCount.h"
#include "printing/PrintedPages.h"
#include "session/RecentPaintings.h"
#include "session/RecoveryFile.h"
#include "update/UpdateSettings.h"
#include "jobs/BackgroundJob.h"

#include <QColor>
#include <QMainWindow>
#include <QPoint>
#include <QPointer>
#include <QUrl>

#include <array>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

class QAction;
class QComboBox;
class QFrame;
class QGroupBox;
class QKeyEvent;
class QMenu;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QSpinBox;
class QTabWidget;
class QTimer;
class QToolButton;
class QWidget;

namespace gridora {
struct SettingKey;
}
namespace gridora::sheet {
struct SheetResult;
}

namespace gridora::shell {

class BuildSheetExport;
class ChangeCompressor;
class ColourSwatch;
class HelpTriggers;
class OptionWindow;
class PaintingKeeper;
class SharesCount;
class SlideShow;
class SteppedJob;
class PaintingView;
class RecentPanel;
class RecentProjectsMenu;
class ToggleSwitch;

// The main window: widgets and wiring. The painting, its edit history, the random
// generator and the values the painting was made with live in the PaintingDocument,
// which the window holds as an ObservedDocument; the controls that shape the next
// painting live in the ControlPanel. A command reads the panel and calls the document;
// the views, labels, actions and timers follow what the document announces.
//
// The class lives in src/shell/window, split over files by concern: MainForm.cpp
// (start-up, close, "Create painting"), MainForm_Document.cpp (what each announced
// change of the document refreshes), MainForm_Layout.cpp (the widgets),
// MainForm_Painter.cpp (the painter panel), MainForm_Menu.cpp (every action and its
// enabling, also while a long job holds the commands), MainForm_SizeControls.cpp (what
// a control change starts; a quick drag's changes fold in ChangeCompressor),
// MainForm_Settings.cpp, MainForm_Files.cpp, MainForm_Options.cpp (which panel the option
// commands show),
// MainForm_Batch.cpp and MainForm_Hidden.cpp (the commands of the hidden tab),
// MainForm_Edit.cpp (the edit tab and the palette swatches), MainForm_Views.cpp (zoom
// and the window's keys), MainForm_Slides.cpp (the handlers of the slide show),
// MainForm_Recent.cpp (the recent paintings' commands and panel, and the wiring of the
// PaintingKeeper, which keeps the list, the recovery file and the start's question), MainForm_Help.cpp (help window,
// hints, about box, web update), MainForm_Styles.cpp (the visual style list) and
// MainForm_BuildSheet.cpp, MainForm_Seed.cpp, MainForm_Shares.cpp (the plate tools).
// What it wires lives below it, one folder each: panels/ (ControlPanel with its option
// panels, labels, enabling and coupled size spins: ControlPanel.cpp,
// ControlPanel_Changes.cpp, ControlPanel_Widgets.cpp), views/ (PaintingView, which pans
// itself by drag, what it draws, the SlideShow and the RecentPanel), dialogs/ (the seed dialog,
// ShellDialogs, the tool windows, the OptionWindow and where floating windows go),
// files/ (the program's folders and file names), help/ (the help window, HelpTriggers on
// the trigger widgets, the DesktopOpener), updating/ (the update window), styles/,
// printing/, wallpaper/ (the screens' sizes and the wallpaper), document/
// (ObservedDocument, PaintingKeeper, SharesCount) and jobs/. Work beside the window runs as a
// BackgroundJob (jobs/BackgroundJob.h) on a snapshotOf the document; work that must
// touch the window steps through the event loop as a SteppedJob (jobs/SteppedJob.h).
class TForm1 : public QMainWindow
{
    Q_OBJECT
public:
    // Runs the whole start-up (FormCreate). `dialogs` answers the file and error dialogs;
    // the standard dialogs when none is given.
    explicit TForm1(AppFolders folders, std::unique_ptr<ShellDialogs> dialogs = {}, QWidget* parent = nullptr);
    ~TForm1() override;


    // Builds a floating tool window with caption `capt` and a client area of w x h,
    // centred on the screen, shown when `bshw`. The caller owns the window.
    ToolWindow* EmptyFormCreate(const QString& capt, int w, int h, bool bshw);

    // A length in design pixels (96 per inch) in this window's pixels: dim x the scale
    // factor (single precision), rounded to the nearest integer, halves to even.
    int ScaledDim(int dim) const;

    // One snapshot of every control, taken now, with the size of the next painting.
    ControlValues readControls() const { return controls->values(); }

    // --- Help window and about box ---
    // Creates the help window once; the constructor does so after FormCreate.
    void createHelpWindow();
    TForm2* helpWindow() const { return Form2; }
    ToolWindow* aboutWindow() const { return AboutForm; }
    // How the window hands a file to the desktop and ends the program at once (after a
    // verified update); tests put recorders in their place.
    struct DesktopActions
    {
        std::function<bool(const QUrl&)> open;
        std::function<void()> quit;
    };
    void setDesktopActions(DesktopActions actions) { desktop = std::move(actions); }
    // The key the update check trusts in place of the built-in one; for tests that sign
    // releases with a key of their own.
    void setTrustedUpdateKey(const QString& base64) { trustedUpdateKey = base64; }
    // Writes the delivered settings when no settings file exists yet. The program does
    // this before it chooses the visual style, so a new user starts with the default.
    static void writeTemplateOnFirstStart(const AppFolders& folders);

    // --- What the desktop hands over: the command line, a later start, a drop ---
    // (MainForm_Desktop.cpp). Reads a project file, saying so when the file is a picture
    // (which holds no project) or no project; paints a link as `gridora-cli --link` does,
    // refusing one it does not take with the reason. Errors go to the dialogs; false when
    // nothing changed.
    bool openRequest(const StartRequest& request);
    bool openFile(const QString& file);
    bool paintFromLink(const QString& link);

    // --- State, read by tests and by the window's other parts ---
    const PaintingDocument& paintingDocument() const { return document.core(); }
    const Painting& painting() const { return document.painting(); }
    // Where re-seeds of the generator take their seeds (the clock unless replaced); tests
    // and benchmarks make them reproducible.
    void setSeedSource(RandomGenerator::SeedSource source) { document.random().setSeedSource(std::move(source)); }
    // Puts the generator in a known state, so a run that draws from it straight away (the
    // batch run) is reproducible.
    void setRandomState(std::uint32_t state) { document.random().setState(state); }
    bool controlsReady() const { return ControlsReady; }
    bool batchRunning() const { return BatchRunning; }
    OptionPanel dockedPanel() const;
    bool emptyFormShown() const;
    ToolWindow* optionWindow() const;
    // The window the main window's dialogs belong to: the option window while it is open,
    // since it stays on top of the main window and would hide them.
    QWidget* dialogParent();
    // Size of the next painting, as the size controls last set it.
    QSize nextPaintingSize() const;
    const EditHistory& editHistory() const { return document.history(); }
    int editColour() const { return EditColour; }
    QPoint downPoint() const { return DownPoint; }
    int slideIndex() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    // Sees the keys of the application: the window's keys (FormKeyDown, FormKeyUp) before
    // the controls of this window or of the option window get them.
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    // The commands: what menu entries, buttons, keys and change handlers start, each a
    // short command. Nothing outside the window calls them; tests reach the one bound to
    // no control (the batch run) and the slide show's step by name.
    void StartGridora();
    void ExitApplication();
    void SaveGridora();
    void SaveProject();
    void OpenProject();
    void SetDefaults();
    void ChangeTab(QObject* sender);
    void MonteCarloTest();
    void CreateTruchetLines();
    void CreateTriangles();

    // Edit tab (MainForm_Edit.cpp). Positions are in PostView's viewport coordinates.
    void PostViewMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint position);
    void PostViewMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint position);
    void PostViewMouseMove(Qt::KeyboardModifiers shift, QPoint position);
    void PostGUI();
    void ShapeMouseDown(QWidget* sender);
    void CopyEditBitmap();
    void ApplyHistory();
    void RedoEdit();

    // Recent paintings and recovery (MainForm_Recent.cpp).
    void StepRecent(bool back);
    // Brings back the recent entry of that id (RecentPaintings::idOf).
    void RestoreRecent(std::uint64_t id);

    // Result view and slide view (MainForm_Views.cpp, MainForm_Slides.cpp). The result
    // view pans itself by drag; the slide show is the SlideShow's.
    void SetZoom(QObject* sender);
    void ShowNextImage();
    void StopStartSlideShow();

    // Help, about box, web update and visual styles.
    void ShowHelp();
    void ShowAbout();
    void ShowWebUpdate();
    void SetVisualStyle();
    // The desktop's opener, once started, could not open `url` (the program it started
    // refused to run): a help file then opens in the program's own manual window.
    void desktopOpenFailed(const QUrl& url);

private:
    // Start-up, activation and close.
    void FormCreate();
    void FormActivate();
    void FormClose();

    // Widgets and actions (MainForm_Layout.cpp, MainForm_Painter.cpp, MainForm_Menu.cpp).
    void createLayout();
    QWidget* createCommandPanel();
    QWidget* createResultTab();
    QWidget* createPostTab();
    QWidget* createOptionsTab();
    QWidget* createHiddenTab();
    QWidget* createPainterPanel();
    void createActions();
    void createEditMenu();
    void connectControls();
    void connectEditModes();
    // Enables every action from the document's state.
    void updateActions();
    void centreOnScreen();

    // What a change of the control panel starts (MainForm_SizeControls.cpp).
    void controlChanged(ControlChange change);
    void paintLatestShape();
    // While `held`, the commands that change the painting or start another job are off;
    // a long job that lets events run holds them.
    void holdCommands(bool held);
    void showSizeLabel();
    void noteSavedSettings();

    // Settings (MainForm_Settings.cpp).
    // Reads section `section` of the settings file into the controls.
    void LoadSettings(std::string_view section);
    void SaveSettings();

    // Batch run (MainForm_Batch.cpp).
    bool paintBatchPicture(const ControlValues& values, const std::filesystem::path& file);
    bool logBatchRun();
    bool stepBatch();
    void endBatch();

    // Files (MainForm_Files.cpp).
    // Write and read the project file the user chose (its extension added when missing).
    void WriteProject(const QString& chosen);
    void ReadProject(const QString& chosen);
    void showFileError(const std::string& message);
    bool confirmReplace(const std::filesystem::path& file);

    // What each change the document announces refreshes (MainForm_Document.cpp).
    void subscribeToDocument();
    void showReplacedPainting();
    void showEditedBlocks(const EditResult& result);
    void showPaintingSize();

    // Views.
    void ShowThumbnail(PaintingView* view);
    void ShowThumbnail(const QImage& picture);
    void createSlideShow();

    // Edit tab, views and slides (MainForm_Edit.cpp, MainForm_Views.cpp, MainForm_Slides.cpp).
    void connectEditTab();
    void connectViews();
    void recolourPainting();
    void setCutCursor(bool ctrlHeld);
    bool FormKeyDown(const QKeyEvent& key);
    void FormKeyUp(const QKeyEvent& key);
    std::filesystem::path slideLibraryFile() const;

    // Build sheet, seed, achieved shares and plate seams (MainForm_BuildSheet.cpp,
    // MainForm_Seed.cpp, MainForm_Shares.cpp): built after the menu, refreshed by the
    // document's announcements.
    void createPlateTools();
    void ExportBuildSheet();
    void sheetWritten(const sheet::SheetResult& result, const std::filesystem::path& file, int pages);
    // Printing and the wallpaper (MainForm_Print.cpp).
    void PrintPainting();
    void SetWallpaper();
    void CopySeed();
    void PaintFromSeed();
    void PaintFromLink();
    void createDesktopHooks();
    QMenu* createRecentProjects();
    void noteRecentProject(const std::filesystem::path& file);
    void createShareLabels();
    void showSeed();
    void showAchievedShares();
    void updateSeamOverlay();

    // Recent paintings and recovery (MainForm_Recent.cpp).
    void openKeeping();
    QWidget* createRecentPanel();
    void fillRecentList();
    void recentListChanged();
    void takePaintingValues(const ControlValues& values);

    // Option window (MainForm_Options.cpp): where it keeps clear of.
    QRect paintingArea() const;

    // Help triggers, hints and interface texts (MainForm_Help.cpp).
    void connectHelp();
    void CreateHints();
    void ReadLanguage();
    void HelpButtonMouseDown(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void GroupBoxMouseDown(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void GroupBoxMouseMove(QObject* Sender, Qt::KeyboardModifiers Shift, int X, int Y);
    void showManualWindow(const QString& file);
    double scaleFactor() const;

    // Visual styles (MainForm_Styles.cpp).
    void fillStyleList();
    void selectActiveStyle();
    void showFaceColour();

    // The painting, its history, the generator and what the painting was made with; every
    // change to it is announced.
    ObservedDocument document;
    // The controls that shape the next painting; a child of the window, made once the
    // dialogs exist (it asks for swatch colours through them).
    ControlPanel* controls = nullptr;
    AppFolders appFolders;
    std::unique_ptr<ShellDialogs> dialogs;

    // Run state.
    bool ControlsReady = false;
    bool BatchRunning = false;
    bool commandsHeld = false;  // a long job runs: the commands that could interfere are off
    RecentProjectsMenu* recentProjects = nullptr;  // "Project" > "Recent projects"
    // The batch run, a step per turn of the event loop; a close stops it.
    SteppedJob* batch = nullptr;
    int batchRun = 0;  // the run logged last, 1..BatchRuns
    std::filesystem::path batchFolderPath;
    bool batchLogFailed = false;  // the log could not be saved: the run ended there
    bool Activated = false;
    bool defaultsNoteShown = false;  // the note on saved settings and defaults, once a run
    QPoint DownPoint;          // painting coordinates of the last press in the edit view
    int EditColour = 1;
    QColor FaceColour;
    std::filesystem::path PictureDir;

    // Left command panel.
    PaintingView* SlideView = nullptr;
    QLabel* Label8 = nullptr;
    QToolButton* SizeCtrlBtn = nullptr;
    QToolButton* ShapeCtrlBtn = nullptr;
    QToolButton* ManualCtrlBtn = nullptr;
    QToolButton* GenCtrlBtn = nullptr;
    QPushButton* StartBtn = nullptr;
    QFrame* Panel1 = nullptr;
    SlideShow* slides = nullptr;  // SlideTimer, SlideIndex and the paused caption
    QLabel* SeedLabel = nullptr;
    QLabel* PaintingSizeLabel = nullptr;  // in the status bar

    // Tabs and views.
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabResult = nullptr;
    QWidget* TabPost = nullptr;
    QWidget* TabOptions = nullptr;
    QWidget* TabHidden = nullptr;
    QWidget* TabTriangle = nullptr;
    PaintingView* ResultView = nullptr;
    PaintingView* PostView = nullptr;
    QPlainTextEdit* Dump = nullptr;

    // Bars under the views. The zoom, help and edit controls are laid out here; the
    // views' zoom, the help window and the editor give them their work.
    QToolButton* FullBtn = nullptr;
    QToolButton* TwiceBtn = nullptr;
    QToolButton* FitBtn = nullptr;
    QToolButton* PostFullBtn = nullptr;  // the edit view's zoom, as the result view's
    QToolButton* PostTwiceBtn = nullptr;
    QToolButton* PostFitBtn = nullptr;
    QToolButton* ResultHelpBtn = nullptr;
    QToolButton* PostHelpBtn = nullptr;
    QPushButton* CopyBtn = nullptr;
    QPushButton* UndoBtn = nullptr;
    QPushButton* RedoBtn = nullptr;
    QRadioButton* RBCut = nullptr;
    QRadioButton* RBMerge = nullptr;
    QRadioButton* RBRecolor = nullptr;
    QWidget* ColorPanel = nullptr;
    QWidget* Shape0 = nullptr;  // the ring around the chosen edit colour
    QLabel* Label0 = nullptr;   // the pointer position in the edit view; never shown
    std::array<ColourSwatch*, 5> editSwatches{};  // Shape10, Shape9, Shape8, Shape7, Shape11
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;

    // The option window (EmptyForm, DockedPanel, EmptyFormShown) and its panels.
    OptionWindow* options = nullptr;
    QAction* PainterCtrlBtn = nullptr;
    // The Edit menu: Undo and Redo follow their buttons; the modes follow RBCut, RBMerge, RBRecolor.
    QAction* UndoItem = nullptr;
    QAction* RedoItem = nullptr;
    std::array<QAction*, 3> editModeItems{};
    // The menu commands that change the painting or start a job of their own.
    std::vector<QAction*> paintingCommands;
    // Folds the shape changes of a quick drag into paintings of the latest values.
    ChangeCompressor* shapeChanges = nullptr;
    QAction* RecentItem = nullptr;
    QAction* PreviousItem = nullptr;
    QAction* NextItem = nullptr;
    QAction* AboutItem = nullptr;
    QAction* HelpItem = nullptr;
    QAction* UpdateItem = nullptr;

    // Help window, interface texts, update settings and the about window.
    QPointer<TForm2> Form2;
    QString LangTxt;
    LangStringTable LangStrings;
    UpdateSettings UpdatePage;
    QString trustedUpdateKey;  // empty: the built-in key
    std::array<QGroupBox*, 4> helpGroups{};  // QuickBox, ShapeBox, SizeBox, SettingsBox
    HelpTriggers* helpTriggers = nullptr;    // the mouse on the help buttons and group boxes
    QPointer<ToolWindow> AboutForm;
    QPointer<ToolWindow> ManualWindow;  // the manual, where the desktop cannot open it
    DesktopActions desktop;

    // Painter panel.
    PaintingView* painterPicture = nullptr;

    // The recent paintings and the recovery file; after the document, so it goes first.
    std::unique_ptr<PaintingKeeper> keeping;
    RecentPanel* recentPanel = nullptr;

    // Plate tools.
    QAction* ExportSheetItem = nullptr;
    QAction* PrintItem = nullptr;
    PrintChoice printChoice;  // what the print dialog last chose, for the next print
    QAction* CopySeedItem = nullptr;
    QAction* SeedPaintItem = nullptr;
    QAction* SeamsItem = nullptr;
    QWidget* seamOverlay = nullptr;
    // The build-sheet write beside the window, with its progress window.
    BuildSheetExport* sheetExport = nullptr;
    // The achieved shares, counted at once or beside the window; a child of the window.
    SharesCount* sharesCount = nullptr;
};

} // namespace gridora::shell
