/*
 * Tests for the recovery file: a painting and its controls written to text and read back byte for
 * byte, damaged files rejected with a message naming the file and no change to the target,
 * replacement in one step, and removal. RecoveryClaim gives each running program its own file in a
 * shared folder, and findOrphanedRecoveries offers only the files of programs that have ended. A
 * forked child plays the second program and is killed to simulate a crash. Further tests cover the
 * old single-file name, paths that are reported once as problems, and the age wording.
 */
#include "session/RecoveryFile.h"

#include "SessionFixtures.h"
#include "TestFiles.h"
#include "session/RecentPaintings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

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

// The text made as the window would have it made: the tables and the picture copied on
// its thread, the text on another while the painting goes on changing.
std::string recoveryTextOffThread(Painting& p, const ControlValues& v)
{
    // The tables and the picture are copied before the task starts, and the lambda captures the
    // shared pointers by value, so the task reads only these copies while p is edited below.
    std::shared_ptr<const Painting> tables = tablesCopy(p);
    auto picture = std::make_shared<const Bitmap32>(p.WorkBitmap);
    auto text = std::async(std::launch::async, [tables, picture, v] { return recoveryText(*tables, v, picture.get()); });
    // Snapshot of the painting, so the random edits can be undone.
    const auto painting = std::make_unique<Painting>(p);
    editRandomly(p, v, 77, 5);  // later edits belong to the next save
    // Puts p back to the state the text was made from, so callers can compare what they restore
    // against p.
    p = *painting;
    // get() waits for the task; the text must reflect the copies, not the edits made meanwhile.
    return text.get();
}

// Four combinations; the paint seed is 600 + type * pen, for example 608 for type 2 with pen 4.
TEST(RecoveryFile, EditedPaintingComesBackByteForByte)
{
    TempDir dir;
    for (int type : {1, 2})
        for (int pen : {1, 4}) {
            SCOPED_TRACE("type " + std::to_string(type) + ", pen " + std::to_string(pen));
            ControlValues v = sessionValues(type, pen, pen == 4);
            auto p = std::make_unique<Painting>();
            ASSERT_NO_FATAL_FAILURE(paint(*p, v, 600u + unsigned(type * pen)));
            // The painting must have changed, with editRandomly reporting more than 10 of its 20
            // edits.
            ASSERT_GT(editRandomly(*p, v, unsigned(type + pen), 20), 10);
            v.redShare = 35;  // a control changed after the last edit
            const fs::path file = dir.path / "data" / "recovery.painting";
            ASSERT_TRUE(writeRecoveryFile(file, recoveryTextOffThread(*p, v)).ok);

            // The painting and values read into differ from the saved ones, so equality afterwards
            // proves that both were replaced.
            auto restored = otherPainting();
            ControlValues values = sessionValues(1, 3, true);
            const FileResult read = readRecoveryFile(file, *restored, values);
            ASSERT_TRUE(read.ok) << read.message;
            EXPECT_TRUE(samePainting(*p, *restored));
            // This includes redShare 35, which was set after the last edit, so the controls must
            // come back from the file itself.
            EXPECT_EQ(values, v);
        }
}

