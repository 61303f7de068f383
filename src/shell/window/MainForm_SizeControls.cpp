// The size and shape controls: quick and manual size, the shape bars and their
// labels, the colour shares and the type buttons, and what each change starts.
#include "window/MainForm.h"

#include "window/ChangeCompressor.h"
#include "window/ScopedFlag.h"
#include "panels/ToggleSwitch.h"

#include "painting/PaintingSize.h"

#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QRadioButton>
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

// What each kind of control change starts.
void TForm1::controlChanged(ControlChange change, QObject* sender)
{
    switch (change) {
    case ControlChange::ShapeBar:
        BarChange();
        break;
    case ControlChange::Type:
        SetType();
        break;
    case ControlChange::Share:
        ColourSpinChange();
        break;
    case ControlChange::QuickSize:
        SetQuickSize();
        break;
    case ControlChange::ManualSize:
        SetManualSize(sender);
        break;
    }
}

void TForm1::showSizeLabels()
{
    const int width = controls->paintWidth(), height = controls->paintHeight();
    Label8->setText(QStringLiteral("Size: %1 x %2 pixels").arg(width).arg(height));
    controls->Label11->setText(QStringLiteral("Corrected for pen width: %1 x %2").arg(width).arg(height));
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
    controls->setPaintSize(values.paintWidth, values.paintHeight);
    showSizeLabels();
    const ScopedFlag lock(SizeLock);
    controls->HorSpin->setValue(values.horSpin);
    controls->VerSpin->setValue(values.verSpin);
}

// The size in pixels from the manual spins; with an aspect ratio selected the changed
// spin sets the other one (bmanu keeps that change from coming back here).
void TForm1::SetManualSize(QObject* sender)
{
    if (SizeLock || bmanu)
        return;
    const ManualSize size =
        manualSize(controls->HorSpin->value(), controls->VerSpin->value(), controls->RatioCombo->currentIndex(),
                   sender == controls->VerSpin ? ChangedSide::Height : ChangedSide::Width);
    controls->setPaintSize(size.paintWidth, size.paintHeight);
    {
        const ScopedFlag coupling(bmanu);
        if (size.setHorSpin)
            controls->HorSpin->setValue(*size.setHorSpin);
        if (size.setVerSpin)
            controls->VerSpin->setValue(*size.setVerSpin);
    }
    showSizeLabels();
}

void TForm1::BarChange()
{
    controls->Label1->setText(QStringLiteral("Grid size: %1").arg(2 * controls->GridSize->value()));
    controls->Label2->setText(QStringLiteral("Area: %1%").arg(oneDecimal(controls->MinBar->value() / 5.0)));
    controls->Label3->setText(QStringLiteral("Pen width: %1").arg(controls->WidthBar->value()));
    controls->Label5->setText(QStringLiteral("Depth: %1").arg(controls->IterBar->value()));
    controls->Label7->setText(QStringLiteral("Division: %1").arg(oneDecimal(controls->RatioBar->value() / 10.0)));
    if (controls->RBType1->isChecked())
        controls->Label10->setText(QStringLiteral("Ratio: %1").arg(oneDecimal(controls->MaxCellBar->value() / 10.0)));
    else
        controls->Label10->setText(QStringLiteral("Surface: %1%").arg(controls->MaxCellBar->value()));
    // GridUnit is 2 x the controls->GridSize position in every snapshot of the controls.
    if (ControlsReady && controls->SWAuto->isChecked())
        paintLatestShape();
}

// A painting for the bars as they are now. Changes that arrive while it is being made (a
// quick drag queues many) are folded into one more painting of the latest values once
// the window has handled them, so it never works through stale paintings.
void TForm1::paintLatestShape()
{
    shapeChanges->request();
}

// The total of the shares; with automatic refresh the current areas are coloured anew
// by the Type 1 finishing, whatever type made them.
void TForm1::ColourSpinChange()
{
    const int total = controls->RedSpin->value() + controls->BlueSpin->value() + controls->YellowSpin->value() + controls->WhiteSpin->value() +
                      controls->BlackSpin->value();
    controls->Label6->setText(QStringLiteral("%1%").arg(total));
    if (ControlsReady && controls->SWAuto->isChecked()) {
        document.colourAnew(readControls(), PaintingDocument::Finishing::TypeOne);
        showPainting();
    }
}

void TForm1::SetType()
{
    const bool typeOne = controls->RBType1->isChecked();
    for (QWidget* typeOneOnly : std::initializer_list<QWidget*>{controls->IterBar, controls->Label5, controls->RatioBar, controls->Label7})
        typeOneOnly->setEnabled(typeOne);
    BarChange();
}

} // namespace gridora::shell
