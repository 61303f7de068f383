// The option panels of the control panel: quick size, shape settings (with the bars'
// tool tips), manual size and general options, and the row of colour shares.
#include "panels/ControlPanel.h"

#include "panels/ColourSwatch.h"
#include "panels/ShapeBar.h"
#include "panels/SizeSpin.h"
#include "panels/ToggleSwitch.h"

#include "painting/PaintingSize.h"
#include "plates/BeadColours.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>

namespace gridora::shell {

namespace {

// Builds the four option panels and the row of colour shares: every widget gets its parent, layout
// cell, object name, range, design value and tool tip here, and the handlers in the other file
// only rewrite texts and enabling. Each create function makes a parentless top widget, keeps it in
// a QPointer member, and wraps its contents in a group box kept for groups(). The six swatches
// fill Shape by colour index, 0 to 4 in the shares row and 5 (the lines) in the general panel.
// That order is the one SetPaintColours and showAchievedShares rely on, and Achieved is filled in
// the same index order.
template <class W> W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A panel is a plain widget holding one captioned group box. Its size is fixed once it
// has the window's font, so the option window can take it as its client size.
QGroupBox* panelBox(QWidget* panel, const char* boxName, const QString& caption)
{
    auto* outer = new QVBoxLayout(panel);
    outer->setContentsMargins(8, 8, 8, 8);
    auto* box = named(new QGroupBox(caption, panel), boxName);
    outer->addWidget(box);
    return box;
}

// Page step is the large step a click in the trough takes. The minimum width of 190 keeps every
// bar in grid column 0 equally wide; the ShapeBar comes back as a QScrollBar*, so ShapeBar must
// derive from it.
QScrollBar* shapeBar(const char* name, int min, int max, int largeStep, QWidget* parent)
{
    auto* bar = named(new ShapeBar(parent), name);
    bar->setRange(min, max);
    bar->setPageStep(largeStep);
    bar->setMinimumWidth(190);
    return bar;
}

// What each shape bar does, shown as its tool tip.
struct BarHint
{
    QScrollBar* bar;
    const char* hint;
};

QLabel* label(const QString& text, QWidget* parent, const char* name = nullptr)
{
    auto* l = new QLabel(text, parent);
    // Only labels that the code or the control names look up get an object name; unnamed captions
    // stay anonymous.
    if (name)
        l->setObjectName(QString::fromLatin1(name));
    return l;
}

} // namespace

void ControlPanel::createQuickPanel()
{
    // Created without a parent, so it stays top-level until the window places it; the QPointer
    // turns null if the window later deletes it.
    QWidget* panel = named(new QWidget, "QuickPanel");
    QuickPanel = panel;
    QGroupBox* box = QuickBox = panelBox(panel, "QuickBox", QStringLiteral("LEGO and bead baseplates"));
    auto* grid = new QGridLayout(box);
    grid->setHorizontalSpacing(8);
    PlateBox = named(new QComboBox(box), "PlateBox");
    // One item per table entry in table order, so currentIndex() is the table index;
    // showBeadEnabling treats index 0 and below as no plate selected.
    for (const Baseplate& plate : BaseplateTable)
        PlateBox->addItem(QString::fromLatin1(plate.caption.data(), qsizetype(plate.caption.size())));
    HorSize = named(new QSpinBox(box), "HorSize");
    VerSize = named(new QSpinBox(box), "VerSize");
    for (QSpinBox* spin : {HorSize, VerSize})
        spin->setRange(limits::PlatesMin, limits::PlatesMax);
    scButton1 = named(new QPushButton(QStringLiteral("Refresh"), box), "scButton1");

    grid->addWidget(label(QStringLiteral("Baseplate:"), box), 0, 0);
    // Spans three columns so the list lines up with both count spins and the "X" between them.
    grid->addWidget(PlateBox, 0, 1, 1, 3);
    grid->addWidget(label(QStringLiteral("Hor x Ver:"), box), 1, 0);
    grid->addWidget(HorSize, 1, 1);
    grid->addWidget(label(QStringLiteral("X"), box), 1, 2, Qt::AlignCenter);
    grid->addWidget(VerSize, 1, 3);
    // Peg boards are built from the beads of one range; the build sheet names them.
    BeadBox = named(new QComboBox(box), "BeadBox");
    for (const BeadRange& range : beadRanges())
        BeadBox->addItem(QString::fromStdString(range.id));
    BeadBox->setToolTip(QStringLiteral("The fuse beads a build sheet for peg boards names"));
    BeadLabel = label(QStringLiteral("Beads:"), box, "BeadLabel");
    grid->addWidget(BeadLabel, 2, 0);
    grid->addWidget(BeadBox, 2, 1, 1, 3);
    // Whichever panel set it last, the size the next painting will have. The panel's size
    // is fixed before the label has its text, so it keeps room for the widest one.
    NextSizeLabel = label(QString(), box, "NextSizeLabel");
    // Measured on a sample with five-digit sides in the current font, so the panel's fixed size
    // leaves room for the longest size the label is expected to show.
    NextSizeLabel->setMinimumWidth(NextSizeLabel->fontMetrics().horizontalAdvance(
        QStringLiteral("Next painting: 13333 x 13333 pixels")));
    grid->addWidget(NextSizeLabel, 3, 0, 1, 4);
    // Column 3 puts Refresh under VerSize, at the right edge of the grid.
    grid->addWidget(scButton1, 4, 3);
}

void ControlPanel::createShapePanel()
{
    QWidget* panel = named(new QWidget, "ShapePanel");
    ShapePanel = panel;
    QGroupBox* box = ShapeBox = panelBox(panel, "ShapeBox", QStringLiteral("Painting types and size parameters"));
    auto* grid = new QGridLayout(box);
    grid->setHorizontalSpacing(10);
    RBType1 = named(new QRadioButton(QStringLiteral(" Type 1"), box), "RBType1");
    RBType2 = named(new QRadioButton(QStringLiteral(" Type 2"), box), "RBType2");
    // The two buttons share a parent, so Qt keeps them exclusive; Type 1 is the state before any
    // settings arrive.
    RBType1->setChecked(true);
    auto* types = new QHBoxLayout;
    types->addWidget(RBType1);
    types->addWidget(RBType2);
    types->addStretch(1);
    grid->addLayout(types, 0, 0, 1, 2);

    // Design positions; the settings replace every one of them at start-up.
    GridSize = shapeBar("GridSize", limits::GridSizeMin, limits::GridSizeMax, 2, box);
    MinBar = shapeBar("MinBar", limits::MinBarMin, limits::MinBarMax, 2, box);
    WidthBar = shapeBar("WidthBar", limits::WidthBarMin, limits::WidthBarMax, 2, box);
    MaxCellBar = shapeBar("MaxCellBar", limits::MaxCellBarMin, limits::MaxCellBarMax, 1, box);
    IterBar = shapeBar("IterBar", limits::IterBarMin, limits::IterBarMax, 1, box);
    RatioBar = shapeBar("RatioBar", limits::RatioBarMin, limits::RatioBarMax, 1, box);
    // BarChange shows twice the grid bar, so 16 matches the design text "Grid size: 32"; a pen
    // width of 12 matches "Pen width: 12".
    GridSize->setValue(16);
    WidthBar->setValue(12);
    // The hints are listed apart from the row order; each entry names its bar, so the order here
    // does not matter.
    const std::array<BarHint, 6> hints{{
        {GridSize, "Magnetic grid of data points"},
        {MinBar, "Minimum area in % of total that can be coloured"},
        {MaxCellBar, "Maximum ratio of width/length (and length/width) to allow a division"},
        {IterBar, "Number of nested iterations for the artwork lines"},
        {RatioBar, "Division ratio of left and right part (and upper vs. lower)"},
        {WidthBar, "Line thickness in pixels"},
    }};
    for (const BarHint& hint : hints)
        hint.bar->setToolTip(QString::fromLatin1(hint.hint));
    // Design texts that stand only until BarChange rewrites them from the bars.
    Label1 = label(QStringLiteral("Grid size: 32"), box, "Label1");
    Label2 = label(QStringLiteral("Area: 2.0%"), box, "Label2");
    Label3 = label(QStringLiteral("Pen width: 12"), box, "Label3");
    Label10 = label(QStringLiteral("Ratio: 2.0"), box, "Label10");
    Label5 = label(QStringLiteral("Depth: 1"), box, "Label5");
    Label7 = label(QStringLiteral("Division: 2.5"), box, "Label7");
    const std::array<std::pair<QScrollBar*, QLabel*>, 6> rows{{{GridSize, Label1},
                                                               {MinBar, Label2},
                                                               {WidthBar, Label3},
                                                               {MaxCellBar, Label10},
                                                               {IterBar, Label5},
                                                               {RatioBar, Label7}}};
    int line = 1;
    for (const auto& [bar, text] : rows) {
        text->setMinimumWidth(110);
        grid->addWidget(bar, line, 0);
        grid->addWidget(text, line, 1);
        ++line;
    }
}

void ControlPanel::createManualPanel()
{
    QWidget* panel = named(new QWidget, "ManualPanel");
    ManualPanel = panel;
    QGroupBox* box = SizeBox = panelBox(panel, "SizeBox", QStringLiteral("Painting size in pixels"));
    auto* grid = new QGridLayout(box);
    grid->setHorizontalSpacing(8);
    HorSpin = named(new SizeSpin(box), "HorSpin");
    VerSpin = named(new SizeSpin(box), "VerSpin");
    for (QSpinBox* spin : {HorSpin, VerSpin}) {
        // Both spins share one range and step; showSizeLabel reads HorSpin's minimum and maximum
        // to describe the range of either spin.
        spin->setRange(limits::SizeSpinMin, limits::SizeSpinMax);
        spin->setSingleStep(limits::SizeSpinStep);
        spin->setMinimumWidth(80);
        // QString::arg fills the lowest placeholder left, so %1 gets the side name, then %2 the
        // minimum and %3 the maximum; both %3 occurrences take the maximum.
        spin->setToolTip(QStringLiteral("%1 of the next painting: %2 to %3 pixels. A larger number becomes %3, "
                                        "a smaller one %2.")
                             .arg(spin == HorSpin ? QStringLiteral("Width") : QStringLiteral("Height"))
                             .arg(limits::SizeSpinMin)
                             .arg(limits::SizeSpinMax));
    }
    // Design size; SetManualSize later turns the spins into the size in pixels.
    HorSpin->setValue(1200);
    VerSpin->setValue(800);
    RefreshBtn = named(new QPushButton(QStringLiteral("Refresh"), box), "RefreshBtn");
    RatioCombo = named(new QComboBox(box), "RatioCombo");
    for (const SideRatio& ratio : RatioTable)
        RatioCombo->addItem(QString::fromLatin1(ratio.caption.data(), qsizetype(ratio.caption.size())));
    // "0 x 0" matches the initial PaintWidth and PaintHeight until showSizeLabel writes the real
    // size.
    Label11 = label(QStringLiteral("Corrected for pen width: 0 x 0"), box, "Label11");
    // Says so when the fields cannot show the size: a side ratio or the quick size took
    // it beyond their range. Two lines are kept for it, so the panel keeps its size.
    SizeRangeNote = label(QString(), box, "SizeRangeNote");
    SizeRangeNote->setWordWrap(true);
    // Two line spacings plus 6 pixels of slack reserve room for the wrapped note even while its
    // text is empty.
    SizeRangeNote->setMinimumHeight(2 * SizeRangeNote->fontMetrics().lineSpacing() + 6);
    SizeRangeNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ScreenSizeBtn = named(new QPushButton(QStringLiteral("Screen size"), box), "ScreenSizeBtn");
    ScreenSizeBtn->setToolTip(QStringLiteral("Size the painting as the screen this window is on, in its own pixels"));

    grid->addWidget(HorSpin, 0, 0);
    grid->addWidget(label(QStringLiteral("X"), box), 0, 1, Qt::AlignCenter);
    grid->addWidget(VerSpin, 0, 2);
    grid->addWidget(RefreshBtn, 0, 3);
    grid->addWidget(RatioCombo, 1, 0, 1, 4);
    grid->addWidget(Label11, 2, 0, 1, 4);
    grid->addWidget(SizeRangeNote, 3, 0, 1, 4);
    grid->addWidget(ScreenSizeBtn, 4, 3);
}

void ControlPanel::createGenPanel()
{
    QWidget* panel = named(new QWidget, "GenPanel");
    GenPanel = panel;
    QGroupBox* box = SettingsBox = panelBox(panel, "SettingsBox", QStringLiteral("General options and settings"));
    auto* grid = new QGridLayout(box);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(7);
    int line = 0;
    // The lambda captures line by reference, so each call fills the next grid row and leaves line
    // pointing at the row after it. designOn is the switch's state before settings load.
    const auto addSwitch = [&](const char* name, const QString& caption, bool designOn) {
        auto* toggle = named(new ToggleSwitch(box), name);
        toggle->setChecked(designOn);
        auto* text = label(caption, box);
        // The caption is tied to its switch as buddy, so the caption's shortcut gives the switch
        // focus.
        text->setBuddy(toggle);
        grid->addWidget(text, line, 0);
        grid->addWidget(toggle, line, 1, Qt::AlignRight);
        ++line;
        return toggle;
    };
    SWAutoStart = addSwitch("SWAutoStart", QStringLiteral("Automatic at start"), true);
    SWAuto = addSwitch("SWAuto", QStringLiteral("Automatic refresh"), true);
    SWMerge = addSwitch("SWMerge", QStringLiteral("Merge areas"), false);
    SWSaveExit = addSwitch("SWSaveExit", QStringLiteral("Save settings at exit"), true);
    SWRandom = addSwitch("SWRandom", QStringLiteral("Randomise at start"), true);
    SWDefaults = addSwitch("SWDefaults", QStringLiteral("Start with default settings"), true);
    SWEdge = addSwitch("SWEdge", QStringLiteral("Draw edge line"), false);
    SWGrid = addSwitch("SWGrid", QStringLiteral("Cut to grid"), false);

    // The lines' swatch lives here rather than in the shares row, so its colour dialog opens over
    // the window holding this panel; index 5 matches "the lines" in SetPaintColours.
    Shape[5] = named(new ColourSwatch(box), "Shape6");
    Shape[5]->setFixedSize(40, 20);
    grid->addWidget(label(QStringLiteral("Line colour"), box), line, 0);
    grid->addWidget(Shape[5], line, 1, Qt::AlignRight);
    ++line;
    StyleCombo = named(new QComboBox(box), "StyleCombo");
    StyleCombo->setFixedSize(211, 25);
    grid->addWidget(label(QStringLiteral("Visual style"), box), line, 0);
    // The caption takes row line and the list the row below it, spanning both columns; nothing
    // follows, so line is not advanced.
    grid->addWidget(StyleCombo, line + 1, 0, 1, 2);
}

void ControlPanel::createSharesRow()
{
    QWidget* row = named(new QWidget, "SharesRow");
    SharesRow = row;
    auto* bar = new QHBoxLayout(row);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(8);
    // One index serves the swatch and the achieved label, so Shape[i] and Achieved[i] belong to
    // the same colour as the spin returned.
    const auto shareColumn = [&](const char* spinName, int swatch, const char* swatchName, const char* achievedName) {
        auto* spin = named(new QSpinBox(row), spinName);
        spin->setRange(limits::ShareMin, limits::ShareMax);
        spin->setFixedWidth(72);
        Shape[std::size_t(swatch)] = named(new ColourSwatch(row), swatchName);
        Shape[std::size_t(swatch)]->setFixedSize(72, 12);
        auto* achieved = Achieved[std::size_t(swatch)] = named(new QLabel(row), achievedName);
        achieved->setAlignment(Qt::AlignCenter);
        achieved->setToolTip(QStringLiteral("Share of the canvas this colour covers in the painting"));
        auto* cell = new QVBoxLayout;
        cell->setSpacing(3);
        cell->addWidget(spin);
        cell->addWidget(Shape[std::size_t(swatch)]);
        cell->addWidget(achieved);
        bar->addLayout(cell);
        return spin;
    };
    // Indices 0 to 4 run red, blue, yellow, white, black, the order of SetPaintColours' names and
    // of showAchievedShares, which writes shares[i + 1] into Achieved[i].
    RedSpin = shareColumn("RedSpin", 0, "Shape1", "AchievedRed");
    BlueSpin = shareColumn("BlueSpin", 1, "Shape2", "AchievedBlue");
    YellowSpin = shareColumn("YellowSpin", 2, "Shape3", "AchievedYellow");
    WhiteSpin = shareColumn("WhiteSpin", 3, "Shape4", "AchievedWhite");
    BlackSpin = shareColumn("BlackSpin", 4, "Shape5", "AchievedBlack");
    // Design text; ColourSpinChange writes the real sum of the five spins.
    Label6 = named(new QLabel(QStringLiteral("100%"), row), "Label6");
    Label6->setMinimumWidth(44);
    bar->addWidget(Label6);
    // Shown beside the total while the shares do not add up to 100 %; its place is kept.
    ShareTotalNote = named(new QLabel(QStringLiteral("not 100%"), row), "ShareTotalNote");
    QFont bold = ShareTotalNote->font();
    bold.setBold(true);
    ShareTotalNote->setFont(bold);
    QSizePolicy keepPlace = ShareTotalNote->sizePolicy();
    // Keeping its size while hidden stops the lines' label after it from shifting each time the
    // total crosses 100 %.
    keepPlace.setRetainSizeWhenHidden(true);
    ShareTotalNote->setSizePolicy(keepPlace);
    // Hidden from the start; ColourSpinChange shows it whenever the total is not 100.
    ShareTotalNote->hide();
    bar->addWidget(ShareTotalNote);
    // Achieved[5], last in the row after the note; showAchievedShares prefixes its share with
    // "Lines ".
    auto* lines = Achieved[5] = named(new QLabel(row), "AchievedLines");
    lines->setToolTip(QStringLiteral("Share of the canvas the lines cover in the painting"));
    bar->addWidget(lines);
}

} // namespace gridora::shell
