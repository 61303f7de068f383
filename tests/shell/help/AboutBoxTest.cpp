/*
 * Checks the about box. Its built-in picture is 500 by 116 with a black frame round every edge.
 * ShowAboutForm fills a given window with that picture, shown as a scaled label with a hand
 * cursor, and lays two right-aligned text labels over it. The form also works on a window that is
 * already shown, and a click on the picture closes the window.
 */
#include "TestSupport.h"

#include "help/AboutBox.h"

#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

using namespace gridora::shell;

TEST(AboutBox, PictureIsBuiltIn)
{
    const QPixmap picture = aboutPicture();
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(500, 116));
    // Its black frame runs all round: no cell of the painting or the panel cuts it.
    const QImage image = picture.toImage();
    // Only the outermost line and the fourth line in from each edge are sampled: the top and
    // bottom rows here, and the side columns in the loop below.
    for (int x = 0; x < image.width(); ++x)
        for (const int y : {0, 3, image.height() - 4, image.height() - 1})
            ASSERT_EQ(image.pixelColor(x, y), QColor(Qt::black)) << x << "," << y;
    for (int y = 0; y < image.height(); ++y)
        for (const int x : {0, 3, image.width() - 4, image.width() - 1})
            ASSERT_EQ(image.pixelColor(x, y), QColor(Qt::black)) << x << "," << y;
}

TEST(AboutBox, PictureFillsTheWindowAndLabelsAlignRight)
{
    QWidget window;
    window.setFixedSize(500, 116);
    QFont font(QStringLiteral("Segoe UI"));
    font.setPixelSize(13);
    // After the two texts come the first label's right edge and top (484, 20), then the second
    // label's (484, 46), then the font that both labels take.
    ShowAboutForm(&window, aboutPicture(), QStringLiteral("Gridora Creator"), QStringLiteral("Version 5.0.4.0"), 484,
                  20, 484, 46, font);
    EXPECT_TRUE(window.isVisible());

    auto* image = window.findChild<QLabel*>(QStringLiteral("image"));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->geometry(), QRect(0, 0, 500, 116));
    EXPECT_TRUE(image->hasScaledContents());
    EXPECT_EQ(image->cursor().shape(), Qt::PointingHandCursor);

    struct Case { const char* name; const char* text; int top; };
    for (const Case c : {Case{"AboutLbl1", "Gridora Creator", 20}, Case{"AboutLbl2", "Version 5.0.4.0", 46}}) {
        auto* label = window.findChild<QLabel*>(QLatin1String(c.name));
        ASSERT_NE(label, nullptr) << c.name;
        EXPECT_EQ(label->text(), QLatin1String(c.text));
        EXPECT_EQ(label->font().pixelSize(), 13);
        EXPECT_TRUE(label->alignment() & Qt::AlignRight);
        // QRect::right() is one less than left plus width, so adding 1 gives the edge the label
        // was aligned to, 484.
        EXPECT_EQ(label->geometry().right() + 1, 484) << c.name;
        EXPECT_EQ(label->y(), c.top) << c.name;
        // The labels lie above the picture, so they are drawn on it.
        EXPECT_GT(window.children().indexOf(label), window.children().indexOf(image));
    }
}

TEST(AboutBox, WindowAlreadyOnScreenShowsItsPictureAndTexts)
{
    // The tool-window builder shows the window before it is filled.
    QWidget window;
    window.setFixedSize(500, 116);
    window.show();
    // Children added to a widget that is already visible stay hidden unless they are shown
    // explicitly, so each label is checked for visibility below.
    ShowAboutForm(&window, aboutPicture(), QStringLiteral("A"), QStringLiteral("B"), 484, 20, 484, 46, QFont());
    for (const char* name : {"image", "AboutLbl1", "AboutLbl2"})
        EXPECT_TRUE(window.findChild<QLabel*>(QLatin1String(name))->isVisible()) << name;
    const QImage shown = window.grab().toImage();
    EXPECT_EQ(shown.pixelColor(2, 2), QColor(Qt::black));  // the picture's frame
}

TEST(AboutBox, ClickOnThePictureClosesTheWindow)
{
    // The QPointer becomes null once the widget is deleted. With WA_DeleteOnClose, closing the
    // window leads to a deferred deletion, so the test waits up to 2000 ms for it.
    QPointer<QWidget> window = new QWidget;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setFixedSize(500, 116);
    ShowAboutForm(window, aboutPicture(), QStringLiteral("A"), QStringLiteral("B"), 484, 20, 484, 46, QFont());
    QTest::mouseClick(window->findChild<QLabel*>(QStringLiteral("image")), Qt::LeftButton, {}, QPoint(100, 50));
    EXPECT_TRUE(helptest::waitFor([&] { return window.isNull(); }, 2000));
}
