// "File" > "Save" and "Project" > "Save" / "Read" through the menus, with the dialogs
// answered by a script.
#include "ShellFixture.h"
#include "TestFiles.h"

#include <QApplication>
#include <QStatusBar>

#include "panels/ToggleSwitch.h"

#include "storage/PictureWriters.h"

namespace gridora::shell::test {
namespace {

using gridora::test::readAll;

// Fixture for the file commands: every test starts from one new painting that the tests expect to
// be 96 x 64, with the documents folder already made.
class FileCommands : public ShellTest
{
protected:
    // The folder the picture dialog is expected to open in first; tests that need it missing
    // remove it themselves.
    std::filesystem::path documents;

    void SetUp() override
    {
        // A base plate of 1 with 3 by 2 plates gives the 96 x 64 painting whose sizes the
        // assertions below check.
        writeSettings("[Settings]\nStart defaults=0\nBaseplate=1\nHor plates=3\nVer plates=2\n"
                      "Colour 1=FF0000\nColour 2=0000FF\nColour 3=FFFF00\nColour 4=FFFFFF\n"
                      "Colour 5=000000\nColour 6=000000\n");
        documents = folders.documentsDir;
        // Made before start() so the first save dialog can open there; one test removes it again
        // to check that the program makes it itself.
        std::filesystem::create_directories(documents);
        start();
        click("StartBtn");
    }

