#include "session/RecentPaintings.h"

#include "SessionFixtures.h"
#include "TestFiles.h"
#include "storage/PictureWriters.h"
#include "storage/PngReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>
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

// A second program as a child process: it opens the list on `folder`, then, each time
// the parent sends a byte, runs the next step (adding the seeds of that step) and answers
// with a byte. It ends after its last step, as a program closed by the user.
class SecondProgram
{
public:
    SecondProgram(const fs::path& folder, int maxEntries, std::vector<std::vector<std::uint32_t>> steps)
    {
        if (::pipe(toChild) != 0 || ::pipe(toParent) != 0)
            throw std::runtime_error("pipe");
        child = ::fork();
        if (child != 0) {
            ::close(toChild[0]);
            ::close(toParent[1]);
            return;
        }
        ::close(toChild[1]);
        ::close(toParent[0]);
        RecentPaintings list(folder, maxEntries);
        list.load();
        char byte = 0;
        int status = 0;
        for (const auto& step : steps) {
            if (::read(toChild[0], &byte, 1) != 1)
                ::_exit(2);
            for (const std::uint32_t seed : step)
                status |= list.add(cheapEntry(seed)).ok ? 0 : 1;
            if (::write(toParent[1], &byte, 1) != 1)
                ::_exit(2);
        }
        ::_exit(status);
    }
    ~SecondProgram()
    {
        ::close(toChild[1]);
        ::close(toParent[0]);
        if (child > 0 && !ended)
            ::waitpid(child, nullptr, 0);
    }
    // Runs the child's next step and waits until it is done.
    bool step()
    {
        char byte = 's';
        return ::write(toChild[1], &byte, 1) == 1 && ::read(toParent[0], &byte, 1) == 1;
    }
    // Waits for the child to end after its last step; true when every add succeeded.
    bool ended_ok()
    {
        int status = -1;
        ended = ::waitpid(child, &status, 0) == child;
        return ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    int toChild[2]{-1, -1}, toParent[2]{-1, -1};
    pid_t child = -1;
    bool ended = false;
};

TEST(RecentPaintings, TwoProgramsOnOneFolderKeepTheNewestPaintingsOfBoth)
{
    TempDir dir;
    constexpr int Limit = 10;
    const auto childSeeds = [&](const fs::path& folder) {
        std::vector<std::uint32_t> found;
        RecentPaintings look(folder, 1000);
        look.load();
        for (std::uint32_t seed : seeds(look))
            if (seed >= 100 && seed < 200)
                found.push_back(seed);
        return found;
    };
    const std::vector<std::uint32_t> allOfChild{101, 102, 103, 104};

    // Both programs start on an empty folder; the first paints 11, then the second 4.
    RecentPaintings first(dir.path, Limit);
    first.load();
    SecondProgram second(dir.path, Limit, {allOfChild, {}});
    for (std::uint32_t seed = 1; seed <= 11; ++seed)
        ASSERT_TRUE(first.add(cheapEntry(seed)).ok);
    ASSERT_TRUE(second.step());

    // A third start shows the second program's paintings as the newest, and its first
    // addition removes the oldest of the first program's.
    RecentPaintings third(dir.path, Limit);
    third.load();
    ASSERT_EQ(third.size(), Limit);
    const std::vector<std::uint32_t> shown = seeds(third);
    EXPECT_EQ(std::vector<std::uint32_t>(shown.end() - 4, shown.end()), allOfChild);
    ASSERT_TRUE(third.add(cheapEntry(300)).ok);
    EXPECT_EQ(childSeeds(dir.path), allOfChild);
    EXPECT_EQ(seeds(third).back(), 300u);
    EXPECT_EQ(entryFiles(dir.path).size(), std::size_t(Limit));

    // While the second program runs, what it has just written stays, even beyond the limit.
    for (std::uint32_t seed = 301; seed <= 310; ++seed)
        ASSERT_TRUE(third.add(cheapEntry(seed)).ok);
    EXPECT_EQ(childSeeds(dir.path), allOfChild);
    EXPECT_EQ(entryFiles(dir.path).size(), std::size_t(Limit) + 4);

    // Once it has closed, a program that never showed its paintings leaves them too.
    ASSERT_TRUE(second.step());
    ASSERT_TRUE(second.ended_ok());
    for (std::uint32_t seed = 12; seed <= 30; ++seed)
        ASSERT_TRUE(first.add(cheapEntry(seed)).ok);
    EXPECT_EQ(childSeeds(dir.path), allOfChild);

    // A program that has shown them removes them once they are the oldest beyond the limit.
    RecentPaintings fourth(dir.path, Limit);
    fourth.load();
    ASSERT_TRUE(fourth.add(cheapEntry(400)).ok);
    EXPECT_EQ(childSeeds(dir.path), std::vector<std::uint32_t>{});
    EXPECT_EQ(entryFiles(dir.path).size(), std::size_t(Limit));
    EXPECT_EQ(seeds(fourth).back(), 400u);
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
        {"painting-0000000010-1.recent", good.substr(0, good.size() / 2), "the header does not end"},
        {"painting-0000000011-1.recent", "\x89PNG garbage \x01\x02\x03", "not a file of the kind"},
        {"painting-0000000012-1.recent", good.substr(0, good.size() - 5), "block \"thumbnail\" is cut short"},
        {"painting-0000000014-1.recent", "", "not a file of the kind"},
        {"painting-0000000015-1.recent", withFreshChecksum(badValue), "\"Grid size\" is missing or damaged"},
        {"painting-0000000016-1.recent", "", "not a regular file"},  // a folder
    };
    // Damage inside a block shows only when the entry is brought back: loading reads
    // headers and thumbnails, not the bodies.
    std::ofstream(dir.path / "painting-0000000013-1.recent", std::ios::binary) << flipped;
    for (const Damaged& d : damaged)
        if (d.reason == "not a regular file")
            fs::create_directory(dir.path / d.name);
        else
            std::ofstream(dir.path / d.name, std::ios::binary) << d.bytes;
    // Names that are no entry files are not looked at.
    for (const char* other : {"notes.txt", "painting-x-1.recent", "painting-0000000017-1.recent.tmp-1-abcdef",
                              "painting-0000000018.recent"})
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
    EXPECT_EQ(seeds(list), (std::vector<std::uint32_t>{1, 2, 3, 9}));
    auto target = otherPainting();
    const auto before = otherPainting();
    ControlValues values = sessionValues(2, 1, false);
    const FileResult flippedRead = list.restore(3, *target, values);
    EXPECT_FALSE(flippedRead.ok);
    EXPECT_EQ(flippedRead.message, (dir.path / "painting-0000000013-1.recent").string() +
                                       ": the file is damaged (its checksum does not match)");
    EXPECT_TRUE(samePainting(*before, *target));
    EXPECT_EQ(values, sessionValues(2, 1, false));
    EXPECT_EQ(readAll(dir.path / "painting-0000000013-1.recent"), flipped);

