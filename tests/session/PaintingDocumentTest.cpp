// The painting document: what replaces the table empties the history, a failed read
// changes nothing, and the document knows what its painting was made with.
#include "session/PaintingDocument.h"

#include "painting/PaintingSize.h"

#include "SessionFixtures.h"
#include "session/PaintingSnapshot.h"
#include "session/RecoveryFile.h"
#include "TestFiles.h"
#include "painting/TestPaintings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace gridora {
namespace {

using test::designValues;
using test::TempDir;

ControlValues smallValues(int type = 1)
{
    ControlValues v = designValues();
    v.paintType = type;
    v.paintWidth = 240;
    v.paintHeight = 160;
    v.gridSize = 4;
    v.randomise = false;
    return v;
}

// A document whose painting has one edit to take back.
void paintAndEdit(PaintingDocument& doc, const ControlValues& values)
{
    ASSERT_EQ(doc.create(values), PaintStatus::Painted);
    const Painting& p = doc.painting();
    for (int k = 1; k <= p.AreaCount && !doc.canUndo(); ++k) {
        const AreaRect& r = p.AreaTable[std::size_t(k)];
        if (r.inUse() && r.right - r.left > 2 && r.bottom - r.top > 2)
            doc.recolour(values, (r.left + r.right) / 2, (r.top + r.bottom) / 2, p.AreaColour[std::size_t(k)] % 5 + 1);
    }
    ASSERT_TRUE(doc.canUndo());
}

std::string pixels(const Painting& p)
{
    const std::vector<Colour32>& all = p.WorkBitmap.pixels();
    return std::string(reinterpret_cast<const char*>(all.data()), all.size() * sizeof(Colour32));
}

TEST(PaintingDocument, EveryOperationThatReplacesTheTableEmptiesTheHistory)
{
    TempDir dir;
    const ControlValues values = smallValues();
    {
        PaintingDocument source;
        ASSERT_EQ(source.create(values), PaintStatus::Painted);
        ASSERT_TRUE(source.writeProject(dir.path / "p.xml", values));
    }
    struct Case
    {
        const char* name;
        std::function<void(PaintingDocument&)> replace;
    };
    const std::vector<Case> cases{
        {"create", [&](PaintingDocument& d) { ASSERT_EQ(d.create(values), PaintStatus::Painted); }},
        {"create type 2", [&](PaintingDocument& d) { ASSERT_EQ(d.create(smallValues(2)), PaintStatus::Painted); }},
        {"repaint from seed",
         [&](PaintingDocument& d) { ASSERT_EQ(d.repaintFromSeed(values, 77), PaintStatus::Painted); }},
        {"Truchet", [&](PaintingDocument& d) { d.createTruchet(values); }},
        {"colour anew, type 1 finishing",
         [&](PaintingDocument& d) { d.colourAnew(values, PaintingDocument::Finishing::TypeOne); }},
        {"colour anew, type 2 finishing",
         [&](PaintingDocument& d) { d.colourAnew(smallValues(2), PaintingDocument::Finishing::OfSelectedType); }},
        {"read project",
         [&](PaintingDocument& d) {
             PaintingValues read = values;
             ASSERT_TRUE(d.readProject(dir.path / "p.xml", read));
         }},
        {"blank canvas", [&](PaintingDocument& d) { d.startCanvas(100, 100, opaque(0xFFFFFF)); }},
    };
    for (const Case& c : cases) {
        PaintingDocument doc;
        doc.random().fixSeed(11);
        paintAndEdit(doc, values);
        c.replace(doc);
        EXPECT_FALSE(doc.canUndo()) << c.name;
        EXPECT_EQ(doc.history().HistoryCount(), 0) << c.name;
    }
}

TEST(PaintingDocument, AFailedAttemptChangesNothing)
{
    TempDir dir;
    std::ofstream(dir.path / "bad.xml") << "<project><width>12</width>";
    const ControlValues values = smallValues();
    PaintingDocument doc;
    paintAndEdit(doc, values);
    const std::string before = pixels(doc.painting());
    const auto table = doc.painting().AreaTable;
    const MadeWith made = *doc.madeWith();

    PaintingValues read = values;
    read.widthBar = 17;
    EXPECT_FALSE(doc.readProject(dir.path / "bad.xml", read));
    EXPECT_FALSE(doc.readProject(dir.path / "missing.xml", read));
    EXPECT_EQ(read.widthBar, 17);  // the caller's values stay too

    // A canvas too small for two columns and two rows of a Type 2 painting.
    ControlValues tiny = smallValues(2);
    tiny.paintWidth = tiny.paintHeight = 8;
    tiny.widthBar = 40;
    EXPECT_EQ(doc.create(tiny), PaintStatus::CanvasTooSmall);
    ControlValues unknown = values;
    unknown.paintType = 3;
    EXPECT_EQ(doc.create(unknown), PaintStatus::UnknownType);

    EXPECT_EQ(pixels(doc.painting()), before);
    EXPECT_EQ(doc.painting().AreaTable, table);
    EXPECT_EQ(doc.madeWith()->values, made.values);
    EXPECT_EQ(doc.madeWith()->seed, made.seed);
    EXPECT_TRUE(doc.canUndo());
}

TEST(PaintingDocument, KnowsWhatItsPaintingWasMadeWith)
{
    TempDir dir;
    PaintingDocument doc;
    EXPECT_FALSE(doc.hasPainting());
    EXPECT_FALSE(doc.seed());
    EXPECT_FALSE(doc.plates().layout);

    // Made on 2 x 1 plates of "32 x 32 studs"; a later change of the controls is not the painting's.
    ControlValues values = smallValues();
    values.gridSize = 4;
    values.baseplate = 1;
    values.horPlates = 2;
    values.verPlates = 1;
    ASSERT_TRUE(SetQuickSize(values));
    ASSERT_EQ(doc.create(values), PaintStatus::Painted);
    ASSERT_TRUE(doc.seed());
    EXPECT_EQ(*doc.seed(), doc.painting().seed);
    ASSERT_TRUE(doc.plates().layout);
    EXPECT_EQ(doc.plates().layout->plateCount(), 2);
    EXPECT_TRUE(doc.buildPlan().plan);

    // The same seed paints the same picture again.
    const std::string first = pixels(doc.painting());
    const std::uint32_t seed = *doc.seed();
    ASSERT_EQ(doc.create(values), PaintStatus::Painted);
    ASSERT_EQ(doc.repaintFromSeed(values, seed), PaintStatus::Painted);
    EXPECT_EQ(pixels(doc.painting()), first);
    EXPECT_EQ(doc.seed(), seed);

    // A project read has the file's values, the painting's own size and no seed.
    ControlValues written = values;
    written.redShare = 33;
    ASSERT_TRUE(doc.writeProject(dir.path / "p.xml", written));
    PaintingDocument other;
    PaintingValues read = smallValues();
    read.redShare = 5;
    ASSERT_TRUE(other.readProject(dir.path / "p.xml", read));
    ASSERT_TRUE(other.hasPainting());
    EXPECT_FALSE(other.seed());
    EXPECT_EQ(read.redShare, 33);
    EXPECT_EQ(other.madeWith()->values.redShare, 33);
    EXPECT_EQ(other.madeWith()->values.paintWidth, 64);
    EXPECT_EQ(other.madeWith()->values.paintHeight, 32);
    EXPECT_EQ(pixels(other.painting()), first);
    EXPECT_TRUE(other.plates().layout);

    // The Truchet painting has no seed that would paint it again.
    doc.createTruchet(values);
    EXPECT_TRUE(doc.hasPainting());
    EXPECT_FALSE(doc.seed());
}

TEST(PaintingDocument, RecentPaintingsComeBackWithoutTouchingTheWindowsPreferences)
{
    TempDir dir;
    RecentPaintings store(dir.path / "recent");
    PaintingDocument doc;
    doc.keepRecentIn(&store);
    doc.random().fixSeed(5);
    const ControlValues values = smallValues();
    ASSERT_EQ(doc.create(values), PaintStatus::Painted);
    const std::string first = pixels(doc.painting());
    ASSERT_EQ(doc.create(values), PaintStatus::Painted);
    EXPECT_EQ(store.size(), 1);

    // A failed attempt keeps nothing: the painting on screen was not replaced.
    ControlValues tiny = smallValues(2);
    tiny.paintWidth = tiny.paintHeight = 8;
    tiny.widthBar = 40;
    EXPECT_EQ(doc.create(tiny), PaintStatus::CanvasTooSmall);
    EXPECT_EQ(store.size(), 1);

    ControlValues window = values;
    window.autoRefresh = false;
    window.autoSave = true;
    window.beadRange = "Perler";
    window.redShare = 70;
    ASSERT_TRUE(doc.stepRecent(true, window));
    EXPECT_EQ(pixels(doc.painting()), first);
    EXPECT_EQ(window.redShare, values.redShare);  // the painting's own values
    EXPECT_FALSE(window.autoRefresh);             // the window's preferences as they were
    EXPECT_TRUE(window.autoSave);
    EXPECT_EQ(window.beadRange, "Perler");
}

// The seeds of the entries on the list, oldest first.
std::vector<std::uint32_t> entrySeeds(const RecentPaintings& store)
{
    std::vector<std::uint32_t> all;
    for (int i = 0; i < store.size(); ++i)
        all.push_back(store.at(i).painting.seed);
    return all;
}

std::map<std::string, std::string> folderContents(const std::filesystem::path& folder)
{
    std::map<std::string, std::string> all;
    for (const auto& item : std::filesystem::directory_iterator(folder))
        all[item.path().filename().string()] = test::readAll(item.path());
    return all;
}

TEST(PaintingDocument, StepsOnAFullDiskLoseNoPaintingAndLeaveTheCursor)
{
    TempDir dir;
    RecentPaintings store(dir.path / "recent", 3);
    PaintingDocument doc;
    doc.keepRecentIn(&store);
    doc.random().fixSeed(11);
    const ControlValues values = smallValues();
    std::vector<std::uint32_t> made;
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(doc.create(values), PaintStatus::Painted);
        made.push_back(*doc.seed());
    }
    const std::vector<std::uint32_t> kept{made[0], made[1], made[2]};
    ASSERT_EQ(entrySeeds(store), kept);
    const auto files = folderContents(dir.path / "recent");
    const std::string shown = pixels(doc.painting());

