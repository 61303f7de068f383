// The painting views' zoom, scroll offsets and mouse mapping, the partial update after
// an edit, and the result view's zoom buttons and panning.
#include "ShellFixture.h"

#include <QScrollBar>
#include <QTabWidget>

namespace gridora::shell::test {
namespace {

// A bitmap whose every pixel has a colour of its own, so any misplaced pixel shows.
Bitmap32 numberedBitmap(int w, int h)
{
    Bitmap32 bitmap(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            bitmap.setPixel(x, y, opaque(std::uint32_t(x * 7 + y * 131072 + 0x40)));
    return bitmap;
}

// A view on its own, shown with a drawing area of exactly `size`.
std::unique_ptr<PaintingView> shownView(QSize size)
{
    auto view = std::make_unique<PaintingView>();
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->resize(size);
    view->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    EXPECT_EQ(view->viewport()->size(), size);
    return view;
}

TEST(ViewMapping, PositionsBecomePaintingCoordinatesWithHalvesToEven)
{
    struct Case
    {
        QSize view;
        double zoom;  // 0: fitted
        QPoint position;
        QPoint expected;
    };
    // A 1200 x 800 picture.
    for (const Case& c : {
             Case{{600, 400}, 0, {0, 0}, {0, 0}},              // fitted at 50 %
             Case{{600, 400}, 0, {301, 151}, {602, 302}},
             Case{{700, 400}, 0, {50, 0}, {0, 0}},              // 50 % with 50 pixels beside
             Case{{700, 400}, 0, {349, 199}, {598, 398}},
             Case{{700, 400}, 0, {10, 10}, {-80, 20}},          // beside the picture: outside it
             Case{{2400, 1600}, 0, {3, 5}, {2, 2}},              // 200 %: 1.5 -> 2, 2.5 -> 2
             Case{{2400, 1600}, 0, {5, 7}, {2, 4}},              // 2.5 -> 2, 3.5 -> 4
             Case{{400, 400}, 100, {10, 20}, {10, 20}},          // actual size, not scrolled
             Case{{400, 400}, 200, {7, 9}, {4, 4}},              // 3.5 -> 4, 4.5 -> 4
         }) {
        auto view = shownView(c.view);
        Bitmap32ToImageEn(numberedBitmap(1200, 800), *view);
        if (c.zoom > 0) {
            view->setZoom(c.zoom);
            view->setViewX(0);
            view->setViewY(0);
        }
        EXPECT_EQ(view->toPicture(c.position), c.expected)
            << c.view.width() << "x" << c.view.height() << " zoom " << c.zoom << " at " << c.position.x() << ","
            << c.position.y();
    }
}

TEST(ViewMapping, ScrollOffsetsMoveThePictureAndAreClampedToTheirRange)
{
    auto view = shownView({300, 200});
    Bitmap32ToImageEn(numberedBitmap(1200, 800), *view);
    view->setZoom(100);
    view->setViewX(250);
    view->setViewY(40);
    EXPECT_EQ(view->pictureRect(), QRect(-250, -40, 1200, 800));
    EXPECT_EQ(view->toPicture({10, 10}), QPoint(260, 50));

    view->setViewX(5000);
    view->setViewY(-7);
    EXPECT_EQ(view->viewX(), 1200 - 300);
    EXPECT_EQ(view->viewY(), 0);

    // The shown pixels are the picture's own at that offset.
    const QImage shown = view->viewport()->grab().toImage();
    for (const QPoint at : {QPoint(0, 0), QPoint(299, 199), QPoint(17, 123)})
        EXPECT_EQ(QColor(shown.pixel(at)).rgb(), view->picture().pixel(at + QPoint(900, 0))) << at.x() << "," << at.y();

    // Fitting shows the whole picture again, without offsets.
    view->setFit(true);
    EXPECT_EQ(view->viewX(), 0);
    EXPECT_EQ(view->pictureRect(), QRect(0, 0, 300, 200));
}

// An edit copies only its blocks into the view; what the view then shows must be what a
// full copy of the bitmap shows, at every zoom, also when the view shared its picture
// with another view until then (as the edit view does after a new painting).
TEST(ViewUpdate, BlocksCopiedAfterAnEditShowWhatAFullCopyShows)
{
    for (const bool shared : {false, true}) {
        for (const double zoom : {0.0, 100.0, 200.0, 37.0}) {
            SCOPED_TRACE(shared ? "shared" : "own");
            auto partial = shownView({333, 222});
            auto full = shownView({333, 222});
            Bitmap32 bitmap = numberedBitmap(640, 480);
            Bitmap32ToImageEn(bitmap, *partial);
            Bitmap32ToImageEn(bitmap, *full);
            PaintingView holder;
            if (shared)
                holder.copyPictureFrom(*partial);
            if (zoom > 0) {
                for (PaintingView* v : {partial.get(), full.get()}) {
                    v->setZoom(zoom);
                    v->setViewX(100);
                    v->setViewY(60);
                }
            }
            partial->viewport()->grab();  // the scaled copy exists before the edit

            const std::vector<AreaRect> blocks{{10, 20, 300, 25}, {150, 100, 153, 400}, {600, 0, 640, 480}};
            for (const AreaRect& b : blocks)
                bitmap.fillRect(b.left, b.top, b.right, b.bottom, opaque(0x123456 + std::uint32_t(b.left)));
            partial->takeBitmapBlocks(bitmap, blocks);
            Bitmap32ToImageEn(bitmap, *full);

            ASSERT_EQ(partial->pictureRect(), full->pictureRect());
            EXPECT_EQ(partial->picture(), full->picture()) << "zoom " << zoom;
            EXPECT_EQ(partial->viewport()->grab().toImage(), full->viewport()->grab().toImage()) << "zoom " << zoom;
        }
    }
}

// A reduced view skips rows that repeat the row above. Edits that end a run of equal rows
// or start one must show as a full copy shows; a stale note would blend the wrong rows.
TEST(ViewUpdate, RowsThatStopOrStartRepeatingAfterAnEditShowAsAFullCopyShows)
{
    // Bands of 37 equal rows in four colours, one painting wide.
    Bitmap32 bitmap(900, 740);
    for (int y = 0; y < bitmap.height(); ++y)
        bitmap.fillRect(0, y, bitmap.width(), y + 1, opaque(0x102030u * std::uint32_t(1 + y / 37 % 4)));
    auto partial = shownView({211, 173});
    auto fresh = shownView({211, 173});
    Bitmap32ToImageEn(bitmap, *partial);
    partial->viewport()->grab();
    const std::vector<std::vector<AreaRect>> edits{
        {{0, 40, 900, 41}},                        // one row of a band made different
        {{0, 40, 900, 41}, {0, 74, 900, 111}},     // the row repeats again; a band joins the next
        {{300, 0, 301, 740}},                      // a column: every row still repeats its band
        {{0, 0, 900, 740}},                        // the whole picture alike: every row repeats
    };
    Colour32 colour = opaque(0x445566);
    for (const auto& blocks : edits) {
        for (const AreaRect& b : blocks)
            bitmap.fillRect(b.left, b.top, b.right, b.bottom, colour);
        partial->takeBitmapBlocks(bitmap, blocks);
        Bitmap32ToImageEn(bitmap, *fresh);
        EXPECT_EQ(partial->viewport()->grab().toImage(), fresh->viewport()->grab().toImage())
            << blocks.size() << " blocks from row " << blocks.front().top;
        colour = opaque(colour + 0x111111);
    }
}

TEST(ViewUpdate, ACopiedPictureIsTheViewsOwn)
{
    PaintingView first, second;
    Bitmap32 bitmap = numberedBitmap(64, 48);
    Bitmap32ToImageEn(bitmap, first);
    second.copyPictureFrom(first);
    ASSERT_EQ(second.picture(), first.picture());
    // Until one of them changes, the two views share the pixels: the copy cost nothing.
    EXPECT_EQ(second.picture().constBits(), first.picture().constBits());

    const QImage before = second.picture();
    bitmap.fillRect(0, 0, 10, 10, opaque(0xFF0000));
    first.takeBitmapBlocks(bitmap, {{0, 0, 10, 10}});
    EXPECT_EQ(first.picture().pixel(5, 5), qRgb(255, 0, 0));
    EXPECT_EQ(second.picture(), before);
    EXPECT_NE(second.picture().pixel(5, 5), qRgb(255, 0, 0));
}

// A large picture reuses the buffer of the last one of its size: the same pixels at a
// new place must never show an old picture.
TEST(ViewUpdate, LargePicturesMadeOneAfterAnotherKeepTheirOwnPixels)
{
    PaintingView result, post;
    Bitmap32 bitmap(1600, 1200, opaque(0x0000FF));
    for (std::uint32_t colour : {0xFF0000u, 0x00FF00u, 0x0000FFu}) {
        bitmap.clear(opaque(colour));
        Bitmap32ToImageEn(bitmap, result);
        post.copyPictureFrom(result);
        const QImage kept = result.picture();  // held elsewhere, as the thumbnail does
        bitmap.clear(opaque(colour ^ 0xFFFFFF));
        Bitmap32ToImageEn(bitmap, result);
        EXPECT_EQ(kept.pixel(800, 600), opaque(colour));
        EXPECT_EQ(post.picture().pixel(1599, 1199), opaque(colour));
        EXPECT_EQ(result.picture().pixel(0, 0), opaque(colour ^ 0xFFFFFF));
    }
}

// The open hand shows only where a drag can move the picture; while a drag moves it, the
// closed hand.
TEST(ViewPan, TheHandCursorShowsOnlyWhereThePictureCanBeMoved)
{
    auto view = shownView({300, 200});
    Bitmap32ToImageEn(numberedBitmap(100, 80), *view);
    const auto shape = [&] { return view->viewport()->cursor().shape(); };
    view->setZoom(100);
    view->setPanByDrag(true);
    EXPECT_FALSE(view->movable());
    EXPECT_EQ(shape(), Qt::ArrowCursor);

    struct Case
    {
        double zoom;  // 0: fitted
        bool movable;
    };
    for (const Case& c : {Case{400, true}, Case{0, false}, Case{250, false}, Case{260, true}, Case{100, false}}) {
        if (c.zoom > 0)
            view->setZoom(c.zoom);
        else
            view->setFit(true);
        EXPECT_EQ(view->movable(), c.movable) << c.zoom;
        EXPECT_EQ(shape(), c.movable ? Qt::OpenHandCursor : Qt::ArrowCursor) << c.zoom;
    }

    view->setZoom(400);
    view->setViewX(0);
    view->setViewY(0);
    ASSERT_EQ(shape(), Qt::OpenHandCursor);
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_EQ(shape(), Qt::ClosedHandCursor);
    QTest::mouseMove(view->viewport(), QPoint(60, 70));
    EXPECT_EQ(view->viewX(), 40);
    EXPECT_EQ(view->viewY(), 30);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, QPoint(60, 70));
    EXPECT_EQ(shape(), Qt::OpenHandCursor);
    // A bigger view leaves nothing to move.
    view->resize(500, 400);
    EXPECT_FALSE(view->movable());
    EXPECT_EQ(shape(), Qt::ArrowCursor);

    // Without pan by drag (the edit view), a drag moves nothing and the cursor is the view's own.
    view->resize(300, 200);
    view->setPanByDrag(false);
    view->setCursor(Qt::CrossCursor);
    view->setViewX(0);
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(view->viewport(), QPoint(60, 70));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, QPoint(60, 70));
    EXPECT_EQ(view->viewX(), 0);
    EXPECT_EQ(shape(), Qt::CrossCursor);
}

class ResultZoom : public ShellTest
{
protected:
    PaintingView* result = nullptr;