    // Builds a scripted dialog answer as a QString path; the name may lack an extension or carry a
    // wrong one, since that is what several tests exercise.
    QString in(const std::filesystem::path& folder, const char* name) const { return toQString(folder / name); }
    // The bytes a BMP of the current work bitmap must have, compared with the file on disk byte
    // for byte.
    std::string paintingBmp() const { return bmpBytes(form->painting().WorkBitmap); }
};

TEST_F(FileCommands, APictureIsSavedAsBmpInTheDocumentsFolder)
{
    // No extension typed, so the picture must land in picture.bmp.
    dialogs->saveAnswers.push_back(in(documents, "picture"));
    action("SaveGridora")->trigger();
    EXPECT_EQ(dialogs->saveTitles, QStringList{"Save picture"});
    EXPECT_EQ(dialogs->saveFolders, QStringList{toQString(documents)});
    EXPECT_TRUE(dialogs->overwriteQuestions.isEmpty());
    ASSERT_TRUE(std::filesystem::exists(documents / "picture.bmp"));
    EXPECT_EQ(readAll(documents / "picture.bmp"), paintingBmp());
    // The size is a fixed 122 bytes plus four bytes for each pixel: 122 + 4 × 96 × 64 = 24698, so
    // no padding or compression is expected.
    EXPECT_EQ(readAll(documents / "picture.bmp").size(), 122u + 4u * 96 * 64);
}

TEST_F(FileCommands, TheOverwriteQuestionConcernsTheFileThatIsWritten)
{
    // A file with known content, so a refused overwrite can be told from a written one.
    std::ofstream(documents / "x.bmp") << "keep me";
    // Typed "x.jpg": the picture goes to x.bmp, so that is the file the user is asked about.
    dialogs->saveAnswers.push_back(in(documents, "x.jpg"));
    // Refusing the question must leave "keep me" in place and write no x.jpg either.
    dialogs->overwriteAnswers.push_back(false);
    action("SaveGridora")->trigger();
    EXPECT_EQ(dialogs->overwriteQuestions, QStringList{nativePath(documents / "x.bmp")});
    EXPECT_EQ(readAll(documents / "x.bmp"), "keep me");
    EXPECT_FALSE(std::filesystem::exists(documents / "x.jpg"));

    dialogs->saveAnswers.push_back(in(documents, "x.jpg"));
    // This time the overwrite is accepted, so x.bmp now holds the painting, and still no x.jpg
    // appears.
    dialogs->overwriteAnswers.push_back(true);
    action("SaveGridora")->trigger();
    EXPECT_EQ(readAll(documents / "x.bmp"), paintingBmp());
    EXPECT_FALSE(std::filesystem::exists(documents / "x.jpg"));
}

TEST_F(FileCommands, PicturesAreSavedAsPngOrSvgByExtensionOrChosenFormat)
{
    dialogs->saveAnswers.push_back(in(documents, "a.png"));
    action("SaveGridora")->trigger();
    // A PNG file starts with one byte followed by the letters "PNG", so bytes 1 to 3 identify the
    // format.
    EXPECT_EQ(readAll(documents / "a.png").substr(1, 3), "PNG");
    // No extension typed: the format chosen in the dialog decides.
    dialogs->saveAnswers.push_back(in(documents, "b"));
    // The filter picked in the dialog decides the format when the typed name has none, giving
    // b.svg.
    dialogs->filterAnswers.push_back(QStringLiteral("SVG pictures (*.svg)"));
    action("SaveGridora")->trigger();
    EXPECT_NE(readAll(documents / "b.svg").find("<svg"), std::string::npos);
    // An empty object name finds the window's one status bar.
    EXPECT_TRUE(find<QStatusBar>("")->currentMessage().startsWith(QStringLiteral("Saved b.svg, ")));
    EXPECT_TRUE(dialogs->errors.isEmpty());
}

// A message says what the last action did: a new painting takes the save's message away.
TEST_F(FileCommands, AMessageGivesWayToTheNextAction)
{
    dialogs->saveAnswers.push_back(in(documents, "a.png"));
    action("SaveGridora")->trigger();
    // The save leaves its own message, which the next painting must clear.
    EXPECT_TRUE(form->statusBar()->currentMessage().startsWith(QStringLiteral("Saved a.png, ")));
    click("StartBtn");
    EXPECT_EQ(form->statusBar()->currentMessage(), "");
}

TEST_F(FileCommands, AMissingFolderIsMadeBeforeTheDialogAndTheLastFolderIsRemembered)
{
    // With the folder gone, the dialog can only open there if the command makes it first.
    std::filesystem::remove_all(documents);
    const std::filesystem::path elsewhere = toPath(temp.path()) / "elsewhere";
    std::filesystem::create_directories(elsewhere);
    dialogs->saveAnswers.push_back(in(elsewhere, "c.bmp"));
    action("SaveGridora")->trigger();
    // No answer is queued for this second dialog, so it returns as cancelled.
    action("SaveGridora")->trigger();  // cancelled: only the folder it opens in matters
    ASSERT_EQ(dialogs->saveFolders.size(), 2);
    EXPECT_EQ(dialogs->saveFolders[0], toQString(documents));
    EXPECT_TRUE(std::filesystem::is_directory(documents));
    EXPECT_TRUE(std::filesystem::exists(elsewhere / "c.bmp"));
    // The second dialog opens in the folder of the last saved picture, not in the documents
    // folder.
    EXPECT_EQ(dialogs->saveFolders[1], toQString(elsewhere));
}

TEST_F(FileCommands, CancellingTheDialogWritesNothing)
{
    // What the running program holds already (the settings, the lock of its recovery file).
    const auto files = [this] {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(temp.path().toStdString()))
            if (entry.is_regular_file())
                found.push_back(entry.path());
        std::sort(found.begin(), found.end());
        return found;
    };
    const std::vector<std::filesystem::path> before = files();
    // Before any command the only files are the settings file and lock files, so anything more
    // afterwards was written by a cancelled command.
    for (const std::filesystem::path& file : before)
        EXPECT_TRUE(file == folders.settingsFile() || file.extension() == ".lock") << file;
    // Neither command has a queued answer, so both dialogs are cancelled.
    action("SaveGridora")->trigger();
    action("SaveProject")->trigger();
    EXPECT_EQ(files(), before);
    EXPECT_TRUE(dialogs->errors.isEmpty());
}

// The folder that refused the picture is not offered again: the next dialog opens where
// the last picture was saved.
TEST_F(FileCommands, APictureThatCannotBeWrittenIsReportedWithItsName)
{
    // The "missing" folder does not exist, so the write fails; the error must name the file.
    dialogs->saveAnswers.push_back(in(documents / "missing", "pic.bmp"));
    action("SaveGridora")->trigger();
    ASSERT_EQ(dialogs->errors.size(), 1);
    EXPECT_TRUE(dialogs->errors[0].contains(QStringLiteral("pic.bmp"))) << dialogs->errors[0].toStdString();
    action("SaveGridora")->trigger();  // cancelled: only the folder it opens in matters
    ASSERT_EQ(dialogs->saveFolders.size(), 2);
    // The failed folder is not remembered: the next dialog opens in the documents folder again.
    EXPECT_EQ(dialogs->saveFolders[1], toQString(documents));
    // A failing save must not make the folder it was pointed at.
    EXPECT_FALSE(std::filesystem::exists(documents / "missing"));
}

// A write can take seconds: while it runs the cursor is busy and the status bar says
// what is being saved; after it, the outcome, and no busy cursor over an error.
TEST_F(FileCommands, WhileAPictureIsWrittenTheCursorIsBusyAndTheStatusBarSaysSo)
{
    struct Case
    {
        std::filesystem::path file;
        // A lone " (busy)" entry stands for the message being cleared while the wait cursor is
        // still up; the second case has no "Saved" entry because its write fails.
        QStringList messages;  // each message shown, with the cursor it was shown under
        int errors;
    };
    for (const Case& c :
         {Case{documents / "picture.bmp", {"Saving picture.bmp, 96 × 64… (busy)", " (busy)", "Saved picture.bmp, 96 × 64"}, 0},
          Case{documents / "missing" / "pic.bmp", {"Saving pic.bmp, 96 × 64… (busy)", " (busy)"}, 1}}) {
        QStringList shown;
        auto* bar = find<QStatusBar>("");
        // Records each message together with whether the application's override cursor was the
        // wait cursor at that moment.
        const auto watch = QObject::connect(bar, &QStatusBar::messageChanged, [&shown](const QString& message) {
            const QCursor* cursor = QApplication::overrideCursor();
            shown << message + (cursor && cursor->shape() == Qt::WaitCursor ? " (busy)" : "");
        });
        dialogs->errors.clear();
        dialogs->saveAnswers.push_back(toQString(c.file));
        action("SaveGridora")->trigger();
        // Disconnected before the next case so its messages are recorded separately.
        QObject::disconnect(watch);
        EXPECT_EQ(shown, c.messages) << c.file;
        EXPECT_EQ(dialogs->errors.size(), c.errors) << c.file;
        // The busy cursor must be taken off again, after a failure as well.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << c.file;
    }
}

TEST_F(FileCommands, AProjectSavedAndReadBackRestoresThePaintingAndTheControls)
{
    const std::filesystem::path projects = folders.projectsDir;
    bar("WidthBar")->setValue(7);  // a new painting with pen width 7
    // Taken after the width change, so it is the picture the project will hold.
    const QImage picture = view("ResultView")->picture();
    const ControlValues saved = form->readControls();
    dialogs->saveAnswers.push_back(in(projects, "work"));
    action("SaveProject")->trigger();
    ASSERT_TRUE(dialogs->errors.isEmpty()) << dialogs->errors.join('\n').toStdString();
    ASSERT_TRUE(std::filesystem::exists(projects / "work.xml"));
    EXPECT_EQ(dialogs->saveTitles, QStringList{"Save project"});

    // Another painting at another size, other controls.
    find<QComboBox>("PlateBox")->setCurrentIndex(2);
    bar("WidthBar")->setValue(12);
    spin("RedSpin")->setValue(40);
    QTest::mouseClick(find<ToggleSwitch>("SWMerge"), Qt::LeftButton);
    // Leaves the second tab on, so reading must switch back to the first.
    find<QTabWidget>("PageControl1")->setCurrentIndex(1);

    dialogs->openAnswers.push_back(in(projects, "work.xml"));
    action("OpenProject")->trigger();
    ASSERT_TRUE(dialogs->errors.isEmpty()) << dialogs->errors.join('\n').toStdString();
    EXPECT_EQ(view("ResultView")->picture(), picture);
    EXPECT_EQ(view("PostView")->picture(), picture);
    // Reading a project shows the first tab.
    EXPECT_EQ(find<QTabWidget>("PageControl1")->currentIndex(), 0);
    EXPECT_EQ(bar("WidthBar")->value(), 7);
    EXPECT_EQ(spin("RedSpin")->value(), saved.redShare);
    EXPECT_FALSE(find<ToggleSwitch>("SWMerge")->isChecked());
    // The project's 96 x 64 becomes the size the next painting will have.
    EXPECT_EQ(form->nextPaintingSize(), QSize(96, 64));
    EXPECT_EQ(sizeLabel(), "Size: 96 x 64 pixels");
    EXPECT_EQ(form->statusBar()->currentMessage(), QStringLiteral("Read project work.xml, 96 × 64"));
    EXPECT_TRUE(form->controlsReady());

    // After reading, the size controls set the size of the next painting as usual.
    spin("VerSize")->setValue(3);
    // Three plates high instead of two: 64 / 2 × 3 = 96, so the next painting grows to 96 x 96.
    EXPECT_EQ(form->nextPaintingSize(), QSize(96, 96));
}

TEST_F(FileCommands, AProjectNameEndingInXmlInAnyCaseKeepsItsExtension)
{
    const std::filesystem::path projects = folders.projectsDir;
    // An extension of "XML" in capitals counts as the project extension: it is kept, and no second
    // ".xml" name is made.
    dialogs->saveAnswers.push_back(in(projects, "a.XML"));
    action("SaveProject")->trigger();
    ASSERT_TRUE(dialogs->errors.isEmpty()) << dialogs->errors.join('\n').toStdString();
    EXPECT_TRUE(std::filesystem::exists(projects / "a.XML"));
    EXPECT_FALSE(std::filesystem::exists(projects / "a.xml"));

    dialogs->openAnswers.push_back(in(projects, "a.XML"));
    action("OpenProject")->trigger();
    EXPECT_TRUE(dialogs->errors.isEmpty()) << dialogs->errors.join('\n').toStdString();
}

TEST_F(FileCommands, ProjectOverwriteIsAskedAboutTheXmlFile)
{
    const std::filesystem::path projects = folders.projectsDir;
    std::filesystem::create_directories(projects);
    std::ofstream(projects / "p.xml") << "old";
    // Typed "p.txt": a project is always written to p.xml, so p.xml is the file the question
    // concerns.
    dialogs->saveAnswers.push_back(in(projects, "p.txt"));
    dialogs->overwriteAnswers.push_back(false);
    action("SaveProject")->trigger();
    EXPECT_EQ(dialogs->overwriteQuestions, QStringList{nativePath(projects / "p.xml")});
    EXPECT_EQ(readAll(projects / "p.xml"), "old");
    EXPECT_FALSE(std::filesystem::exists(projects / "p.txt"));
}

TEST_F(FileCommands, AProjectThatCannotBeReadLeavesTheWindowAsItWas)
{
    const std::filesystem::path projects = folders.projectsDir;
    std::filesystem::create_directories(projects);
    // A file cut off inside an element, so it cannot be read as a whole.
    std::ofstream(projects / "broken.xml") << "<dataset><type>2</type><width>64</width><oops";
    const QImage picture = view("ResultView")->picture();
    const ControlValues before = form->readControls();
    const std::uint32_t seed = form->painting().seed;
    const QString label = sizeLabel();

    // A broken file and a file that does not exist each give exactly one error naming the file,
    // and leave the picture, controls, seed, width and size label as they were.
    for (const char* name : {"broken.xml", "absent.xml"}) {
        dialogs->errors.clear();
        dialogs->openAnswers.push_back(in(projects, name));
        action("OpenProject")->trigger();
        ASSERT_EQ(dialogs->errors.size(), 1) << name;
        EXPECT_TRUE(dialogs->errors[0].contains(QString::fromLatin1(name))) << dialogs->errors[0].toStdString();
        EXPECT_EQ(view("ResultView")->picture(), picture);
        EXPECT_EQ(form->readControls(), before);
        EXPECT_EQ(form->painting().seed, seed);
        EXPECT_EQ(form->painting().width, 96);
        EXPECT_EQ(sizeLabel(), label);
        EXPECT_TRUE(form->controlsReady());
    }
}

} // namespace
} // namespace gridora::shell::test
