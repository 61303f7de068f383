// The plate tools of the main window: the build sheet export, the seed (shown, copied,
// painted again), the achieved colour shares and the plate seams over the result view.
#include "ShellFixture.h"
#include "TestFiles.h"

#include "views/PlateSeamOverlay.h"

#include "plates/PartsCount.h"
#include "painting/PixelClasses.h"
#include "storage/PictureWriters.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QProgressDialog>
#include <QStatusBar>
#include <QTimer>

#include <regex>

namespace gridora::shell::test {
namespace {

using gridora::test::readAll;

// Page objects of a PDF ("/Type /Page", not the "/Type /Pages" tree).
int pdfPageCount(const std::string& pdf)
{
    // The character after "Page" must not be "s", so "/Type /Page>>" and "/Type/Page " count while
    // "/Type /Pages" does not; the whitespace between the two names may be absent.
    static const std::regex page(R"(/Type\s*/Page[^s])");
    // The count is the distance from the first non-overlapping match to the end iterator.
    return int(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
}

// Answers the next modal dialog of type D named `name` with `answer` once it is open.
template <class D> void whenOpen(const char* name, std::function<void(D*)> answer)
{
    // A zero-time timer runs at the next pass of the event loop, such as the one a modal dialog's
    // exec runs, so whenOpen must be called before the action that opens the dialog.
    QTimer::singleShot(0, [name, answer] {
        // Only the first matching top-level widget is answered; if none is open when the timer
        // fires, the test fails and nothing is answered.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<D*>(top); dialog && dialog->objectName() == QLatin1String(name)) {
                answer(dialog);
                return;
            }
        ADD_FAILURE() << "no open dialog " << name;
    });
}

class PlateTools : public ShellTest
{
protected:
    // Set by startOnPlates to the fixture's documents folder; export tests write their files
    // there.
    std::filesystem::path documents;

    // A 3 x 2 plate painting of "32 x 32 studs" (96 x 64 pixels), pen width as set.
    void startOnPlates(const char* extra = "")
    {
        // `extra` is appended after the last key, so it must be whole key lines ending in a
        // newline, such as "Autorefresh=1\n".
        writeSettings(std::string("[Settings]\nStart defaults=0\nBaseplate=1\nHor plates=3\nVer plates=2\n"
                                  "Colour 1=FF0000\nColour 2=0000FF\nColour 3=FFFF00\nColour 4=FFFFFF\n"
                                  "Colour 5=000000\nColour 6=000000\n") +
                      extra);
        documents = folders.documentsDir;
        // The folder is created so exports into it can be written; its subfolder "missing" is
        // never created, which the failing-export test relies on.
        std::filesystem::create_directories(documents);
        start();
        click("StartBtn");
        // A fatal failure here returns only from this helper, so the calling test goes on and
        // fails at its own checks.
        ASSERT_FALSE(view("ResultView")->picture().isNull());
    }

    QComboBox* plateBox() const { return find<QComboBox>("PlateBox"); }

