// The zoom bars of the result and edit tabs, and edits made on a zoomed and scrolled
// edit view: a press edits the area under the pointer at every zoom.
#include "ShellFixture.h"

#include "editor/EditTools.h"

#include <QTabWidget>

#include <array>

namespace gridora::shell::test {
namespace {

class EditZoom : public ShellTest
{
protected:
    PaintingView* post = nullptr;

    // A 1152 x 960 Type 1 painting at pen width 4, larger than the edit view, shown on
    // the edit tab in recolour mode.
    void SetUp() override
    {
        writeSettings("[Settings]\nStart defaults=0\nAutorefresh=0\nPen width=4\nIterations=6\nRandomise=0\n"
                      "Baseplate=2\nHor plates=24\nVer plates=20\nColour 1=FF0000\nColour 2=0000FF\n"
                      "Colour 3=FFFF00\nColour 4=FFFFFF\nColour 5=000000\nColour 6=000000\n");
        start();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        click("StartBtn");
        ASSERT_EQ(form->painting().width, 1152);
        find<QTabWidget>("PageControl1")->setCurrentWidget(find<QWidget>("TabPost"));
        QCoreApplication::processEvents();
        post = view("PostView");
    }

    const Painting& painting() const { return form->painting(); }
    const AreaRect& area(int k) const { return painting().AreaTable[std::size_t(k)]; }

    // The smallest area in use right of x = 800 and below y = 600 whose inside (the part
    // the lines leave) is at least `inside` pixels wide and high.
    int smallAreaFarOut(int inside) const
    {
        const int pen = form->readControls().widthBar;
        int best = 0;
        for (int k = 1; k <= painting().AreaCount; ++k) {
            const AreaRect& r = area(k);
            if (!r.inUse() || r.left < 800 || r.top < 600 || r.right - r.left - pen < inside ||
                r.bottom - r.top - pen < inside)
                continue;
            if (best == 0 || (r.right - r.left) * (r.bottom - r.top) <
                                 (area(best).right - area(best).left) * (area(best).bottom - area(best).top))
                best = k;
        }
        return best;
    }

    // Scrolls the edit view so painting point p is in its middle (as far as the scroll
    // range allows) and returns where p is shown.
    QPoint bringIntoView(QPoint p) const
    {
        post->setViewX(int(std::lround(p.x() * post->zoomX() / 100.0)) - post->viewport()->width() / 2);
        post->setViewY(int(std::lround(p.y() * post->zoomY() / 100.0)) - post->viewport()->height() / 2);
        return post->pictureRect().topLeft() + QPoint(int(std::lround(p.x() * post->zoomX() / 100.0)),
                                                      int(std::lround(p.y() * post->zoomY() / 100.0)));
    }

    QImage workPicture() const
    {
        PaintingView copy;
        Bitmap32ToImageEn(painting().WorkBitmap, copy);
        return copy.picture();
    }
};

TEST_F(EditZoom, EachBarShowsWhichZoomIsOnAndZoomsItsOwnView)
{
    struct Bar
    {
        const char* view;
        const char* other;
        std::array<const char*, 3> buttons;  // 1x, 2x, Fit
    };
    for (const Bar& b : {Bar{"ResultView", "PostView", {"FullBtn", "TwiceBtn", "FitBtn"}},
                         Bar{"PostView", "ResultView", {"PostFullBtn", "PostTwiceBtn", "PostFitBtn"}}}) {
        find<QTabWidget>("PageControl1")->setCurrentWidget(view(b.view)->parentWidget());
        const auto checked = [&](std::size_t on) {
            for (std::size_t i = 0; i < 3; ++i)
                EXPECT_EQ(find<QToolButton>(b.buttons[i])->isChecked(), i == on) << b.buttons[i];
        };
        checked(2);  // views start fitted
        EXPECT_TRUE(view(b.view)->fit());
        struct Step
        {
            std::size_t button;
            double zoom;  // 0: fitted
        };
        for (const Step s : {Step{1, 200}, Step{0, 100}, Step{2, 0}, Step{1, 200}}) {
            click(b.buttons[s.button]);
            checked(s.button);
            if (s.zoom > 0) {
                EXPECT_FALSE(view(b.view)->fit()) << b.buttons[s.button];
                EXPECT_EQ(view(b.view)->zoomX(), s.zoom) << b.buttons[s.button];
            } else {
                EXPECT_TRUE(view(b.view)->fit());
            }
            EXPECT_TRUE(view(b.other)->fit()) << "the other view keeps its zoom";
        }
        click(b.buttons[2]);
    }
}

// Zoomed in and scrolled far from the picture's corner, a press recolours a small area
// that the fitted view shows only a few pixels large; fitted, a larger one.
TEST_F(EditZoom, APressRecoloursTheAreaUnderThePointerAtEveryZoom)
{
    struct Case
    {
        const char* button;
        int inside;  // the least inside of the area aimed at
    };
    for (const Case& c : {Case{"PostTwiceBtn", 2}, Case{"PostFullBtn", 2}, Case{"PostFitBtn", 12}}) {
        click(c.button);
        const int k = smallAreaFarOut(c.inside);
        ASSERT_NE(k, 0) << c.button;
        const AreaRect target = area(k);
        const QPoint centre((target.left + target.right) / 2, (target.top + target.bottom) / 2);
        const QPoint at = bringIntoView(centre);
        if (!post->fit()) {
            EXPECT_GT(post->viewX(), 0) << c.button;  // the press is mapped through the scroll offsets
        }
        ASSERT_TRUE(post->pictureRect().contains(at)) << c.button;

        const bool blue = painting().AreaColour[std::size_t(k)] == Blue;
        QTest::mouseClick(find<QWidget>(blue ? "Shape10" : "Shape9"), Qt::LeftButton);
        const std::vector<std::int32_t> before(painting().AreaColour.begin(), painting().AreaColour.end());
        QTest::mouseClick(post->viewport(), Qt::LeftButton, {}, at);

        EXPECT_EQ(AreaAt(painting(), form->downPoint().x(), form->downPoint().y()), k) << c.button;
        for (int i = 1; i <= painting().AreaCount; ++i)
            EXPECT_EQ(painting().AreaColour[std::size_t(i)], i == k ? (blue ? Red : Blue) : before[std::size_t(i)])
                << c.button << " area " << i;
        EXPECT_EQ(post->picture(), workPicture()) << c.button;
    }
}

// At 2x every painting coordinate has a view position of its own: a cut lands exactly
// on the row pressed, wherever the view is scrolled to.
TEST_F(EditZoom, ACutAtDoubleSizeLandsOnTheRowPressed)
{
    click("PostTwiceBtn");
    QTest::mouseClick(find<QRadioButton>("RBCut"), Qt::LeftButton);
    const int k = smallAreaFarOut(40);
    ASSERT_NE(k, 0);
    const AreaRect before = area(k);
    const int row = before.top + 20;
    const QPoint at = bringIntoView({(before.left + before.right) / 2, row});
    EXPECT_GT(post->viewY(), 0);
    const int count = painting().AreaCount;
    QTest::mouseClick(post->viewport(), Qt::LeftButton, {}, at);

    ASSERT_EQ(painting().AreaCount, count + 1);
    EXPECT_EQ(area(k), (AreaRect{before.left, before.top, before.right, row}));
    EXPECT_EQ(area(count + 1), (AreaRect{before.left, row, before.right, before.bottom}));
    EXPECT_EQ(post->picture(), workPicture());
}

} // namespace
} // namespace gridora::shell::test
