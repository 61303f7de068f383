/*
 * Reads a typed seed and asks the user for one. readSeedText checks the text. The dialog's accept
 * calls it and either stores the seed and closes, or shows the reason under the field, where it
 * stays until the next edit hides it.
 */
#include "dialogs/SeedDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <limits>

namespace gridora::shell {

SeedText readSeedText(const QString& typed)
{
    constexpr auto largest = std::numeric_limits<std::uint32_t>::max();
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return {std::nullopt, QStringLiteral("Enter a seed: a whole number from 0 to %1.").arg(largest)};
    bool number = false;
    // Only base 10 is read, so "0x10" and "1e3" are rejected, while " 42 " gives 42 after
    // trimming.
    const qulonglong value = text.toULongLong(&number, 10);
    // A number past the 32-bit range is refused, not wrapped: "4294967296" gets the message.
    if (!number || value > largest)
        return {std::nullopt,
                QStringLiteral("\"%1\" is not a seed: enter a whole number from 0 to %2.").arg(text).arg(largest)};
    return {std::uint32_t(value), QString()};
}

SeedDialog::SeedDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SeedDialog"));
    setWindowTitle(QStringLiteral("Paint from seed"));
    auto* prompt = new QLabel(QStringLiteral("Seed (the current settings and size apply):"), this);
    entry = new QLineEdit(this);
    entry->setObjectName(QStringLiteral("SeedEdit"));
    prompt->setBuddy(entry);
    message = new QLabel(this);
    message->setObjectName(QStringLiteral("SeedMessage"));
    message->setWordWrap(true);
    // Stays hidden until an OK on invalid text gives it a reason to show.
    message->hide();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &SeedDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &SeedDialog::reject);
    // Whatever the user types next is a new attempt; the old reason no longer applies.
    connect(entry, &QLineEdit::textEdited, message, &QLabel::hide);

    auto* column = new QVBoxLayout(this);
    column->addWidget(prompt);
    column->addWidget(entry);
    column->addWidget(message);
    column->addWidget(buttons);
    setMinimumWidth(360);
}

void SeedDialog::setSeed(std::optional<std::uint32_t> seed)
{
    entry->setText(seed ? QString::number(*seed) : QString());
    // The text is selected so that typing replaces the old seed.
    entry->selectAll();
}

void SeedDialog::accept()
{
    const SeedText read = readSeedText(entry->text());
    if (!read.seed) {
        message->setText(read.problem);
        message->show();
        adjustSize();  // room for the whole message
        entry->setFocus();
        // Focus goes back to the field with its text selected, ready to be typed over.
        entry->selectAll();
        return;
    }
    // The seed is stored before QDialog::accept, so seed() is already valid when exec() returns.
    chosen = *read.seed;
    QDialog::accept();
}

} // namespace gridora::shell
