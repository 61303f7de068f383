#pragma once

#include "painting/ControlValues.h"

#include <QObject>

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

namespace gridora {
struct SettingKey;
}

namespace gridora::shell {

class ColourSwatch;
class ToggleSwitch;

// Which kind of control the user (or a settings load) changed.
enum class ControlChange
{
    ShapeBar,    // a shape bar moved, or a "Refresh" button was pressed
    Type,        // the type buttons
    Share,       // a colour share spin
    QuickSize,   // the baseplate list or a plate count
    ManualSize,  // a manual size spin or the side-ratio list (the sender says which)
};

// The controls whose values shape a painting and steer the window: the shape bars and
// type buttons, the quick and manual size, the colour shares and swatches, and the
// switches. It builds the option panels that hold them and hands their values over as
// one record; the window decides what a change starts. Widgets carry the program's
// control names as object names.
class ControlPanel : public QObject
{
    Q_OBJECT
public:
    explicit ControlPanel(QObject* parent = nullptr);

    // The option panels, built once; the window places them (tabs, option window).
    QWidget* createQuickPanel();
    QWidget* createShapePanel();
    QWidget* createManualPanel();
    QWidget* createGenPanel();
    // The five share spins with their swatches under them, and the total, in a row.
    QWidget* createSharesRow(QWidget* parent);
    // Binds every control to its field and its change announcement; call once, after
    // all panels and the shares row exist.
    void connectControls();

    // One snapshot of every control, with the size of the next painting.
    ControlValues values() const;
    // Sets every control from `values` with their signals blocked: nothing is announced.
    void show(const ControlValues& values);
    // Sets the controls in the settings reader's key order, announcing each change as a
    // setting does (the baseplate keys before "Width" and "Height"), then the type.
    void load(const ControlValues& values);

    // Size of the next painting, as the size controls last set it.
    int paintWidth() const { return PaintWidth; }
    int paintHeight() const { return PaintHeight; }
    void setPaintSize(int width, int height);

    // The captioned groups of the quick size, shape, manual size and general panels.
    QGroupBox* QuickBox = nullptr;
    QGroupBox* ShapeBox = nullptr;
    QGroupBox* SizeBox = nullptr;
    QGroupBox* SettingsBox = nullptr;

    // The controls, under the names the program gives them.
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
    QSpinBox* HorSize = nullptr;
    QSpinBox* VerSize = nullptr;
    QPushButton* scButton1 = nullptr;

    QSpinBox* HorSpin = nullptr;
    QSpinBox* VerSpin = nullptr;
    QComboBox* RatioCombo = nullptr;
    QPushButton* RefreshBtn = nullptr;
    QLabel* Label11 = nullptr;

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
    std::array<ColourSwatch*, 6> Shape{};  // Shape1..Shape6
    // Under each share spin the share its colour really covers, and the lines' share
    // after the total: red, blue, yellow, white, black, lines. The window fills them.
    std::array<QLabel*, 6> Achieved{};

signals:
    // A control changed its value; `sender` is the control (the side-ratio list or a
    // size spin for ManualSize, nullptr when a settings load announces it).
    void changed(ControlChange change, QObject* sender);

private:
    void announce(ControlChange change, QObject* sender) { emit changed(change, sender); }
    // Selects the bead range `id` names (any case), the default range for an unknown id.
    void showBeadRange(const std::string& id);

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
    int PaintWidth = 0;
    int PaintHeight = 0;
};

} // namespace gridora::shell
