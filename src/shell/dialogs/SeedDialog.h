#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>
#include <optional>

class QLabel;
class QLineEdit;

namespace gridora::shell {

// The seed a typed text names, or why it names none.
struct SeedText
{
    std::optional<std::uint32_t> seed;  // set when the text is a seed
    QString problem;                    // otherwise the reason, to show the user
};

// A seed is a whole number from 0 to 4294967295; blanks around it are ignored.
SeedText readSeedText(const QString& typed);

// Asks for the seed of a painting to paint again. OK closes it only on a valid seed; on
// any other text it stays open and says beneath the field why, until the text changes.
class SeedDialog : public QDialog
{
    Q_OBJECT
public:
    explicit SeedDialog(QWidget* parent = nullptr);

    // The text the field starts with: the current painting's seed, when it has one.
    void setSeed(std::optional<std::uint32_t> seed);
    // The seed the user confirmed; meaningful once the dialog was accepted.
    std::uint32_t seed() const { return chosen; }

    void accept() override;

private:
    QLineEdit* entry;
    QLabel* message;
    std::uint32_t chosen = 0;
};

} // namespace gridora::shell
