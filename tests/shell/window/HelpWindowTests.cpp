// The help triggers, hints, help manual and about box of the main window.
#include "ShellFixture.h"

#include "help/InfoForm.h"

#include <QApplication>
#include <QGroupBox>
#include <QMouseEvent>
#include <QTextBrowser>

namespace gridora::shell::test {
namespace {

// Fixture for the help triggers; it records each URL the window hands to the desktop instead of
// opening it.
class HelpWindowTest : public ShellTest
{
protected:
    // The URLs passed to the desktop opener, in the order it was asked.
    QList<QUrl> opened;

    // Writes a language file whose tips 1 to 6 hold short, distinct texts, so each test can tell
    // which text a trigger opened.
    void writeLanguageFile()
    {
        std::filesystem::create_directories(folders.exeDir);
        std::ofstream(folders.exeDir / "English.lan", std::ios::binary)
            << "[tips]\n1=editor text\n2=colours text\n3=size text\n4=options text\n5=plates text\n6=shape text\n";
    }
    // Starts the window with desktop actions that record the URL and report success, so no real
    // program is started.
    TForm1& startRecording()
    {
        TForm1& window = start();
        window.setDesktopActions({[this](const QUrl& url) {
                                      opened << url;
                                      return true;
                                  },
                                  [] {}});
        return window;
    }
    // A click as the control receives it, also when its panel is not on screen.
    void press(QWidget* widget, int x, int y)
    {
        const QPointF at(x, y);
        QMouseEvent down(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &down);
        QMouseEvent up(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                       Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &up);
    }
    // A move with no button held, used to check which cursor a control sets under the pointer.
    void moveOver(QWidget* widget, int x, int y)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(x, y), widget->mapToGlobal(QPointF(x, y)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &move);
    }
    TForm2* help() const { return form->helpWindow(); }
};

TEST_F(HelpWindowTest, HelpWindowIsMadeAtStartAndWaitsHidden)
{
    writeLanguageFile();
    startRecording();
    ASSERT_NE(help(), nullptr);
    EXPECT_FALSE(help()->isVisible());
    // Entry 3 of the help texts is tip 3 of the language file, read in at start.
    EXPECT_EQ(help()->helpTexts()[3], "size text");
}

TEST_F(HelpWindowTest, GroupBoxOpensItsTextOnlyAboveTwentyPixels)
{
    writeLanguageFile();
    startRecording();
    form->show();
    auto* box = find<QGroupBox>("SizeBox");
    // y = 20 lies just below the caption band that opens the help, and y = 19 just inside it.
    press(box, 250, 20);
    EXPECT_FALSE(help()->isVisible());
    press(box, 250, 19);
    ASSERT_TRUE(help()->isVisible());
    EXPECT_EQ(help()->windowTitle(), "Information on Painting size in pixels");
    EXPECT_TRUE(help()->TipWeb->toPlainText().contains(QStringLiteral("size text")));
}

TEST_F(HelpWindowTest, HelpButtonsOpenWithOneSpaceInTheTitle)
{
    writeLanguageFile();
    startRecording();
    form->show();
    struct Case { const char* button; const char* title; const char* text; };
    for (const Case c : {Case{"ResultHelpBtn", "Information on Painting colours", "colours text"},
                         Case{"PostHelpBtn", "Information on Painting editor", "editor text"}}) {
        help()->hide();
        auto* button = find<QToolButton>(c.button);
        EXPECT_TRUE(button->isEnabled()) << c.button;
        // A press at y = 20 is outside the trigger area of these buttons, and one at y = 5 is
        // inside it.
        press(button, 5, 20);
        EXPECT_FALSE(help()->isVisible()) << c.button;
        press(button, 5, 5);
        ASSERT_TRUE(help()->isVisible()) << c.button;
        EXPECT_EQ(help()->windowTitle(), QLatin1String(c.title));
        EXPECT_TRUE(help()->TipWeb->toPlainText().contains(QLatin1String(c.text))) << c.button;
    }
}

TEST_F(HelpWindowTest, EveryGroupBoxOfTheOptionPanelsIsATrigger)
{
    writeLanguageFile();
    startRecording();
    form->show();
    struct Case { const char* box; const char* text; };
    for (const Case c : {Case{"QuickBox", "plates text"}, Case{"ShapeBox", "shape text"},
                         Case{"SizeBox", "size text"}, Case{"SettingsBox", "options text"}}) {
        auto* box = find<QGroupBox>(c.box);
        // A press at the very top of each box; the title is "Information on " followed by the
        // box's trimmed caption.
        press(box, 3, 0);
        EXPECT_EQ(help()->windowTitle(), QStringLiteral("Information on ") + box->title().trimmed()) << c.box;
        EXPECT_TRUE(help()->TipWeb->toPlainText().contains(QLatin1String(c.text))) << c.box;
    }
}

TEST_F(HelpWindowTest, HandPointerOnlyOverTheCaptionImage)
{
    startRecording();
    auto* box = find<QGroupBox>("ShapeBox");
    ASSERT_NE(box->findChild<QLabel*>(QStringLiteral("HelpImage")), nullptr);
    // The hand shows at (20, 10) and (10, 20) but not at (40, 10) or (10, 21), so the image area
    // ends at x between 20 and 40 and at y = 20.
    moveOver(box, 20, 10);
    EXPECT_EQ(box->cursor().shape(), Qt::PointingHandCursor);
    moveOver(box, 40, 10);
    EXPECT_EQ(box->cursor().shape(), Qt::ArrowCursor);
    moveOver(box, 10, 20);
    EXPECT_EQ(box->cursor().shape(), Qt::PointingHandCursor);
    moveOver(box, 10, 21);
    EXPECT_EQ(box->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(HelpWindowTest, ShapeBarsCarryTheirHints)
{
    startRecording();
    struct Case { const char* bar; const char* hint; };
    const Case cases[] = {
        {"GridSize", "Magnetic grid of data points"},
        {"MinBar", "Minimum area in % of total that can be coloured"},
        {"MaxCellBar", "Maximum ratio of width/length (and length/width) to allow a division"},
        {"IterBar", "Number of nested iterations for the artwork lines"},
        {"RatioBar", "Division ratio of left and right part (and upper vs. lower)"},
        {"WidthBar", "Line thickness in pixels"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bar(c.bar)->toolTip(), QLatin1String(c.hint)) << c.bar;
}

TEST_F(HelpWindowTest, HelpCommandOpensTheCompiledHelpElseTheManual)
{
    startRecording();
    action("ShowHelp")->trigger();
    // With no help file in the program folder the command opens nothing and shows no error.
    EXPECT_TRUE(opened.isEmpty());  // neither file: nothing, and no error
    EXPECT_TRUE(dialogs->errors.isEmpty());

    std::filesystem::create_directories(folders.exeDir);
    std::ofstream(folders.exeDir / "Gridora Creator Help.html") << "<html></html>";
    action("ShowHelp")->trigger();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(toPath(opened[0].toLocalFile()), folders.exeDir / "Gridora Creator Help.html");

    // With both files present the .chm is opened in preference to the .html.
    std::ofstream(folders.exeDir / "Gridora Creator Help.chm") << "compiled";
    action("ShowHelp")->trigger();
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(toPath(opened[1].toLocalFile()), folders.exeDir / "Gridora Creator Help.chm");
}

TEST_F(HelpWindowTest, WithoutADesktopHandlerTheManualOpensInAWindowOfItsOwn)
{
    // The opener reports failure for every URL, so the program has to show the manual itself.
    start().setDesktopActions({[](const QUrl&) { return false; }, [] {}});
    std::filesystem::create_directories(folders.exeDir);
    std::ofstream(folders.exeDir / "Gridora Creator Help.html") << "<html><body><h1>The manual</h1></body></html>";
    action("ShowHelp")->trigger();
    QWidget* manual = nullptr;
    // The manual window is found among the top-level widgets by its object name.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QLatin1String("ManualWindow"))
            manual = top;
    ASSERT_NE(manual, nullptr);
    EXPECT_TRUE(manual->isVisible());
    auto* text = manual->findChild<QTextBrowser*>(QStringLiteral("ManualText"));
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->toPlainText().contains(QStringLiteral("The manual")));
    // Esc closes it like the other help windows.
    QTest::keyClick(text, Qt::Key_Escape);
    EXPECT_FALSE(manual->isVisible());
}

TEST_F(HelpWindowTest, HelpWindowsLieOnTheScreenWhereverTheMainWindowStands)
{
    writeLanguageFile();
    startRecording();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    const QRect free = form->screen()->availableGeometry();
    const QSize size = form->frameGeometry().size();
    // Near each edge and corner of the screen, partly beyond it too.
    for (const QPoint at : {free.topLeft(), QPoint(free.right() - size.width() / 2, free.top()),
                            QPoint(free.left() - size.width() / 2, free.bottom() - size.height() / 2),
                            QPoint(free.right() - size.width() + 40, free.bottom() - size.height() + 40)}) {
        form->move(at);
        QCoreApplication::processEvents();
        for (const char* button : {"ResultHelpBtn", "PostHelpBtn"}) {
            help()->hide();
            press(find<QToolButton>(button), 5, 5);
            ASSERT_TRUE(help()->isVisible()) << button;
            EXPECT_TRUE(free.contains(help()->frameGeometry()))
                << button << " at " << at.x() << "," << at.y() << ": " << help()->frameGeometry().x() << ","
                << help()->frameGeometry().y() << " " << help()->frameGeometry().width() << "x"
                << help()->frameGeometry().height();
            // Nor does it cover the bar of controls it explains, where that is on the screen.
            auto* helpButton = find<QToolButton>(button);
            // The row of controls each help button explains: the share row for the result tab, the
            // undo button's row for the edit tab.
            QWidget* bar = find<QWidget>(button == QLatin1String("ResultHelpBtn") ? "SharesRow" : "UndoBtn");
            for (QWidget* explained : {static_cast<QWidget*>(helpButton), bar}) {
                const QRect place(explained->mapToGlobal(QPoint(0, 0)), explained->size());
                // Only places lying wholly on the screen are checked, since the main window itself
                // may stand partly off it.
                if (free.contains(place)) {
                    EXPECT_FALSE(help()->frameGeometry().intersects(place))
                        << button << " at " << at.x() << "," << at.y() << " covers " << explained->objectName().toStdString();
                }
            }
        }
    }
}

// A group box in the option window opens its help beside that window, on the screen;
// the help window takes the focus, so Esc closes it.
TEST_F(HelpWindowTest, HelpOfAnOptionPanelLeavesThePanelInView)
{
    writeLanguageFile();
    startRecording();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    const QRect free = form->screen()->availableGeometry();
    // Each button opens a different panel in the option window; the first group box found in it is
    // pressed.
    for (const char* button : {"SizeCtrlBtn", "ShapeCtrlBtn", "ManualCtrlBtn", "GenCtrlBtn"}) {
        click(button);
        ToolWindow* options = form->optionWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(options));
        auto* box = options->findChild<QGroupBox*>();
        ASSERT_NE(box, nullptr) << button;
        press(box, 3, 0);
        ASSERT_TRUE(help()->isVisible()) << button;
        const QRect popup = help()->frameGeometry();
        EXPECT_FALSE(popup.intersects(options->frameGeometry()))
            << button << ": help at " << popup.x() << "," << popup.y() << " " << popup.width() << "x"
            << popup.height();
        EXPECT_TRUE(free.contains(popup)) << button;
        // The help window must become active, otherwise the Esc sent to the focus widget would not
        // reach it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(help())) << button;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(help()->isVisible()) << button;
    }
}

// Help (F1) falls back to the program's own manual window whenever the desktop opens
// neither help file, also when the compiled help is delivered.
TEST_F(HelpWindowTest, WhenTheDesktopOpensNoHelpFileTheManualOpensInTheProgram)
{
    QList<QUrl> asked;
    // The opener records each URL and fails every time, so both help files are tried before the
    // manual window appears.
    start().setDesktopActions({[&asked](const QUrl& url) {
                                   asked << url;
                                   return false;
                               },
                               [] {}});
    std::filesystem::create_directories(folders.exeDir);
    std::ofstream(folders.exeDir / "Gridora Creator Help.html") << "<html><body><h1>The manual</h1></body></html>";
    std::ofstream(folders.exeDir / "Gridora Creator Help.chm") << "compiled";
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QTest::keyClick(form.get(), Qt::Key_F1);
    ASSERT_EQ(asked.size(), 2);
    // The compiled help is tried first, then the .html manual.
    EXPECT_EQ(toPath(asked[0].toLocalFile()), folders.exeDir / "Gridora Creator Help.chm");
    EXPECT_EQ(toPath(asked[1].toLocalFile()), folders.exeDir / "Gridora Creator Help.html");
    QWidget* manual = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QLatin1String("ManualWindow") && top->isVisible())
            manual = top;
    ASSERT_NE(manual, nullptr);
    EXPECT_TRUE(manual->findChild<QTextBrowser*>(QStringLiteral("ManualText"))->toPlainText().contains("The manual"));
    EXPECT_TRUE(QTest::qWaitForWindowActive(manual));
}

// The desktop's opener started, then said it failed (the program it started for the
// file refused to run): for a help file the manual opens in the program, for another
// file (a downloaded update) nothing does.
TEST_F(HelpWindowTest, AHelpFileTheOpenerFailedOnLaterOpensInTheProgram)
{
    startRecording();
    std::filesystem::create_directories(folders.exeDir);
    std::ofstream(folders.exeDir / "Gridora Creator Help.html") << "<html><body><h1>The manual</h1></body></html>";
    // True when a manual window is on screen.
    const auto manualShown = [] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String("ManualWindow") && top->isVisible())
                return true;
        return false;
    };
    struct Case
    {
        std::filesystem::path file;
        bool manual;
    };
    for (const Case& c : {Case{folders.documentsDir / "GridoraCreator51.zip", false},
                          Case{folders.exeDir / "Gridora Creator Help.chm", true},
                          Case{folders.exeDir / "Gridora Creator Help.html", true}}) {
        // Manual windows from earlier cases are hidden so each case is judged on its own.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String("ManualWindow"))
                top->hide();
        // Calls the window's desktopOpenFailed slot by name as the desktop would report a failure;
        // invokeMethod returns false if no such invokable method exists.
        EXPECT_TRUE(QMetaObject::invokeMethod(form.get(), "desktopOpenFailed", Q_ARG(QUrl, QUrl::fromLocalFile(toQString(c.file)))));
        EXPECT_EQ(manualShown(), c.manual) << c.file;
    }
}

