#pragma once

#include "printing/PrintedPages.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QRadioButton;
class QSpinBox;

namespace gridora::shell {

// The print options before the preview: fitted to the page, at a width in mm, cm or
// inches, or at a resolution; one page or a poster with its overlap. A poster needs a
// size, so "Fit to the page" is off while the poster is on.
class PrintOptionsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PrintOptionsDialog(const PrintChoice& start, QWidget* parent = nullptr);

    // The options as the controls show them; a width is in millimetres whatever the unit.
    PrintChoice choice() const;

private:
    void updateControls();
    void unitChanged();

    QRadioButton* fit;
    QRadioButton* byWidth;
    QRadioButton* byResolution;
    QDoubleSpinBox* width;
    QComboBox* unit;
    QSpinBox* resolution;
    QCheckBox* poster;
    QDoubleSpinBox* overlap;
    LengthUnit shownUnit = LengthUnit::Millimetre;
};

} // namespace gridora::shell
