// The control panel's record: which control holds each value, the snapshot, the silent
// show, the load in the settings reader's key order, and the connections of the controls.
#include "panels/ControlPanel.h"

#include "panels/ColourSwatch.h"
#include "panels/ToggleSwitch.h"

#include "settings/SettingKeys.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QWidget>

namespace gridora::shell {

namespace {

using CV = ControlValues;

// A reader of the widget's current value, kept in a NumberControl so values() can fill every int
// member through one list.
template <class W> std::function<int()> getter(W* widget)
{
    return [widget] { return widget->value(); };
}

// A writer that sets the value with the widget's signals blocked, so no handler runs; the blocker
// lifts when the lambda returns.
template <class W> std::function<void(int)> silentSetter(W* widget)
{
    return [widget](int value) {
        const QSignalBlocker block(widget);
        widget->setValue(value);
    };
}

} // namespace

ControlPanel::ControlPanel(ShellDialogs& dialogs, QObject* parent) : QObject(parent), dialogs(dialogs)
{
    createQuickPanel();
    createShapePanel();
    createManualPanel();
    createGenPanel();
    createSharesRow();
    // bindValues and connectControls use the widget pointers the create calls set, so they must
    // come after them.
    bindValues();
    connectControls();
}

ControlPanel::~ControlPanel()
{
    // A panel that has been given a parent is left for that parent to delete; one still without a
    // parent is deleted here, and one already gone reads as null.
    for (QWidget* built : {QuickPanel.data(), ShapePanel.data(), ManualPanel.data(), GenPanel.data(), SharesRow.data()})
        if (built && !built->parent())
            delete built;
}

void ControlPanel::bindValues()
{
    // Records the member, a reader, a silent writer, the change load() reports after setting it,
    // and the sender passed to handle().
    const auto number = [this](int CV::*member, auto* widget, ControlChange change, QObject* sender = nullptr) {
        numbers.push_back({member, getter(widget), silentSetter(widget), change, sender});
    };
    // The six shape bars all report ShapeBar with no sender.
    for (auto [member, bar] : {std::pair{&CV::gridSize, GridSize}, {&CV::minBar, MinBar}, {&CV::widthBar, WidthBar},
                               {&CV::iterBar, IterBar}, {&CV::ratioBar, RatioBar}, {&CV::maxCellBar, MaxCellBar}})
        number(member, bar, ControlChange::ShapeBar);
    for (auto [member, spin] : {std::pair{&CV::redShare, RedSpin}, {&CV::blueShare, BlueSpin},
                                {&CV::yellowShare, YellowSpin}, {&CV::whiteShare, WhiteSpin},
                                {&CV::blackShare, BlackSpin}})
        number(member, spin, ControlChange::Share);
    // The size controls pass themselves as sender, so handle() is told which control changed.
    number(&CV::horSpin, HorSpin, ControlChange::Size, HorSpin);
    number(&CV::verSpin, VerSpin, ControlChange::Size, VerSpin);
    // The plate box counts as a number through its selected index.
    numbers.push_back({&CV::baseplate, [this] { return PlateBox->currentIndex(); },
                       [this](int entry) {
                           const QSignalBlocker block(PlateBox);
                           // An entry outside the list leaves no selection.
                           PlateBox->setCurrentIndex(entry >= 0 && entry < PlateBox->count() ? entry : -1);
                       },
                       ControlChange::Size, PlateBox});
    number(&CV::horPlates, HorSize, ControlChange::Size, HorSize);
    number(&CV::verPlates, VerSize, ControlChange::Size, VerSize);
    // Each switch pairs a flag member with its toggle; values(), show() and load() walk this list.
    switches = {{&CV::autoStart, SWAutoStart}, {&CV::autoRefresh, SWAuto},       {&CV::autoMerge, SWMerge},
                {&CV::autoSave, SWSaveExit},   {&CV::randomise, SWRandom},       {&CV::drawEdge, SWEdge},
                {&CV::startDefaults, SWDefaults}, {&CV::cutToGrid, SWGrid}};
}

void ControlPanel::connectControls()
{
    // Any bar move, like a refresh button, runs the ShapeBar handler.
    for (QScrollBar* bar : {GridSize, MinBar, WidthBar, IterBar, RatioBar, MaxCellBar})
        connect(bar, &QScrollBar::valueChanged, this, [this] { handle(ControlChange::ShapeBar, nullptr); });
    for (QSpinBox* spin : {RedSpin, BlueSpin, YellowSpin, WhiteSpin, BlackSpin})
        connect(spin, &QSpinBox::valueChanged, this, [this] { handle(ControlChange::Share, nullptr); });
    for (QPushButton* refresh : {RefreshBtn, scButton1})
        connect(refresh, &QPushButton::clicked, this, [this] { handle(ControlChange::ShapeBar, nullptr); });
    // Either type button changes the selection of " Type 1".
    connect(RBType1, &QRadioButton::toggled, this, [this] { handle(ControlChange::Type, nullptr); });
    connect(PlateBox, &QComboBox::currentIndexChanged, this, [this] { handle(ControlChange::Size, PlateBox); });
    for (QSpinBox* size : {HorSize, VerSize, HorSpin, VerSpin})
        connect(size, &QSpinBox::valueChanged, this, [this, size] { handle(ControlChange::Size, size); });
    connect(RatioCombo, &QComboBox::currentIndexChanged, this, [this] { handle(ControlChange::Size, RatioCombo); });
    // The screen's own size: no side ratio may change one side of it.
    connect(ScreenSizeBtn, &QPushButton::clicked, this, [this] {
        // Without a screen-size callback the button does nothing.
        if (!screenSize)
            return;
        const QSize size = screenSize();
        // These calls are not blocked: each one that changes a value emits and runs the Size
        // handler with its control as sender.
        RatioCombo->setCurrentIndex(0);
        HorSpin->setValue(size.width());
        VerSpin->setValue(size.height());
    });
    for (ColourSwatch* swatch : Shape) {
        // A press picks paint colours from this swatch; a colour change is passed on as
        // paletteChanged.
        connect(swatch, &ColourSwatch::pressed, this, [this, swatch] { SetPaintColours(swatch); });
        connect(swatch, &ColourSwatch::colourChanged, this, &ControlPanel::paletteChanged);
    }
    connect(SWSaveExit, &QAbstractButton::toggled, this, [this] { emit changed(ControlChange::SaveAtExit); });
    connect(SWEdge, &QAbstractButton::toggled, this, [this] { emit changed(ControlChange::EdgeLine); });
    connect(StyleCombo, &QComboBox::currentIndexChanged, this, [this] { emit changed(ControlChange::Style); });
}

void ControlPanel::showBeadRange(const std::string& id)
{
    const QSignalBlocker block(BeadBox);
    // MatchFixedString matches without regard to case; an unknown id selects the default range,
    // and when that is also absent the box is left with no selection.
    const int entry = BeadBox->findText(QString::fromStdString(id), Qt::MatchFixedString);
    BeadBox->setCurrentIndex(entry >= 0 ? entry : BeadBox->findText(QString::fromLatin1(DefaultBeadRange.data(),
                                                                                      qsizetype(DefaultBeadRange.size()))));
}

ControlValues ControlPanel::values() const
{
    ControlValues values;
    // Any state but Type 1 checked is stored as type 2.
    values.paintType = RBType1->isChecked() ? 1 : 2;
    for (const NumberControl& control : numbers)
        values.*control.member = control.get();
    for (const auto& [member, toggle] : switches)
        values.*member = toggle->isChecked();
    for (std::size_t i = 0; i < Shape.size(); ++i)
        values.swatches[i] = Shape[i]->rgb();
    values.beadRange = BeadBox->currentText().toStdString();
    // PaintWidth and PaintHeight are kept on the panel, not in a control, and pass through
    // values() and show() unchanged.
    values.paintWidth = PaintWidth;
    values.paintHeight = PaintHeight;
    return values;
}

void ControlPanel::show(const ControlValues& values)
{
    // The silent writers change no other control; showDependents() at the end brings the dependent
    // display up to date once.
    for (const NumberControl& control : numbers)
        control.set(values.*control.member);
    for (const auto& [member, toggle] : switches) {
        const QSignalBlocker block(toggle);
        toggle->setChecked(values.*member);
    }
    // setRgb is not blocked, so a swatch whose colour changes emits colourChanged and thus
    // paletteChanged.
    for (std::size_t i = 0; i < Shape.size(); ++i)
        Shape[i]->setRgb(values.swatches[i]);
    showBeadRange(values.beadRange);
    {
        const QSignalBlocker block(RBType1);
        // Only RBType1 is connected, so blocking it keeps the Type handler from running.
        RBType1->setChecked(values.paintType == 1);
        RBType2->setChecked(values.paintType != 1);
    }
    PaintWidth = values.paintWidth;
    PaintHeight = values.paintHeight;
    showDependents();
}

void ControlPanel::enter(const ControlValues& values)
{
    // The manual spins are typed in as a user types them, width first: each change runs
    // the size handler, so under a side ratio the height entered last sets the width.
    ControlValues typed = values;
    // show() gets the spins' current values so it leaves them as they are; they are then set
    // unblocked. For example, from 640 x 480 to 800 x 600, HorSpin becomes 800 and runs the Size
    // handler, then VerSpin becomes 600 and runs it again. A spin already at its value emits
    // nothing.
    typed.horSpin = HorSpin->value();
    typed.verSpin = VerSpin->value();
    show(typed);
    HorSpin->setValue(values.horSpin);
    VerSpin->setValue(values.verSpin);
    // Each group's handler then runs once, so everything that depends on the entered values
    // follows them.
    handle(ControlChange::ShapeBar, nullptr);
    handle(ControlChange::Size, nullptr);
    handle(ControlChange::Share, nullptr);
}

void ControlPanel::load(const ControlValues& values)
{
    // Keys come in the settings reader's order, and each number runs its handler at once, so a
    // later key sees what earlier handlers did.
    for (const SettingKey* key : settingKeysInLoadOrder()) {
        if (key->number) {
            for (const NumberControl& control : numbers) {
                if (control.member == key->number) {
                    control.set(values.*key->number);
                    handle(control.change, control.sender);
                }
            }
        } else if (key->flag) {
            for (const auto& [member, toggle] : switches)
                if (member == key->flag)
                    toggle->setChecked(values.*key->flag);
        } else if (key->text == &CV::beadRange) {
            showBeadRange(values.beadRange);
        } else if (key->swatch >= 0 && key->swatch < int(Shape.size())) {
            Shape[std::size_t(key->swatch)]->setRgb(values.swatches[std::size_t(key->swatch)]);
        }
    }
    // The type buttons follow "Type"; their handler updates the labels and enabling.
    {
        // Blocked here, so the Type handler runs exactly once, just below.
        const QSignalBlocker block(RBType1);
        RBType1->setChecked(values.paintType == 1);
        RBType2->setChecked(values.paintType != 1);
    }
    handle(ControlChange::Type, nullptr);
}

} // namespace gridora::shell
