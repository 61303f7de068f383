// The control panel on its own: every value it is shown comes back, a load sets what the
// settings hold, and the panel keeps its own labels and enabling.
#include "panels/ControlPanel.h"
#include "ShellFixture.h"

#include "plates/BeadColours.h"

#include <QSignalSpy>

namespace gridora::shell::test {
namespace {

// Every field set away from the other record of `step` 0 or 1, within the controls'
// ranges. The bindings name every field of both records, so a field added to either
// fails to compile here until it is varied (and the panel shows it).
ControlValues variedValues(int step)
{
    const bool first = step == 0;
    ControlValues v;
    auto& [paintType, gridSize, minBar, widthBar, iterBar, ratioBar, maxCellBar, redShare, blueShare, yellowShare,
           whiteShare, blackShare, horSpin, verSpin, baseplate, horPlates, verPlates, autoMerge, drawEdge, swatches,
           paintWidth, paintHeight] = static_cast<PaintingValues&>(v);
    paintType = first ? 2 : 1;
    gridSize = 3 + step;
    minBar = 11 + step;
    widthBar = 5 + step;
    iterBar = 2 + step;
    ratioBar = 26 + step;
    maxCellBar = 21 + step;
    redShare = 1 + step;
    blueShare = 3 + step;
    yellowShare = 5 + step;
    whiteShare = 7 + step;
    blackShare = 9 + step;
    horSpin = 100 + step;
    verSpin = 200 + step;
    baseplate = first ? -1 : 7;  // no entry selected, then the last entry
    horPlates = 2 + step;
    verPlates = 4 + step;
    autoMerge = first;
    drawEdge = !first;
    swatches = {0x010203u + unsigned(step), 0xA0B0C0u + unsigned(step), 0x102030u + unsigned(step),
                0xFEFDFCu - unsigned(step), 0x050607u + unsigned(step), 0x332211u + unsigned(step)};
    paintWidth = 13333 - step;  // beyond the spins: the size is kept exactly
    paintHeight = 17 + step;

    auto& [autoStart, autoRefresh, autoSave, randomise, startDefaults, cutToGrid, beadRange] =
        static_cast<Preferences&>(v);
    autoStart = first;
    autoRefresh = !first;
    autoSave = first;
    randomise = !first;
    startDefaults = first;
    cutToGrid = !first;
    beadRange = first ? beadRanges().front().id : beadRanges().back().id;
    return v;
}

class ControlPanelTest : public ::testing::Test
{
protected:
    ScriptedDialogs dialogs;
    ControlPanel panel{dialogs};