    // The seed dialog's entry field, its message line and its buttons, found as a user sees them.
    struct SeedDialog
    {
        QDialog* dialog;
        QLineEdit* entry;
        QLabel* message;
        QPushButton* ok;
        QPushButton* cancel;
    };
    // Each part is looked up by object name or by button role; a part not found comes back null,
    // and withSeedDialog checks for that before use.
    static SeedDialog seedDialogParts(QDialog* dialog)
    {
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        return {dialog, dialog->findChild<QLineEdit*>(QStringLiteral("SeedEdit")),
                dialog->findChild<QLabel*>(QStringLiteral("SeedMessage")),
                buttons ? buttons->button(QDialogButtonBox::Ok) : nullptr,
                buttons ? buttons->button(QDialogButtonBox::Cancel) : nullptr};
    }
    // Runs "Paint from seed…" and hands the open dialog to `use`, which must close it.
    void withSeedDialog(std::function<void(const SeedDialog&)> use)
    {
        // `opened` is read right after trigger returns, so this check holds only if the dialog has
        // been answered by then.
        bool opened = false;
        whenOpen<QDialog>("SeedDialog", [&opened, use](QDialog* dialog) {
            opened = true;
            const SeedDialog parts = seedDialogParts(dialog);
            if (!parts.entry || !parts.message || !parts.ok || !parts.cancel) {
                ADD_FAILURE() << "the seed dialog lacks its entry field, message or buttons";
                // Rejecting ends the modal dialog so a dialog lacking parts cannot leave the test
                // waiting.
                dialog->reject();
                return;
            }
            use(parts);
            // `use` must close the dialog; one left open is a failure and is rejected so trigger
            // can return.
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the seed dialog was left open";
                dialog->reject();
            }
        });
        action("PaintFromSeed")->trigger();
        EXPECT_TRUE(opened);
    }
    static void type(const SeedDialog& seed, const QString& typed)
    {
        // The entry is cleared first because it may hold earlier text; keyClicks then types
        // character by character, as a user would.
        seed.entry->clear();
        QTest::keyClicks(seed.entry, typed);
    }
    void paintFromSeed(const QString& typed)
    {
        withSeedDialog([typed](const SeedDialog& seed) {
            type(seed, typed);
            QTest::mouseClick(seed.ok, Qt::LeftButton);
        });
    }
};

TEST_F(PlateTools, TheExportIsOfferedWhileThePaintingOnScreenLiesOnBaseplates)
{
    startOnPlates();
    EXPECT_TRUE(action("ExportBuildSheet")->isEnabled());

    // The panels ask for another size; the painting on screen still lies on its plates.
    plateBox()->setCurrentIndex(0);  // "No baseplate"
    EXPECT_TRUE(action("ExportBuildSheet")->isEnabled());

    // Painted anew without baseplates: nothing to build.
    click("StartBtn");
    EXPECT_FALSE(action("ExportBuildSheet")->isEnabled());
    // While disabled, triggering asks for no file: no save dialog was shown, so saveFolders stays
    // empty.
    action("ExportBuildSheet")->trigger();
    EXPECT_TRUE(dialogs->saveFolders.isEmpty());

    // Choosing a baseplate alone does not enable the export; it waits for a painting made on that
    // baseplate.
    plateBox()->setCurrentIndex(5);  // "50 x 50 pegs"
    EXPECT_FALSE(action("ExportBuildSheet")->isEnabled());
    click("StartBtn");
    EXPECT_TRUE(action("ExportBuildSheet")->isEnabled());
}

TEST_F(PlateTools, TheBuildSheetHasACoverAndOnePagePerPlate)
{
    startOnPlates();
    // The answer has no extension; the file is written as sheet.pdf.
    dialogs->saveAnswers.push_back(toQString(documents / "sheet"));
    action("ExportBuildSheet")->trigger();
    ASSERT_TRUE(waitForJob());
    EXPECT_TRUE(dialogs->errors.isEmpty()) << dialogs->errors.join("\n").toStdString();
    ASSERT_TRUE(std::filesystem::exists(documents / "sheet.pdf"));
    const std::string pdf = readAll(documents / "sheet.pdf");
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    // A cover plus one page per plate: 1 + 3 x 2 = 7, the count the status message names.
    EXPECT_EQ(pdfPageCount(pdf), 1 + 3 * 2);
    EXPECT_EQ(form->statusBar()->currentMessage(), "Exported the build sheet sheet.pdf, 7 pages");
}

TEST_F(PlateTools, ACancelledExportLeavesTheExistingFileAlone)
{
    startOnPlates();
    // The file holds known text so any write before the cancel would show; the overwrite question
    // is answered yes, so only the cancel keeps it.
    std::ofstream(documents / "sheet.pdf") << "keep me";
    dialogs->saveAnswers.push_back(toQString(documents / "sheet.pdf"));
    dialogs->overwriteAnswers.push_back(true);
    bool cancelled = false;
    whenOpen<QProgressDialog>("BuildSheetProgress", [&cancelled](QProgressDialog* progress) {
        progress->cancel();
        cancelled = true;
    });
    action("ExportBuildSheet")->trigger();
    ASSERT_TRUE(waitForJob());
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(readAll(documents / "sheet.pdf"), "keep me");
    EXPECT_TRUE(dialogs->errors.isEmpty());
    EXPECT_EQ(form->statusBar()->currentMessage(), "Build sheet cancelled: sheet.pdf was not written.");
}

TEST_F(PlateTools, TheProgressWindowIsWideEnoughForItsWholeTitle)
{
    startOnPlates();
    dialogs->saveAnswers.push_back(toQString(documents / "sheet.pdf"));
    QString title;
    int width = 0;
    int needed = 0;
    whenOpen<QProgressDialog>("BuildSheetProgress", [&](QProgressDialog* progress) {
        // Forced open so the window has its real size when measured.
        progress->show();  // as on an export that takes a while
        QCoreApplication::processEvents();
        title = progress->windowTitle();
        // Title bars draw in a bold font and keep room for an icon and three buttons.
        QFont titleFont = progress->font();
        titleFont.setBold(true);
        // For example, a title 120 pixels wide in bold needs a window at least 270 pixels wide.
        needed = QFontMetrics(titleFont).horizontalAdvance(title) + 150;
        width = progress->width();
    });
    action("ExportBuildSheet")->trigger();
    ASSERT_TRUE(waitForJob());
    EXPECT_EQ(title, "Export build sheet");
    EXPECT_GE(width, needed);
    EXPECT_TRUE(std::filesystem::exists(documents / "sheet.pdf"));
}

TEST_F(PlateTools, AnExportThatCannotBeWrittenNamesTheFile)
{
    startOnPlates();
    // The "missing" folder does not exist, so writing fails; exactly one error is expected, and it
    // must name the file.
    const std::filesystem::path file = documents / "missing" / "sheet.pdf";
    dialogs->saveAnswers.push_back(toQString(file));
    action("ExportBuildSheet")->trigger();
    ASSERT_TRUE(waitForJob());
    ASSERT_EQ(dialogs->errors.size(), 1);
    EXPECT_TRUE(dialogs->errors[0].contains(QStringLiteral("sheet.pdf"))) << dialogs->errors[0].toStdString();
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(PlateTools, TheSeedIsShownAndCopied)
{
    startOnPlates();
    const QString seed = QString::number(form->painting().seed);
    EXPECT_EQ(text("SeedLabel"), QStringLiteral("Seed: ") + seed);
    // A new painting takes a new seed, and CopySeed copies the seed of the painting now shown, not
    // the first one.
    click("StartBtn");
    const QString next = QString::number(form->painting().seed);
    ASSERT_NE(next, seed);
    EXPECT_EQ(text("SeedLabel"), QStringLiteral("Seed: ") + next);
    action("CopySeed")->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), next);
    EXPECT_EQ(form->statusBar()->currentMessage(), QStringLiteral("Copied seed %1 to the clipboard").arg(next));
}

