// The Edit menu beside the edit tab's buttons: its keys act once per press, its entries
// are offered as the buttons are, and its modes and the mode buttons show one choice.
// Ctrl+Q leaves through the window's normal close.
#include "ShellFixture.h"

#include <QApplication>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTabWidget>

namespace gridora::shell::test {
namespace {

class EditMenu : public ShellTest
{
protected:
    void SetUp() override
    {
        writeSettings("[Settings]\nStart defaults=0\nAutostart=0\nAutorefresh=0\nPen width=3\nIterations=4\n"
                      "Width=240\nHeight=160\nColour 1=FF0000\nColour 2=0000FF\nColour 3=FFFF00\n"
                      "Colour 4=FFFFFF\nColour 5=000000\nColour 6=000000\n");
        start();
        form->show();
        // Window shortcuts act only in the active window.
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    void showTab(const char* name) const
    {
        find<QTabWidget>("PageControl1")->setCurrentWidget(find<QWidget>(name));
        QCoreApplication::processEvents();
    }

    // Paints and makes `count` recolourings on the edit tab, each of which changes the
    // picture: the area recolourAnArea() hits takes yellow, or blue where it is yellow.
    void paintAndEdit(int count)
    {
        click("StartBtn");
        showTab("TabPost");
        const Painting& p = form->painting();
        const auto big = [&p](int k) {
            const AreaRect& r = p.AreaTable[std::size_t(k)];
            return r.inUse() && r.right - r.left >= 8 && r.bottom - r.top >= 8;
        };
        for (int i = 0; i < count; ++i) {
            int k = 1;
            while (!big(k))
                ++k;
            const bool yellow = p.AreaColour[std::size_t(k)] == Yellow;
            QTest::mouseClick(find<QWidget>(yellow ? "Shape9" : "Shape8"), Qt::LeftButton);
            ASSERT_TRUE(recolourAnArea());
            ASSERT_EQ(p.AreaColour[std::size_t(k)], yellow ? Blue : Yellow);
        }
        ASSERT_EQ(form->editHistory().HistoryCount(), count);
    }

    int undos() const { return form->editHistory().HistoryCount(); }
    int redos() const { return form->editHistory().RedoCount(); }
};

TEST_F(EditMenu, HoldsTheEditCommandsWithTheirKeysBetweenFileAndProject)
{
    QStringList menus;
    for (QAction* menu : form->menuBar()->actions())
        menus << menu->text();
    EXPECT_EQ(menus.join(' '), QStringLiteral("&File &Edit &Project &Tools"));

    struct Case
    {
        const char* action;
        QKeySequence keys;
    };
    for (const Case& c : {Case{"ApplyHistory", QKeySequence(Qt::CTRL | Qt::Key_Z)},
                          Case{"RedoEdit", QKeySequence(Qt::CTRL | Qt::Key_Y)}, Case{"CopyEditBitmap", {}}})
        EXPECT_EQ(action(c.action)->shortcut(), c.keys) << c.action;
    EXPECT_EQ(action("CopyEditBitmap")->text(), QStringLiteral("&Transfer"));
    for (const char* mode : {"EditModeCut", "EditModeMerge", "EditModeRecolour"})
        EXPECT_TRUE(action(mode)->isCheckable()) << mode;
}

TEST_F(EditMenu, UndoAndRedoAreOfferedAsTheirButtonsAre)
{
    const auto agree = [this](const char* when) {
        EXPECT_EQ(action("ApplyHistory")->isEnabled(), find<QPushButton>("UndoBtn")->isEnabled()) << when;
        EXPECT_EQ(action("RedoEdit")->isEnabled(), find<QPushButton>("RedoBtn")->isEnabled()) << when;
    };
    agree("before the first painting");
    EXPECT_FALSE(action("ApplyHistory")->isEnabled());
    paintAndEdit(1);
    agree("after an edit");
    EXPECT_TRUE(action("ApplyHistory")->isEnabled());
    EXPECT_FALSE(action("RedoEdit")->isEnabled());
    action("ApplyHistory")->trigger();
    agree("after the undo");
    EXPECT_FALSE(action("ApplyHistory")->isEnabled());
    EXPECT_TRUE(action("RedoEdit")->isEnabled());
}

// The entries own Ctrl+Z and Ctrl+Y; the window's key preview takes them only where a
// focused control keeps them for itself. Either way a press is one undo or one redo.
TEST_F(EditMenu, EachPressOfCtrlZOrCtrlYActsOnce)
{
    paintAndEdit(4);
    QSignalSpy undoEntry(action("ApplyHistory"), &QAction::triggered);
    QSignalSpy redoEntry(action("RedoEdit"), &QAction::triggered);

    // Focus on the window itself: the entries take the keys.
    showTab("TabResult");
    QTest::keyClick(form.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(undoEntry.count(), 1);
    EXPECT_EQ(undos(), 3);
    QTest::keyClick(form.get(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(redoEntry.count(), 1);
    EXPECT_EQ(undos(), 4);
    EXPECT_EQ(redos(), 0);

    // A share spin keeps Ctrl+Z for its own text: the key preview undoes the edit instead.
    QSpinBox* share = spin("RedSpin");
    share->setFocus();
    const int value = share->value();
    QTest::keyClick(share, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(undos(), 3);
    QTest::keyClick(share, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(undos(), 2);
    QTest::keyClick(share, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(undos(), 3);
    EXPECT_EQ(share->value(), value);
    EXPECT_EQ(undoEntry.count(), 1);  // the entries took none of these
    EXPECT_EQ(redoEntry.count(), 1);

    // From the menu.
    action("ApplyHistory")->trigger();
    EXPECT_EQ(undos(), 2);
    EXPECT_EQ(redos(), 2);
}

TEST_F(EditMenu, TheModeEntriesAndTheModeButtonsShowOneChoice)
{
    struct Mode
    {
        const char* button;
        const char* entry;
    };
    const std::array<Mode, 3> modes{Mode{"RBCut", "EditModeCut"}, Mode{"RBMerge", "EditModeMerge"},
                                    Mode{"RBRecolor", "EditModeRecolour"}};
    const auto shown = [&](const char* chosen) {
        for (const Mode& m : modes) {
            const bool on = std::strcmp(m.button, chosen) == 0;
            EXPECT_EQ(find<QRadioButton>(m.button)->isChecked(), on) << chosen << ": " << m.button;
            EXPECT_EQ(action(m.entry)->isChecked(), on) << chosen << ": " << m.entry;
        }
    };
    shown("RBRecolor");

    // A button chosen on the edit tab checks its entry.
    showTab("TabPost");
    QTest::mouseClick(find<QRadioButton>("RBCut"), Qt::LeftButton);
    shown("RBCut");
    EXPECT_EQ(view("PostView")->cursor().shape(), Qt::SplitVCursor);

    // An entry chosen from another tab selects its button and shows the edit tab, in
    // that mode: merge hides the colours, recolour shows them.
    showTab("TabResult");
    action("EditModeMerge")->trigger();
    shown("RBMerge");
    EXPECT_EQ(find<QTabWidget>("PageControl1")->currentWidget(), find<QWidget>("TabPost"));
    EXPECT_FALSE(find<QWidget>("ColorPanel")->isVisible());
    action("EditModeRecolour")->trigger();
    shown("RBRecolor");
    EXPECT_TRUE(find<QWidget>("ColorPanel")->isVisible());
}

TEST_F(EditMenu, TransferCopiesTheEditedPictureToTheResultTab)
{
    paintAndEdit(1);
    ASSERT_NE(view("ResultView")->picture(), view("PostView")->picture());
    action("CopyEditBitmap")->trigger();
    EXPECT_EQ(view("ResultView")->picture(), view("PostView")->picture());
}

// Ctrl+Q closes the window as its close button does: the edited painting is kept for
// the next start and the recovery file is given up.
TEST_F(EditMenu, CtrlQLeavesThroughTheNormalClose)
{
    paintAndEdit(2);
    const std::vector<Colour32> edited = form->painting().WorkBitmap.pixels();
    QTest::qWait(2500);  // the recovery save after the last edit has been written
    ASSERT_EQ(recoveryFiles().size(), 1u);
    const std::filesystem::path recovery = recoveryFiles().front();

    QTest::keyClick(form.get(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(std::filesystem::exists(recovery));

    form.reset();
    start();
    ASSERT_TRUE(action("PreviousPainting")->isEnabled());
    action("PreviousPainting")->trigger();
    EXPECT_EQ(form->painting().WorkBitmap.pixels(), edited);
}

} // namespace
} // namespace gridora::shell::test
