/*
 * Tests the help window TForm2: its fixed design before any text, which help text belongs to which
 * trigger control, how its width and height follow the text, the page that wraps the text, and its
 * title, placement and hiding when opened for a control. Each test builds a temporary program
 * folder, with or without an English.lan file, and gives its path to the form. The placement tests
 * also build a shown main window holding a size group box and an editor button, so that screen
 * positions are real.
 */
#include "TestSupport.h"

#include "help/InfoForm.h"

#include <QGroupBox>
#include <QMainWindow>
#include <QPointer>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace gridora::shell;

namespace {

// A program folder with a language file whose six trigger texts are known.
struct ProgramFolder
{
    QTemporaryDir dir;
    // path is built from dir, so dir must stay declared above it: members start in declaration
    // order.
    std::filesystem::path path = helptest::folderOf(dir);

    explicit ProgramFolder(const std::string& languageFile = "")
    {
        // With no language file the folder stays empty, which the tests use to check the
        // empty-text behaviour.
        if (!languageFile.empty())
            helptest::writeText(path / "English.lan", languageFile);
    }
};

// The [tips] section fills keys 1 to 6. Text 6 is list markup, so the lookup is seen to hand back
// HTML untouched.
const std::string SixTexts = "[tips]\n1=editor text\n2=colours text\n3=size text\n4=options text\n"
                             "5=plates text\n6=<ul><li>shape</li></ul>\n";

// A main window at the screen's top-left with one trigger of each kind.
struct MainWindowWithTriggers
{
    QMainWindow window;
    QGroupBox* sizeBox;
    QToolButton* editorButton;

    // The layout and setCentralWidget give every widget a parent, so the window owns them and the
    // two raw pointers only observe.
    MainWindowWithTriggers()
    {
        auto* central = new QWidget;
        auto* layout = new QVBoxLayout(central);
        sizeBox = new QGroupBox(QStringLiteral("Painting size in pixels"));
        sizeBox->setObjectName(QStringLiteral("SizeBox"));
        editorButton = new QToolButton;
        editorButton->setObjectName(QStringLiteral("PostHelpBtn"));
        layout->addWidget(sizeBox);
        // A fixed 24 by 24 button aligned right puts it near the main window's right edge, which
        // the placement test needs.
        editorButton->setFixedSize(24, 24);
        layout->addWidget(editorButton, 0, Qt::AlignRight);
        window.setCentralWidget(central);
        // Putting the window at the screen's origin with a known size makes the controls' global
        // positions predictable.
        window.setGeometry(0, 0, 600, 400);
        // Showing the window lets mapToGlobal give real screen positions.
        window.show();
    }
};

} // namespace

TEST(InfoForm, DesignOfTheWindow)
{
    ProgramFolder folder;
    TForm2 form(folder.path);
    EXPECT_EQ(form.windowTitle(), "Help and Information");
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(form.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(form.font().pixelSize(), 11);
    // Before any text the form is 345 by 140. Later tests show that the first text sets its width
    // to at least 350.
    EXPECT_EQ(form.size(), QSize(345, 140));
    EXPECT_EQ(form.TipWeb->objectName(), "TipWeb");
    EXPECT_FALSE(form.isVisible());
}

TEST(InfoForm, TextsBelongToTheirTriggers)
{
    ProgramFolder folder(SixTexts);
    TForm2 form(folder.path);
    struct Case { const char* control; const char* text; };
    // Controls are matched by object name only. StartBtn has no help text, so it gets an empty
    // string.
    const Case cases[] = {
        {"PostHelpBtn", "editor text"}, {"ResultHelpBtn", "colours text"}, {"SizeBox", "size text"},
        {"SettingsBox", "options text"}, {"QuickBox", "plates text"}, {"ShapeBox", "<ul><li>shape</li></ul>"},
        {"StartBtn", ""},
    };
    for (const Case& c : cases) {
        // A bare widget with only the object name is enough, so the lookup needs no real trigger.
        QWidget control;
        control.setObjectName(QLatin1String(c.control));
        EXPECT_EQ(form.ShowInformation(&control), QString::fromLatin1(c.text)) << c.control;
    }
    // A null control gives an empty text rather than failing.
    EXPECT_EQ(form.ShowInformation(nullptr), "");
}

TEST(InfoForm, WindowWidthFollowsTheTextLength)
{
    ProgramFolder folder;
    TForm2 form(folder.path);
    struct Case { int characters; int width; };
    // The same form is reused, so each text sets the width again. Up to 350 characters the width
    // is 350, 351 characters give 500, and 651 give 650.
    for (const Case c : {Case{350, 350}, Case{351, 500}, Case{651, 650}}) {
        form.AddTextToWebBrowser(QString(c.characters, QLatin1Char('x')));
        EXPECT_EQ(form.width(), c.width) << c.characters;
    }
}

TEST(InfoForm, OneWordGivesTheMinimumHeight)
{
    ProgramFolder folder;
    TForm2 form(folder.path);
    // The form is shown and events are handled so that the new geometry is applied before it is
    // compared.
    form.show();
    form.AddTextToWebBrowser(QStringLiteral("Word"));
    QCoreApplication::processEvents();
    // One measured line at width 350 leaves the height at its floor of 100.
    EXPECT_EQ(form.measuredLines(QStringLiteral("Word"), 350), 1);
    EXPECT_EQ(form.size(), QSize(350, 100));
    // The browser fills the whole form.
    EXPECT_EQ(form.TipWeb->geometry(), form.rect());
}

TEST(InfoForm, ListAddsTwoLinesOfHeight)
{
    ProgramFolder folder;
    TForm2 form(folder.path);
    // Long enough to be above the minimum height either way.
    QString words;
    // Forty copies of a nine-character word give 360 characters, which is enough lines to rise
    // above the minimum height.
    for (int i = 0; i < 40; ++i)
        words += QStringLiteral("painting ");
    const QString plain = QStringLiteral("<ol>") + words + QStringLiteral("</ol>");
    const QString list = QStringLiteral("<ul>") + words + QStringLiteral("</ul>");
    // Both texts have the same length, so the width is the same and only the kind of list differs.
    ASSERT_EQ(plain.size(), list.size());
    form.AddTextToWebBrowser(plain);
    const int plainHeight = form.height();
    form.AddTextToWebBrowser(list);
    EXPECT_GT(plainHeight, 100);
    // Equal measured line counts show that the extra height comes from the ul tag alone.
    EXPECT_EQ(form.measuredLines(plain, 350), form.measuredLines(list, 350));
    EXPECT_EQ(form.height() - plainHeight, 46);  // two lines of 23.1 pixels, rounded
}

TEST(InfoForm, PageHoldsTheTextUnchanged)
{
    ProgramFolder folder;
    TForm2 form(folder.path);
    form.AddTextToWebBrowser(QStringLiteral("<b>Bold</b> and <ul><li>a list</li></ul>"));
    // The page puts the text between CRLF pairs without escaping it, inside a document that starts
    // with a doctype.
    EXPECT_TRUE(form.page().contains(QStringLiteral("\r\n<b>Bold</b> and <ul><li>a list</li></ul>\r\n")));
    EXPECT_TRUE(form.page().startsWith(QStringLiteral("<!doctype html>")));
    // The browser renders the markup: the plain text holds the list item but not the bold tag.
    EXPECT_TRUE(form.TipWeb->toPlainText().contains(QStringLiteral("a list")));
    EXPECT_FALSE(form.TipWeb->toPlainText().contains(QStringLiteral("<b>")));
}

TEST(InfoForm, CaptionsOfGroupBoxesAndButtons)
{
    ProgramFolder folder(SixTexts);
    MainWindowWithTriggers main;
    TForm2 form(folder.path, 1.0, &main.window);

    form.openFor(main.sizeBox, &main.window);
    // The title joins "Information on" with the group box's own title.
    EXPECT_EQ(form.windowTitle(), "Information on Painting size in pixels");
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.TipWeb->toPlainText().contains(QStringLiteral("size text")));

    form.openFor(main.editorButton, &main.window);
    // The button has no text, so this caption is chosen for the PostHelpBtn trigger rather than
    // read from the widget.
    EXPECT_EQ(form.windowTitle(), "Information on Painting editor");
    EXPECT_TRUE(form.TipWeb->toPlainText().contains(QStringLiteral("editor text")));
}

