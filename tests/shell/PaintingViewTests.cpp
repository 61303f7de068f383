// The painting views: the fitted geometry, nearest-neighbour scaling and the view's
// own 24-bit copy of the picture.
#include "ShellFixture.h"

#include "FileNames.h"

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
    ASSERT_EQ(picture.format(), QImage::Format_RGB888);
    ASSERT_EQ(picture.size(), QSize(3, 2));
    EXPECT_EQ(picture.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(picture.pixel(1, 0), qRgb(255, 255, 255));
    EXPECT_EQ(picture.pixel(2, 1), qRgb(0x12, 0x34, 0x56));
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
