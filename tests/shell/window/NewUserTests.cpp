// What a new user meets: shortcuts and Esc, colour dialogs that say what they change
// and stay in view, and a status bar that confirms and explains.
#include "ShellFixture.h"

#include "panels/ColourSwatch.h"
#include "panels/ToggleSwitch.h"
#include "dialogs/ToolWindow.h"
#include "window/MessageBar.h"

#include <QApplication>
#include <QDialog>
#include <QKeySequence>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>

namespace gridora::shell::test {
namespace {

class NewUser : public ShellTest
{
protected:
    // The settings are written before start() because start builds the form that reads them; with
    // no autostart the window opens without a painting, which the empty-view test relies on.
    // Showing the window and waiting for it to be exposed lets key clicks and viewport grabs reach
    // a real window.
    void SetUp() override
    {
        writeSettings("[Settings]\nStart defaults=0\nAutostart=0\nAutorefresh=0\nIterations=3\n");
        start();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    QString status() const { return find<QStatusBar>("")->currentMessage(); }
};

TEST_F(NewUser, TheUsualShortcutsAreOnTheMenuEntries)
{
    struct Case
    {
        const char* action;
        QKeySequence keys;
    };
    // Each case pairs an action's object name with the key sequence set on it. The check reads the
    // action's shortcut rather than pressing keys, and the trailing name tells which entry failed.
    for (const Case& c : {Case{"CreatePainting", QKeySequence(Qt::CTRL | Qt::Key_N)},
                          Case{"SaveGridora", QKeySequence(Qt::CTRL | Qt::Key_S)},
                          Case{"SaveProject", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
                          Case{"OpenProject", QKeySequence(Qt::CTRL | Qt::Key_O)},
                          Case{"ShowHelp", QKeySequence(Qt::Key_F1)},
                          Case{"ExitApplication", QKeySequence(Qt::CTRL | Qt::Key_Q)},
                          Case{"PreviousPainting", QKeySequence(Qt::ALT | Qt::Key_Left)},
                          Case{"NextPainting", QKeySequence(Qt::ALT | Qt::Key_Right)}})
        EXPECT_EQ(action(c.action)->shortcut(), c.keys) << c.action;
    // Entries that open a dialog say so.
    for (const char* name : {"SaveGridora", "SaveProject", "OpenProject", "ExportBuildSheet", "PaintFromSeed",
                             "ShowAbout", "ShowWebUpdate", "RecentPaintings"})
        EXPECT_TRUE(action(name)->text().endsWith(QStringLiteral("…"))) << name;

    // Triggering the entry directly, with no painting made yet, shows that the entry paints on its
    // own.
    action("CreatePainting")->trigger();
    EXPECT_FALSE(view("ResultView")->picture().isNull());
}

TEST_F(NewUser, BeforeTheFirstPaintingTheViewsSayHowToMakeOne)
{
    PaintingView* result = view("ResultView");
    ASSERT_TRUE(result->picture().isNull());
    EXPECT_TRUE(result->emptyHint().contains(QStringLiteral("Create painting (Ctrl+N)")));
    // The hint is drawn: the empty view is not all ground.
    const QImage shown = result->viewport()->grab().toImage();
    const QRgb ground = result->background().rgb();
    // The scan stops at the first pixel that differs from the view's background. A view filled
    // only with its ground leaves drawn false, so the hint must really reach the screen.
    bool drawn = false;
    for (int y = 0; y < shown.height() && !drawn; ++y)
        for (int x = 0; x < shown.width() && !drawn; ++x)
            drawn = shown.pixel(x, y) != ground;
    EXPECT_TRUE(drawn);
}

TEST_F(NewUser, TheHelpButtonsBesideTheViewsAreTwentyFourPixelsSquare)
{
    for (const char* name : {"ResultHelpBtn", "PostHelpBtn"})
        EXPECT_EQ(find<QWidget>(name)->size(), QSize(24, 24)) << name;
}

TEST_F(NewUser, EscClosesTheOptionWindow)
{
    click("GenCtrlBtn");
    ToolWindow* options = form->optionWindow();
    ASSERT_NE(options, nullptr);
    ASSERT_TRUE(options->isVisible());
    // Esc goes to the tool window itself, not to the main window.
    QTest::keyClick(options, Qt::Key_Escape);
    EXPECT_FALSE(options->isVisible());
    // emptyFormShown is true while an option window is open (see the option window tests), so
    // closing with Esc must clear it just as a close does.
    EXPECT_FALSE(form->emptyFormShown());
}

TEST_F(NewUser, TheLineColourIsAskedAboveTheOptionWindowAndNamed)
{
    click("GenCtrlBtn");
    // Shape6 is looked up inside the option window, and Shape1 in the main window. The scripted
    // dialogs record each colour request's title and parent in order.
    auto* lines = form->optionWindow()->findChild<ColourSwatch*>(QStringLiteral("Shape6"));
    ASSERT_NE(lines, nullptr);
    QTest::mouseClick(lines, Qt::LeftButton);
    ASSERT_EQ(dialogs->colourTitles.size(), 1);
    EXPECT_EQ(dialogs->colourTitles[0], QStringLiteral("Colour of the lines"));
    EXPECT_EQ(dialogs->colourParents[0], form->optionWindow());

    QTest::mouseClick(find<ColourSwatch>("Shape1"), Qt::LeftButton);
    // value(1) yields an empty string when no second request came, so a missing dialog fails the
    // check instead of reading past the list.
    EXPECT_EQ(dialogs->colourTitles.value(1), QStringLiteral("Colour of red areas"));
    EXPECT_EQ(dialogs->colourParents.value(1), form.get());
}

// The option window stays on top of the main window: a dialog the menu opens meanwhile
// belongs to it, so it is not hidden behind it.
TEST_F(NewUser, DialogsOfTheMenuOpenAboveTheOptionWindow)
{
    click("StartBtn");
    click("GenCtrlBtn");
    ToolWindow* options = form->optionWindow();
    ASSERT_TRUE(options && options->isVisible());

    action("SaveGridora")->trigger();  // answered "cancel"
    ASSERT_EQ(dialogs->saveParents.size(), 1);
    EXPECT_EQ(dialogs->saveParents[0], options);

    QWidget* seedOwner = nullptr;
    // trigger() blocks while the modal seed dialog runs, so this zero-delay timer fires inside
    // that dialog's event loop. It records the owner's top window and rejects the dialog so
    // trigger() returns. If no visible SeedDialog is found, seedOwner stays null and the check
    // fails.
    QTimer::singleShot(0, [&seedOwner] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* seed = qobject_cast<QDialog*>(top); seed && seed->objectName() == "SeedDialog" && seed->isVisible()) {
                seedOwner = seed->parentWidget() ? seed->parentWidget()->window() : nullptr;
                seed->reject();
            }
    });
    action("PaintFromSeed")->trigger();
    EXPECT_EQ(seedOwner, options);

