// The recent paintings' commands and panel ("Project" > "Previous painting", "Next
// painting", "Recent paintings…"), and the wiring of the PaintingKeeper, which keeps
// the list, the recovery file and the start's question.
#include "window/MainForm.h"

#include "document/PaintingKeeper.h"
#include "views/RecentPanel.h"

#include <QApplication>
#include <QStatusBar>

#include <memory>
#include <utility>

namespace gridora::shell {

// Before the widgets: the keeper with the store beside the document, and this program's
// recovery file. What only the window knows it is asked for.
void TForm1::openKeeping()
{
    PaintingKeeper::Hooks hooks;
    hooks.controls = [this] { return readControls(); };
    hooks.askYesNo = [this](const QString& title, const QString& question) {
        return dialogs->askYesNo(dialogParent(), title, question);
    };
    hooks.showError = [this](const QString& message) { dialogs->showError(dialogParent(), message); };
    hooks.dragging = [] { return QApplication::mouseButtons() != Qt::NoButton; };
    hooks.batchRunning = [this] { return BatchRunning; };
    keeping = std::make_unique<PaintingKeeper>(document, appFolders.dataDir, std::move(hooks));
    connect(keeping.get(), &PaintingKeeper::note, this, [this](const QString& text) { statusBar()->showMessage(text); });
    connect(keeping.get(), &PaintingKeeper::listChanged, this, &TForm1::recentListChanged);
}

QWidget* TForm1::createRecentPanel()
{
    recentPanel = new RecentPanel;
    connect(recentPanel, &RecentPanel::entryChosen, this, &TForm1::RestoreRecent);
    connect(recentPanel, &RecentPanel::problem, this,
            [this](const QString& problem) { statusBar()->showMessage(QStringLiteral("Recent paintings: %1").arg(problem)); });
    return recentPanel;
}

void TForm1::fillRecentList()
{
    recentPanel->showEntries(keeping->recent());
}

// Previous and Next follow the list, and so does the panel while it is open.
void TForm1::recentListChanged()
{
    updateActions();
    if (recentPanel->isVisible())
        fillRecentList();
}

void TForm1::StepRecent(bool back)
{
    ControlValues values = readControls();
    if (const FileResult result = document.stepRecent(back, values); !result)
        statusBar()->showMessage(QString::fromStdString(result.message), 5000);
}

// The painting on screen goes on the list first, so nothing is lost by the choice.
void TForm1::RestoreRecent(std::uint64_t id)
{
    ControlValues values = readControls();
    if (const FileResult result = document.restoreRecentEntry(id, values); !result)
        dialogs->showError(dialogParent(), QString::fromStdString(result.message));
}

} // namespace gridora::shell
