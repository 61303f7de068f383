#include "storage/AtomicFile.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace gridora {

namespace {

constexpr char TemporaryMark[] = ".tmp-";
constexpr std::size_t UniqueLength = 6;

std::filesystem::path folderOf(const std::filesystem::path& target)
{
    return target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
}

std::string temporaryPrefix(const std::filesystem::path& target)
{
    return target.string() + TemporaryMark + std::to_string(::getpid()) + "-";
}

// A name "<target>.tmp-<pid>-XXXXXX" not used before by this process: a counter keeps
// names apart within the process, the clock mixes the letters.
std::string freshTemporaryName(const std::filesystem::path& target)
{
    static std::atomic<std::uint64_t> counter{0};
    static constexpr char Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::uint64_t mix = (counter.fetch_add(1) + 1) * 0x9E3779B97F4A7C15ull ^
                        std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    std::string name = temporaryPrefix(target);
    for (std::size_t i = 0; i < UniqueLength; ++i, mix /= 62)
        name += Letters[mix % 62];
    return name;
}

bool isAlnum(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// Whether the file named "<target>.tmp-<rest>" is a leftover of a dead write: a name this
// writer makes ("<pid>-XXXXXX"), a process of that id that no longer runs, and no lock
// on the file, which its writer holds while it lives (so a writer in another process
// namespace with the same id keeps its file). Any other name is left alone, whatever
// its age: it may be the user's own.
bool isStaleTemporary(std::string_view rest, const std::filesystem::path& path)
{
    const std::size_t dash = rest.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash > 9 || rest.size() != dash + 1 + UniqueLength ||
        !isAlnum(rest.substr(dash + 1)))
        return false;
    pid_t pid = 0;
    for (const char c : rest.substr(0, dash)) {
        if (c < '0' || c > '9')
            return false;
        pid = pid * 10 + (c - '0');
    }
    // Only a process that is known not to run has given up its file; EPERM means it runs
    // under another user.
    if (pid <= 0 || pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH)
        return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool unlocked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return unlocked;
}

const char* kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISFIFO(mode))
        return "a FIFO (named pipe)";
    if (S_ISSOCK(mode))
        return "a socket";
    return "not a regular file";
}

} // namespace

AtomicFile::AtomicFile(std::filesystem::path target, Durability durability, Temporary temporary)
    : target(target), shown(std::move(target)), durability(durability), temporaryKind(temporary)
{
}

bool AtomicFile::checkTarget()
{
    struct stat st{};
    if (::lstat(target.c_str(), &st) != 0)
        return true;  // nothing there yet, or a folder that fails the write with its own reason
    if (S_ISREG(st.st_mode))
        return true;
    if (!S_ISLNK(st.st_mode)) {
        fail(std::string("is ") + kindOf(st.st_mode) + ", not a regular file: only regular files are replaced");
        return false;
    }
    // A link is followed to the regular file it names, which is replaced; the link stays.
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::canonical(target, error);
    struct stat named{};
    if (error || ::stat(resolved.c_str(), &named) != 0) {
        fail("is a link to a file that does not exist: a link is followed only to a regular file");
        return false;
    }
    if (!S_ISREG(named.st_mode)) {
        fail(std::string("is a link to ") + kindOf(named.st_mode) + ": a link is followed only to a regular file");
        return false;
    }
    target = resolved;
    return true;
}

AtomicFile::~AtomicFile()
{
    discard();
}

bool AtomicFile::open()
{
    if (!checkTarget())
        return false;
    removeStaleTemporaries(target);
    // Linking an unnamed file needs its path under /proc. The web module's memory file
    // system shows a /proc but cannot link an unnamed file: it writes a named one.
#ifdef __EMSCRIPTEN__
    constexpr bool unnamedFiles = false;
#else
    constexpr bool unnamedFiles = true;
#endif
    if (unnamedFiles && temporaryKind == Temporary::Unnamed && ::access("/proc/self/fd", X_OK) == 0) {
        const int fd = ::open(folderOf(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (fd >= 0) {
            // Held while this process lives: a name linked to the file is never taken
            // for a dead writer's (isStaleTemporary).
            ::flock(fd, LOCK_EX | LOCK_NB);
            file = ::fdopen(fd, "wb");
            if (!file) {
                recordErrno();
                ::close(fd);
                return false;
            }
            unnamed = true;
            return true;
        }
        // Only a file system without unnamed files falls back to a named one; any other
        // reason (a missing folder, no permission) is the answer.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
            recordErrno();
            return false;
        }
    }
    return openNamed();
}

bool AtomicFile::openNamed()
{
    std::string pattern = temporaryPrefix(target) + std::string(UniqueLength, 'X');
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        recordErrno();
        return false;
    }
    ::flock(fd, LOCK_EX | LOCK_NB);
    // Keep the permissions an ordinary new file gets, not mkstemp's 0600.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    temporary = pattern;
    file = ::fdopen(fd, "wb");
    if (!file) {
        recordErrno();
        ::close(fd);
        discard();
        return false;
    }
    return true;
}