    {
        test::FileSizeCap full(100);
        for (int press = 0; press < 5; ++press) {
            ControlValues window = values;
            const FileResult step = doc.stepRecent(true, window);
            EXPECT_FALSE(step.ok);
            EXPECT_TRUE(step.message.ends_with(": File too large")) << step.message;
            EXPECT_EQ(step.message.find('\n'), std::string::npos);
        }
        // A new painting still comes; the one it replaced cannot be kept, and says so.
        ASSERT_EQ(doc.create(values), PaintStatus::Painted);
        EXPECT_TRUE(doc.recentNote().ends_with(": File too large")) << doc.recentNote();
    }
    EXPECT_EQ(entrySeeds(store), kept);
    EXPECT_EQ(store.cursor(), store.size());
    EXPECT_EQ(folderContents(dir.path / "recent"), files);

    // A step back whose entry cannot be read leaves the cursor where it was.
    ControlValues window = values;
    ASSERT_TRUE(doc.stepRecent(true, window).ok);  // keeps the shown painting, drops the oldest
    ASSERT_EQ(store.cursor(), 1);
    const std::string onEntry = pixels(doc.painting());
    std::ofstream(store.fileOf(0), std::ios::binary | std::ios::trunc) << "damaged";
    for (int press = 0; press < 2; ++press) {
        const FileResult step = doc.stepRecent(true, window);
        EXPECT_FALSE(step.ok);
        EXPECT_EQ(step.message.rfind(store.fileOf(0).string() + ": ", 0), 0u) << step.message;
        EXPECT_EQ(store.cursor(), 1);
        EXPECT_EQ(pixels(doc.painting()), onEntry);
    }
    EXPECT_EQ(store.size(), 3);
}

