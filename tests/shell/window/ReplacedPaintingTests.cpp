// Whatever replaces the painting (a new one, a project read, one brought back, a
// re-colouring) refreshes the same things: the views, the thumbnail, the seed and size
// labels, and the recent list where it is open.
#include "ShellFixture.h"

#include "panels/ColourSwatch.h"
#include "panels/ToggleSwitch.h"

#include <QListWidget>

#include <utility>

namespace gridora::shell::test {
namespace {

class ReplacedPainting : public ShellTest
{
protected:
    void SetUp() override
    {
        writeSettings("[Settings]\nStart defaults=0\nAutostart=0\nAutorefresh=0\nBaseplate=1\nHor plates=4\n"
                      "Ver plates=3\nColour 1=FF0000\nColour 2=0000FF\nColour 3=FFFF00\nColour 4=FFFFFF\n"
                      "Colour 5=000000\nColour 6=000000\n");
        start();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    QListWidget* recentList() const
    {
        ToolWindow* options = form->optionWindow();
        return options ? options->findChild<QListWidget*>(QStringLiteral("RecentList")) : nullptr;
    }

    // The entries the open recent panel lists, newest first, and the one it marks.
    std::pair<std::vector<int>, int> listed() const
    {
        std::vector<int> entries;
        QListWidget* list = recentList();
        for (int row = 0; list && row < list->count(); ++row)
            entries.push_back(list->item(row)->data(Qt::UserRole).toInt());
        return {entries, list ? list->currentRow() : -2};
    }

    QString expectedSeedText() const
    {
        const auto seed = form->paintingDocument().seed();
        return seed ? QStringLiteral("Seed: %1").arg(*seed) : QStringLiteral("Seed: –");
    }
};

TEST_F(ReplacedPainting, EveryWayOfReplacingThePaintingRefreshesTheSameThings)
{
    action("RecentPaintings")->trigger();
    ASSERT_NE(recentList(), nullptr);
    click("StartBtn");
    dialogs->saveAnswers.push_back(toQString(folders.projectsDir / "kept.xml"));
    action("SaveProject")->trigger();
    click("StartBtn");

    const std::vector<std::pair<const char*, std::function<void()>>> replacements{
        {"new painting", [this] { click("StartBtn"); }},
        {"project read",
         [this] {
             dialogs->openAnswers.push_back(toQString(folders.projectsDir / "kept.xml"));
             action("OpenProject")->trigger();
         }},
        {"previous painting", [this] { action("PreviousPainting")->trigger(); }},
        {"painting chosen in the recent list",
         [this] {
             QListWidget* list = recentList();
             emit list->itemActivated(list->item(list->count() - 1));
         }},
        {"colours anew",
         [this] {
             find<ToggleSwitch>("SWAuto")->setChecked(true);
             dialogs->colourAnswers = {QColor(0x11, 0x22, 0x33)};
             QTest::mouseClick(find<ColourSwatch>("Shape6"), Qt::LeftButton);
             find<ToggleSwitch>("SWAuto")->setChecked(false);
         }},
    };
    for (const auto& [name, replace] : replacements) {
        // A copy: the view shows the painting's own pixels, which the next painting overwrites.
        const QImage before = view("ResultView")->picture().copy();
        replace();
        ASSERT_TRUE(dialogs->errors.isEmpty()) << name << ": " << dialogs->errors.join('\n').toStdString();
        const QImage shown = view("ResultView")->picture();
        const Painting& painting = form->painting();
        ASSERT_NE(shown, before) << name << ": nothing replaced the painting";
        EXPECT_EQ(shown.size(), QSize(painting.width, painting.height)) << name;
        EXPECT_EQ(view("PostView")->picture(), shown) << name;
        EXPECT_EQ(view("SlideView")->picture(), shown) << name << ": the thumbnail";
        EXPECT_EQ(text("SeedLabel"), expectedSeedText()) << name;
        EXPECT_EQ(text("PaintingSizeLabel"), QStringLiteral("%1 × %2 pixels").arg(painting.width).arg(painting.height))
            << name;
        // The open list shows what a fresh look at the list would.
        const auto kept = listed();
        action("RecentPaintings")->trigger();
        EXPECT_EQ(kept, listed()) << name << ": the recent list";
    }
}

} // namespace
} // namespace gridora::shell::test