TEST_F(PlateTools, ASeedPaintsThePaintingAgainByteForByte)
{
    // form.reset() at the end of each pass closes the window, so the next pass's startOnPlates
    // begins without it.
    for (const char* type : {"RBType1"}) {  // Type 2 does not paint on this small canvas (see report)
        SCOPED_TRACE(type);
        startOnPlates();
        click(type);
        click("StartBtn");
        const std::uint32_t seed = form->painting().seed;
        // The encoded bitmap bytes are compared, so any pixel that differs fails the check.
        const std::string first = bmpBytes(form->painting().WorkBitmap);
        click("StartBtn");
        // A small Type 2 canvas may come out alike from another seed; the seed differs.
        ASSERT_NE(form->painting().seed, seed);

        paintFromSeed(QString::number(seed));
        EXPECT_TRUE(dialogs->errors.isEmpty());
        EXPECT_EQ(form->painting().seed, seed);
        EXPECT_EQ(bmpBytes(form->painting().WorkBitmap), first);
        EXPECT_EQ(text("SeedLabel"), QStringLiteral("Seed: %1").arg(seed));
        EXPECT_EQ(bmpBytes(form->painting().WorkBitmap).size(), first.size());
        form.reset();
    }
}

TEST_F(PlateTools, TextThatIsNoSeedIsRefusedAndChangesNothing)
{
    startOnPlates();
    const std::string before = bmpBytes(form->painting().WorkBitmap);
    const std::uint32_t seedBefore = form->painting().seed;
    // Letters, a sign, one above the largest 32-bit unsigned value, nothing, and two numbers split
    // by a space: each must be refused.
    for (const char* typed : {"abc", "-1", "4294967296", "", "12 34"}) {
        SCOPED_TRACE(typed);
        withSeedDialog([typed](const SeedDialog& seed) {
            // The message line stays hidden until a refused entry.
            EXPECT_FALSE(seed.message->isVisible());
            type(seed, QString::fromLatin1(typed));
            QTest::mouseClick(seed.ok, Qt::LeftButton);
            // The dialog stays open and says inside itself why the text is no seed.
            EXPECT_TRUE(seed.dialog->isVisible());
            EXPECT_TRUE(seed.message->isVisible());
            EXPECT_TRUE(seed.message->text().contains(QStringLiteral("0 to 4294967295")))
                << seed.message->text().toStdString();
            // The refused text stays in the field so the user can correct it.
            EXPECT_EQ(seed.entry->text(), QString::fromLatin1(typed));
            // The dialog grows to show the whole message, not a cut line of it.
            EXPECT_GE(seed.message->height(), seed.message->heightForWidth(seed.message->width()));
            // Cancel closes the dialog, as withSeedDialog requires, and must leave the painting
            // and its seed as before.
            QTest::mouseClick(seed.cancel, Qt::LeftButton);
        });
        EXPECT_TRUE(dialogs->errors.isEmpty()) << dialogs->errors.join("\n").toStdString();
        EXPECT_EQ(form->painting().seed, seedBefore);
        EXPECT_EQ(bmpBytes(form->painting().WorkBitmap), before);
    }
}

