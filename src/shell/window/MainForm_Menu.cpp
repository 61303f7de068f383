// Every action of the window in one place: the menu entries (the Edit menu beside the
// edit tab's buttons), the wiring of the controls to their handlers, and the enabling
// that follows the document's state.
#include "window/MainForm.h"

#include "document/PaintingKeeper.h"

#include "dialogs/OptionWindow.h"
#include "views/PaintingView.h"
#include "panels/ToggleSwitch.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>

namespace gridora::shell {

namespace {

template <class Receiver, class Slot>
QAction* addEntry(QMenu* menu, const QString& caption, const char* name, Receiver* receiver, Slot slot)
{
    QAction* action = menu->addAction(caption, receiver, slot);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

} // namespace

void TForm1::createActions()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    addEntry(file, QStringLiteral("&Create painting"), "CreatePainting", this, &TForm1::StartGridora)
        ->setShortcut(QKeySequence::New);
    addEntry(file, QStringLiteral("&Save…"), "SaveGridora", this, &TForm1::SaveGridora)
        ->setShortcut(QKeySequence::Save);
    ExportSheetItem =
        addEntry(file, QStringLiteral("Export &build sheet…"), "ExportBuildSheet", this, &TForm1::ExportBuildSheet);
    PrintItem = addEntry(file, QStringLiteral("&Print…"), "PrintPainting", this, &TForm1::PrintPainting);
    PrintItem->setShortcut(QKeySequence::Print);
    file->addSeparator();
    addEntry(file, QStringLiteral("E&xit"), "ExitApplication", this, &TForm1::ExitApplication)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    createEditMenu();

    QMenu* project = menuBar()->addMenu(QStringLiteral("&Project"));
    addEntry(project, QStringLiteral("&Save…"), "SaveProject", this, &TForm1::SaveProject)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    addEntry(project, QStringLiteral("&Read…"), "OpenProject", this, &TForm1::OpenProject)
        ->setShortcut(QKeySequence::Open);
    project->addMenu(createRecentProjects());
    SeedPaintItem = addEntry(project, QStringLiteral("Paint from s&eed…"), "PaintFromSeed", this, &TForm1::PaintFromSeed);
    addEntry(project, QStringLiteral("Paint from &link…"), "PaintFromLink", this, &TForm1::PaintFromLink);
    CopySeedItem = addEntry(project, QStringLiteral("&Copy seed"), "CopySeed", this, &TForm1::CopySeed);
    project->addSeparator();
    PreviousItem = addEntry(project, QStringLiteral("&Previous painting"), "PreviousPainting", this,
                            [this] { StepRecent(true); });
    PreviousItem->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Left));
    NextItem = addEntry(project, QStringLiteral("&Next painting"), "NextPainting", this, [this] { StepRecent(false); });
    NextItem->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Right));
    RecentItem = addEntry(project, QStringLiteral("Recent pain&tings…"), "RecentPaintings", this,
                          [this] { ChangeTab(RecentItem); });
    project->addSeparator();
    addEntry(project, QStringLiteral("&Default"), "SetDefaults", this, &TForm1::SetDefaults);

    QMenu* tools = menuBar()->addMenu(QStringLiteral("&Tools"));
    AboutItem = addEntry(tools, QStringLiteral("&About…"), "ShowAbout", this, &TForm1::ShowAbout);
    tools->addSeparator();
    HelpItem = addEntry(tools, QStringLiteral("&Help"), "ShowHelp", this, &TForm1::ShowHelp);
    HelpItem->setShortcut(QKeySequence::HelpContents);
    UpdateItem = addEntry(tools, QStringLiteral("&Check for update…"), "ShowWebUpdate", this, &TForm1::ShowWebUpdate);
    PainterCtrlBtn = addEntry(tools, QStringLiteral("The &painter"), "PainterCtrlBtn", this,
                              [this] { ChangeTab(PainterCtrlBtn); });
    addEntry(tools, QStringLiteral("Set as &wallpaper…"), "SetWallpaper", this, &TForm1::SetWallpaper);
    SeamsItem = tools->addAction(QStringLiteral("Show plate &seams"));
    SeamsItem->setObjectName("ShowPlateSeams");
    SeamsItem->setCheckable(true);
    connect(SeamsItem, &QAction::toggled, this, &TForm1::updateSeamOverlay);

    for (const char* name : {"CreatePainting", "SaveGridora", "ExportBuildSheet", "SaveProject", "OpenProject",
                             "PaintFromSeed", "PaintFromLink", "PreviousPainting", "NextPainting", "RecentPaintings", "SetDefaults",
                             "ShowWebUpdate", "SetWallpaper"})
        paintingCommands.push_back(menuBar()->findChild<QAction*>(QString::fromLatin1(name)));
}

