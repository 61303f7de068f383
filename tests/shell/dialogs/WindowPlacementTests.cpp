// Where floating windows go: kept on the screen and off the area they must leave clear,
// as pure functions over rectangles, and the option window placed by them.
#include "dialogs/OptionWindow.h"
#include "dialogs/WindowPlacement.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>

namespace gridora::shell::test {
namespace {

TEST(WindowPlacement, FramesAreKeptOnTheScreenAndOffTheAreaToKeepClear)
{
    const QRect screen(0, 0, 1400, 900);
    struct Case
    {
        const char* what;
        QSize size;
        QPoint preferred;
        QRect avoid;
        QPoint expected;
    };
    for (const Case& c : {
             Case{"fits where it is wanted", {350, 231}, {500, 300}, {}, {500, 300}},
             Case{"a help window 231 high at y 684 on a 900 screen", {350, 231}, {500, 684}, {}, {500, 669}},
             // Moved left by its width beside the main window's right edge, then up onto the
             // screen, it would cover its help button: it goes right of the button instead.
             Case{"off the bottom and over its button", {350, 231}, {154, 684}, {480, 660, 24, 24}, {504, 669}},
             Case{"off the top-left corner", {350, 231}, {-50, -20}, {}, {0, 0}},
             Case{"larger than the screen keeps its top-left on it", {1500, 1000}, {100, 100}, {}, {0, 0}},
             // An option panel at the screen's right edge: no room right of it, so left.
             Case{"beside its option panel", {350, 300}, {924, 130}, {900, 100, 400, 500}, {550, 130}},
             Case{"below a wide panel", {350, 300}, {100, 130}, {0, 100, 1400, 400}, {100, 500}},
             Case{"above a wide panel low on the screen", {350, 300}, {100, 650}, {0, 600, 1400, 300}, {100, 300}},
             // The painting fills the screen: the side that covers least of it wins.
             Case{"no room anywhere: least covered", {400, 500}, {1300, 80}, {210, 80, 1190, 800}, {0, 80}},
         }) {
        EXPECT_EQ(placeBeside(c.size, c.preferred, c.avoid, screen), c.expected) << c.what;
        const QRect placed(placeBeside(c.size, c.preferred, c.avoid, screen), c.size);
        if (c.size.width() <= screen.width() && c.size.height() <= screen.height()) {
            EXPECT_TRUE(screen.contains(placed)) << c.what;
        }
    }
}

TEST(WindowPlacement, KeptInsideOnlyMovesAndPrefersTheTopLeftEdges)
{
    const QRect screen(100, 50, 800, 600);
    EXPECT_EQ(keptInside({850, 600, 100, 100}, screen), QRect(800, 550, 100, 100));
    EXPECT_EQ(keptInside({0, 0, 100, 100}, screen), QRect(100, 50, 100, 100));
    EXPECT_EQ(keptInside({300, 300, 900, 700}, screen), QRect(100, 50, 900, 700));
}

// A new option window opens beside the area it keeps clear where the screen has room,
// and takes the keyboard focus.
TEST(OptionWindowPlacement, ANewWindowOpensBesideTheAreaItKeepsClear)
{
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget owner;
    owner.setGeometry(free.left() + 20, free.top() + 40, 300, 300);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    QWidget home(&owner);
    auto* panel = new QLabel(QStringLiteral("panel"), &home);
    panel->setFixedSize(200, 150);

    OptionWindow options(&owner);
    options.addPanel(OptionPanel::Quick, panel, &home, QPoint(0, 0));
    const QRect clear(owner.mapToGlobal(QPoint(0, 0)), owner.size());
    options.setKeepClear([clear] { return clear; });
    options.dock(OptionPanel::Quick, QStringLiteral("&Panel"));

    ToolWindow* window = options.window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "Panel");
    EXPECT_TRUE(window->isVisible());
    const QRect frame = frameOf(*window);
    EXPECT_FALSE(frame.intersects(clear)) << frame.x() << "," << frame.y();
    EXPECT_TRUE(free.contains(frame));
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));

    // Another panel keeps the window where it is.
    auto* second = new QLabel(QStringLiteral("second"), &home);
    second->setFixedSize(220, 120);
    options.addPanel(OptionPanel::Shape, second, &home, QPoint(0, 200));
    const QPoint place = window->pos();
    options.sendPanelHome(OptionPanel::Quick);
    options.dock(OptionPanel::Shape, QStringLiteral("Second"));
    EXPECT_EQ(options.window(), window);
    EXPECT_EQ(window->pos(), place);
    EXPECT_EQ(panel->parentWidget(), &home);
    EXPECT_EQ(window->size(), QSize(220, 120));
}

} // namespace
} // namespace gridora::shell::test
