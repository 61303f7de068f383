// What a change of a control updates on the panel itself: the shape labels and the type
// enabling, the share total, the coupled size spins and the size of the next painting,
// the swatch colours; and the achieved shares and style list the window hands in.
#include "panels/ControlPanel.h"

#include "panels/ColourSwatch.h"
#include "panels/ScopedFlag.h"
#include "dialogs/ShellDialogs.h"

#include "painting/PaintingSize.h"

#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>

#include <algorithm>

namespace gridora::shell {

namespace {

// One decimal with the decimal separator of the user's locale.
QString oneDecimal(double value)
{
    return QLocale().toString(value, 'f', 1);
}

QString percent(double share)
{
    return QStringLiteral("%1%").arg(share, 0, 'f', 1);
}

} // namespace

void ControlPanel::handle(ControlChange change, QObject* sender)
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
    case ControlChange::Size:
        // The plate list and counts set the quick size; the manual spins, the side ratio
        // and a change without sender set the manual size. A change the size handlers make
        // themselves changes no size and is not announced.
        if (sender == PlateBox || sender == HorSize || sender == VerSize) {
            if (SizeLock)
                return;
            SetQuickSize();
        } else {
            if (SizeLock || bmanu)
                return;
            SetManualSize(sender);
        }
        break;
    case ControlChange::Swatch:
    case ControlChange::SaveAtExit:
    case ControlChange::EdgeLine:
    case ControlChange::Style:
        break;
    }
    emit changed(change);
}

// The labels and enabling that follow the controls' values.
void ControlPanel::showDependents()
{
    SetType();
    ColourSpinChange();
    showSizeLabel();
    showBeadEnabling();
}

void ControlPanel::showSizeLabel()
{
    Label11->setText(QStringLiteral("Corrected for pen width: %1 x %2").arg(PaintWidth).arg(PaintHeight));
    NextSizeLabel->setText(QStringLiteral("Next painting: %1 x %2 pixels").arg(PaintWidth).arg(PaintHeight));
    const bool spinsShowSize = HorSpin->value() == PaintWidth && VerSpin->value() == PaintHeight;
    SizeRangeNote->setText(spinsShowSize ? QString()
                                         : QStringLiteral("The fields stop at %1 and %2; the next painting will be "
                                                          "%3 x %4 pixels.")
                                               .arg(HorSpin->minimum())
                                               .arg(HorSpin->maximum())
                                               .arg(PaintWidth)
                                               .arg(PaintHeight));
}

void ControlPanel::showBeadEnabling()
{
    const int plate = PlateBox->currentIndex();
    const bool pegBoard = plate > 0 && !isLegoBaseplate(plate);
    BeadBox->setEnabled(pegBoard);
    BeadLabel->setEnabled(pegBoard);
}

// Plate unit times plate count. The manual spins show the size within their range
// while the size itself stays exact. Without a selected plate the last size stays.
void ControlPanel::SetQuickSize()
{
    showBeadEnabling();
    ControlValues sized = values();
    if (!gridora::SetQuickSize(sized))
        return;
    PaintWidth = sized.paintWidth;
    PaintHeight = sized.paintHeight;
    {
        const ScopedFlag lock(SizeLock);
        HorSpin->setValue(sized.horSpin);
        VerSpin->setValue(sized.verSpin);
    }
    showSizeLabel();
}

// The size in pixels from the manual spins; with a side ratio selected the changed spin
// sets the other one (bmanu keeps that change from coming back here).
void ControlPanel::SetManualSize(QObject* sender)
{
    const ManualSize size = manualSize(HorSpin->value(), VerSpin->value(), RatioCombo->currentIndex(),
                                       sender == VerSpin ? ChangedSide::Height : ChangedSide::Width);
    PaintWidth = size.paintWidth;
    PaintHeight = size.paintHeight;
    {
        const ScopedFlag coupling(bmanu);
        if (size.setHorSpin)
            HorSpin->setValue(*size.setHorSpin);
        if (size.setVerSpin)
            VerSpin->setValue(*size.setVerSpin);
    }
    showSizeLabel();
}

void ControlPanel::BarChange()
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
}

void ControlPanel::ColourSpinChange()
{
    const int total = RedSpin->value() + BlueSpin->value() + YellowSpin->value() + WhiteSpin->value() +
                      BlackSpin->value();
    Label6->setText(QStringLiteral("%1%").arg(total));
    ShareTotalNote->setVisible(total != 100);
    ShareTotalNote->setToolTip(QStringLiteral("The shares add up to %1%, not 100%.")
                                   .arg(total));
}

// Depth and division shape only Type 1 paintings.
void ControlPanel::SetType()
{
    const bool typeOne = RBType1->isChecked();
    for (QWidget* typeOneOnly : std::initializer_list<QWidget*>{IterBar, Label5, RatioBar, Label7})
        typeOneOnly->setEnabled(typeOne);
    BarChange();
}

// The palette is read from the swatches with every snapshot, so the swatch itself is all
// that changes. The dialog belongs to the window that holds the swatch (the option
// window for the lines); a cancelled dialog is announced as well.
void ControlPanel::SetPaintColours(ColourSwatch* swatch)
{
    static const std::array<const char*, 6> names{"red areas", "blue areas", "yellow areas",
                                                  "white areas", "black areas", "the lines"};
    const auto index = std::size_t(std::find(Shape.begin(), Shape.end(), swatch) - Shape.begin());
    const QString title = QStringLiteral("Colour of %1").arg(QLatin1String(names[index]));
    const QColor chosen = dialogs.askColour(swatch, swatch->colour(), title);
    if (chosen.isValid())
        swatch->setColour(chosen);
    emit changed(ControlChange::Swatch);
}

void ControlPanel::showAchievedShares(const ClassShares& shares)
{
    for (std::size_t i = 0; i < 5; ++i)
        Achieved[i]->setText(percent(shares[i + 1]));
    Achieved[5]->setText(QStringLiteral("Lines ") + percent(shares[LineColour]));
}

void ControlPanel::clearAchievedShares()
{
    for (QLabel* label : Achieved)
        label->clear();
}

void ControlPanel::setStyleNames(const QStringList& names)
{
    const QSignalBlocker quiet(StyleCombo);
    StyleCombo->clear();
    StyleCombo->addItems(names);
    StyleCombo->setCurrentIndex(-1);
}

void ControlPanel::selectStyle(const QString& name)
{
    StyleCombo->setCurrentIndex(StyleCombo->findText(name));
}

QString ControlPanel::styleName() const
{
    return StyleCombo->currentText();
}

} // namespace gridora::shell