// The edit tab's commands, where the keys can be found. Ctrl+Z and Ctrl+Y reach the
// window's key preview only when these entries did not take them (a control that keeps
// them for itself has the focus, or the entry is off), so a press never acts twice.
void TForm1::createEditMenu()
{
    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    UndoItem = addEntry(edit, QStringLiteral("&Undo"), "ApplyHistory", this, &TForm1::ApplyHistory);
    UndoItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    RedoItem = addEntry(edit, QStringLiteral("&Redo"), "RedoEdit", this, &TForm1::RedoEdit);
    RedoItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y));
    addEntry(edit, QStringLiteral("&Transfer"), "CopyEditBitmap", this, &TForm1::CopyEditBitmap);
    edit->addSeparator();
    auto* modes = new QActionGroup(this);
    const std::array<std::pair<QString, const char*>, 3> captions{
        std::pair{QStringLiteral("&Cut"), "EditModeCut"}, std::pair{QStringLiteral("&Merge"), "EditModeMerge"},
        std::pair{QStringLiteral("R&ecolour"), "EditModeRecolour"}};
    for (std::size_t i = 0; i < captions.size(); ++i) {
        editModeItems[i] = edit->addAction(captions[i].first);
        editModeItems[i]->setObjectName(QString::fromLatin1(captions[i].second));
        editModeItems[i]->setCheckable(true);
        modes->addAction(editModeItems[i]);
    }
}

// The mode entries and the mode buttons show one choice; an entry chosen from the menu
// selects its button and brings the edit tab, where the mode acts, to the front.
void TForm1::connectEditModes()
{
    const std::array<QRadioButton*, 3> buttons{RBCut, RBMerge, RBRecolor};
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        QAction* item = editModeItems[i];
        QRadioButton* button = buttons[i];
        item->setChecked(button->isChecked());
        connect(button, &QRadioButton::toggled, item, &QAction::setChecked);
        connect(item, &QAction::triggered, this, [this, button] {
            button->setChecked(true);
            PageControl1->setCurrentWidget(TabPost);
        });
    }
}

void TForm1::connectControls()
{
    connect(controls, &ControlPanel::changed, this, &TForm1::controlChanged);

    connect(StartBtn, &QPushButton::clicked, this, &TForm1::StartGridora);
    for (QToolButton* button : {SizeCtrlBtn, ShapeCtrlBtn, ManualCtrlBtn, GenCtrlBtn})
        connect(button, &QToolButton::clicked, this, [this, button] { ChangeTab(button); });
    connectHelp();

    connectEditModes();

    connect(Button1, &QPushButton::clicked, this, &TForm1::CreateTruchetLines);
    connect(Button2, &QPushButton::clicked, this, &TForm1::CreateTriangles);
}

// What each action may do follows what the document holds: a painting at all, one made
// on baseplates, one with a seed to copy, and edits to take back.
// While a long job holds the commands, everything that would change the painting or
// start another job is off: the menu commands, "Create painting", the shares, the
// option panels and the edit view.
void TForm1::updateActions()
{
    const bool free = !commandsHeld;
    for (QAction* command : paintingCommands)
        command->setEnabled(free);
    ExportSheetItem->setEnabled(free && document.plates().layout.has_value());
    PrintItem->setEnabled(free && document.hasPainting());
    CopySeedItem->setEnabled(document.seed().has_value());
    UndoBtn->setEnabled(free && document.canUndo());
    RedoBtn->setEnabled(free && document.canRedo());
    UndoItem->setEnabled(UndoBtn->isEnabled());
    RedoItem->setEnabled(RedoBtn->isEnabled());
    const RecentPaintings& recent = keeping->recent();
    const bool anyRecent = recent.size() > 0;
    PreviousItem->setEnabled(free && anyRecent);
    NextItem->setEnabled(free && anyRecent && recent.cursor() < recent.size() - 1);
    StartBtn->setEnabled(free);
    PostView->setEnabled(free);
    controls->sharesRow()->setEnabled(free);
    for (QWidget* panel : options->allPanels())
        if (panel)
            panel->setEnabled(free);
    updateSeamOverlay();
}

void TForm1::holdCommands(bool held)
{
    commandsHeld = held;
    updateActions();
}

} // namespace gridora::shell
