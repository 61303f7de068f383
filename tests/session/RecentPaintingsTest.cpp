#include "session/RecentPaintings.h"

#include "SessionFixtures.h"
#include "TestFiles.h"
#include "storage/PngReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace gridora {
namespace {

namespace fs = std::filesystem;
using test::editRandomly;
using test::otherPainting;
using test::paint;
using test::readAll;
using test::samePainting;
using test::sessionValues;
using test::TempDir;
using test::withFreshChecksum;

// A cheap entry told apart by its seed; its painting is never made.
RecentEntry cheapEntry(std::uint32_t seed)
{
    return makeRecentEntry(keepGenerated(sessionValues(1, 4, true), seed), Bitmap32(16, 12, opaque(0xFF0000)),
                           1700000000 + seed);
}

std::vector<std::uint32_t> seeds(const RecentPaintings& list)
{
    std::vector<std::uint32_t> all;
    for (int i = 0; i < list.size(); ++i)
        all.push_back(list.at(i).painting.seed);
    return all;
}

std::vector<std::string> entryFiles(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(folder))
        if (item.path().extension() == ".recent")
            names.push_back(item.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(RecentPaintings, EntriesSurviveARestartAndBringTheirPaintingsBack)
{
    TempDir dir;
    const fs::path folder = dir.path / "Recent paintings";
    struct Original
    {
        std::unique_ptr<Painting> painting;
        ControlValues values;
    };
    std::vector<Original> originals;
    {
        RecentPaintings list(folder);
        for (int type : {1, 2}) {
            // An unedited painting by its seed, then the same painting edited by its table.
            const ControlValues v = sessionValues(type, 5, type == 1);
            auto p = std::make_unique<Painting>();
            ASSERT_NO_FATAL_FAILURE(paint(*p, v, 70u + unsigned(type)));
            ASSERT_TRUE(list.add(makeRecentEntry(keepGenerated(v, p->seed), p->WorkBitmap)).ok);
            originals.push_back({std::make_unique<Painting>(*p), v});

            ASSERT_GT(editRandomly(*p, v, unsigned(type), 20), 10);
            ASSERT_TRUE(list.add(makeRecentEntry(keepTables(*p, v, &p->WorkBitmap), p->WorkBitmap)).ok);
            originals.push_back({std::move(p), v});
        }
        ASSERT_EQ(list.size(), 4);
        EXPECT_EQ(entryFiles(folder).size(), 4u);
    }

    RecentPaintings reloaded(folder);
    EXPECT_EQ(reloaded.load(), std::vector<std::string>{});
    ASSERT_EQ(reloaded.size(), 4);
    EXPECT_EQ(reloaded.cursor(), 4);
    for (int i = 0; i < reloaded.size(); ++i) {
        SCOPED_TRACE(i);
        const RecentEntry& entry = reloaded.at(i);
        EXPECT_GT(entry.time, 1700000000);
        Bitmap32 thumbnail;
        ASSERT_TRUE(decodePng(entry.thumbnail, "thumbnail", thumbnail, ThumbnailSide, ThumbnailSide).ok);
        EXPECT_EQ(thumbnail.width(), ThumbnailSide);

        auto restored = otherPainting();
        ControlValues values;
        ASSERT_TRUE(reloaded.restore(i, *restored, values).ok);
        EXPECT_TRUE(samePainting(*originals[std::size_t(i)].painting, *restored));
        EXPECT_EQ(values, originals[std::size_t(i)].values);
    }
}

TEST(RecentPaintings, OldestEntriesAndTheirFilesGoBeyondEitherLimit)
{
    TempDir dir;
    RecentPaintings byCount(dir.path, 3);
    for (std::uint32_t seed = 1; seed <= 5; ++seed)
        ASSERT_TRUE(byCount.add(cheapEntry(seed)).ok);
    EXPECT_EQ(seeds(byCount), (std::vector<std::uint32_t>{3, 4, 5}));
    std::vector<std::string> files = entryFiles(dir.path);
    ASSERT_EQ(files.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(files[std::size_t(i)], byCount.fileOf(i).filename().string());
    RecentPaintings reread(dir.path, 3);
    EXPECT_TRUE(reread.load().empty());
    EXPECT_EQ(seeds(reread), (std::vector<std::uint32_t>{3, 4, 5}));

    // Room for two and a half entries of this size: two are kept.
    const std::size_t one = recentEntryBytes(cheapEntry(1)).size();
    const fs::path small = dir.path / "by bytes";
    RecentPaintings byBytes(small, 100, one * 5 / 2);
    for (std::uint32_t seed = 1; seed <= 4; ++seed)
        ASSERT_TRUE(byBytes.add(cheapEntry(seed)).ok);
    EXPECT_EQ(seeds(byBytes), (std::vector<std::uint32_t>{3, 4}));
    EXPECT_EQ(byBytes.bytes(), 2 * one);
    EXPECT_EQ(entryFiles(small).size(), 2u);

    // An entry larger than the whole allowance is still the one kept.
    const fs::path tiny = dir.path / "one only";
    RecentPaintings oneOnly(tiny, 100, 10);
    ASSERT_TRUE(oneOnly.add(cheapEntry(1)).ok);
    ASSERT_TRUE(oneOnly.add(cheapEntry(2)).ok);
    EXPECT_EQ(seeds(oneOnly), std::vector<std::uint32_t>{2});
    EXPECT_EQ(entryFiles(tiny).size(), 1u);
}

TEST(RecentPaintings, FilesBeyondTheLimitAtLoadGoAtTheNextAdd)
{
    TempDir dir;
    {
        RecentPaintings large(dir.path, 10);
        for (std::uint32_t seed = 1; seed <= 5; ++seed)
            ASSERT_TRUE(large.add(cheapEntry(seed)).ok);
    }
    RecentPaintings list(dir.path, 3);
    EXPECT_TRUE(list.load().empty());
    EXPECT_EQ(seeds(list), (std::vector<std::uint32_t>{3, 4, 5}));
    EXPECT_EQ(entryFiles(dir.path).size(), 5u);  // reading removes nothing
    ASSERT_TRUE(list.add(cheapEntry(6)).ok);
    EXPECT_EQ(seeds(list), (std::vector<std::uint32_t>{4, 5, 6}));
    EXPECT_EQ(entryFiles(dir.path).size(), 3u);
}

TEST(RecentPaintings, DamagedFilesAreSkippedWithANoteAndLeftAsTheyAre)
{
    TempDir dir;
    {
        RecentPaintings list(dir.path);
        for (std::uint32_t seed = 1; seed <= 3; ++seed)
            ASSERT_TRUE(list.add(cheapEntry(seed)).ok);
    }
    const std::string good = recentEntryBytes(cheapEntry(9));
    std::string flipped = good;
    flipped[good.size() - 3] = char(flipped[good.size() - 3] ^ 0x10);
    std::string badValue = good;
    badValue.replace(badValue.find("value:Grid size=6"), 17, "value:Grid size=");
    struct Damaged
    {
        std::string name, bytes, reason;
    };
    const std::vector<Damaged> damaged{
        {"painting-0000000010-1.recent", good.substr(0, good.size() / 2), "checksum does not match"},
        {"painting-0000000011-1.recent", "\x89PNG garbage \x01\x02\x03", "not a file of the kind"},
        {"painting-0000000012-1.recent", "", "not a file of the kind"},
        {"painting-0000000013-1.recent", flipped, "checksum does not match"},
        {"painting-0000000014-1.recent", withFreshChecksum(badValue), "\"Grid size\" is missing or damaged"},
        {"painting-0000000015-1.recent", "", "not a regular file"},  // a folder
    };
    for (const Damaged& d : damaged)
        if (d.reason == "not a regular file")
            fs::create_directory(dir.path / d.name);
        else
            std::ofstream(dir.path / d.name, std::ios::binary) << d.bytes;
    // Names that are no entry files are not looked at.
    for (const char* other : {"notes.txt", "painting-x-1.recent", "painting-0000000016-1.recent.tmp-1-abcdef",
                              "painting-0000000017.recent"})
        std::ofstream(dir.path / other) << "x";

    RecentPaintings list(dir.path);
    const std::vector<std::string> notes = list.load();
    ASSERT_EQ(notes.size(), damaged.size());
    for (std::size_t i = 0; i < damaged.size(); ++i) {
        SCOPED_TRACE(damaged[i].name);
        const std::string file = (dir.path / damaged[i].name).string();
        EXPECT_EQ(notes[i].rfind(file + ": ", 0), 0u) << notes[i];
        EXPECT_NE(notes[i].find(damaged[i].reason), std::string::npos) << notes[i];
        if (fs::is_regular_file(file))
            EXPECT_EQ(readAll(file), damaged[i].bytes);
    }
    EXPECT_EQ(seeds(list), (std::vector<std::uint32_t>{1, 2, 3}));

    // A new entry comes after every entry file, damaged or not.
    ASSERT_TRUE(list.add(cheapEntry(4)).ok);
    EXPECT_EQ(list.fileOf(3).filename().string().substr(0, 20), "painting-0000000016-");
}

TEST(RecentPaintings, CursorStepsThroughTheListAndFollowsItsEntry)
{
    TempDir dir;
    RecentPaintings list(dir.path, 4);
    EXPECT_EQ(list.previous(), std::nullopt);
    EXPECT_EQ(list.next(), std::nullopt);
    for (std::uint32_t seed = 1; seed <= 3; ++seed)
        list.add(cheapEntry(seed));
    EXPECT_EQ(list.cursor(), 3);  // the shown painting is on no entry

    // One step after another: 'p' previous, 'n' next; -1 is no move.
    const std::vector<std::pair<char, int>> walk{{'p', 2}, {'p', 1}, {'p', 0}, {'p', -1}, {'n', 1},
                                                 {'n', 2}, {'n', -1}, {'p', 1}};
    for (const auto& [step, expected] : walk) {
        const std::optional<int> moved = step == 'p' ? list.previous() : list.next();
        EXPECT_EQ(moved.value_or(-1), expected) << step;
        if (moved)
            EXPECT_EQ(list.cursor(), *moved);
    }

    // The cursor keeps its entry while older ones are dropped, and leaves the list with it.
    ASSERT_EQ(list.cursor(), 1);
    list.add(cheapEntry(4));
    list.add(cheapEntry(5));  // drops seed 1
    EXPECT_EQ(list.cursor(), 0);
    EXPECT_EQ(list.at(list.cursor()).painting.seed, 2u);
    list.add(cheapEntry(6));  // drops seed 2, the cursor's entry
    EXPECT_EQ(list.cursor(), list.size());

    list.setCursor(99);
    EXPECT_EQ(list.cursor(), 4);
    list.setCursor(-3);
    EXPECT_EQ(list.cursor(), 0);
}

TEST(RecentPaintings, AnEntryThatCannotBeWrittenStaysForThisRun)
{
    TempDir dir;
    std::ofstream(dir.path / "taken") << "a file, not a folder";
    RecentPaintings list(dir.path / "taken");
    const FileResult result = list.add(cheapEntry(1));
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message.rfind((dir.path / "taken" / "painting-").string(), 0), 0u) << result.message;
    EXPECT_EQ(seeds(list), std::vector<std::uint32_t>{1});
    EXPECT_EQ(readAll(dir.path / "taken"), "a file, not a folder");
}

} // namespace
} // namespace gridora