TEST(PaintingDocument, EveryWayBackKeepsThePaintingItReplaces)
{
    TempDir dir;
    RecentPaintings store(dir.path / "recent", 3);
    PaintingDocument doc;
    doc.keepRecentIn(&store);
    doc.random().fixSeed(21);
    const ControlValues values = smallValues();
    ASSERT_EQ(doc.create(values), PaintStatus::Painted);
    const std::string first = pixels(doc.painting());
    ASSERT_NO_FATAL_FAILURE(paintAndEdit(doc, values));
    const std::string edited = pixels(doc.painting());

    // Brought back from the list: the edited painting goes on it first.
    ControlValues window = values;
    ASSERT_TRUE(doc.restoreRecent(0, window).ok);
    EXPECT_EQ(pixels(doc.painting()), first);
    ASSERT_EQ(store.size(), 2);
    ASSERT_TRUE(doc.stepRecent(false, window).ok);
    EXPECT_EQ(pixels(doc.painting()), edited);

    // By id, while keeping the shown painting drops the oldest entry and shifts the rest.
    ASSERT_EQ(doc.create(values), PaintStatus::Painted);
    ASSERT_EQ(doc.create(values), PaintStatus::Painted);
    ASSERT_EQ(store.size(), 3);
    const std::uint64_t id = store.idOf(1);
    auto wanted = std::make_unique<Painting>();
    ControlValues scratch;
    ASSERT_TRUE(store.restore(1, *wanted, scratch).ok);
    const std::uint32_t shownSeed = *doc.seed();
    ASSERT_TRUE(doc.restoreRecentEntry(id, window).ok);
    EXPECT_EQ(pixels(doc.painting()), pixels(*wanted));
    EXPECT_EQ(store.indexOf(id), 0);
    EXPECT_EQ(store.at(2).painting.seed, shownSeed);

    // A painting saved for recovery: the one on screen goes on the list first.
    ASSERT_EQ(doc.create(values), PaintStatus::Painted);
    const std::filesystem::path file = dir.path / "working-painting-1-abcdef.gridora";
    ASSERT_TRUE(writeRecoveryFile(file, recoveryText(doc.painting(), values, &doc.painting().WorkBitmap)).ok);
    const std::string recovered = pixels(doc.painting());
    ASSERT_EQ(doc.create(values), PaintStatus::Painted);  // made while the question is open
    const std::uint32_t autoPainted = *doc.seed();
    ASSERT_TRUE(doc.restoreRecovery(file, window).ok);
    EXPECT_EQ(pixels(doc.painting()), recovered);
    EXPECT_EQ(store.at(store.size() - 1).painting.seed, autoPainted);

    // At a normal exit the painting on screen with its edits is the newest entry once.
    ASSERT_NO_FATAL_FAILURE(paintAndEdit(doc, values));
    const std::string last = pixels(doc.painting());
    ASSERT_TRUE(doc.keepAtExit().ok);
    ASSERT_TRUE(doc.keepAtExit().ok);
    RecentPaintings next(dir.path / "recent", 3);
    EXPECT_TRUE(next.load().empty());
    PaintingDocument later;
    later.keepRecentIn(&next);
    ASSERT_TRUE(later.stepRecent(true, window).ok);
    EXPECT_EQ(pixels(later.painting()), last);
    EXPECT_EQ(next.size(), 3);
}