bool AtomicFile::write(const void* data, std::size_t size)
{
    if (!file || !failure.empty())
        return false;
    if (size != 0 && std::fwrite(data, 1, size, file) != size) {
        recordErrno();
        return false;
    }
    return true;
}

bool AtomicFile::writePieces(std::span<const std::span<const std::byte>> pieces)
{
    if (!file || !failure.empty())
        return false;
    if (std::fflush(file) != 0) {
        recordErrno();
        return false;
    }
    const int fd = ::fileno(file);
    std::vector<iovec> batch;
    std::size_t next = 0;
    while (next < pieces.size()) {
        batch.clear();
        for (; next < pieces.size() && batch.size() < std::size_t(IOV_MAX); ++next)
            if (!pieces[next].empty())
                batch.push_back({const_cast<std::byte*>(pieces[next].data()), pieces[next].size()});
        // A short write leaves the rest of the batch to the next call.
        std::size_t first = 0;
        while (first < batch.size()) {
            const ssize_t written = ::writev(fd, batch.data() + first, int(batch.size() - first));
            if (written < 0) {
                if (errno == EINTR)
                    continue;
                recordErrno();
                return false;
            }
            std::size_t left = std::size_t(written);
            while (first < batch.size() && left >= batch[first].iov_len)
                left -= batch[first++].iov_len;
            if (first < batch.size()) {
                batch[first].iov_base = static_cast<std::byte*>(batch[first].iov_base) + left;
                batch[first].iov_len -= left;
            }
        }
    }
    return true;
}

void AtomicFile::fail(const std::string& reason)
{
    if (failure.empty())
        failure = shown.string() + ": " + reason;
}

FileResult AtomicFile::commit()
{
    if (!file && failure.empty())
        fail("file was not opened");
    if (file && failure.empty()) {
        if (std::fflush(file) != 0 || (durability == Durability::Synced && ::fsync(::fileno(file)) != 0))
            recordErrno();
    }
    // An unnamed file is linked while its descriptor is still open.
    if (unnamed && file && failure.empty())
        linkIntoPlace();
    if (file) {
        if (std::fclose(file) != 0 && failure.empty())
            recordErrno();
        file = nullptr;
    }
    if (!unnamed && failure.empty() && std::rename(temporary.c_str(), target.c_str()) != 0)
        recordErrno();
    if (!failure.empty()) {
        discard();
        return FileResult::failure(failure);
    }
    temporary.clear();
    unnamed = false;
    return FileResult::success();
}

bool AtomicFile::linkIntoPlace()
{
    const std::string self = "/proc/self/fd/" + std::to_string(::fileno(file));
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    if (errno != EEXIST) {
        recordErrno();
        return false;
    }
    // The target exists: link under a fresh name beside it, then rename that over the
    // target, which replaces it in one step. Should the process die between the two,
    // the next write of the target removes the name.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = freshTemporaryName(target);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            if (std::rename(name.c_str(), target.c_str()) == 0)
                return true;
            recordErrno();
            ::unlink(name.c_str());
            return false;
        }
        if (errno != EEXIST) {
            recordErrno();
            return false;
        }
    }
    fail("no free temporary name");
    return false;
}

void AtomicFile::discard()
{
    if (file) {
        std::fclose(file);
        file = nullptr;
    }
    unnamed = false;
    if (!temporary.empty()) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        temporary.clear();
    }
}

void AtomicFile::recordErrno()
{
    fail(std::strerror(errno));
}

namespace {

// Removes the stale temporaries in `folder` whose name, up to ".tmp-", is accepted by
// `isTarget`.
template <typename IsTarget>
int removeStaleIn(const std::filesystem::path& folder, IsTarget isTarget)
{
    std::vector<std::filesystem::path> stale;
    std::error_code error;
    std::filesystem::directory_iterator entry(folder, error);
    for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        const std::size_t mark = name.rfind(TemporaryMark);
        std::error_code unreadable;
        if (mark != std::string::npos && mark > 0 && isTarget(std::string_view(name).substr(0, mark)) &&
            name.size() > mark + std::strlen(TemporaryMark) &&
            entry->symlink_status(unreadable).type() == std::filesystem::file_type::regular &&
            isStaleTemporary(std::string_view(name).substr(mark + std::strlen(TemporaryMark)), entry->path()))
            stale.push_back(entry->path());
    }
    int removed = 0;
    for (const std::filesystem::path& path : stale)
        removed += std::filesystem::remove(path, error) ? 1 : 0;
    return removed;
}

} // namespace

int removeStaleTemporaries(const std::filesystem::path& target)
{
    const std::string own = target.filename().string();
    return removeStaleIn(folderOf(target), [&](std::string_view name) { return name == own; });
}

int removeStaleTemporariesIn(const std::filesystem::path& folder, std::string_view targetSuffix)
{
    return removeStaleIn(folder, [&](std::string_view name) { return name.ends_with(targetSuffix); });
}

FileResult writeFileAtomically(const std::filesystem::path& target, std::string_view content)
{
    AtomicFile out(target);
    if (out.open())
        out.write(content);
    return out.commit();
}

} // namespace gridora
