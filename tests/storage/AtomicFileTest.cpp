#include "storage/AtomicFile.h"

#include "StorageTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace gridora {
namespace {

namespace fs = std::filesystem;
using test::readBytes;
using test::TempFolder;
using test::writeBytes;

// Starts a child process that opens `target` for writing and writes 1 MB blocks without
// committing; returns its id once the first blocks are on their way. The child stops by
// itself after 256 MB, so a missed kill cannot fill the disk.
pid_t startEndlessWrite(const fs::path& target, AtomicFile::Temporary temporary)
{
    int ready[2];
    if (::pipe(ready) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ready[0]);
        AtomicFile out(target, AtomicFile::Durability::Unsynced, temporary);
        const std::string block(1 << 20, 'n');
        if (!out.open())
            ::_exit(2);
        for (int i = 0; i < 256; ++i) {
            out.write(block);
            std::fflush(out.stream());
            if (i == 3)
                (void)!::write(ready[1], "w", 1);
        }
        ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    char signal = 0;
    const bool started = ::read(ready[0], &signal, 1) == 1;
    ::close(ready[0]);
    if (!started) {
        ::waitpid(child, nullptr, 0);
        return -1;
    }
    return child;
}

void killAndReap(pid_t child)
{
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
}

std::vector<std::string> sortedEntries(const TempFolder& folder)
{
    std::vector<std::string> names = folder.entries();
    std::sort(names.begin(), names.end());
    return names;
}

// The id of a process that has ended.
pid_t endedProcess()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

TEST(AtomicFile, WriterKilledMidwayLeavesNothingBesideTheOldFile)
{
    TempFolder folder;
    const fs::path target = folder / "picture.bmp";
    writeBytes(target, "old picture");
    {
        // The folder's file system makes unnamed files, so that is what the child uses.
        AtomicFile probe(target);
        ASSERT_TRUE(probe.open());
        ASSERT_TRUE(probe.temporaryIsUnnamed());
    }

    const pid_t child = startEndlessWrite(target, AtomicFile::Temporary::Unnamed);
    ASSERT_GT(child, 0);
    killAndReap(child);

    EXPECT_EQ(sortedEntries(folder), std::vector<std::string>{"picture.bmp"});
    EXPECT_EQ(readBytes(target), "old picture");
}

TEST(AtomicFile, NamedTemporaryOfAKilledWriterGoesAtTheNextWriteOfItsTarget)
{
    TempFolder folder;
    const fs::path target = folder / "picture.bmp";
    writeBytes(target, "old picture");

    const pid_t child = startEndlessWrite(target, AtomicFile::Temporary::Named);
    ASSERT_GT(child, 0);
    killAndReap(child);
    const std::string leftover = "picture.bmp.tmp-" + std::to_string(child) + "-";
    std::vector<std::string> names = sortedEntries(folder);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[1].substr(0, leftover.size()), leftover);
    EXPECT_EQ(readBytes(target), "old picture");

    // A write of this process still under way keeps its file.
    AtomicFile running(target, AtomicFile::Durability::Synced, AtomicFile::Temporary::Named);
    ASSERT_TRUE(running.open());
    EXPECT_EQ(sortedEntries(folder).size(), 2u);

    EXPECT_TRUE(writeFileAtomically(target, "new picture").ok);
    EXPECT_EQ(readBytes(target), "new picture");
    names = sortedEntries(folder);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[1].substr(0, 16), "picture.bmp.tmp-");
    EXPECT_NE(names[1].substr(0, leftover.size()), leftover);

    ASSERT_TRUE(running.write("newest"));
    EXPECT_TRUE(running.commit().ok);
    EXPECT_EQ(sortedEntries(folder), std::vector<std::string>{"picture.bmp"});
    EXPECT_EQ(readBytes(target), "newest");
}

TEST(AtomicFile, OnlyStaleTemporariesOfTheTargetAreRemoved)
{
    TempFolder folder;
    const fs::path target = folder / "a.xml";
    const std::string dead = std::to_string(endedProcess());
    const std::string self = std::to_string(::getpid());
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    struct Case
    {
        std::string name;
        bool aged;    // last changed an hour ago
        bool removed;
    };
    const std::vector<Case> cases{
        {"a.xml.tmp-" + dead + "-Ab12Cd", false, true},   // a writer that has ended
        {"a.xml.tmp-" + self + "-Ab12Cd", true, false},   // this process is still writing it
        {"a.xml.tmp-1-Ab12Cd", false, false},             // a running process
        {"a.xml.tmp-Xy34Zw", true, true},                 // an older version's, long unchanged
        {"a.xml.tmp-Xy34Zv", false, false},               // an older version's, maybe still written
        {"b.xml.tmp-" + dead + "-Ab12Cd", false, false},  // another target
        {"a.xml.tmp-" + dead + "-Ab12C", false, false},   // not a name this program makes
        {"a.xml.tmp-notes.txt", true, false},
        {"a.xml.tmp-" + dead + "-Ab12Cd.bak", false, false},
    };
    for (const Case& c : cases) {
        writeBytes(folder / c.name, "x");
        if (c.aged)
            fs::last_write_time(folder / c.name, old);
    }

    EXPECT_EQ(removeStaleTemporaries(target), 2);
    for (const Case& c : cases)
        EXPECT_EQ(fs::exists(folder / c.name), !c.removed) << c.name;
    EXPECT_EQ(removeStaleTemporaries(folder / "missing" / "a.xml"), 0);
}

TEST(AtomicFile, CommitCreatesOrReplacesAndAnUncommittedWriteLeavesNoTrace)
{
    for (const auto temporary : {AtomicFile::Temporary::Unnamed, AtomicFile::Temporary::Named}) {
        SCOPED_TRACE(temporary == AtomicFile::Temporary::Named ? "named" : "unnamed");
        TempFolder folder;
        const fs::path target = folder / "settings.ini";
        {
            AtomicFile out(target, AtomicFile::Durability::Synced, temporary);
            ASSERT_TRUE(out.open());
            ASSERT_TRUE(out.write("first"));
            ASSERT_TRUE(out.commit().ok);
        }
        EXPECT_EQ(readBytes(target), "first");
        {
            AtomicFile out(target, AtomicFile::Durability::Synced, temporary);
            ASSERT_TRUE(out.open());
            ASSERT_TRUE(out.write("second"));
            ASSERT_TRUE(out.commit().ok);
        }
        EXPECT_EQ(readBytes(target), "second");
        EXPECT_EQ(fs::status(target).permissions() & fs::perms::owner_read, fs::perms::owner_read);
        {
            AtomicFile out(target, AtomicFile::Durability::Synced, temporary);
            ASSERT_TRUE(out.open());
            ASSERT_TRUE(out.write("abandoned"));
        }
        EXPECT_EQ(readBytes(target), "second");
        EXPECT_EQ(folder.entries(), std::vector<std::string>{"settings.ini"});
    }
}

} // namespace
} // namespace gridora
