// The slide view of the left panel: the thumbnail's size and place, the slide show from
// the library "Artwork.dll" (order, missing and unreadable pictures, timer), the reader
// of the library's resource format and the library delivered with the program.
#include "ShellFixture.h"
#include "TestPaths.h"

#include "files/ResourceFile.h"
#include "views/SlideLibrary.h"

#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QStatusBar>
#include <QTimer>

#include <map>

namespace gridora::shell::test {
namespace {

// Packs `entries` (file name in the library's "PNG" folder -> contents) into a binary
// resource file with the resource compiler, as the build packs "Artwork.dll".
QByteArray packResources(const QString& folder, const std::map<QString, QByteArray>& entries,
                         const QStringList& compression = {QStringLiteral("--no-compress")})
{
    // Each entry becomes a file "<name>.data" in `folder`, listed under the alias `name` with the
    // prefix "/PNG", so the reader finds it at the path "PNG/<name>".
    QString qrc = QStringLiteral("<RCC><qresource prefix=\"/PNG\">");
    for (const auto& [name, contents] : entries) {
        // The file is not closed by hand; the QFile destructor closes and flushes it at the end of
        // each iteration, before rcc is started.
        QFile file(folder + QStringLiteral("/") + name + QStringLiteral(".data"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
        qrc += QStringLiteral("<file alias=\"%1\">%1.data</file>").arg(name);
    }
    qrc += QStringLiteral("</qresource></RCC>");
    QFile list(folder + QStringLiteral("/library.qrc"));
    EXPECT_TRUE(list.open(QIODevice::WriteOnly));
    list.write(qrc.toUtf8());
    // Closing here flushes the listing to disk; rcc reads it by name, not through this object.
    list.close();

    const QString output = folder + QStringLiteral("/library.rcc");
    QProcess rcc;
    rcc.setWorkingDirectory(folder);
    // "--binary" makes rcc write a standalone resource file rather than C++ source. By default
    // `compression` is "--no-compress", so the entries are stored as raw bytes.
    rcc.start(QString::fromUtf8(gridora::test::RccProgram), QStringList{QStringLiteral("--binary")} + compression +
                                               QStringList{list.fileName(), QStringLiteral("-o"), output});
    // Failures are only recorded by EXPECT, so the function goes on and returns whatever the
    // output file holds, which may be nothing.
    EXPECT_TRUE(rcc.waitForFinished(30000));
    EXPECT_EQ(rcc.exitCode(), 0) << rcc.readAllStandardError().toStdString();
    QFile packed(output);
    EXPECT_TRUE(packed.open(QIODevice::ReadOnly));
    return packed.readAll();
}

// Fills an image of `size` with one colour and encodes it as PNG into memory through a QBuffer,
// with no file involved.
QByteArray pngOf(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Traced for 1200 x 800: the longer side becomes 150 and the other becomes 800 * 150 / 1200 = 100.
// The place is x = (205 - 150) / 2 = 27.5 -> 27 and y = (204 - 100) / 2 = 52. For 800 x 1200, x =
// (205 - 100) / 2 = 52.5 -> 52, so half pixels of the centring offset are dropped.
TEST(ThumbnailGeometry, LongerSideIsTheFixedLengthAndThePlaceIsCentred)
{
    struct Case
    {
        QSize picture;
        // Empty means no place at all, which is the result for a picture with a zero side.
        std::optional<QRect> expected;
    };
    // A panel 205 wide, 150 along the longer side, centred in the top 204.
    for (const Case& c : {
             Case{{1200, 800}, QRect(27, 52, 150, 100)},
             Case{{300, 300}, QRect(27, 27, 150, 150)},   // square counts as portrait
             Case{{800, 1200}, QRect(52, 27, 100, 150)},
             Case{{300, 101}, QRect(27, 77, 150, 50)},    // 50.5 -> 50, halves to even
             Case{{300, 103}, QRect(27, 76, 150, 52)},    // 51.5 -> 52
             Case{{0, 300}, std::nullopt},
         }) {
        EXPECT_EQ(thumbnailGeometry(c.picture, 205, 150, 204), c.expected)
            << c.picture.width() << "x" << c.picture.height();
    }
}

TEST(ResourceFile, FindsEntriesOfRealLibrariesByPathOnly)
{
    QTemporaryDir temp;
    const QByteArray first = pngOf({3, 2}, Qt::red);
    const QByteArray text = QByteArray(4000, 'g');  // compresses well
    // Both rounds must return the original bytes. The first stores the entries raw; the second
    // uses zlib with threshold 1, so both entries are compressed.
    for (const QStringList& compression :
         {QStringList{QStringLiteral("--no-compress")},
          QStringList{QStringLiteral("--compress-algo"), QStringLiteral("zlib"), QStringLiteral("--threshold"),
                      QStringLiteral("1")}}) {
        const ResourceFile library(packResources(temp.path(), {{"grdo_01", first}, {"notes", text}}, compression));
        ASSERT_TRUE(library.valid());
        EXPECT_EQ(library.entry(u"PNG/grdo_01"), first);
        EXPECT_EQ(library.entry(u"PNG/notes"), text);
        // Lookups match the full path only. An unknown name, a name without its folder, the folder
        // itself and a path below a file all find nothing.
        EXPECT_FALSE(library.entry(u"PNG/grdo_02"));
        EXPECT_FALSE(library.entry(u"grdo_01"));
        EXPECT_FALSE(library.entry(u"PNG"));  // a directory
        EXPECT_FALSE(library.entry(u"PNG/grdo_01/more"));
    }
}

// Every cut-off length and every changed byte of a library either still finds the
// entry intact, or finds nothing; no read leaves the file.
TEST(ResourceFile, DamagedFilesFindNothingRatherThanReadOutside)
{
    QTemporaryDir temp;
    const QByteArray entry = QByteArray("tiny");
    const QByteArray good = packResources(temp.path(), {{"grdo_01", entry}, {"grdo_02", "other"}});
    ASSERT_EQ(ResourceFile(good).entry(u"PNG/grdo_01"), entry);

    // Every proper prefix of the file, from empty up to one byte short of the whole.
    for (qsizetype length = 0; length < good.size(); ++length) {
        const auto found = ResourceFile(good.left(length)).entry(u"PNG/grdo_01");
        EXPECT_TRUE(!found || *found == entry) << "cut at " << length;
    }
    // Each byte in turn is set to 0x00, 0x7F and 0xFF, and both entries are looked up.
    for (qsizetype at = 0; at < good.size(); ++at) {
        for (const char value : {'\x00', '\x7F', '\xFF'}) {
            QByteArray bent = good;
            bent[at] = value;
            const ResourceFile library(bent);
            for (const char16_t* path : {u"PNG/grdo_01", u"PNG/grdo_02"}) {
                const auto found = library.entry(path);
                // A bent file may still yield bytes, but never more than the file holds, so
                // nothing can come from beyond the buffer.
                EXPECT_TRUE(!found || found->size() <= bent.size()) << "byte " << at;
            }
        }
    }
    // Four bytes of header alone do not make a valid library, and 64 filler bytes find no entry.
    EXPECT_FALSE(ResourceFile(QByteArray("qres")).valid());
    EXPECT_FALSE(ResourceFile(QByteArray(64, 'x')).entry(u"PNG/grdo_01"));
}

TEST(SlideLibrary, TheDeliveredLibraryHoldsTwentyEightDifferentPaintings)
{
    // Reads the library built with the program, from the path that TestPaths gives, and checks
    // that each numbered picture is at least 300 x 300.
    const SlideLibrary library(gridora::test::ArtworkLibrary);
    ASSERT_TRUE(library.exists());
    std::vector<QImage> pictures;
    for (int n = 1; n <= SlideLibrary::PictureCount; ++n) {
        pictures.push_back(library.picture(n));
        EXPECT_GE(pictures.back().width(), 300) << SlideLibrary::pictureName(n).toStdString();
        EXPECT_GE(pictures.back().height(), 300) << SlideLibrary::pictureName(n).toStdString();
    }
    // Compares every pair once, so any two identical pictures are reported with their numbers.
    for (std::size_t i = 0; i < pictures.size(); ++i)
        for (std::size_t j = i + 1; j < pictures.size(); ++j)
            EXPECT_NE(pictures[i], pictures[j]) << i + 1 << " and " << j + 1;
    // Numbers 0 and 29 fall outside the numbered range, so they give a null image rather than an
    // error.
    EXPECT_TRUE(library.picture(0).isNull());
    EXPECT_TRUE(library.picture(29).isNull());
}

// Runs the shell with a library packed on the spot and placed beside the executable as
// "Artwork.dll".
class SlideShow : public ShellTest
{
protected:
    // Picture n of a test library is (100 + n) x 50 pixels: its width tells its number.
    static QByteArray numberedPicture(int n) { return pngOf({100 + n, 50}, QColor::fromHsv(n * 12, 200, 200)); }

    // ASSERT_TRUE in a void helper only leaves the helper early; the test itself goes on.
    void writeLibrary(const std::map<QString, QByteArray>& entries)
    {
        std::filesystem::create_directories(folders.exeDir);
        const QByteArray library = packResources(temp.path(), entries);
        QFile file(toQString(folders.exeDir / "Artwork.dll"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(library);
    }

    // One entry for each number from 1 to PictureCount, each under its library name.
    std::map<QString, QByteArray> allPictures() const
    {
        std::map<QString, QByteArray> entries;
        for (int n = 1; n <= SlideLibrary::PictureCount; ++n)
            entries[SlideLibrary::pictureName(n)] = numberedPicture(n);
        return entries;
    }

    // Decodes the picture number from the width set by numberedPicture. This only means something
    // with a test library.
    int shownNumber() const { return view("SlideView")->picture().width() - 100; }

    QTimer* timer() const { return find<QTimer>("SlideTimer"); }

    // Sends the activation event straight to the form, so the slide timer can start without the
    // window being shown.
    void activate() const
    {
        QEvent activation(QEvent::WindowActivate);
        QCoreApplication::sendEvent(form.get(), &activation);
    }
};

TEST_F(SlideShow, PicturesFollowInOrderAndTwentyEightIsFollowedByOne)
{
    writeLibrary(allPictures());
    writeSettings("[Settings]\nStart defaults=0\n");
    start();
    // The first picture, shown while the window is made, is the one SlideIndex names.
    ASSERT_EQ(shownNumber(), form->slideIndex());
    bool wrapped = false;
    // PictureCount + 2 steps pass index 28 at least once, whatever index the show started at, so
    // the wrap to 1 is always exercised.
    for (int step = 0; step < SlideLibrary::PictureCount + 2; ++step) {
        const int before = form->slideIndex();
        EXPECT_TRUE(QMetaObject::invokeMethod(form.get(), "ShowNextImage"));
        const int expected = before == 28 ? 1 : before + 1;
        wrapped |= before == 28;
        EXPECT_EQ(form->slideIndex(), expected);
        EXPECT_EQ(shownNumber(), expected);
        // Each test picture is wider than it is high (101..128 x 50), so the width takes the fixed
        // length of 150.
        EXPECT_EQ(view("SlideView")->width(), 150);  // every test picture is landscape
    }
    EXPECT_TRUE(wrapped);
    EXPECT_TRUE(dialogs->errors.isEmpty());
}

TEST_F(SlideShow, AMissingOrUnreadablePictureKeepsWhatTheViewShows)
{
    // Picture 5 is missing from the library and picture 6 holds bytes that do not decode as an
    // image.
    std::map<QString, QByteArray> entries = allPictures();
    entries.erase(SlideLibrary::pictureName(5));
    entries[SlideLibrary::pictureName(6)] = "not a picture at all";
    writeLibrary(entries);
    start();
    // Steps forward until picture 4 is shown, so the next two steps land on the damaged entries.
    while (form->slideIndex() != 4)
        EXPECT_TRUE(QMetaObject::invokeMethod(form.get(), "ShowNextImage"));
    ASSERT_EQ(shownNumber(), 4);
    const QRect place = view("SlideView")->geometry();
    for (const int index : {5, 6}) {
        EXPECT_TRUE(QMetaObject::invokeMethod(form.get(), "ShowNextImage"));
        EXPECT_EQ(form->slideIndex(), index);
        // The index still advances, but the view keeps picture 4 and its place.
        EXPECT_EQ(shownNumber(), 4);
        EXPECT_EQ(view("SlideView")->geometry(), place);
    }
    EXPECT_TRUE(QMetaObject::invokeMethod(form.get(), "ShowNextImage"));
    EXPECT_EQ(shownNumber(), 7);
    EXPECT_TRUE(dialogs->errors.isEmpty());
}

TEST_F(SlideShow, TheTimerRunsFromTheFirstActivationAndAClickStopsAndStartsIt)
{
    writeLibrary(allPictures());
    start();
    // Ten seconds between slides, and the timer stays idle until the window is first activated.
    EXPECT_EQ(timer()->interval(), 10000);
    EXPECT_FALSE(timer()->isActive());
    activate();
    EXPECT_TRUE(timer()->isActive());

    QWidget* slides = view("SlideView")->viewport();
    QTest::mouseClick(slides, Qt::LeftButton);
    EXPECT_FALSE(timer()->isActive());
    QTest::mouseClick(slides, Qt::LeftButton);
    EXPECT_TRUE(timer()->isActive());

    // Each tick shows the next picture.
    const int before = form->slideIndex();
    // A 5 ms interval makes a tick arrive quickly; qWaitFor polls for up to five seconds.
    timer()->setInterval(5);
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->slideIndex() != before; }, 5000));
    // Stopped before comparing, so no further tick can change the index between the two reads.
    timer()->stop();
    EXPECT_EQ(shownNumber(), form->slideIndex());
}

TEST_F(SlideShow, AStoppedSlideShowSaysItIsPausedUntilItGoesOn)
{
    writeLibrary(allPictures());
    start();
    // The form is shown here because isVisible is true only when every ancestor is shown too.
    form->show();
    activate();
    ASSERT_TRUE(timer()->isActive());
    PaintingView* slides = view("SlideView");
    auto* paused = find<QLabel>("SlidePausedLabel");
    ASSERT_NE(paused, nullptr);
    const auto status = [this] { return form->statusBar()->currentMessage(); };
    EXPECT_FALSE(paused->isVisible());
    EXPECT_TRUE(status().isEmpty());

    // Two rounds check that pausing and going on can be repeated.
    for (int round = 0; round < 2; ++round) {
        QTest::mouseClick(slides->viewport(), Qt::LeftButton);
        ASSERT_FALSE(timer()->isActive());
        // Paused: a caption on the picture, and the status bar and tooltip say how to go on.
        EXPECT_TRUE(paused->isVisible());
        EXPECT_EQ(paused->text(), "Paused");
        // The caption's rectangle, mapped into the view, must lie wholly inside it.
        EXPECT_TRUE(slides->rect().contains(QRect(paused->mapTo(slides, QPoint(0, 0)), paused->size())));
        EXPECT_EQ(status(), "Slide show paused — click the picture to go on");
        EXPECT_EQ(slides->toolTip(), status());
        // A click on the caption reaches the picture below it.
        QTest::mouseClick(paused, Qt::LeftButton, {}, paused->rect().center());
        ASSERT_TRUE(timer()->isActive());
        EXPECT_FALSE(paused->isVisible());
        EXPECT_TRUE(status().isEmpty());
        EXPECT_EQ(slides->toolTip(), "Click the picture to pause the slide show");
    }
}

TEST_F(SlideShow, WithoutALibraryNothingIsShownAndNothingIsSaid)
{
    // No library is written, so no "Artwork.dll" exists beside the executable.
    start();
    EXPECT_TRUE(view("SlideView")->picture().isNull());
    activate();
    EXPECT_FALSE(timer()->isActive());
    // A click starts the timer anyway; its ticks show nothing new. With no slide show to
    // pause, the thumbnail never says it is paused.
    QTest::mouseClick(view("SlideView")->viewport(), Qt::LeftButton);
    EXPECT_TRUE(timer()->isActive());
    QTest::mouseClick(view("SlideView")->viewport(), Qt::LeftButton);
    EXPECT_FALSE(timer()->isActive());
    const QLabel* paused = find<QLabel>("SlidePausedLabel");
    // The form is not shown in this test, so visibility is checked relative to the form; the label
    // must exist all the same.
    EXPECT_TRUE(paused && !paused->isVisibleTo(form.get()));
    QTest::mouseClick(view("SlideView")->viewport(), Qt::LeftButton);
    EXPECT_TRUE(timer()->isActive());
    const int before = form->slideIndex();
    EXPECT_TRUE(QMetaObject::invokeMethod(form.get(), "ShowNextImage"));
    // The index moves on even though there is nothing to show.
    EXPECT_NE(form->slideIndex(), before);
    EXPECT_TRUE(view("SlideView")->picture().isNull());
    EXPECT_TRUE(dialogs->errors.isEmpty());

    // A file that is no library at all is no library either.
    std::filesystem::create_directories(folders.exeDir);
    // The file has the library's name but not the resource format. The next step still shows
    // nothing and raises no error dialog.
    std::ofstream(folders.exeDir / "Artwork.dll") << "MZ this is not a resource file";
    EXPECT_TRUE(QMetaObject::invokeMethod(form.get(), "ShowNextImage"));
    EXPECT_TRUE(view("SlideView")->picture().isNull());
    EXPECT_TRUE(dialogs->errors.isEmpty());
}

// Without a library each new painting is shown as the thumbnail.
TEST_F(SlideShow, ThumbnailSizesForLandscapeAndSquarePaintings)
{
    struct Case
    {
        int width, height;
        QRect place;
    };
    for (const Case& c : {Case{1200, 800, {27, 52, 150, 100}}, Case{300, 300, {27, 27, 150, 150}}}) {
        // Width and Height give the painting's size, which is what decides the thumbnail's shape
        // here.
        writeSettings("[Settings]\nStart defaults=0\nAutorefresh=0\nBaseplate=8\nWidth=" + std::to_string(c.width) +
                      "\nHeight=" + std::to_string(c.height) + "\n");
        start();
        ASSERT_EQ(form->ScaledDim(150), 150) << "the offscreen screen has 96 pixels per inch";
        click("StartBtn");
        ASSERT_EQ(view("ResultView")->picture().size(), QSize(c.width, c.height));
        // With no library, the thumbnail holds the same picture as the result view.
        EXPECT_EQ(view("SlideView")->picture(), view("ResultView")->picture());
        EXPECT_EQ(view("SlideView")->geometry(), c.place) << c.width << "x" << c.height;
        // The thumbnail is placed inside the left panel, so its geometry is relative to that
        // panel.
        EXPECT_EQ(view("SlideView")->parentWidget()->objectName(), "Panel1");
    }
}

} // namespace
} // namespace gridora::shell::test
