#pragma once

#include "painting/ControlValues.h"
#include "painting/ShareCount.h"

#include <QObject>
#include <QSize>
#include <QPointer>

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QSpinBox;
class QWidget;

namespace gridora::shell {

class ColourSwatch;
class ShellDialogs;
class ToggleSwitch;

// What changed on the control panel, by the user or by a settings load. The panel has
// already brought its own labels, enabling and coupled controls up to date.
enum class ControlChange
{
    ShapeBar,    // a shape bar moved, or a "Refresh" button was pressed
    Type,        // the type buttons
    Share,       // a colour share spin
    Swatch,      // a swatch was clicked: it has its new colour, or kept it when the dialog was cancelled
    Size,        // the size of the next painting, from the quick or the manual size panel
    SaveAtExit,  // "Save settings at exit" was switched
    EdgeLine,    // "Draw edge line" was switched
    Style,       // a visual style was chosen in the list
};

// The controls that shape a painting and steer the window: the shape bars and type
// buttons, the quick and manual size, the colour shares and swatches, the switches and
// the visual style list. It builds the option panels that hold them, keeps their labels,
// enabling, tool tips and the coupled size spins itself, and hands their values over as
// one record; the window decides what a change starts. Widgets carry the program's
// control names as object names.
class ControlPanel : public QObject
{
    Q_OBJECT
public:
    // Builds every panel, not yet placed. `dialogs` asks the user for a swatch colour and
    // must outlive the panel.
    explicit ControlPanel(ShellDialogs& dialogs, QObject* parent = nullptr);
    // Deletes the panels nobody placed.
    ~ControlPanel() override;

    // The option panels and the row of colour shares (each spin above its swatch and its
    // achieved share, the total and the lines' share beside them). The window places them
    // (tabs, option window) and owns them from then on.
    QWidget* quickPanel() const { return QuickPanel; }
    QWidget* shapePanel() const { return ShapePanel; }
    QWidget* manualPanel() const { return ManualPanel; }
    QWidget* generalPanel() const { return GenPanel; }
    QWidget* sharesRow() const { return SharesRow; }
    // The captioned groups of the quick size, shape, manual size and general panels, in
    // that order: the window's help triggers and style changes work on them.
    std::array<QGroupBox*, 4> groups() const { return {QuickBox, ShapeBox, SizeBox, SettingsBox}; }

    // One snapshot of every control, with the size of the next painting.
    ControlValues values() const;
    // Sets every control and the size of the next painting from `values` and brings the
    // labels and enabling up to date; nothing is announced.
    void show(const ControlValues& values);
    // Sets the controls in the settings reader's key order, handling and announcing each
    // change as a setting does (the baseplate keys set the size before "Width" and
    // "Height" set it again), then the type.
    void load(const ControlValues& values);
    // Sets the controls as show() does, but the manual spins as a user types them (width,
    // then height, each handled as it changes), then handles and announces them as
    // changes made by hand, one after the other: the shape bars, the manual size (the
    // size follows the manual spins under the side ratio chosen) and the shares.
    void enter(const ControlValues& values);

    // Under each share spin the share its colour really covers, and the lines' share.
    void showAchievedShares(const ClassShares& shares);
    void clearAchievedShares();

    // The visual style list: `names` offered, none selected.
    void setStyleNames(const QStringList& names);
    // Selects the style of that name; announced as a choice (Style).
    void selectStyle(const QString& name);
    QString styleName() const;

    // Where "Screen size" in the manual size panel takes its size from: the window gives
    // the physical size of the screen it is on. Without one the entry does nothing.
    void setScreenSizeSource(std::function<QSize()> source) { screenSize = std::move(source); }

signals:
    void changed(ControlChange change);
    // A palette swatch shows another colour, by the user, a load or a show; the
    // painting's colours are announced separately (Swatch) only when the user chose one.
    void paletteChanged();

private:
    void createQuickPanel();
    void createShapePanel();
    void createManualPanel();
    void createGenPanel();
    void createSharesRow();
    void connectControls();
    void bindValues();

