/*
 * Holds an exclusive, non-blocking flock on a lock file through a descriptor it owns. take opens
 * or creates the file, locks it and checks that it is still the file at the path. release closes
 * the descriptor, and a move hands the descriptor over, leaving -1 behind, so only one object ever
 * closes it.
 */
#include "session/OwnerLock.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gridora {

OwnerLock::~OwnerLock()
{
    release();
}

OwnerLock::OwnerLock(OwnerLock&& other) noexcept
    : fd(std::exchange(other.fd, -1)), file(std::move(other.file))
{
}

OwnerLock& OwnerLock::operator=(OwnerLock&& other) noexcept
{
    if (this != &other) {
        // The lock held so far is closed before taking over the other's, so it cannot leak.
        release();
        fd = std::exchange(other.fd, -1);
        file = std::move(other.file);
    }
    return *this;
}

bool OwnerLock::take(const std::filesystem::path& path, std::string& reason)
{
    // A second take drops the lock held so far, even when this take then fails.
    release();
    reason.clear();
    // O_NOFOLLOW refuses a symbolic link at `path`, and O_CLOEXEC keeps the descriptor, and so the
    // lock, out of programs started with exec.
    const int opened = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (opened < 0) {
        reason = path.string() + ": " + std::strerror(errno);
        return false;
    }
    if (::flock(opened, LOCK_EX | LOCK_NB) != 0) {
        // EWOULDBLOCK means another owner holds the lock: `reason` stays empty for that case only.
        if (errno != EWOULDBLOCK)
            reason = path.string() + ": " + std::strerror(errno);
        ::close(opened);
        return false;
    }
    // The owner it was taken from may have removed the file between the open and the
    // lock: a lock on a file no longer at `path` guards nothing.
    struct stat locked{}, named{};
    if (::fstat(opened, &locked) != 0 || ::stat(path.c_str(), &named) != 0 || locked.st_dev != named.st_dev ||
        locked.st_ino != named.st_ino) {
        ::close(opened);
        return false;
    }
    fd = opened;
    file = path;
    return true;
}

void OwnerLock::removeAndRelease()
{
    if (fd < 0)
        return;
    ::unlink(file.c_str());
    release();
}

void OwnerLock::release()
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

} // namespace gridora