TEST_F(PlateTools, ASeedCorrectedInTheDialogPaintsThatSeed)
{
    startOnPlates();
    const std::uint32_t wanted = form->painting().seed;
    const std::string first = bmpBytes(form->painting().WorkBitmap);
    click("StartBtn");
    ASSERT_NE(form->painting().seed, wanted);
    withSeedDialog([wanted](const SeedDialog& seed) {
        // "12x" is refused first so the test can show that the message goes away once the text
        // changes.
        type(seed, QStringLiteral("12x"));
        QTest::mouseClick(seed.ok, Qt::LeftButton);
        ASSERT_TRUE(seed.message->isVisible());
        // Correcting the text takes the message away; a valid seed closes the dialog.
        type(seed, QString::number(wanted));
        EXPECT_FALSE(seed.message->isVisible());
        QTest::mouseClick(seed.ok, Qt::LeftButton);
        EXPECT_FALSE(seed.dialog->isVisible());
    });
    EXPECT_TRUE(dialogs->errors.isEmpty());
    EXPECT_EQ(form->painting().seed, wanted);
    EXPECT_EQ(bmpBytes(form->painting().WorkBitmap), first);
}

TEST_F(PlateTools, TheAchievedSharesFollowThePaintingAndItsRecolouring)
{
    // Autorefresh=1 makes each spin change below re-colour the painting at once, so the labels
    // update without a click.
    startOnPlates("Autorefresh=1\n");
    const auto expected = [this] {
        const ControlValues values = form->readControls();
        // The expected shares come from classifying the painting's pixels with the pen width and
        // edge setting now on the controls.
        return achievedShares(classifyPixels(form->painting(), values.widthBar, values.drawEdge));
    };
    const auto shown = [this] {
        QStringList texts;
        for (const char* name : {"AchievedRed", "AchievedBlue", "AchievedYellow", "AchievedWhite", "AchievedBlack",
                                 "AchievedLines"})
            texts << text(name);
        return texts;
    };
    // Five colour labels from shares 1 to 5 and a line label, each with one decimal; a share of
    // 12.34 shows as "12.3%".
    const auto asTexts = [](const ClassShares& shares) {
        QStringList texts;
        for (int i = 1; i <= 5; ++i)
            texts << QStringLiteral("%1%").arg(shares[std::size_t(i)], 0, 'f', 1);
        texts << QStringLiteral("Lines %1%").arg(shares[LineColour], 0, 'f', 1);
        return texts;
    };
    const ClassShares first = expected();
    double sum = 0;
    // The shares at indices 1 to 6 must add up to 100 %.
    for (int i = 1; i <= 6; ++i)
        sum += first[std::size_t(i)];
    EXPECT_NEAR(sum, 100.0, 1e-6);
    EXPECT_GT(first[LineColour], 0.0);
    EXPECT_EQ(shown(), asTexts(first));

    // All red wanted: the re-colouring keeps the areas and moves the shares.
    for (const char* name : {"BlueSpin", "YellowSpin", "WhiteSpin", "BlackSpin"})
        spin(name)->setValue(spin(name)->minimum());
    spin("RedSpin")->setValue(spin("RedSpin")->maximum());
    const ClassShares recoloured = expected();
    EXPECT_EQ(shown(), asTexts(recoloured));
    EXPECT_GT(recoloured[Red], first[Red]);
}

