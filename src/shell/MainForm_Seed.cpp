// The seed of the current painting: shown under the size label, copied to the
// clipboard, and typed in to paint that painting again ("Project" > "Paint from seed…").
#include "MainForm.h"

#include "PaintingView.h"

#include "plates/SeedRepaint.h"

#include <QApplication>
#include <QClipboard>
#include <QInputDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <limits>

namespace gridora::shell {

void TForm1::createSeedLabel()
{
    SeedLabel = new QLabel(Label8->parentWidget());
    SeedLabel->setObjectName("SeedLabel");
    SeedLabel->setAlignment(Qt::AlignCenter);
    SeedLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    SeedLabel->setToolTip(QStringLiteral("The seed this painting started from; \"Project\" > "
                                         "\"Paint from seed…\" paints it again"));
    if (auto* column = qobject_cast<QVBoxLayout*>(Label8->parentWidget()->layout()))
        column->insertWidget(column->indexOf(Label8) + 1, SeedLabel);
    showSeed();
}

// Before the first painting the canvas has no seed worth showing.
void TForm1::showSeed()
{
    const bool painted = !ResultView->picture().isNull();
    SeedLabel->setText(painted ? QStringLiteral("Seed: %1").arg(paintingModel->seed) : QString());
    CopySeedItem->setEnabled(painted);
}

void TForm1::CopySeed()
{
    if (!ResultView->picture().isNull())
        QApplication::clipboard()->setText(QString::number(paintingModel->seed));
}

void TForm1::PaintFromSeed()
{
    QInputDialog ask(this);
    ask.setObjectName("SeedDialog");
    ask.setWindowTitle(QStringLiteral("Paint from seed"));
    ask.setLabelText(QStringLiteral("Seed (the current settings and size apply):"));
    ask.setInputMode(QInputDialog::TextInput);
    if (!ResultView->picture().isNull())
        ask.setTextValue(QString::number(paintingModel->seed));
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
    const ControlValues values = readControls();
    if (!RepaintFromSeed(*paintingModel, values, generator, std::uint32_t(value))) {
        dialogs->showError(this, QStringLiteral("No painting: the canvas is too small for this painting type."));
        return;
    }
    if (!BatchRunning)
        Dump->clear();
    history.clear();
    showNewPainting(true);
}

} // namespace gridora::shell
