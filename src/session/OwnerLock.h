#pragma once

#include <filesystem>
#include <string>

namespace gridora {

// An exclusive lock (flock) on a lock file, held while the object lives: the system lets
// go of it when the process ends in any way, so a lock nobody holds means its owner has
// ended. Separate opens conflict even within one process.
class OwnerLock
{
public:
    OwnerLock() = default;
    ~OwnerLock();
    OwnerLock(OwnerLock&& other) noexcept;
    OwnerLock& operator=(OwnerLock&& other) noexcept;
    OwnerLock(const OwnerLock&) = delete;
    OwnerLock& operator=(const OwnerLock&) = delete;

    // Takes the lock on `path`, creating the file, without waiting. Held afterwards only
    // when no other owner holds it and the file is still the one at `path` (not removed
    // by the owner it was taken from). Otherwise `reason` says why, empty when another
    // owner simply holds it.
    bool take(const std::filesystem::path& path, std::string& reason);

    bool held() const { return fd >= 0; }
    const std::filesystem::path& path() const { return file; }
    // Removes the lock file while still holding it, then lets go: nobody takes a lock
    // from a file that is on its way out.
    void removeAndRelease();
    // Lets go; the lock file stays.
    void release();

private:
    int fd = -1;
    std::filesystem::path file;
};

} // namespace gridora
