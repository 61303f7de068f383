// The edit tab: the edit tools under the mouse, the mode buttons and their cursors, the
// edit colours, "Transfer" and "Undo"; and the palette swatches of the result tab and
// the options, which colour the painting anew.
#include "window/MainForm.h"

#include "panels/ColourSwatch.h"
#include "views/EditCursors.h"
#include "views/PaintingView.h"
#include "panels/ToggleSwitch.h"


#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>

#include <algorithm>

namespace gridora::shell {

namespace {

// Shape0: a teal ring, 2 pixels wide, around the chosen edit colour. Presses go through
// it to the swatch beneath.
class SelectionRing : public QWidget
{
public:
    explicit SelectionRing(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        resize(28, 28);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(QPen(QColor(0, 128, 128), 2));
        painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
};

// The colour index each edit swatch chooses, in the order of editSwatches
// (Shape10, Shape9, Shape8, Shape7, Shape11).
constexpr std::array<int, 5> SwatchColourIndex{Red, Blue, Yellow, White, Black};

} // namespace

void TForm1::connectEditTab()
{
    Shape0 = new SelectionRing(ColorPanel);
    Shape0->setObjectName(QStringLiteral("Shape0"));
    Shape0->move(editSwatches[0]->x() - 2, editSwatches[0]->y() - 2);
    Shape0->raise();
    // The bar keeps its layout while the colours are hidden in merge and cut mode.
    QSizePolicy keepPlace = ColorPanel->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    ColorPanel->setSizePolicy(keepPlace);
    Label0 = new QLabel(QStringLiteral("Position: 0, 0"), TabPost);
    Label0->setObjectName(QStringLiteral("Label0"));
    Label0->hide();

    connect(PostView, &PaintingView::mousePressed, this, &TForm1::PostViewMouseDown);
    connect(PostView, &PaintingView::mouseReleased, this, &TForm1::PostViewMouseUp);
    connect(PostView, &PaintingView::mouseMoved, this, &TForm1::PostViewMouseMove);
    for (QRadioButton* mode : {RBRecolor, RBMerge, RBCut})
        connect(mode, &QRadioButton::toggled, this, [this](bool selected) {
            if (selected)
                PostGUI();
        });
    for (ColourSwatch* swatch : editSwatches)
        connect(swatch, &ColourSwatch::pressed, this, [this, swatch] { ShapeMouseDown(swatch); });
    // The edit colours are the palette's: a recolour paints with them.
    const auto showEditColours = [this] {
        const Palette palette = readControls().palette();
        for (std::size_t i = 0; i < editSwatches.size(); ++i)
            editSwatches[i]->setRgb(palette[std::size_t(SwatchColourIndex[i])]);
    };
    connect(controls, &ControlPanel::paletteChanged, this, showEditColours);
    showEditColours();
    connect(CopyBtn, &QPushButton::clicked, this, &TForm1::CopyEditBitmap);
    connect(UndoBtn, &QPushButton::clicked, this, &TForm1::ApplyHistory);
    connect(RedoBtn, &QPushButton::clicked, this, &TForm1::RedoEdit);
    for (QWidget* control : std::initializer_list<QWidget*>{CopyBtn, UndoBtn, RedoBtn, RBCut, RBMerge, RBRecolor})
        control->setEnabled(true);
    PostGUI();
}

// Any button acts. A press beside the picture stores its point but edits nothing: with
// "Cut to grid" a point just beyond the picture could otherwise snap into it.
void TForm1::PostViewMouseDown(Qt::MouseButton, Qt::KeyboardModifiers shift, QPoint position)
{
    DownPoint = PostView->toPicture(position);
    if (!PostView->pictureRect().contains(position))
        return;
    const ControlValues current = readControls();
    if (RBRecolor->isChecked()) {
        document.recolour(current, DownPoint.x(), DownPoint.y(), EditColour);
    } else if (RBCut->isChecked()) {
        const EditResult cut = document.cut(current, DownPoint.x(), DownPoint.y(),
                                            shift.testFlag(Qt::ControlModifier), current.cutToGrid);
        if (cut.refusal == EditRefusal::TableFull)
            statusBar()->showMessage(
                QStringLiteral("Nothing cut: the painting holds the most areas it can (%1).").arg(AreaCapacity), 8000);
        else if (cut.refusal == EditRefusal::HiddenPart)
            statusBar()->showMessage(QStringLiteral("Nothing cut: a part would be no wider than the lines (%1 px) "
                                                    "and would not show. Cut further from the lines.")
                                         .arg(current.widthBar),
                                     8000);
    }
}

void TForm1::PostViewMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, QPoint position)
{
    if (!RBMerge->isChecked() || !PostView->pictureRect().contains(position))
        return;
    const QPoint up = PostView->toPicture(position);
    const EditResult merged = document.merge(readControls(), DownPoint.x(), DownPoint.y(), up.x(), up.y());
    if (!merged.changed)
        statusBar()->showMessage(QStringLiteral("Nothing merged: two areas merge only when they share a whole side."),
                                 8000);
}

void TForm1::PostViewMouseMove(Qt::KeyboardModifiers, QPoint position)
{
    const QPoint at = PostView->toPicture(position);
    Label0->setText(QStringLiteral("Position: %1, %2").arg(at.x()).arg(at.y()));
}

void TForm1::PostGUI()
{
    ColorPanel->setVisible(RBRecolor->isChecked());
    if (RBRecolor->isChecked())
        PostView->setCursor(recolourCursor());
    else if (RBMerge->isChecked())
        PostView->setCursor(mergeCursor());
    else
        setCutCursor(false);
}

// Arrows up and down for the horizontal cut a plain click makes, left and right for the
// vertical cut of a click with Ctrl.
void TForm1::setCutCursor(bool ctrlHeld)
{
    PostView->setCursor(ctrlHeld ? Qt::SplitHCursor : Qt::SplitVCursor);
}

void TForm1::ShapeMouseDown(QWidget* sender)
{
    const auto found = std::find(editSwatches.begin(), editSwatches.end(), sender);
    if (found == editSwatches.end())
        return;
    Shape0->move(sender->x() - 2, Shape0->y());
    EditColour = SwatchColourIndex[std::size_t(found - editSwatches.begin())];
}

void TForm1::CopyEditBitmap()
{
    ResultView->copyPictureFrom(*PostView);  // the view redraws itself
    statusBar()->showMessage(QStringLiteral("Transferred the edited picture to the Result tab"), 8000);
}

void TForm1::ApplyHistory()
{
    document.undo(readControls());  // the edit view redraws from the edited announcement
}

void TForm1::RedoEdit()
{
    document.redo(readControls());
}

// The finishing of the selected type colours the current areas anew.
void TForm1::recolourPainting()
{
    document.colourAnew(readControls(), PaintingDocument::Finishing::OfSelectedType);
}

} // namespace gridora::shell
