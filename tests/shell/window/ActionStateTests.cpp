// The window's actions follow the painting document: a painting at all, one made on
// baseplates, one with a seed, and edits to take back.
#include "ShellFixture.h"

#include "views/PlateSeamOverlay.h"

#include <QTabWidget>

namespace gridora::shell::test {
namespace {

class ActionStates : public ShellTest
{
protected:
    void SetUp() override
    {
        writeSettings("[Settings]\nStart defaults=0\nAutostart=0\nAutorefresh=0\nPen width=2\nIterations=4\n"
                      "Baseplate=1\nHor plates=2\nVer plates=2\n");
        start();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    bool exportOffered() const { return action("ExportBuildSheet")->isEnabled(); }
    bool seedOffered() const { return action("CopySeed")->isEnabled(); }
    bool undoOffered() const { return find<QPushButton>("UndoBtn")->isEnabled(); }
    void showEditTab() const
    {
        find<QTabWidget>("PageControl1")->setCurrentIndex(1);
        QCoreApplication::processEvents();
    }
};

TEST_F(ActionStates, BeforeTheFirstPaintingNothingIsOffered)
{
    EXPECT_FALSE(exportOffered());
    EXPECT_FALSE(seedOffered());
    EXPECT_FALSE(undoOffered());
    EXPECT_EQ(text("SeedLabel"), QString());
}

TEST_F(ActionStates, ThePlateToolsFollowThePaintingOnScreenNotThePanels)
{
    click("StartBtn");
    EXPECT_TRUE(exportOffered());
    action("ShowPlateSeams")->setChecked(true);
    auto* seams = find<PlateSeamOverlay>("PlateSeams");
    EXPECT_TRUE(seams->isVisible());

    // The panels ask for another size; the painting on screen is still on its plates.
    find<QComboBox>("PlateBox")->setCurrentIndex(0);
    spin("HorSize")->setValue(5);
    EXPECT_TRUE(exportOffered());
    EXPECT_TRUE(seams->isVisible());

    // A new painting without baseplates has neither.
    click("StartBtn");
    EXPECT_FALSE(exportOffered());
    EXPECT_FALSE(seams->isVisible());
}

TEST_F(ActionStates, UndoIsOfferedWhileThereIsAnEditToTakeBack)
{
    click("StartBtn");
    EXPECT_FALSE(undoOffered());
    showEditTab();
    ASSERT_TRUE(recolourAnArea());
    EXPECT_TRUE(undoOffered());
    click("UndoBtn");
    EXPECT_FALSE(undoOffered());
    ASSERT_TRUE(recolourAnArea());
    click("StartBtn");  // a new painting leaves nothing to undo
    EXPECT_FALSE(undoOffered());
    EXPECT_EQ(form->editHistory().HistoryCount(), 0);
}

TEST_F(ActionStates, AProjectReadBackHasNoSeedButKeepsItsPlates)
{
    click("StartBtn");
    ASSERT_TRUE(seedOffered());
    EXPECT_EQ(text("SeedLabel"), QStringLiteral("Seed: %1").arg(form->painting().seed));

    const QString file = temp.filePath("painting.xml");
    dialogs->saveAnswers.push_back(file);
    action("SaveProject")->trigger();
    // Another painting on other plates, then the project back.
    find<QComboBox>("PlateBox")->setCurrentIndex(2);
    click("StartBtn");
    dialogs->openAnswers.push_back(file);
    action("OpenProject")->trigger();
    ASSERT_TRUE(dialogs->errors.isEmpty()) << dialogs->errors.join('\n').toStdString();

    EXPECT_EQ(text("SeedLabel"), QStringLiteral("Seed: –"));
    EXPECT_FALSE(seedOffered());
    EXPECT_TRUE(exportOffered());
    EXPECT_EQ(form->painting().width, 64);
}

} // namespace
} // namespace gridora::shell::test
