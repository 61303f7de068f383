// The option window: one floating tool window that borrows one option panel at a time.
#include "ShellFixture.h"

#include "dialogs/ToolWindow.h"

#include <QApplication>

#include <map>

namespace gridora::shell::test {
namespace {

// The panel pointers stay valid while the panels move between parents, so homeOf always reports
// where a panel is at that moment.
class OptionWindow : public ShellTest
{
protected:
    // The panels, looked up while they are all at home in the main window.
    std::map<std::string, QWidget*> panels;

    void SetUp() override
    {
        writeSettings("[Settings]\nStart defaults=0\n");
        start();
        for (const char* name : {"QuickPanel", "ShapePanel", "ManualPanel", "GenPanel", "PainterPanel"})
            panels[name] = find<QWidget>(name);
    }
    // at() throws for a name not looked up in SetUp, rather than adding a null entry.
    QWidget* panel(const char* name) const { return panels.at(name); }
    // The parent is the tool window while a panel is borrowed, or a page such as TabHidden or
    // TabOptions once it is at home.
    QWidget* homeOf(const char* name) const { return panel(name)->parentWidget(); }
};

TEST_F(OptionWindow, PressingQuickSizeTwiceKeepsOneWindowAndItsPanel)
{
    // No option window exists before the first option command.
    EXPECT_EQ(form->optionWindow(), nullptr);
    click("SizeCtrlBtn");
    ToolWindow* window = form->optionWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Quick size");
    EXPECT_EQ(homeOf("QuickPanel"), window);
    EXPECT_EQ(panel("QuickPanel")->pos(), QPoint(0, 0));
    // The window takes exactly the panel's size, with the panel placed at its origin.
    EXPECT_EQ(window->size(), panel("QuickPanel")->size());
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);

    // A second press of the same button keeps both the window and the borrowed panel.
    click("SizeCtrlBtn");
    EXPECT_EQ(form->optionWindow(), window);
    EXPECT_EQ(homeOf("QuickPanel"), window);
    EXPECT_EQ(form->dockedPanel(), OptionPanel::Quick);
}

TEST_F(OptionWindow, AnotherPanelSendsTheFirstHomeAndResizesTheWindow)
{
    click("SizeCtrlBtn");
    ToolWindow* window = form->optionWindow();
    click("ShapeCtrlBtn");
    EXPECT_EQ(form->optionWindow(), window);
    EXPECT_EQ(homeOf("QuickPanel")->objectName(), "TabHidden");
    EXPECT_EQ(homeOf("ShapePanel"), window);
    EXPECT_EQ(window->size(), panel("ShapePanel")->size());
    EXPECT_EQ(window->windowTitle(), "Shape settings");
    EXPECT_EQ(form->dockedPanel(), OptionPanel::Shape);

    click("ManualCtrlBtn");
    EXPECT_EQ(homeOf("ShapePanel")->objectName(), "TabHidden");
    EXPECT_EQ(homeOf("ManualPanel"), window);
    click("GenCtrlBtn");
    EXPECT_EQ(homeOf("ManualPanel")->objectName(), "TabOptions");
    EXPECT_EQ(homeOf("GenPanel"), window);
    EXPECT_EQ(window->windowTitle(), "General options");
}

TEST_F(OptionWindow, ClosingAndPressingAgainOpensANewWindow)
{
    click("ManualCtrlBtn");
    // QPointer turns null if the closed window is deleted. The check below expects it to still
    // hold the panel until the next option command.
    QPointer<ToolWindow> first = form->optionWindow();
    first->close();
    EXPECT_FALSE(form->emptyFormShown());
    EXPECT_FALSE(first->isVisible());
    // The panel stays in the closed window until the next option command.
    EXPECT_EQ(homeOf("ManualPanel"), first.data());

    click("ManualCtrlBtn");
    ToolWindow* second = form->optionWindow();
    EXPECT_NE(second, first.data());
    EXPECT_TRUE(second->isVisible());
    EXPECT_TRUE(form->emptyFormShown());
    EXPECT_EQ(homeOf("ManualPanel"), second);
}

TEST_F(OptionWindow, ThePainterEntryDropsTheAmpersandFromItsCaption)
{
    // The painter entry's text carries an ampersand mnemonic, while the window title is shown
    // without it.
    action("PainterCtrlBtn")->trigger();
    ASSERT_NE(form->optionWindow(), nullptr);
    EXPECT_TRUE(action("PainterCtrlBtn")->text().contains('&'));
    EXPECT_EQ(form->optionWindow()->windowTitle(), "The painter");
    EXPECT_EQ(homeOf("PainterPanel"), form->optionWindow());
    EXPECT_EQ(form->dockedPanel(), OptionPanel::Painter);
    EXPECT_FALSE(panel("PainterPanel")->findChild<PaintingView*>("PainterPicture")->picture().isNull());
}

TEST_F(OptionWindow, ASettingMadeInTheWindowStaysAfterItCloses)
{
    QScrollBar* width = bar("WidthBar");
    click("ShapeCtrlBtn");
    // The width is set while its panel sits in the window; closing the window and opening another
    // one sends that panel home, and the value must survive the move.
    width->setValue(11);
    form->optionWindow()->close();
    click("SizeCtrlBtn");
    EXPECT_EQ(width->value(), 11);
    EXPECT_EQ(form->readControls().widthBar, 11);
}

TEST_F(OptionWindow, TheHiddenTabsAreNeverShown)
{
    auto* tabs = find<QTabWidget>("PageControl1");
    ASSERT_EQ(tabs->count(), 5);
    const std::array<const char*, 5> captions{"  Result  ", "  Post-process  ", "  Options  ", "  Invisible  ",
                                              " Triangles "};
    for (int i = 0; i < tabs->count(); ++i) {
        EXPECT_EQ(tabs->tabText(i), QString::fromLatin1(captions[std::size_t(i)]));
        // Only the first two of the five tabs are visible. Captions are compared exactly,
        // including their padding spaces.
        EXPECT_EQ(tabs->isTabVisible(i), i < 2) << captions[std::size_t(i)];
    }
    EXPECT_EQ(tabs->currentIndex(), 0);
}

// A new option window takes the keyboard focus, so Esc closes it at once; while one of
// its controls has the focus, the main window's shortcuts still work.
TEST_F(OptionWindow, ANewWindowHasTheFocusAndEscClosesIt)
{
    // Focus and activation need a shown, exposed main window.
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    for (const char* button : {"SizeCtrlBtn", "GenCtrlBtn"}) {
        click(button);
        ToolWindow* window = form->optionWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window)) << button;
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr) << button;
        EXPECT_EQ(focused->window(), window) << button;
        // Esc goes to the widget that has the focus inside the option window, not to the window
        // itself.
        QTest::keyClick(focused, Qt::Key_Escape);
        EXPECT_FALSE(window->isVisible()) << button;
        EXPECT_FALSE(form->emptyFormShown()) << button;
    }
}

