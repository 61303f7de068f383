// The seed of the current painting: shown under the size label, copied to the
// clipboard, and typed in to paint that painting again ("Project" > "Paint from seed…").
#include "window/MainForm.h"

#include "views/PaintingView.h"
#include "dialogs/SeedDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStatusBar>

namespace gridora::shell {

// Before the first painting the canvas has no seed worth showing; a painting read from
// a project has none.
void TForm1::showSeed()
{
    if (!document.hasPainting())
        SeedLabel->setText(QString());
    else if (const auto seed = document.seed())
        SeedLabel->setText(QStringLiteral("Seed: %1").arg(*seed));
    else
        SeedLabel->setText(QStringLiteral("Seed: –"));
}

void TForm1::CopySeed()
{
    if (const auto seed = document.seed()) {
        QApplication::clipboard()->setText(QString::number(*seed));
        statusBar()->showMessage(QStringLiteral("Copied seed %1 to the clipboard").arg(*seed), 8000);
    }
}

// The dialog stays open on a text that is no seed, saying why, so only a seed or a
// cancel leaves it; a cancel changes nothing.
void TForm1::PaintFromSeed()
{
    SeedDialog ask(dialogParent());
    ask.setSeed(document.seed());
    if (ask.exec() != QDialog::Accepted)
        return;

    // Like "Create painting": a new painting whose edit history starts empty.
    const PaintStatus status = document.repaintFromSeed(readControls(), ask.seed());
    if (status != PaintStatus::Painted) {
        dialogs->showError(dialogParent(), QStringLiteral("No painting: the canvas is too small for this painting type."));
        return;
    }
    if (!BatchRunning)
        Dump->clear();
}

} // namespace gridora::shell