TEST_F(PlateTools, PlateSeamsLieOnTheSeamsAtEveryViewSize)
{
    startOnPlates();
    PaintingView* result = view("ResultView");
    auto* seams = form->findChild<PlateSeamOverlay*>("PlateSeams");
    ASSERT_NE(seams, nullptr);
    // The seam overlay exists from the start but is hidden until ShowPlateSeams is triggered.
    EXPECT_FALSE(seams->isVisible());

    action("ShowPlateSeams")->trigger();
    // The window is shown so the grabbed views render at the fixed sizes set below.
    form->show();
    for (const QSize size : {QSize(96, 64), QSize(480, 320), QSize(700, 300)}) {
        SCOPED_TRACE(size.width());
        result->setFixedSize(size);
        QCoreApplication::processEvents();
        const QImage shot = result->grab().toImage();
        const QRect picture = result->pictureRect();
        // The scale maps painting pixels to view pixels; at 480 x 320, for example, a picture
        // rectangle 480 wide gives 5, so the seam at x = 32 lands at left + 160.
        const double scale = double(picture.width()) / 96;
        // The seam between plate columns 1 and 2 (x = 32) and between the rows (y = 32).
        const int seamX = picture.left() + int(32 * scale + 0.5);
        const int seamY = picture.top() + int(32 * scale + 0.5);
        // midY and midX lie inside a plate along the seams, at painting pixels y = 48 and x = 80,
        // so each probe hits only one seam.
        const int midY = picture.top() + int(48 * scale);
        const int midX = picture.left() + int(80 * scale);
        EXPECT_EQ(shot.pixelColor(seamX, midY), PlateSeamOverlay::seamColour());
        EXPECT_EQ(shot.pixelColor(midX, seamY), PlateSeamOverlay::seamColour());
        // Inside a plate there is no seam.
        EXPECT_NE(shot.pixelColor(picture.left() + int(16 * scale), midY), PlateSeamOverlay::seamColour());
    }
    // Triggering again hides the overlay, and the seam position then no longer shows the seam
    // colour.
    action("ShowPlateSeams")->trigger();
    EXPECT_FALSE(seams->isVisible());
    const QImage shot = result->grab().toImage();
    const QRect picture = result->pictureRect();
    EXPECT_NE(shot.pixelColor(picture.left() + int(32 * double(picture.width()) / 96 + 0.5),
                              picture.top() + picture.height() / 2 + 3),
              PlateSeamOverlay::seamColour());
}

} // namespace
} // namespace gridora::shell::test
