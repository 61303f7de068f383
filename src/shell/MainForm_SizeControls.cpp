// The size and shape controls: quick and manual size, the shape bars and their
// labels, the colour shares and the type buttons, and what each change starts.
#include "MainForm.h"

#include "PaintingView.h"
#include "ToggleSwitch.h"

#include "painting/Finishing.h"
#include "painting/PaintingSize.h"

#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSpinBox>

#include <cmath>

namespace gridora::shell {

namespace {

// One decimal with the decimal separator of the user's locale.
QString oneDecimal(double value)
{
    return QLocale().toString(value, 'f', 1);
}

} // namespace

int TForm1::ScaledDim(int dim) const
{
    const float factor = float(logicalDpiX()) / 96.0f;
    return int(std::nearbyint(double(dim) * double(factor)));
}

void TForm1::showSizeLabels()
{
    Label8->setText(QStringLiteral("Size: %1 x %2 pixels").arg(PaintWidth).arg(PaintHeight));
    Label11->setText(QStringLiteral("Corrected for pen width: %1 x %2").arg(PaintWidth).arg(PaintHeight));
}

// Plate unit times plate count. The manual spins show the size within their range
// while the size itself stays exact. Without a selected plate the last size stays.
void TForm1::SetQuickSize()
{
    if (SizeLock)
        return;
    ControlValues values = readControls();
    if (!gridora::SetQuickSize(values))
        return;
    PaintWidth = values.paintWidth;
    PaintHeight = values.paintHeight;
    showSizeLabels();
    QScopedValueRollback lock(SizeLock, true);
    HorSpin->setValue(values.horSpin);
    VerSpin->setValue(values.verSpin);
}

// The size in pixels from the manual spins; with an aspect ratio selected the changed
// spin sets the other one (bmanu keeps that change from coming back here).
void TForm1::SetManualSize(QObject* sender)
{
    if (SizeLock || bmanu)
        return;
    const ManualSize size = manualSize(HorSpin->value(), VerSpin->value(), RatioCombo->currentIndex(),
                                       sender == VerSpin ? ChangedSide::Height : ChangedSide::Width);
    PaintWidth = size.paintWidth;
    PaintHeight = size.paintHeight;
    {
        QScopedValueRollback guard(bmanu, true);
        if (size.setHorSpin)
            HorSpin->setValue(*size.setHorSpin);
        if (size.setVerSpin)
            VerSpin->setValue(*size.setVerSpin);
    }
    showSizeLabels();
}

void TForm1::BarChange()
{
    Label1->setText(QStringLiteral("Grid size: %1").arg(2 * GridSize->value()));
    Label2->setText(QStringLiteral("Area: %1%").arg(oneDecimal(MinBar->value() / 5.0)));
    Label3->setText(QStringLiteral("Pen width: %1").arg(WidthBar->value()));
    Label5->setText(QStringLiteral("Depth: %1").arg(IterBar->value()));
    Label7->setText(QStringLiteral("Division: %1").arg(oneDecimal(RatioBar->value() / 10.0)));
    if (RBType1->isChecked())
        Label10->setText(QStringLiteral("Ratio: %1").arg(oneDecimal(MaxCellBar->value() / 10.0)));
    else
        Label10->setText(QStringLiteral("Surface: %1%").arg(MaxCellBar->value()));
    // GridUnit is 2 x the GridSize position in every snapshot of the controls.
    if (ControlsReady && SWAuto->isChecked())
        StartGridora();
}

// The total of the shares; with automatic refresh the current areas are coloured anew
// by the Type 1 finishing, whatever type made them.
void TForm1::ColourSpinChange()
{
    const int total = RedSpin->value() + BlueSpin->value() + YellowSpin->value() + WhiteSpin->value() +
                      BlackSpin->value();
    Label6->setText(QStringLiteral("%1%").arg(total));
    if (ControlsReady && SWAuto->isChecked()) {
        // The finishing re-sorts the table: no edit record may outlive it.
        history.clear();
        PostProcess(*paintingModel, readControls());
        showPainting();
    }
}

void TForm1::SetType()
{
    const bool typeOne = RBType1->isChecked();
    for (QWidget* typeOneOnly : std::initializer_list<QWidget*>{IterBar, Label5, RatioBar, Label7})
        typeOneOnly->setEnabled(typeOne);
    BarChange();
}

} // namespace gridora::shell