TEST(InfoForm, PlacedBesideTheControlAndLeftOfTheMainWindowsRightEdge)
{
    ProgramFolder folder(SixTexts);
    MainWindowWithTriggers main;
    TForm2 form(folder.path, 1.0, &main.window);

    form.openFor(main.sizeBox, &main.window);
    const QPoint corner = main.sizeBox->mapToGlobal(QPoint(0, 0));
    // The form opens 24 pixels right of and below the control's top-left corner, in screen
    // coordinates.
    EXPECT_EQ(form.pos(), corner + QPoint(24, 24));

    // Near the right edge the window moves left by its present width (345 before the
    // first text; the text then makes it 350 wide).
    main.window.setGeometry(0, 0, 500, 400);
    QCoreApplication::processEvents();
    // A new form is needed here because the first form has already grown to 350 from its text.
    TForm2 fresh(folder.path, 1.0, &main.window);
    const QPoint button = main.editorButton->mapToGlobal(QPoint(0, 0));
    // This precondition makes sure the usual placement would pass the 500-pixel right edge, so the
    // left shift must happen.
    ASSERT_GT(button.x() + 24 + 345, 500);
    fresh.openFor(main.editorButton, &main.window);
    // If the button's left edge were at 470, the form would go to 470 + 24 - 345 = 149, and never
    // left of 0.
    EXPECT_EQ(fresh.pos(), QPoint(std::max(0, button.x() + 24 - 345), button.y() + 24));
}

TEST(InfoForm, WithoutLanguageFileTheWindowOpensEmptyAtMinimumHeight)
{
    ProgramFolder folder;
    MainWindowWithTriggers main;
    TForm2 form(folder.path, 1.0, &main.window);
    form.openFor(main.sizeBox, &main.window);
    EXPECT_TRUE(form.isVisible());
    // Without a language file the text is empty, and the form takes the short-text width and the
    // minimum height.
    EXPECT_EQ(form.TipWeb->toPlainText().trimmed(), "");
    EXPECT_EQ(form.size(), QSize(350, 100));
}

TEST(InfoForm, CloseBoxOnlyHides)
{
    ProgramFolder folder(SixTexts);
    MainWindowWithTriggers main;
    // QPointer becomes null if the form is deleted, so the check below would catch a close that
    // destroys the form.
    QPointer<TForm2> form = new TForm2(folder.path, 1.0, &main.window);
    form->openFor(main.sizeBox, &main.window);
    form->close();
    // Handling events lets any deferred deletion run before the pointer is checked.
    QCoreApplication::processEvents();
    ASSERT_FALSE(form.isNull());
    EXPECT_FALSE(form->isVisible());
    // After a close the same form opens again for another control.
    form->openFor(main.editorButton, &main.window);
    EXPECT_TRUE(form->isVisible());
}