    // A new entry comes after every entry file, damaged or not.
    ASSERT_TRUE(list.add(cheapEntry(4)).ok);
    EXPECT_EQ(list.fileOf(4).filename().string().substr(0, 20), "painting-0000000017-");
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

// Every file of the folder with its bytes.
std::map<std::string, std::string> folderContents(const fs::path& folder)
{
    std::map<std::string, std::string> all;
    for (const auto& item : fs::directory_iterator(folder))
        all[item.path().filename().string()] = fs::is_regular_file(item.path()) ? readAll(item.path()) : "(folder)";
    return all;
}

TEST(RecentPaintings, AFailedWriteLosesNoEntryAndNoFile)
{
    TempDir dir;
    const fs::path folder = dir.path / "full";
    RecentPaintings list(folder, 3);
    for (std::uint32_t seed = 1; seed <= 3; ++seed)
        ASSERT_TRUE(list.add(cheapEntry(seed)).ok);
    list.setCursor(1);
    const auto before = folderContents(folder);
    ASSERT_EQ(before.size(), 3u);

    // A disk that fills up halfway through the entry, and a folder that is a file.
    std::ofstream(dir.path / "taken") << "a file, not a folder";
    RecentPaintings blocked(dir.path / "taken");
    struct Case
    {
        const char* what;
        RecentPaintings& list;
        std::function<FileResult()> write;
        std::string reason;
    };
    const std::vector<Case> cases{
        {"full disk", list, [&] { return list.add(cheapEntry(4)); }, "File too large"},
        {"full disk, replacing", list, [&] { return list.replace(list.idOf(2), cheapEntry(5)); }, "File too large"},
        {"a file for the folder", blocked, [&] { return blocked.add(cheapEntry(6)); }, "Not a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::uint32_t> seedsBefore = seeds(c.list);
        const int cursorBefore = c.list.cursor();
        FileResult result;
        {
            test::FileSizeCap cap(100);
            result = c.write();
        }
        EXPECT_FALSE(result.ok);
        // One whole message: the file and the reason.
        EXPECT_EQ(result.message.rfind((c.list.size() ? folder : dir.path / "taken").string() + "/painting-", 0),
                  0u)
            << result.message;
        EXPECT_TRUE(result.message.ends_with(": " + c.reason)) << result.message;
        EXPECT_EQ(seeds(c.list), seedsBefore);
        EXPECT_EQ(c.list.cursor(), cursorBefore);
    }
    EXPECT_EQ(folderContents(folder), before);
    EXPECT_EQ(readAll(dir.path / "taken"), "a file, not a folder");

    // With room again the next entry goes on, and the oldest goes only now.
    ASSERT_TRUE(list.add(cheapEntry(7)).ok);
    EXPECT_EQ(seeds(list), (std::vector<std::uint32_t>{2, 3, 7}));
    EXPECT_EQ(entryFiles(folder).size(), 3u);
}

TEST(RecentPaintings, OpeningClearsTheTemporariesOfDeadWritersOnly)
{
    TempDir dir;
    {
        RecentPaintings list(dir.path);
        ASSERT_TRUE(list.add(cheapEntry(1)).ok);
    }
    const pid_t dead = test::deadProcessId();
    const std::string deadWriter = "painting-0000000007-" + std::to_string(dead) + ".recent.tmp-" +
                                   std::to_string(dead) + "-Ab3xYz";
    const std::string liveWriter = "painting-0000000008-1.recent.tmp-" + std::to_string(::getppid()) + "-Qq1234";
    for (const std::string& name : {deadWriter, liveWriter, std::string("notes.txt.tmp-") + std::to_string(dead) +
                                                                "-Zz9999"})
        std::ofstream(dir.path / name) << "half an entry";

    RecentPaintings list(dir.path);
    EXPECT_TRUE(list.load().empty());
    EXPECT_EQ(seeds(list), std::vector<std::uint32_t>{1});
    EXPECT_FALSE(fs::exists(dir.path / deadWriter));
    EXPECT_TRUE(fs::exists(dir.path / liveWriter));
    EXPECT_EQ(folderContents(dir.path).size(), 3u);  // the entry, the live writer's file, another program's file
}

TEST(RecentPaintings, OversizedFilesAndThumbnailsAreRefusedBeforeTheyAreRead)
{
    TempDir dir;
    const std::size_t limit = 4096;
    RecentEntry huge = cheapEntry(2);
    huge.thumbnail = pngBytes(Bitmap32(5600, 5600, opaque(0xFFFFFF)));
    RecentEntry wide = cheapEntry(3);
    wide.thumbnail = pngBytes(Bitmap32(ThumbnailSide + 1, 2, opaque(0xFFFFFF)));
    struct Case
    {
        std::string name, bytes, reason;
    };
    const std::vector<Case> cases{
        {"painting-0000000002-1.recent", recentEntryBytes(huge), "too large"},
        {"painting-0000000003-1.recent", recentEntryBytes(wide), "161 x 2 pixels, expected at most 160 x 160"},
        {"painting-0000000004-1.recent", recentEntryBytes(cheapEntry(4)) + std::string(limit, 'x'), "too large"},
    };
    ASSERT_GT(cases[0].bytes.size(), limit);
    for (const Case& c : cases)
        std::ofstream(dir.path / c.name, std::ios::binary) << c.bytes;
    std::ofstream(dir.path / "painting-0000000001-1.recent", std::ios::binary) << recentEntryBytes(cheapEntry(1));

    RecentPaintings list(dir.path, 100, limit);
    const std::vector<std::string> notes = list.load();
    ASSERT_EQ(notes.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(notes[i].rfind((dir.path / cases[i].name).string() + ": ", 0), 0u) << notes[i];
        EXPECT_NE(notes[i].find(cases[i].reason), std::string::npos) << notes[i];
    }
    EXPECT_EQ(seeds(list), std::vector<std::uint32_t>{1});

    // A thumbnail that passed the header check is decoded within its bounds; an entry read
    // whole refuses one that is not a thumbnail.
    Bitmap32 thumbnail;
    ASSERT_TRUE(decodeThumbnail(list.at(0).thumbnail, "thumbnail", thumbnail).ok);
    EXPECT_LE(std::max(thumbnail.width(), thumbnail.height()), ThumbnailSide);
    RecentEntry read;
    const FileResult whole = parseRecentEntry(cases[1].bytes, "entry", read);
    EXPECT_FALSE(whole.ok);
    EXPECT_NE(whole.message.find("expected at most 160 x 160"), std::string::npos) << whole.message;
}

TEST(RecentPaintings, EntriesKeepTheirIdWhileOthersComeAndGo)
{
    TempDir dir;
    RecentPaintings list(dir.path, 3);
    for (std::uint32_t seed = 1; seed <= 3; ++seed)
        ASSERT_TRUE(list.add(cheapEntry(seed)).ok);
    const std::uint64_t second = list.idOf(1), first = list.idOf(0);
    ASSERT_TRUE(list.add(cheapEntry(4)).ok);
    EXPECT_EQ(list.indexOf(second), 0);
    EXPECT_EQ(list.indexOf(first), std::nullopt);

    // A replaced entry leaves with its file once the new one is written; the cursor on it
    // follows to the new one.
    list.setCursor(*list.indexOf(second));
    const fs::path oldFile = list.fileOf(0);
    ASSERT_TRUE(list.replace(second, cheapEntry(5)).ok);
    EXPECT_EQ(seeds(list), (std::vector<std::uint32_t>{3, 4, 5}));
    EXPECT_EQ(list.cursor(), 2);
    EXPECT_FALSE(fs::exists(oldFile));
    EXPECT_EQ(entryFiles(dir.path).size(), 3u);
}

} // namespace
} // namespace gridora
