/*
 * Builds the print options dialog from a starting PrintChoice and reads its controls back into
 * one. The radio buttons and the poster box call updateControls, which keeps only the fields that
 * apply enabled and moves off fit-to-page while a poster is chosen. unitChanged rescales the width
 * field when the unit changes, and shownUnit remembers the unit the field shows so that choice()
 * can turn it back into millimetres.
 */
#include "printing/PrintOptionsDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace gridora::shell {

namespace {
// Upper bound of the width in millimetres; unitChanged divides it into the shown unit.
constexpr double MaxWidthMm = 10000;
}

PrintOptionsDialog::PrintOptionsDialog(const PrintChoice& start, QWidget* parent)
    : QDialog(parent),
      fit(new QRadioButton(tr("Fit to the page"), this)),
      byWidth(new QRadioButton(tr("Width"), this)),
      byResolution(new QRadioButton(tr("Resolution"), this)),
      width(new QDoubleSpinBox(this)),
      unit(new QComboBox(this)),
      resolution(new QSpinBox(this)),
      poster(new QCheckBox(tr("Poster on several sheets"), this)),
      overlap(new QDoubleSpinBox(this))
{
    setWindowTitle(tr("Print"));
    // Object names let the dialog and each control be found by name.
    setObjectName(QStringLiteral("PrintOptions"));
    fit->setObjectName(QStringLiteral("PrintFit"));
    byWidth->setObjectName(QStringLiteral("PrintByWidth"));
    byResolution->setObjectName(QStringLiteral("PrintByResolution"));
    width->setObjectName(QStringLiteral("PrintWidth"));
    unit->setObjectName(QStringLiteral("PrintUnit"));
    resolution->setObjectName(QStringLiteral("PrintResolution"));
    poster->setObjectName(QStringLiteral("PrintPoster"));
    overlap->setObjectName(QStringLiteral("PrintOverlap"));

    unit->addItems({tr("mm"), tr("cm"), tr("in")});
    width->setDecimals(1);
    // Range and value are in millimetres because the unit box starts at mm, matching shownUnit.
    width->setRange(1, MaxWidthMm);
    width->setValue(start.widthMm);
    resolution->setRange(1, 10000);
    resolution->setSuffix(tr(" dpi"));
    // The spin box holds whole dots per inch, so a fractional start is cut: 300.7 becomes 300.
    resolution->setValue(int(start.dotsPerInch));
    overlap->setRange(0, 100);
    overlap->setDecimals(1);
    overlap->setSuffix(tr(" mm"));
    overlap->setValue(start.overlapMm);
    poster->setChecked(start.poster);
    (start.size == PrintChoice::Size::Width        ? byWidth
     : start.size == PrintChoice::Size::Resolution ? byResolution
                                                   : fit)
        ->setChecked(true);

    auto* grid = new QGridLayout;
    grid->addWidget(fit, 0, 0, 1, 3);
    grid->addWidget(byWidth, 1, 0);
    grid->addWidget(width, 1, 1);
    grid->addWidget(unit, 1, 2);
    grid->addWidget(byResolution, 2, 0);
    grid->addWidget(resolution, 2, 1);
    grid->addWidget(poster, 3, 0, 1, 2);
    grid->addWidget(overlap, 3, 2);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // toggled fires for the button turned off as well as the one turned on, so one click may run
    // updateControls twice; it only sets states, so the repeat does no harm.
    for (QRadioButton* r : {fit, byWidth, byResolution})
        connect(r, &QRadioButton::toggled, this, &PrintOptionsDialog::updateControls);
    connect(poster, &QCheckBox::toggled, this, &PrintOptionsDialog::updateControls);
    connect(unit, &QComboBox::currentIndexChanged, this, &PrintOptionsDialog::unitChanged);
    // Sets the first enabled states and moves a start that has both poster and fit-to-page onto
    // Width.
    updateControls();
}

PrintChoice PrintOptionsDialog::choice() const
{
    PrintChoice c;
    c.size = byWidth->isChecked()        ? PrintChoice::Size::Width
             : byResolution->isChecked() ? PrintChoice::Size::Resolution
                                         : PrintChoice::Size::FitToPage;
    // The width is handed out in millimetres whatever unit is shown.
    c.widthMm = millimetres(width->value(), shownUnit);
    c.dotsPerInch = resolution->value();
    c.poster = poster->isChecked();
    c.overlapMm = overlap->value();
    return c;
}

void PrintOptionsDialog::updateControls()
{
    // Checking byWidth unchecks fit, since the radio buttons share a parent, and re-enters
    // updateControls through toggled before this call goes on.
    if (poster->isChecked() && fit->isChecked())
        byWidth->setChecked(true);
    fit->setEnabled(!poster->isChecked());
    width->setEnabled(byWidth->isChecked());
    unit->setEnabled(byWidth->isChecked());
    resolution->setEnabled(byResolution->isChecked());
    overlap->setEnabled(poster->isChecked());
}

// The width keeps its length when the unit changes.
void PrintOptionsDialog::unitChanged()
{
    // The length is read in the old unit before shownUnit changes; that order is what keeps the
    // length.
    const double mm = millimetres(width->value(), shownUnit);
    shownUnit = LengthUnit(unit->currentIndex());
    // Millimetres in one shown unit: with 10 mm to the centimetre, 200 mm is shown as 20.00 cm
    // within a range of 0.1 to 1000.
    const double perUnit = millimetres(1, shownUnit);
    width->setDecimals(shownUnit == LengthUnit::Millimetre ? 1 : 2);
    // Decimals and range go before the value, so it is neither rounded to the old precision nor
    // clamped to the old range: 5 mm becomes 0.20 in at 25.4 mm to the inch, where the millimetre
    // minimum of 1 would have clamped it.
    width->setRange(1 / perUnit, MaxWidthMm / perUnit);
    width->setValue(mm / perUnit);
}

} // namespace gridora::shell