// A recovered painting names the seed it was made from (an edited one too), and a
// painting that had none (read from a project) comes back without one; it is kept by its
// tables, so its edits survive the next replacement.
TEST(PaintingDocument, ARecoveredPaintingKeepsItsSeedOrItsLackOfOne)
{
    TempDir dir;
    const ControlValues values = smallValues();
    PaintingDocument made;
    made.random().fixSeed(33);
    ASSERT_NO_FATAL_FAILURE(paintAndEdit(made, values));
    const std::filesystem::path project = dir.path / "read.xml";
    ASSERT_TRUE(made.writeProject(project, values).ok);
    PaintingDocument read;
    PaintingValues readValues = values;
    ASSERT_TRUE(read.readProject(project, readValues).ok);
    ASSERT_FALSE(read.seed());

    for (const PaintingDocument* saved : {&made, &read}) {
        const std::filesystem::path file = dir.path / "working-painting-1-seeded.gridora";
        ASSERT_TRUE(writeRecoveryFile(file, recoveryTextOf(snapshotOf(*saved, values))).ok);
        RecentPaintings store(dir.path / (saved == &made ? "made" : "read"));
        PaintingDocument restored;
        restored.keepRecentIn(&store);
        ControlValues window = values;
        ASSERT_TRUE(restored.restoreRecovery(file, window).ok);
        EXPECT_EQ(restored.seed(), saved->seed());
        EXPECT_EQ(pixels(restored.painting()), pixels(saved->painting()));
        // Replaced, it goes on the list as its tables, with its edits.
        ASSERT_EQ(restored.create(values), PaintStatus::Painted);
        ASSERT_EQ(store.size(), 1);
        EXPECT_EQ(store.at(0).painting.source, KeptPainting::Source::Project);
    }
}

