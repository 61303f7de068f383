// What a change of the control panel starts: a painting for the shape bars and the type,
// a re-colouring for the shares, swatches and the edge line, the size label for the size
// panels.
#include "window/MainForm.h"

#include "document/PaintingKeeper.h"

#include "window/ChangeCompressor.h"
#include "panels/ScopedFlag.h"

#include <QLabel>
#include <QStatusBar>

#include <cmath>

namespace gridora::shell {

int TForm1::ScaledDim(int dim) const
{
    const float factor = float(logicalDpiX()) / 96.0f;
    return int(std::nearbyint(double(dim) * double(factor)));
}

// The panel has brought its own labels and coupled controls up to date already.
// "Automatic refresh" acts only once the controls are ready; a swatch colours anew
// whenever it is on.
void TForm1::controlChanged(ControlChange change)
{
    const ControlValues values = readControls();
    switch (change) {
    case ControlChange::ShapeBar:
    case ControlChange::Type:
        if (ControlsReady && values.autoRefresh)
            paintLatestShape();
        break;
    case ControlChange::Share:
        // The current areas are coloured anew by the Type 1 finishing, whatever type made them.
        if (ControlsReady && values.autoRefresh)
            document.colourAnew(values, PaintingDocument::Finishing::TypeOne);
        break;
    case ControlChange::Swatch:
        if (values.autoRefresh)
            recolourPainting();
        break;
    case ControlChange::EdgeLine:
        // The edge band is drawn or left out by the finishing: the painting is finished
        // anew, as a colour change does.
        if (ControlsReady && values.autoRefresh)
            recolourPainting();
        break;
    case ControlChange::Size:
        // The panel shows the next painting's size itself; the label beside the seed is
        // the painting's on screen.
        break;
    case ControlChange::SaveAtExit:
        noteSavedSettings();
        break;
    case ControlChange::Style:
        SetVisualStyle();
        break;
    }
}

QSize TForm1::nextPaintingSize() const
{
    const ControlValues values = controls->values();
    return {values.paintWidth, values.paintHeight};
}

// The size of the painting on screen, beside its seed; the size panels show the size of
// the next one. Before the first painting there is none to show.
void TForm1::showSizeLabel()
{
    if (!document.hasPainting()) {
        Label8->clear();
        return;
    }
    Label8->setText(
        QStringLiteral("Size: %1 x %2 pixels").arg(document.painting().width).arg(document.painting().height));
}

// Saved settings are read at start only without "Start with default settings": say so
// once, when saving at exit is switched on.
void TForm1::noteSavedSettings()
{
    const ControlValues values = readControls();
    if (values.autoSave && values.startDefaults && !defaultsNoteShown) {
        defaultsNoteShown = true;
        statusBar()->showMessage(QStringLiteral("The settings saved at exit are used at start only when "
                                                "\"Start with default settings\" is off."),
                                 10000);
    }
}

// A painting for the bars as they are now. Changes that arrive while it is being made (a
// quick drag queues many) are folded into one more painting of the latest values once
// the window has handled them, so it never works through stale paintings.
void TForm1::paintLatestShape()
{
    keeping->foldContinuousChange();
    shapeChanges->request();
}

} // namespace gridora::shell
