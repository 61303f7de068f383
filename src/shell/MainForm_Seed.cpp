// The seed of the current painting: shown under the size label, copied to the
// clipboard, and typed in to paint that painting again ("Project" > "Paint from seed…").
#include "MainForm.h"

#include "PaintingView.h"

#include <QApplication>
#include <QClipboard>
#include <QInputDialog>
#include <QLabel>
#include <QPlainTextEdit>

#include <limits>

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
    if (const auto seed = document.seed())
        QApplication::clipboard()->setText(QString::number(*seed));
}

void TForm1::PaintFromSeed()
{
    QInputDialog ask(this);
    ask.setObjectName("SeedDialog");
    ask.setWindowTitle(QStringLiteral("Paint from seed"));
    ask.setLabelText(QStringLiteral("Seed (the current settings and size apply):"));
    ask.setInputMode(QInputDialog::TextInput);
    if (const auto seed = document.seed())
        ask.setTextValue(QString::number(*seed));
    if (ask.exec() != QDialog::Accepted)
        return;
    const QString typed = ask.textValue().trimmed();
    bool number = false;
    const qulonglong value = typed.toULongLong(&number, 10);
    if (!number || value > std::numeric_limits<std::uint32_t>::max()) {
        dialogs->showError(this, QStringLiteral("\"%1\" is not a seed: enter a whole number from 0 to %2.")
                                     .arg(typed)
                                     .arg(std::numeric_limits<std::uint32_t>::max()));
        return;
    }

    // Like "Create painting": a new painting whose edit history starts empty.
    const PaintStatus status = document.repaintFromSeed(readControls(), std::uint32_t(value));
    if (status != PaintStatus::Painted) {
        dialogs->showError(this, QStringLiteral("No painting: the canvas is too small for this painting type."));
        return;
    }
    if (!BatchRunning)
        Dump->clear();
    showNewPainting(status);
}

} // namespace gridora::shell
