// The observed document announces each kind of change once, in an order its
// subscribers can rely on, and announces nothing for what changed nothing.
#include "document/ObservedDocument.h"

#include "TestFiles.h"
#include "painting/TestPaintings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace gridora::shell::test {
namespace {

using gridora::test::TempDir;

ControlValues smallValues()
{
    ControlValues v = gridora::test::designValues();
    v.paintType = 1;
    v.paintWidth = 240;
    v.paintHeight = 160;
    v.gridSize = 4;
    v.randomise = false;
    return v;
}

// Every announcement in the order it came, by name.
struct Announcements
{
    std::vector<std::string> heard;

    explicit Announcements(const ObservedDocument& observed)
    {
        QObject::connect(&observed, &ObservedDocument::paintingValuesTaken, [this](const ControlValues& values) {
            heard.push_back("values " + std::to_string(values.paintWidth) + "x" + std::to_string(values.paintHeight));
        });
        QObject::connect(&observed, &ObservedDocument::paintingReplaced, [this] { heard.push_back("replaced"); });
        QObject::connect(&observed, &ObservedDocument::edited, [this](const EditResult& result) {
            heard.push_back(result.dirty.empty() ? "edited without blocks" : "edited");
        });
        QObject::connect(&observed, &ObservedDocument::historyChanged, [this] { heard.push_back("history"); });
        QObject::connect(&observed, &ObservedDocument::recentChanged, [this] { heard.push_back("recent"); });
        QObject::connect(&observed, &ObservedDocument::recentKeepFailed,
                         [this](const QString&) { heard.push_back("not kept"); });
    }
};

// The centre of the first area at least 3 pixels wide and high, for the edit tools.
std::pair<int, int> anAreaCentre(const Painting& p)
{
    for (int k = 1; k <= p.AreaCount; ++k) {
        const AreaRect& r = p.AreaTable[std::size_t(k)];
        if (r.inUse() && r.right - r.left > 2 && r.bottom - r.top > 2)
            return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    return {-1, -1};
}

// A document in a folder of its own. prepare(): three paintings made (the first two on
// the recent list), a project written of the second at 200 x 120, and one edit to take
// back.
struct Scene
{
    RecentPaintings store;
    ObservedDocument document;
    const ControlValues values = smallValues();
    const std::filesystem::path project;

    explicit Scene(const std::filesystem::path& folder) : store(folder / "recent"), project(folder / "p.xml")
    {
        document.keepRecentIn(&store);
        document.random().fixSeed(7);
    }

    void prepare()
    {
        std::filesystem::create_directories(project.parent_path());
        ASSERT_EQ(document.create(values), PaintStatus::Painted);
        ControlValues other = values;
        other.paintWidth = 200;
        other.paintHeight = 120;
        ASSERT_EQ(document.create(other), PaintStatus::Painted);
        ASSERT_TRUE(document.writeProject(project, other));
        ASSERT_EQ(document.create(values), PaintStatus::Painted);
        ASSERT_EQ(store.size(), 2);
        ASSERT_TRUE(recolourAnArea().changed);
    }

    // Recolours an area with a colour other than its own.
    EditResult recolourAnArea()
    {
        const auto [x, y] = anAreaCentre(document.painting());
        const EditResult first = document.recolour(values, x, y, 1);
        return first.changed ? first : document.recolour(values, x, y, 2);
    }
};

TEST(ObservedDocument, AnnouncesEachKindOfChangeOnceInOrder)
{
    using Heard = std::vector<std::string>;
    struct Case
    {
        const char* name;
        std::function<void(Scene&)> change;
        Heard expected;
    };
    const Heard replacedAndKept{"replaced", "history", "recent"};
    const std::vector<Case> cases{
        {"new painting", [](Scene& s) { ASSERT_EQ(s.document.create(s.values), PaintStatus::Painted); },
         replacedAndKept},
        {"painting from a seed",
         [](Scene& s) { ASSERT_EQ(s.document.repaintFromSeed(s.values, 99), PaintStatus::Painted); }, replacedAndKept},
        {"Truchet lines", [](Scene& s) { s.document.createTruchet(s.values); }, replacedAndKept},
        // A re-colouring loses the hand edits, so the edited painting is kept first.
        {"coloured anew", [](Scene& s) { s.document.colourAnew(s.values, PaintingDocument::Finishing::TypeOne); },
         replacedAndKept},
        {"project read",
         [](Scene& s) {
             ControlValues read = s.values;
             ASSERT_TRUE(s.document.readProject(s.project, read));
         },
         {"values 200x120", "replaced", "history", "recent"}},
        {"recent painting restored",
         [](Scene& s) {
             ControlValues restored = s.values;
             ASSERT_TRUE(s.document.restoreRecentEntry(s.store.idOf(0), restored));
         },
         {"values 240x160", "replaced", "history", "recent"}},
        {"previous painting",
         [](Scene& s) {
             ControlValues restored = s.values;
             ASSERT_TRUE(s.document.stepRecent(true, restored));
         },
         {"values 200x120", "replaced", "history", "recent"}},
        {"edit", [](Scene& s) { EXPECT_TRUE(s.recolourAnArea().changed); }, {"edited", "history"}},
        {"undo", [](Scene& s) { EXPECT_TRUE(s.document.undo(s.values).changed); }, {"edited", "history"}},
        {"undo, then redo",
         [](Scene& s) {
             s.document.undo(s.values);
             EXPECT_TRUE(s.document.redo(s.values).changed);
         },
         {"edited", "history", "edited", "history"}},
        // What changes nothing says nothing.
        {"redo with nothing undone", [](Scene& s) { EXPECT_FALSE(s.document.redo(s.values).changed); }, {}},
        {"merge of an area with itself",
         [](Scene& s) {
             const auto [x, y] = anAreaCentre(s.document.painting());
             EXPECT_FALSE(s.document.merge(s.values, x, y, x, y).changed);
         },
         {}},
        {"project that cannot be read",
         [](Scene& s) {
             ControlValues read = s.values;
             EXPECT_FALSE(s.document.readProject(s.project.parent_path() / "missing.xml", read));
         },
         {}},
        {"canvas too small for a painting",
         [](Scene& s) {
             ControlValues tiny = s.values;
             tiny.paintType = 2;
             tiny.paintWidth = tiny.paintHeight = 8;
             tiny.widthBar = 40;
             EXPECT_EQ(s.document.create(tiny), PaintStatus::CanvasTooSmall);
         },
         {}},
        {"triangles", [](Scene& s) { s.document.createTriangles(s.values); }, {}},
        {"painting kept at exit", [](Scene& s) { EXPECT_TRUE(s.document.keepAtExit()); }, {"recent"}},
    };
    TempDir dir;
    int number = 0;
    for (const Case& c : cases) {
        const std::filesystem::path folder = dir.path / std::to_string(++number);
        Scene scene(folder);
        scene.prepare();
        ASSERT_FALSE(::testing::Test::HasFatalFailure()) << c.name;
        Announcements announced(scene.document);
        c.change(scene);
        EXPECT_EQ(announced.heard, c.expected) << c.name;
    }
}

// Subscribers read the document when they hear of a change: the controls' values come
// while the new painting is in place, before the refresh, and the history is empty by then.
TEST(ObservedDocument, SubscribersFindTheChangeMadeWhenTheyHearOfIt)
{
    TempDir dir;
    Scene scene(dir.path);
    scene.prepare();
    const ObservedDocument& document = scene.document;
    std::vector<std::string> seen;
    QObject::connect(&document, &ObservedDocument::paintingValuesTaken, [&](const ControlValues&) {
        seen.push_back("values, painting " + std::to_string(document.painting().width) + " wide");
    });
    QObject::connect(&document, &ObservedDocument::paintingReplaced, [&] {
        seen.push_back("replaced, painting " + std::to_string(document.painting().width) + " wide, " +
                       (document.canUndo() ? "history" : "no history"));
    });
    ControlValues read = scene.values;
    ASSERT_TRUE(scene.document.readProject(scene.project, read));
    EXPECT_EQ(seen, (std::vector<std::string>{"values, painting 200 wide", "replaced, painting 200 wide, no history"}));
}

// A recent list that cannot be written: the painting is still replaced, and why the one
// it replaced was not kept is said, naming its file; once the list can be written again
// nothing more is said.
TEST(ObservedDocument, SaysWhyAReplacedPaintingCouldNotBeKept)
{
    TempDir dir;
    const std::filesystem::path folder = dir.path / "recent";
    std::ofstream(folder) << "a file where the folder belongs";
    RecentPaintings store(folder);
    ObservedDocument document;
    document.keepRecentIn(&store);
    document.random().fixSeed(3);
    const ControlValues values = smallValues();
    ASSERT_EQ(document.create(values), PaintStatus::Painted);

    std::vector<std::string> reasons;
    int replaced = 0;
    QObject::connect(&document, &ObservedDocument::recentKeepFailed,
                     [&](const QString& reason) { reasons.push_back(reason.toStdString()); });
    QObject::connect(&document, &ObservedDocument::paintingReplaced, [&] { ++replaced; });
    ASSERT_EQ(document.create(values), PaintStatus::Painted);
    ASSERT_EQ(document.create(values), PaintStatus::Painted);
    EXPECT_EQ(replaced, 2);
    ASSERT_EQ(reasons.size(), 2u);
    for (const std::string& reason : reasons)
        EXPECT_TRUE(reason.starts_with(folder.string() + "/") && reason.ends_with(": Not a directory")) << reason;

    std::filesystem::remove(folder);
    ASSERT_EQ(document.create(values), PaintStatus::Painted);
    EXPECT_EQ(store.size(), 1);
    EXPECT_EQ(reasons.size(), 2u);
}

} // namespace
} // namespace gridora::shell::test