TEST_F(OptionWindow, TheMainWindowsShortcutsWorkWhileAPanelHasTheFocus)
{
    // A help file is placed in the program folder for F1 to find. The desktop action records each
    // URL it is asked to open and reports success, so the test counts the openings.
    std::filesystem::create_directories(folders.exeDir);
    std::ofstream(folders.exeDir / "Gridora Creator Help.html") << "<html></html>";
    QList<QUrl> opened;
    form->setDesktopActions({[&opened](const QUrl& url) {
                                 opened << url;
                                 return true;
                             },
                             [] {}});
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    click("ShapeCtrlBtn");
    ASSERT_TRUE(QTest::qWaitForWindowActive(form->optionWindow()));
    QWidget* focused = QApplication::focusWidget();
    ASSERT_TRUE(focused && focused->window() == form->optionWindow());

    const auto seed = form->paintingDocument().seed();
    // Ctrl+N is sent to a control in the option window and must still make a new painting with a
    // different seed.
    QTest::keyClick(focused, Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(form->paintingDocument().seed().has_value());
    EXPECT_NE(form->paintingDocument().seed(), seed);

    // Ctrl+Z takes back an edit made in the edit view.
    ASSERT_TRUE(recolourAnArea());
    ASSERT_TRUE(form->paintingDocument().canUndo());
    // The focus must still be in the option window after the edit, so that Ctrl+Z really arrives
    // through it.
    ASSERT_EQ(QApplication::focusWidget()->window(), form->optionWindow());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(form->paintingDocument().canUndo());

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    EXPECT_EQ(opened.size(), 1);
    // The keys went to the main window's commands, not away with the panel's window.
    EXPECT_TRUE(form->optionWindow()->isVisible());
}

} // namespace
} // namespace gridora::shell::test