TEST(PaintingDocument, ADragKeepsOnePaintingOfItsOwnAndABatchRunNone)
{
    TempDir dir;
    RecentPaintings store(dir.path / "recent");
    PaintingDocument doc;
    doc.keepRecentIn(&store);
    doc.random().fixSeed(31);
    const ControlValues values = smallValues();
    std::vector<std::uint32_t> made;
    const auto paint = [&] {
        ASSERT_EQ(doc.create(values), PaintStatus::Painted);
        made.push_back(*doc.seed());
    };
    ASSERT_NO_FATAL_FAILURE(paint());  // 0: before the drag
    doc.setRecentKeeping(PaintingDocument::RecentKeeping::Folded);
    for (int step = 0; step < 4; ++step)
        ASSERT_NO_FATAL_FAILURE(paint());  // 1..4: the drag's paintings
    doc.setRecentKeeping(PaintingDocument::RecentKeeping::Each);
    EXPECT_EQ(entrySeeds(store), (std::vector<std::uint32_t>{made[0], made[3]}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path / "recent"),
                            std::filesystem::directory_iterator()),
              2);

    doc.setRecentKeeping(PaintingDocument::RecentKeeping::FirstOnly);
    for (int run = 0; run < 3; ++run)
        ASSERT_NO_FATAL_FAILURE(paint());  // 5..7: a batch run
    doc.setRecentKeeping(PaintingDocument::RecentKeeping::Each);
    ASSERT_NO_FATAL_FAILURE(paint());
    EXPECT_EQ(entrySeeds(store), (std::vector<std::uint32_t>{made[0], made[3], made[4], made[7]}));
}

TEST(PaintingDocument, PicturesAreWrittenInTheFormatOfTheirExtension)
{
    TempDir dir;
    PaintingDocument doc;
    ASSERT_EQ(doc.create(smallValues()), PaintStatus::Painted);
    for (const char* name : {"a.bmp", "b.PNG", "c.svg", "d"})
        ASSERT_TRUE(doc.writePicture(dir.path / name)) << name;
    EXPECT_EQ(test::readAll(dir.path / "a.bmp").substr(0, 2), "BM");
    EXPECT_EQ(test::readAll(dir.path / "b.PNG").substr(1, 3), "PNG");
    EXPECT_NE(test::readAll(dir.path / "c.svg").find("<svg"), std::string::npos);
    EXPECT_EQ(test::readAll(dir.path / "d").substr(0, 2), "BM");
}

} // namespace
} // namespace gridora