    // The change handlers (ControlPanel_Changes.cpp): each updates what depends on the
    // control, then announces the change.
    void handle(ControlChange change, QObject* sender);
    void BarChange();
    void SetType();
    void ColourSpinChange();
    void SetQuickSize();
    void SetManualSize(QObject* sender);
    void SetPaintColours(ColourSwatch* swatch);
    void showDependents();
    // The size of the next painting in the size panels, and what the manual spins cannot show.
    void showSizeLabel();
    // The bead list serves peg boards only.
    void showBeadEnabling();
    // Selects the bead range `id` names (any case), the default range for an unknown id.
    void showBeadRange(const std::string& id);

    ShellDialogs& dialogs;

    struct NumberControl
    {
        int ControlValues::*member;
        std::function<int()> get;
        std::function<void(int)> set;  // sets the widget with its signals blocked
        ControlChange change;          // what a settings load announces after setting it
        QObject* sender;
    };
    std::vector<NumberControl> numbers;
    std::vector<std::pair<bool ControlValues::*, ToggleSwitch*>> switches;

    // Size of the next painting, as the size controls last set it.
    int PaintWidth = 0;
    int PaintHeight = 0;
    // Set while the quick size sets the manual spins, and while a coupled side ratio
    // sets the other manual spin: the spins' own change events must not come back.
    bool SizeLock = false;
    bool bmanu = false;

    QPointer<QWidget> QuickPanel;
    QPointer<QWidget> ShapePanel;
    QPointer<QWidget> ManualPanel;
    QPointer<QWidget> GenPanel;
    QPointer<QWidget> SharesRow;
    QGroupBox* QuickBox = nullptr;
    QGroupBox* ShapeBox = nullptr;
    QGroupBox* SizeBox = nullptr;
    QGroupBox* SettingsBox = nullptr;

    QRadioButton* RBType1 = nullptr;
    QRadioButton* RBType2 = nullptr;
    QScrollBar* GridSize = nullptr;
    QScrollBar* MinBar = nullptr;
    QScrollBar* WidthBar = nullptr;
    QScrollBar* MaxCellBar = nullptr;
    QScrollBar* IterBar = nullptr;
    QScrollBar* RatioBar = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label7 = nullptr;

    QComboBox* PlateBox = nullptr;
    QComboBox* BeadBox = nullptr;  // the bead range of peg-board build sheets
    QLabel* BeadLabel = nullptr;
    QLabel* NextSizeLabel = nullptr;  // the size of the next painting, under the quick size
    QSpinBox* HorSize = nullptr;
    QSpinBox* VerSize = nullptr;
    QPushButton* scButton1 = nullptr;

    QSpinBox* HorSpin = nullptr;
    QSpinBox* VerSpin = nullptr;
    QComboBox* RatioCombo = nullptr;
    QPushButton* RefreshBtn = nullptr;
    QPushButton* ScreenSizeBtn = nullptr;  // sets the manual size to the screen's
    std::function<QSize()> screenSize;
    QLabel* Label11 = nullptr;
    QLabel* SizeRangeNote = nullptr;  // the size the spins cannot show

    ToggleSwitch* SWAutoStart = nullptr;
    ToggleSwitch* SWAuto = nullptr;
    ToggleSwitch* SWMerge = nullptr;
    ToggleSwitch* SWSaveExit = nullptr;
    ToggleSwitch* SWRandom = nullptr;
    ToggleSwitch* SWDefaults = nullptr;
    ToggleSwitch* SWEdge = nullptr;
    ToggleSwitch* SWGrid = nullptr;
    QComboBox* StyleCombo = nullptr;

    QSpinBox* RedSpin = nullptr;
    QSpinBox* BlueSpin = nullptr;
    QSpinBox* YellowSpin = nullptr;
    QSpinBox* WhiteSpin = nullptr;
    QSpinBox* BlackSpin = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* ShareTotalNote = nullptr;  // beside the total while it is not 100 %
    std::array<ColourSwatch*, 6> Shape{};  // Shape1..Shape6
    // Red, blue, yellow, white, black, lines.
    std::array<QLabel*, 6> Achieved{};
};

} // namespace gridora::shell
