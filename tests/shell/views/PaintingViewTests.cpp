// The painting views: the fitted geometry, nearest-neighbour enlargement, reduction by
// area averaging and the view's own copy of the picture.
#include "ShellFixture.h"

#include "files/FileNames.h"

#include "painting/TypeOne.h"

#include <vector>

namespace gridora::shell::test {
namespace {

TEST(FittedRect, OneScaleCentredAndSmallPicturesEnlarged)
{
    struct Case
    {
        QSize picture, view;
        bool enlarge;
        QRect expected;
    };
    for (const Case& c : {
             Case{{1200, 800}, {600, 600}, true, {0, 100, 600, 400}},   // landscape in a square
             Case{{800, 1200}, {600, 600}, true, {100, 0, 400, 600}},   // portrait in a square
             Case{{16, 16}, {400, 300}, true, {50, 0, 300, 300}},        // small: enlarged
             Case{{16, 16}, {400, 300}, false, {192, 142, 16, 16}},      // small, not enlarged
             Case{{4800, 100}, {480, 300}, true, {0, 145, 480, 10}},
             Case{{0, 0}, {480, 300}, true, {}},
         }) {
        EXPECT_EQ(fittedRect(c.picture, c.view, c.enlarge), c.expected) << c.picture.width() << "x" << c.picture.height();
    }
}

TEST(PaintingView, TheViewKeepsItsOwn24BitCopy)
{
    Bitmap32 bitmap(3, 2, opaque(0xFFFFFF));
    bitmap.setPixel(0, 0, opaque(0xFF0000));
    bitmap.setPixel(2, 1, 0x00123456);  // the alpha byte is dropped
    PaintingView view;
    Bitmap32ToImageEn(bitmap, view);
    bitmap.clear(opaque(0x000000));

    const QImage& picture = view.picture();
    ASSERT_EQ(picture.format(), QImage::Format_RGB32);
    ASSERT_EQ(picture.size(), QSize(3, 2));
    EXPECT_EQ(picture.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(picture.pixel(1, 0), qRgb(255, 255, 255));
    EXPECT_EQ(picture.pixel(2, 1), qRgb(0x12, 0x34, 0x56));
    // The fourth byte of each pixel is opaque in the stored bytes too.
    EXPECT_EQ(reinterpret_cast<const QRgb*>(picture.constScanLine(1))[2], qRgb(0x12, 0x34, 0x56));
}

TEST(PaintingView, SmallPicturesAreScaledWithoutBlending)
{
    Bitmap32 bitmap(2, 1, opaque(0xFF0000));
    bitmap.setPixel(1, 0, opaque(0x0000FF));
    PaintingView view;
    view.resize(200, 100);
    Bitmap32ToImageEn(bitmap, view);
    const QImage shown = view.grab().toImage();
    // Every pixel of the enlarged picture is one of the two colours, the edge included.
    EXPECT_EQ(QColor(shown.pixel(99, 50)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(shown.pixel(100, 50)), QColor(0, 0, 255));
    EXPECT_EQ(QColor(shown.pixel(0, 0)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(shown.pixel(199, 99)), QColor(0, 0, 255));
}

// Exact means of small pictures: whole pixels, pixels cut in thirds, two dimensions, a
// line, the same size, and an enlargement (averaged only when a view asks for smooth
// enlargement). Every display pixel drawn on its own must come out as in the whole.
TEST(AreaAveraging, EachDisplayPixelIsTheMeanOfTheSourceItCovers)
{
    constexpr QRgb R = 0xFFFF0000, G = 0xFF00FF00, B = 0xFF0000FF, W = 0xFFFFFFFF, K = 0xFF000000;
    struct Case
    {
        const char* what;
        QSize source;
        std::vector<QRgb> pixels;
        QSize display;
        std::vector<QRgb> expected;
    };
    const Case cases[] = {
        {"pairs", {4, 1}, {R, B, W, K}, {2, 1}, {qRgb(128, 0, 128), qRgb(128, 128, 128)}},
        {"thirds", {3, 1}, {R, G, B}, {2, 1}, {qRgb(170, 85, 0), qRgb(0, 85, 170)}},
        {"squares", {4, 2}, {R, R, W, K, B, B, K, K}, {2, 1}, {qRgb(128, 0, 128), qRgb(64, 64, 64)}},
        {"a one-pixel line", {3, 6}, {W, W, W, W, W, W, K, K, K, W, W, W, W, W, W, W, W, W}, {1, 2},
         {qRgb(170, 170, 170), W}},
        {"same size", {2, 2}, {R, G, B, K}, {2, 2}, {R, G, B, K}},
        {"enlarged", {2, 1}, {R, B}, {3, 1}, {R, qRgb(128, 0, 128), B}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QImage source(c.source, QImage::Format_RGB32);
        for (int i = 0; i < int(c.pixels.size()); ++i)
            source.setPixel(i % c.source.width(), i / c.source.width(), c.pixels[std::size_t(i)]);
        QImage whole(c.display, QImage::Format_RGB32);
        renderAveragedInto(source, c.display, QRect(QPoint(0, 0), c.display), whole, {0, 0});
        for (int i = 0; i < int(c.expected.size()); ++i) {
            const QPoint at(i % c.display.width(), i / c.display.width());
            EXPECT_EQ(whole.pixel(at), c.expected[std::size_t(i)]) << at.x() << "," << at.y();
            QImage alone(1, 1, QImage::Format_RGB32);
            renderAveragedInto(source, c.display, QRect(at, QSize(1, 1)), alone, at);
            EXPECT_EQ(alone.pixel(0, 0), whole.pixel(at)) << at.x() << "," << at.y();
        }
    }
}

// The fault this guards against: a fitted 4800 x 4800 painting showed only one line in
// seven, so its areas seemed to float. Here every area is white and every line one black
// pixel wide; wherever a line crosses a whole display column (or row), the display pixel
// that holds the line's middle must be darker than white.
TEST(AreaAveraging, EveryLineOfALargePaintingShowsInTheFittedView)
{
    ControlValues values;
    values.swatches = DesignSwatchColours;
    values.paintWidth = values.paintHeight = 4800;
    values.widthBar = 1;
    values.iterBar = 7;
    values.minBar = 1;
    values.gridSize = 2;
    values.redShare = values.blueShare = values.yellowShare = 0;
    values.whiteShare = 100;
    RandomGenerator random;
    random.setState(7);
    Painting painting;
    MakeGridora(painting, values, random);
    const Bitmap32& bitmap = painting.WorkBitmap;

    PaintingView view;
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.resize(700, 700);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    Bitmap32ToImageEn(bitmap, view);
    ASSERT_EQ(view.pictureRect(), QRect(0, 0, 700, 700));
    const QImage shown = view.viewport()->grab().toImage();

    const qint64 source = 4800, display = 700;
    const auto firstShown = [&](qint64 d) { return d * source / display; };                     // first source pixel under d
    const auto endShown = [&](qint64 d) { return ((d + 1) * source + display - 1) / display; };  // one past the last
    const auto middle = [&](qint64 s) { return int((2 * s + 1) * display / (2 * source)); };     // display pixel of s's centre
    int checked = 0, missing = 0;
    std::string firstMissing;
    // A line running along (across = true: down) from `from` to `to` (exclusive) at `at`.
    const auto checkLine = [&](int at, qint64 from, qint64 to, bool down) {
        for (qint64 d = from * display / source; d < display && firstShown(d) < to; ++d) {
            if (firstShown(d) < from || endShown(d) > to)
                continue;  // the line crosses only part of this display pixel
            ++checked;
            const QPoint pixel = down ? QPoint(middle(at), int(d)) : QPoint(int(d), middle(at));
            if (QColor(shown.pixel(pixel)) != QColor(Qt::white))
                continue;
            if (missing++ == 0)
                firstMissing = std::string(down ? "column " : "row ") + std::to_string(at) + " at display pixel " +
                               std::to_string(pixel.x()) + "," + std::to_string(pixel.y());
        }
    };
    const Colour32 line = values.palette()[LineColour];
    std::vector<int> runStart(std::size_t(bitmap.width()), -1);  // per column: where its black run began
    for (int y = 0; y <= bitmap.height(); ++y) {
        const Colour32* row = y < bitmap.height() ? bitmap.row(y) : nullptr;
        int rowRun = -1;
        for (int x = 0; x <= bitmap.width(); ++x) {
            const bool black = row && x < bitmap.width() && row[x] == line;
            if (black && rowRun < 0)
                rowRun = x;
            if (!black && rowRun >= 0) {
                checkLine(y, rowRun, x, false);
                rowRun = -1;
            }
            if (x == bitmap.width())
                continue;
            int& start = runStart[std::size_t(x)];
            if (black && start < 0)
                start = y;
            if (!black && start >= 0) {
                checkLine(x, start, y, true);
                start = -1;
            }
        }
    }
    EXPECT_GT(checked, 10000);  // lines were found at all
    EXPECT_EQ(missing, 0) << "first: " << firstMissing;
}

TEST(FileNames, TheExtensionIsReplacedUnlessItIsAlreadyTheRightOne)
{
    struct Case
    {
        const char* chosen;
        const char* picture;
        const char* project;
    };
    for (const Case& c : {
             Case{"/d/x.png", "/d/x.png", "/d/x.xml"},
             Case{"/d/x.SVG", "/d/x.SVG", "/d/x.xml"},
             Case{"/d/x.jpg", "/d/x.bmp", "/d/x.xml"},
             Case{"/d/x", "/d/x.bmp", "/d/x.xml"},
             Case{"/d/a.XML", "/d/a.bmp", "/d/a.XML"},
             Case{"/d/a.Bmp", "/d/a.Bmp", "/d/a.xml"},
             Case{"/d/archive.tar.gz", "/d/archive.tar.bmp", "/d/archive.tar.xml"},
             Case{"/d.e/name", "/d.e/name.bmp", "/d.e/name.xml"},
         }) {
        EXPECT_EQ(pictureFileName(c.chosen), std::filesystem::path(c.picture)) << c.chosen;
        EXPECT_EQ(projectFileName(c.chosen), std::filesystem::path(c.project)) << c.chosen;
    }
    // Without a picture extension the format chosen in the dialog decides.
    EXPECT_EQ(pictureFileName("/d/x", ".png"), std::filesystem::path("/d/x.png"));
    EXPECT_EQ(pictureFileName("/d/x.txt", ".svg"), std::filesystem::path("/d/x.svg"));
    EXPECT_EQ(pictureFileName("/d/x.bmp", ".svg"), std::filesystem::path("/d/x.bmp"));
}

} // namespace
} // namespace gridora::shell::test
