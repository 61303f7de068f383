#include "storage/AtomicFile.h"

#include "StorageTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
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
        {"a.xml.tmp-Xy34Zw", true, false},                // no writer's id: maybe the user's own
        {"a.xml.tmp-backup", true, false},                // the user's own, however old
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
    // A writer whose id this process cannot see (another process namespace) still holds
    // its file locked.
    const std::string locked = "a.xml.tmp-" + dead + "-Lk12Cd";
    writeBytes(folder / locked, "x");
    const int held = ::open((folder / locked).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    EXPECT_EQ(removeStaleTemporaries(target), 1);
    EXPECT_TRUE(fs::exists(folder / locked));
    ::close(held);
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

// Only a regular file is replaced: a folder, a device, a FIFO or a socket at the final
// name is refused with what it is, and stays; a link is followed to a regular file.
TEST(AtomicFile, OnlyRegularFilesAreReplacedAndLinksAreFollowedToThem)
{
    TempFolder folder;
    const fs::path fifo = folder / "pipe.png", socketPath = folder / "socket.png", dir = folder / "dir.png";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(dir);
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
    ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    writeBytes(folder / "real.png", "old");
    fs::create_symlink(folder / "real.png", folder / "link.png");
    fs::create_symlink(fifo, folder / "link-to-pipe.png");
    fs::create_symlink(folder / "nowhere.png", folder / "dangling.png");

    struct Case
    {
        fs::path target;
        std::string reason;
    };
    std::vector<Case> refused{
        {fifo, "is a FIFO (named pipe), not a regular file"},
        {socketPath, "is a socket, not a regular file"},
        {dir, "is a folder, not a regular file"},
        {folder / "link-to-pipe.png", "is a link to a FIFO (named pipe)"},
        {folder / "dangling.png", "is a link to a file that does not exist"},
    };
    // A device node of its own (a copy of the null device), never the system's: a writer
    // that failed this test would replace it. Making one needs the right to; without it
    // the case is left out.
    const fs::path device = folder / "device.png";
    const bool haveDevice = ::mknod(device.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
    if (haveDevice)
        refused.push_back({device, "is a device, not a regular file"});
    for (const Case& c : refused) {
        SCOPED_TRACE(c.target.string());
        const FileResult result = writeFileAtomically(c.target, "new");
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.message, c.target.string() + ": " + c.reason + (c.reason.find("link") == std::string::npos
                                                                             ? ": only regular files are replaced"
                                                                             : ": a link is followed only to a regular file"));
    }
    if (haveDevice)
        EXPECT_EQ(fs::symlink_status(device).type(), fs::file_type::character);
    EXPECT_EQ(fs::symlink_status(fifo).type(), fs::file_type::fifo);
    EXPECT_EQ(fs::symlink_status(socketPath).type(), fs::file_type::socket);
    EXPECT_TRUE(fs::is_directory(dir));
    EXPECT_FALSE(fs::exists(folder / "nowhere.png"));
    ::close(sock);

    for (const auto temporary : {AtomicFile::Temporary::Unnamed, AtomicFile::Temporary::Named}) {
        AtomicFile out(folder / "link.png", AtomicFile::Durability::Synced, temporary);
        ASSERT_TRUE(out.open()) << out.error();
        ASSERT_TRUE(out.write("new"));
        ASSERT_TRUE(out.commit().ok);
        EXPECT_TRUE(fs::is_symlink(folder / "link.png"));
        EXPECT_EQ(readBytes(folder / "real.png"), "new");
    }
}

} // namespace
} // namespace gridora