TEST_F(HelpWindowTest, AboutBoxLeavesTheOptionWindowAlone)
{
    startRecording();
    form->show();
    click("SizeCtrlBtn");
    ToolWindow* options = form->optionWindow();
    ASSERT_NE(options, nullptr);

    action("ShowAbout")->trigger();
    // A QPointer, so the deletion of the about box can be seen afterwards.
    QPointer<ToolWindow> about = form->aboutWindow();
    ASSERT_FALSE(about.isNull());
    EXPECT_NE(about.data(), options);
    EXPECT_TRUE(about->isVisible());
    EXPECT_EQ(about->windowTitle(), "About Gridora Creator");
    // The about box is sized by the window's ScaledDim, so the expected size follows the same
    // scaling.
    EXPECT_EQ(about->size(), QSize(form->ScaledDim(500), form->ScaledDim(116)));
    EXPECT_EQ(about->findChild<QLabel*>(QStringLiteral("AboutLbl1"))->text(), "Gridora Creator");
    EXPECT_EQ(about->findChild<QLabel*>(QStringLiteral("AboutLbl2"))->text(), "Version 5.0.4.0");
    // The licence line lies whole on the picture's white panel, under the version.
    const QLabel* licence = about->findChild<QLabel*>(QStringLiteral("AboutLicence"));
    ASSERT_NE(licence, nullptr);
    EXPECT_EQ(licence->text(), "Licence: GPL-3.0-or-later");
    // The licence label must lie inside this rectangle of the about box and not overlap the
    // version label.
    EXPECT_TRUE(QRect(324, 4, 172, 80).contains(licence->geometry())) << licence->geometry().x() << " "
                                                                      << licence->geometry().width();
    EXPECT_FALSE(licence->geometry().intersects(about->findChild<QLabel*>(QStringLiteral("AboutLbl2"))->geometry()));
    EXPECT_EQ(form->optionWindow(), options);
    EXPECT_TRUE(form->emptyFormShown());
    EXPECT_TRUE(options->isVisible());

    // The next option command still uses the same option window.
    click("ShapeCtrlBtn");
    EXPECT_EQ(form->optionWindow(), options);
    // The shape command reuses the option window that was already open, now showing the shape
    // panel.
    EXPECT_EQ(form->dockedPanel(), OptionPanel::Shape);

    QTest::mouseClick(about->findChild<QLabel*>(QStringLiteral("image")), Qt::LeftButton);
    // Delivers deferred deletions so that a box removed with deleteLater is actually destroyed
    // before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(about.isNull());
    EXPECT_TRUE(options->isVisible());
}

} // namespace
} // namespace gridora::shell::test
