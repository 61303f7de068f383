// The settings file from the window's side: which control holds each stored value,
// loading into the controls in the reader's key order, saving, and "Default".
#include "MainForm.h"

#include "ColourSwatch.h"
#include "ToggleSwitch.h"

#include "storage/SettingKeys.h"
#include "storage/Settings.h"

#include <QComboBox>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>

namespace gridora::shell {

namespace {

using CV = ControlValues;

template <class W> std::function<int()> getter(W* widget)
{
    return [widget] { return widget->value(); };
}

// Sets the widget with its change signal blocked; the caller runs the handler itself.
template <class W> std::function<void(int)> silentSetter(W* widget)
{
    return [widget](int value) {
        const QSignalBlocker block(widget);
        widget->setValue(value);
    };
}

} // namespace

void TForm1::createBindings()
{
    const auto bar = [this](int CV::*member, QScrollBar* widget) {
        numberControls.push_back({member, getter(widget), silentSetter(widget), [this] { BarChange(); }});
    };
    const auto share = [this](int CV::*member, QSpinBox* widget) {
        numberControls.push_back({member, getter(widget), silentSetter(widget), [this] { ColourSpinChange(); }});
    };
    const auto plates = [this](int CV::*member, QSpinBox* widget) {
        numberControls.push_back({member, getter(widget), silentSetter(widget), [this] { SetQuickSize(); }});
    };
    bar(&CV::gridSize, GridSize);
    bar(&CV::minBar, MinBar);
    bar(&CV::widthBar, WidthBar);
    bar(&CV::iterBar, IterBar);
    bar(&CV::ratioBar, RatioBar);
    bar(&CV::maxCellBar, MaxCellBar);
    share(&CV::redShare, RedSpin);
    share(&CV::blueShare, BlueSpin);
    share(&CV::yellowShare, YellowSpin);
    share(&CV::whiteShare, WhiteSpin);
    share(&CV::blackShare, BlackSpin);
    numberControls.push_back({&CV::horSpin, getter(HorSpin), silentSetter(HorSpin),
                              [this] { SetManualSize(HorSpin); }});
    numberControls.push_back({&CV::verSpin, getter(VerSpin), silentSetter(VerSpin),
                              [this] { SetManualSize(VerSpin); }});
    numberControls.push_back({&CV::baseplate, [this] { return PlateBox->currentIndex(); },
                              [this](int entry) {
                                  const QSignalBlocker block(PlateBox);
                                  // An entry outside the list leaves no selection.
                                  PlateBox->setCurrentIndex(entry >= 0 && entry < PlateBox->count() ? entry : -1);
                              },
                              [this] { SetQuickSize(); }});
    plates(&CV::horPlates, HorSize);
    plates(&CV::verPlates, VerSize);

    switchControls = {{&CV::autoStart, SWAutoStart}, {&CV::autoRefresh, SWAuto},    {&CV::autoMerge, SWMerge},
                      {&CV::autoSave, SWSaveExit},   {&CV::randomise, SWRandom},    {&CV::drawEdge, SWEdge},
                      {&CV::startDefaults, SWDefaults}, {&CV::cutToGrid, SWGrid}};
}

// Reads every key of section IniSection (a missing one gives its default) and sets the
// controls in the reader's key order, each running its change handler as a setting
// does: the baseplate keys set the quick size, then "Width" and "Height" the manual size.
void TForm1::LoadSettings()
{
    ControlValues values = readControls();
    gridora::LoadSettings(appFolders.settingsFile(), IniSection.toStdString(), values);
    applySettings(values);
}

void TForm1::applySettings(const ControlValues& values)
{
    for (const SettingKey* key : settingKeysInLoadOrder())
        applySettingKey(*key, values);
    // The type buttons follow "Type"; their handler updates the labels and enabling.
    {
        const QSignalBlocker block(RBType1);
        RBType1->setChecked(values.paintType == 1);
        RBType2->setChecked(values.paintType != 1);
    }
    SetType();
}

void TForm1::applySettingKey(const SettingKey& key, const ControlValues& values)
{
    if (key.number) {
        for (const NumberControl& control : numberControls) {
            if (control.member == key.number) {
                control.set(values.*key.number);
                control.handler();
            }
        }
    } else if (key.flag) {
        for (const auto& [member, toggle] : switchControls)
            if (member == key.flag)
                toggle->setChecked(values.*key.flag);
    } else if (key.swatch >= 0 && key.swatch < int(Shape.size())) {
        Shape[std::size_t(key.swatch)]->setRgb(values.swatches[std::size_t(key.swatch)]);
    }
}

// Sets every control from `values` without running any handler.
void TForm1::applyAllSilently(const ControlValues& values)
{
    for (const NumberControl& control : numberControls)
        control.set(values.*control.member);
    for (const auto& [member, toggle] : switchControls)
        toggle->setChecked(values.*member);
    setSwatchColours(values.swatches);
    const QSignalBlocker block(RBType1);
    RBType1->setChecked(values.paintType == 1);
    RBType2->setChecked(values.paintType != 1);
}

void TForm1::SaveSettings()
{
    const FileResult result = gridora::SaveSettings(appFolders.settingsFile(), readControls());
    if (!result)
        showFileError(result.message);
}

// "Project" > "Default": the stored defaults, then a new painting.
void TForm1::SetDefaults()
{
    IniSection = QStringLiteral("Defaults");
    ControlsReady = false;
    LoadSettings();
    ControlsReady = true;
    IniSection = QStringLiteral("Settings");
    StartGridora();
}

} // namespace gridora::shell