// Every case must fail with a message that starts with the file path and ": " and contains the
// case's reason, leaving both the painting and the values exactly as they were.
TEST(RecoveryFile, DamagedFileNamesTheFileAndChangesNothing)
{
    TempDir dir;
    const ControlValues v = sessionValues(2, 4, true);
    auto p = std::make_unique<Painting>();
    ASSERT_NO_FATAL_FAILURE(paint(*p, v, 650));
    const std::string good = recoveryText(*p, v, &p->WorkBitmap);
    std::string badTable = good;
    // The index lands just after the seven-character tag, in the text that follows it.
    badTable[badTable.find("<width>") + 8] = 'x';  // same length, so the blocks still add up
    std::string badType = good;
    // "type=2" matches the type given to sessionValues; the checksum is redone so that the value
    // check, not the checksum, rejects the file.
    badType.replace(badType.find("type=2"), 6, "type=9");

    struct Case
    {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    // "missing" and "empty" share empty bytes and differ only because the loop writes no file for
    // "missing". "cut short" drops the last 100 bytes, and "a recent entry" is valid data of
    // another kind.
    const std::vector<Case> cases{
        {"missing", "", "the file does not exist"},
        {"empty", "", "not a file of the kind"},
        {"cut short", good.substr(0, good.size() - 100), "checksum does not match"},
        {"garbage", "<?xml version=\"1.0\"?><dataset></dataset>", "not a file of the kind"},
        {"a recent entry", recentEntryBytes(makeRecentEntry(keepGenerated(v, 1), p->WorkBitmap)), "not a file of the kind"},
        {"damaged table", withFreshChecksum(badTable), "width"},
        {"damaged type", withFreshChecksum(badType), "type or seed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = dir.path / "recovery.painting";
        // Clears the previous case's file so "missing" really finds none.
        fs::remove(file);
        if (std::string(c.what) != "missing")
            std::ofstream(file, std::ios::binary) << c.bytes;
        auto target = otherPainting();
        // A second, untouched painting from otherPainting, used to show the target was not
        // changed.
        const auto before = otherPainting();
        ControlValues values = sessionValues(1, 3, true);
        const FileResult result = readRecoveryFile(file, *target, values);
        EXPECT_FALSE(result.ok);
        // rfind with position 0 can only match at the start, so this checks the message begins
        // with the path.
        EXPECT_EQ(result.message.rfind(file.string() + ": ", 0), 0u) << result.message;
        EXPECT_NE(result.message.find(c.reason), std::string::npos) << result.message;
        EXPECT_TRUE(samePainting(*before, *target));
        EXPECT_EQ(values, sessionValues(1, 3, true));
    }
}

TEST(RecoveryFile, WriteReplacesInOneStepAndRemoveForgetsIt)
{
    TempDir dir;
    const fs::path file = dir.path / "recovery.painting";
    ASSERT_TRUE(writeRecoveryFile(file, "first").ok);
    ASSERT_TRUE(writeRecoveryFile(file, "second").ok);
    EXPECT_EQ(readAll(file), "second");
    // Exactly one entry remains in the folder, so the replacement left no extra file beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);

    EXPECT_TRUE(removeRecoveryFile(file).ok);
    EXPECT_FALSE(fs::exists(file));
    // Removing a file that is already gone still counts as success.
    EXPECT_TRUE(removeRecoveryFile(file).ok);

    fs::create_directories(dir.path / "busy" / "inside");
    // A non-empty folder at the path cannot be removed, and the failure names that path.
    const FileResult busy = removeRecoveryFile(dir.path / "busy");
    EXPECT_FALSE(busy.ok);
    EXPECT_EQ(busy.message.rfind((dir.path / "busy").string() + ": ", 0), 0u) << busy.message;
}

// A second program: claims its own recovery file, saves `text`, tells the test so through
// the pipe, and waits to be killed.
pid_t startOtherProgram(const fs::path& folder, const std::string& text, fs::path& itsFile)
{
    int ready[2];
    // The pipe carries the child's file path to the parent once the save is done.
    if (::pipe(ready) != 0)
        return -1;
    const pid_t child = ::fork();
    // Child: the claim lives in this process, so its lock lasts until the process dies.
    if (child == 0) {
        ::close(ready[0]);
        RecoveryClaim claim(folder);
        const bool saved = claim.save(text).ok;
        // On a failed save nothing is written; the parent then reads 0 bytes and itsFile stays
        // empty, which the test asserts against.
        const std::string name = saved ? claim.file().string() : std::string();
        (void)!::write(ready[1], name.data(), name.size());
        ::close(ready[1]);
        // Never return, or the child would go on running the test program's code; only SIGKILL
        // ends it.
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char name[4096];
    // This read blocks until the child writes or closes its end; one read takes at most 4096
    // bytes.
    const ssize_t got = ::read(ready[0], name, sizeof name);
    ::close(ready[0]);
    itsFile = got > 0 ? fs::path(std::string(name, std::size_t(got))) : fs::path();
    return child;
}

// Collects the orphans' paths so they can be compared as one vector.
std::vector<fs::path> orphanFiles(const RecoveryFinding& found)
{
    std::vector<fs::path> files;
    for (const OrphanedRecovery& orphan : found.orphans)
        files.push_back(orphan.file());
    return files;
}

// Seconds since the epoch, the unit savedAt() is compared in.
std::int64_t now()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

TEST(RecoveryFile, OnlyTheFilesOfProgramsThatEndedAreOffered)
{
    TempDir dir;
    const fs::path folder = dir.path / "Recovery";
    const ControlValues v = sessionValues(1, 3, true);
    auto p = std::make_unique<Painting>();
    ASSERT_NO_FATAL_FAILURE(paint(*p, v, 808));
    ASSERT_GT(editRandomly(*p, v, 8, 10), 5);
    const std::string text = recoveryText(*p, v, &p->WorkBitmap);

    fs::path otherFile;
    // The other program claims and saves first, then the test claims its own file in the same
    // folder.
    const pid_t other = startOtherProgram(folder, text, otherFile);
    ASSERT_GT(other, 0);
    ASSERT_FALSE(otherFile.empty());
    RecoveryClaim own(folder);
    ASSERT_TRUE(own.claimed().ok) << own.claimed().message;
    ASSERT_TRUE(own.save(text).ok);
    // Each claim gets its own file.
    EXPECT_NE(own.file(), otherFile);

    // Both programs run: neither file is offered, nor removed.
    RecoveryFinding whileRunning = findOrphanedRecoveries(folder);
    // While their owners run, files are neither offered nor reported as problems.
    EXPECT_TRUE(whileRunning.orphans.empty());
    EXPECT_TRUE(whileRunning.problems.empty());
    EXPECT_TRUE(fs::exists(otherFile));

    // The other program dies: its file, and only its, is offered, with its time.
    ::kill(other, SIGKILL);
    ::waitpid(other, nullptr, 0);
    RecoveryFinding afterCrash = findOrphanedRecoveries(folder);
    ASSERT_EQ(orphanFiles(afterCrash), std::vector<fs::path>{otherFile});
    // The saved time must lie within 5 seconds of now.
    EXPECT_LE(std::abs(afterCrash.orphans[0].savedAt() - now()), 5);
    // A program starting meanwhile does not offer it a second time.
    EXPECT_TRUE(findOrphanedRecoveries(folder).orphans.empty());

    auto restored = otherPainting();
    ControlValues values;
    // Reading the orphan gives back the painting and controls the other program saved.
    ASSERT_TRUE(afterCrash.orphans[0].read(*restored, values).ok);
    EXPECT_TRUE(samePainting(*p, *restored));
    EXPECT_EQ(values, v);
    // Nothing is removed before the answer: let go unanswered, it is offered again.
    afterCrash = {};
    RecoveryFinding again = findOrphanedRecoveries(folder);
    ASSERT_EQ(orphanFiles(again), std::vector<fs::path>{otherFile});
    // forget() deletes the file, after which nothing is offered.
    ASSERT_TRUE(again.orphans[0].forget().ok);
    EXPECT_FALSE(fs::exists(otherFile));
    EXPECT_TRUE(findOrphanedRecoveries(folder).orphans.empty());

    // A normal exit removes its own file and lock, nothing else.
    EXPECT_TRUE(fs::exists(own.file()));
    ASSERT_TRUE(own.release().ok);
    EXPECT_FALSE(fs::exists(own.file()));
    // Release removed the own file and its lock, and the other file was already forgotten, so the
    // folder is empty.
    EXPECT_TRUE(fs::is_empty(folder));
}

TEST(RecoveryFile, ANormalExitRemovesOnlyItsOwnFile)
{
    TempDir dir;
    const ControlValues v = sessionValues(2, 2, false);
    auto p = std::make_unique<Painting>();
    ASSERT_NO_FATAL_FAILURE(paint(*p, v, 909));
    const std::string text = recoveryText(*p, v, &p->WorkBitmap);
    // Two sessions with one home: separate locks, as in two programs.
    RecoveryClaim first(dir.path), second(dir.path);
    ASSERT_TRUE(first.save(text).ok);
    ASSERT_TRUE(second.save(text).ok);
    ASSERT_TRUE(first.release().ok);
    // Releasing the first claim leaves the second's file, which is not offered because its claim
    // still holds.
    EXPECT_FALSE(fs::exists(first.file()));
    EXPECT_TRUE(fs::exists(second.file()));
    EXPECT_TRUE(findOrphanedRecoveries(dir.path).orphans.empty());
    EXPECT_FALSE(first.save(text).ok);  // given up: nothing more is written

    // A recovery folder that cannot be made: every save says so, naming the file.
    std::ofstream(dir.path / "taken") << "a file, not a folder";
    // The folder path is an existing regular file, so the claim cannot be made.
    RecoveryClaim blocked(dir.path / "taken");
    EXPECT_FALSE(blocked.claimed().ok);
    const FileResult save = blocked.save(text);
    EXPECT_FALSE(save.ok);
    // The message names the per-claim file under that path, starting with "working-painting-", and
    // carries the system's "Not a directory".
    EXPECT_EQ(save.message.rfind((dir.path / "taken" / "working-painting-").string(), 0), 0u) << save.message;
    EXPECT_NE(save.message.find("Not a directory"), std::string::npos) << save.message;
}

TEST(RecoveryFile, TheOldSingleFileIsOfferedOnceAndADeclinedPaintingGoesToTheRecentList)
{
    TempDir dir;
    const fs::path folder = dir.path / "Recovery";
    const ControlValues v = sessionValues(1, 4, true);
    auto p = std::make_unique<Painting>();
    ASSERT_NO_FATAL_FAILURE(paint(*p, v, 1010));
    ASSERT_GT(editRandomly(*p, v, 10, 10), 5);
    // The old name has no per-program part after "working-painting".
    const fs::path old = folder / "working-painting.gridora";
    ASSERT_TRUE(writeRecoveryFile(old, recoveryText(*p, v, &p->WorkBitmap)).ok);
    // Backdated 65 minutes; ageText drops the remaining 5 minutes and gives "1 hour".
    const auto hourAgo = fs::last_write_time(old) - std::chrono::minutes(65);
    fs::last_write_time(old, hourAgo);

    RecoveryFinding found = findOrphanedRecoveries(folder);
    ASSERT_EQ(orphanFiles(found), std::vector<fs::path>{old});
    EXPECT_EQ(ageText(found.orphans[0].savedAt(), now()), "1 hour");

    RecentPaintings recent(dir.path / "Recent paintings");
    // Moving removes the old file and adds one recent entry whose time is the orphan's saved time.
    ASSERT_TRUE(found.orphans[0].moveToRecent(recent).ok);
    EXPECT_FALSE(fs::exists(old));
    EXPECT_TRUE(findOrphanedRecoveries(folder).orphans.empty());
    ASSERT_EQ(recent.size(), 1);
    auto restored = otherPainting();
    ControlValues values;
    ASSERT_TRUE(recent.restore(0, *restored, values).ok);
    EXPECT_TRUE(samePainting(*p, *restored));
    EXPECT_EQ(recent.at(0).time, found.orphans[0].savedAt());
}

TEST(RecoveryFile, APathThatCannotBeOfferedIsReportedOnce)
{
    TempDir dir;
    // A folder under the old file name.
    fs::create_directories(dir.path / "working-painting.gridora" / "inside");
    std::ofstream(dir.path / "working-painting-1-abcdef.gridora") << "no recovery file";
    // Larger than any recovery file may be; sparse, so it costs no disk.
    std::ofstream(dir.path / "working-painting-2-abcdef.gridora") << "Gridora Creator recovery 1\n";
    // The size is set one byte past RecoveryFileLimit.
    fs::resize_file(dir.path / "working-painting-2-abcdef.gridora", RecoveryFileLimit + 1);
    // Whole but for one byte of its body: the header reads, the checksum does not match.
    std::string damaged = recoveryText(*otherPainting(), sessionValues(1, 3, true), nullptr);
    // XOR with 0x20 changes one bit of a byte near the end.
    damaged[damaged.size() - 10] = char(damaged[damaged.size() - 10] ^ 0x20);
    std::ofstream(dir.path / "working-painting-3-abcdef.gridora", std::ios::binary) << damaged;

    RecoveryFinding first = findOrphanedRecoveries(dir.path);
    EXPECT_TRUE(first.orphans.empty());
    // Sorting puts the folder last, because '-' sorts before '.' in "working-painting-" versus
    // "working-painting.".
    std::sort(first.problems.begin(), first.problems.end());
    ASSERT_EQ(first.problems.size(), 4u);
    const std::vector<std::pair<std::string, std::string>> expected{
        {"working-painting-1-abcdef.gridora", "not a file of the kind"},
        {"working-painting-2-abcdef.gridora", "file is too large"},
        {"working-painting-3-abcdef.gridora", "the file is damaged (its checksum does not match)"},
        {"working-painting.gridora", "this is a folder, not a recovery file"},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(first.problems[i].rfind((dir.path / expected[i].first).string() + ": ", 0), 0u) << first.problems[i];
        EXPECT_NE(first.problems[i].find(expected[i].second), std::string::npos) << first.problems[i];
    }
    // A second search reports none of them again, and the files and folder stay in place.
    RecoveryFinding second = findOrphanedRecoveries(dir.path);
    EXPECT_TRUE(second.orphans.empty());
    EXPECT_TRUE(second.problems.empty());
    EXPECT_TRUE(fs::is_directory(dir.path / "working-painting.gridora" / "inside"));  // left as it is

    // Once the folder is gone, a file of that name is offered again.
    fs::remove_all(dir.path / "working-painting.gridora");
    // With the folder gone, nothing remains to report.
    EXPECT_TRUE(findOrphanedRecoveries(dir.path).problems.empty());
    ASSERT_TRUE(writeRecoveryFile(dir.path / "working-painting.gridora",
                                  recoveryText(*otherPainting(), sessionValues(1, 3, true), nullptr))
                    .ok);
    EXPECT_EQ(orphanFiles(findOrphanedRecoveries(dir.path)),
              std::vector<fs::path>{dir.path / "working-painting.gridora"});
}

// Under 60 seconds reads as less than a minute; whole minutes go up to 59, whole hours up to 47,
// and from 48 hours on the age is given in days. A negative age, where the save time lies after
// now, also reads as less than a minute.
TEST(RecoveryFile, AgeInWords)
{
    const std::vector<std::pair<std::int64_t, std::string>> cases{
        {0, "less than a minute"}, {59, "less than a minute"}, {60, "1 minute"},   {3599, "59 minutes"},
        {3600, "1 hour"},          {47 * 3600, "47 hours"},    {48 * 3600, "2 days"}, {-30, "less than a minute"},
    };
    for (const auto& [seconds, words] : cases)
        EXPECT_EQ(ageText(1000000, 1000000 + seconds), words) << seconds;
}

} // namespace
} // namespace gridora