    template <class W> W* find(const char* name) const
    {
        for (QWidget* built : {panel.quickPanel(), panel.shapePanel(), panel.manualPanel(), panel.generalPanel(),
                               panel.sharesRow()})
            if (W* widget = built->findChild<W*>(QString::fromLatin1(name)))
                return widget;
        ADD_FAILURE() << name;
        return nullptr;
    }
    QString text(const char* label) const { return find<QLabel>(label)->text(); }
};

TEST_F(ControlPanelTest, EveryValueShownComesBackAndNothingIsAnnounced)
{
    ASSERT_NE(beadRanges().front().id, beadRanges().back().id);
    const QSignalSpy announced(&panel, &ControlPanel::changed);
    for (int step : {0, 1, 0}) {
        SCOPED_TRACE(step);
        const ControlValues shown = variedValues(step);
        panel.show(shown);
        EXPECT_EQ(panel.values(), shown);
    }
    EXPECT_EQ(announced.count(), 0);
}

// The labels and the enabling follow the values shown, without a change to announce them.
TEST_F(ControlPanelTest, ShownValuesBringTheirLabelsAndEnabling)
{
    for (int step : {0, 1}) {
        SCOPED_TRACE(step);
        const ControlValues v = variedValues(step);
        panel.show(v);
        const bool typeOne = v.paintType == 1;
        EXPECT_EQ(text("Label1"), QStringLiteral("Grid size: %1").arg(2 * v.gridSize));
        EXPECT_EQ(text("Label3"), QStringLiteral("Pen width: %1").arg(v.widthBar));
        EXPECT_EQ(text("Label5"), QStringLiteral("Depth: %1").arg(v.iterBar));
        EXPECT_EQ(text("Label10"), typeOne ? QStringLiteral("Ratio: 2.%1").arg(v.maxCellBar - 20)
                                           : QStringLiteral("Surface: %1%").arg(v.maxCellBar));
        for (const char* typeOneOnly : {"IterBar", "Label5", "RatioBar", "Label7"})
            EXPECT_EQ(find<QWidget>(typeOneOnly)->isEnabled(), typeOne) << typeOneOnly;
        EXPECT_EQ(text("Label6"), QStringLiteral("%1%").arg(v.redShare + v.blueShare + v.yellowShare + v.whiteShare +
                                                           v.blackShare));
        EXPECT_EQ(text("Label11"),
                  QStringLiteral("Corrected for pen width: %1 x %2").arg(v.paintWidth).arg(v.paintHeight));
        EXPECT_EQ(text("NextSizeLabel"),
                  QStringLiteral("Next painting: %1 x %2 pixels").arg(v.paintWidth).arg(v.paintHeight));
        // The spins cannot show a width of 13333: the panel says what the size is.
        EXPECT_TRUE(text("SizeRangeNote").endsWith(
            QStringLiteral("the next painting will be %1 x %2 pixels.").arg(v.paintWidth).arg(v.paintHeight)));
        EXPECT_EQ(find<QWidget>("BeadBox")->isEnabled(), v.baseplate == 7);
        EXPECT_EQ(find<QWidget>("ShareTotalNote")->isHidden(),
                  v.redShare + v.blueShare + v.yellowShare + v.whiteShare + v.blackShare == 100);
    }
}

// A load sets every stored value and announces each change; the size is the manual
// size, which the keys "Width" and "Height" set after the baseplate keys, and "Cut to
// grid" is not stored, so it stays.
TEST_F(ControlPanelTest, ALoadSetsEveryStoredValueAndTheSizeFollowsTheManualSpins)
{
    panel.show(variedValues(0));
    const QSignalSpy announced(&panel, &ControlPanel::changed);
    ControlValues loaded = variedValues(1);
    panel.load(loaded);
    loaded.cutToGrid = variedValues(0).cutToGrid;
    loaded.paintWidth = loaded.horSpin;
    loaded.paintHeight = loaded.verSpin;
    EXPECT_EQ(panel.values(), loaded);
    ASSERT_FALSE(announced.isEmpty());
    EXPECT_EQ(announced.back().at(0).value<ControlChange>(), ControlChange::Type);
    for (ControlChange change : {ControlChange::ShapeBar, ControlChange::Share, ControlChange::Size})
        EXPECT_TRUE(std::any_of(announced.begin(), announced.end(),
                                [change](const QList<QVariant>& signal) {
                                    return signal.at(0).value<ControlChange>() == change;
                                }))
            << int(change);
}

// Each achieved share under its spin, the lines' share after the total.
TEST_F(ControlPanelTest, AchievedSharesAreShownAndCleared)
{
    ClassShares shares{};
    shares[1] = 12.34;
    shares[5] = 0.06;
    shares[LineColour] = 7.5;
    panel.showAchievedShares(shares);
    EXPECT_EQ(text("AchievedRed"), "12.3%");
    EXPECT_EQ(text("AchievedBlue"), "0.0%");
    EXPECT_EQ(text("AchievedBlack"), "0.1%");
    EXPECT_EQ(text("AchievedLines"), "Lines 7.5%");
    panel.clearAchievedShares();
    for (const char* name : {"AchievedRed", "AchievedBlack", "AchievedLines"})
        EXPECT_TRUE(text(name).isEmpty()) << name;
}

} // namespace
} // namespace gridora::shell::test