    void SetUp() override
    {
        writeSettings("[Settings]\nStart defaults=0\nAutorefresh=0\nBaseplate=8\nWidth=1200\nHeight=800\n");
        start();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        click("StartBtn");
        result = view("ResultView");
        ASSERT_EQ(result->picture().size(), QSize(1200, 800));
    }
};

TEST_F(ResultZoom, TheThreeButtonsSetActualSizeDoubleSizeAndFit)
{
    EXPECT_TRUE(result->fit());
    EXPECT_LT(result->zoomX(), 100.0);

    click("TwiceBtn");
    EXPECT_FALSE(result->fit());
    EXPECT_EQ(result->zoomX(), 200.0);
    EXPECT_EQ(result->pictureRect().size(), QSize(2400, 1600));

    click("FullBtn");
    EXPECT_FALSE(result->fit());
    EXPECT_EQ(result->zoomY(), 100.0);
    EXPECT_EQ(result->pictureRect().size(), QSize(1200, 800));
    // At actual size every shown pixel is one pixel of the picture.
    const QImage shown = result->viewport()->grab().toImage();
    const QPoint origin = result->pictureRect().topLeft();
    for (const QPoint at : {QPoint(0, 0), QPoint(101, 57), QPoint(shown.width() - 1, shown.height() - 1)})
        EXPECT_EQ(QColor(shown.pixel(at)).rgb(), result->picture().pixel(at - origin));

    click("FitBtn");
    EXPECT_TRUE(result->fit());
    EXPECT_TRUE(result->viewport()->rect().contains(result->pictureRect()));
}

TEST_F(ResultZoom, ADragWithTheRightButtonMovesThePictureWithTheMouse)
{
    click("TwiceBtn");
    QWidget* area = result->viewport();
    result->setViewX(300);
    result->setViewY(200);

    QTest::mousePress(area, Qt::RightButton, {}, QPoint(200, 150));
    QTest::mouseMove(area, QPoint(170, 110));
    EXPECT_EQ(result->viewX(), 330);
    EXPECT_EQ(result->viewY(), 240);
    QTest::mouseMove(area, QPoint(260, 190));
    EXPECT_EQ(result->viewX(), 240);
    EXPECT_EQ(result->viewY(), 160);
    QTest::mouseRelease(area, Qt::RightButton, {}, QPoint(260, 190));

    // Released: moving the mouse no longer pans.
    QTest::mouseMove(area, QPoint(10, 10));
    EXPECT_EQ(result->viewX(), 240);

    // A drag beyond the picture's edge stops at the edge.
    QTest::mousePress(area, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(area, QPoint(100 + 5000, 100 + 5000));
    EXPECT_EQ(result->viewX(), 0);
    EXPECT_EQ(result->viewY(), 0);
    QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(5100, 5100));
}

TEST_F(ResultZoom, AFittedPictureDoesNotPan)
{
    QWidget* area = result->viewport();
    const QRect before = result->pictureRect();
    QTest::mousePress(area, Qt::LeftButton, {}, QPoint(200, 150));
    QTest::mouseMove(area, QPoint(20, 15));
    QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(20, 15));
    EXPECT_EQ(result->pictureRect(), before);
}

} // namespace
} // namespace gridora::shell::test