    // Without the option window they belong to the main window.
    QTest::keyClick(options, Qt::Key_Escape);
    // After Esc no option window is shown, so the second save request must name the main window as
    // its parent.
    action("SaveGridora")->trigger();
    EXPECT_EQ(dialogs->saveParents.value(1), form.get());
}

TEST_F(NewUser, TheStatusBarSaysWhyAMergeDidNothingAndShowsTheSize)
{
    click("StartBtn");
    // The size label uses a multiplication sign between the painting's width and height.
    EXPECT_EQ(text("PaintingSizeLabel"),
              QStringLiteral("%1 × %2 pixels").arg(form->painting().width).arg(form->painting().height));
    find<QTabWidget>("PageControl1")->setCurrentIndex(1);
    QCoreApplication::processEvents();
    // With merge chosen, recolourAnArea presses and releases within one area, so there is nothing
    // to merge and no history entry is added.
    QTest::mouseClick(find<QRadioButton>("RBMerge"), Qt::LeftButton);
    // Pressed and released in the same area: nothing to merge with.
    ASSERT_TRUE(recolourAnArea());
    EXPECT_TRUE(status().startsWith(QStringLiteral("Nothing merged"))) << status().toStdString();
    EXPECT_EQ(form->editHistory().HistoryCount(), 0);
}

TEST_F(NewUser, SavingSettingsWhileStartingWithDefaultsIsExplainedOnce)
{
    // SaveExit is switched off first so that switching it on while SWDefaults is on triggers the
    // note. The second round, after clearing the bar, must stay silent because the note is shown
    // only once.
    find<ToggleSwitch>("SWSaveExit")->setChecked(false);
    find<ToggleSwitch>("SWDefaults")->setChecked(true);
    find<ToggleSwitch>("SWSaveExit")->setChecked(true);
    EXPECT_TRUE(status().contains(QStringLiteral("Start with default settings"))) << status().toStdString();
    find<QStatusBar>("")->clearMessage();
    find<ToggleSwitch>("SWSaveExit")->setChecked(false);
    find<ToggleSwitch>("SWSaveExit")->setChecked(true);
    EXPECT_TRUE(status().isEmpty());
}

// A reason too long for one line (a file deep in the data folder and the system's
// error) is shown whole: the bar grows to its wrapped lines and back afterwards.
TEST_F(NewUser, AStatusMessageTooLongForOneLineShowsWhole)
{
    // qobject_cast gives null if the window's status bar is not a MessageBar, and the assertion
    // stops the test there.
    auto* bar = qobject_cast<MessageBar*>(form->statusBar());
    ASSERT_NE(bar, nullptr);
    bar->showMessage(QStringLiteral("Saved picture.bmp, 1200 × 800"));
    QCoreApplication::processEvents();
    // The height with a short message is the one-line baseline that the bar must return to.
    const int oneLine = bar->height();
    EXPECT_LT(oneLine, 2 * bar->fontMetrics().height());

    const QString message = QStringLiteral("Recent paintings: the entry could not be written to ") +
                            toQString(folders.dataDir / "Recent paintings" / std::string(300, 'x')) +
                            QStringLiteral(".recent: No space left on device");
    ASSERT_GT(bar->fontMetrics().horizontalAdvance(message), 2 * bar->width());
    bar->showMessage(message);
    // The bar's height is polled for up to two seconds, since it grows only after layout runs.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->height() > oneLine; }, 2000));
    EXPECT_GE(bar->height(), bar->messageHeight());
    EXPECT_GE(bar->messageHeight(), 3 * bar->fontMetrics().height());

    bar->showMessage(QStringLiteral("Saved picture.bmp, 1200 × 800"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar->height() == oneLine; }, 2000));
}

} // namespace
} // namespace gridora::shell::test
