#include "storage/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <vector>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace gridora {

AtomicFile::AtomicFile(std::filesystem::path target, Durability durability)
    : target(std::move(target)), durability(durability)
{
}

AtomicFile::~AtomicFile()
{
    discard();
}

bool AtomicFile::open()
{
    std::string pattern = target.string() + ".tmp-XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        recordErrno();
        return false;
    }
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
        failure = target.string() + ": " + reason;
}

FileResult AtomicFile::commit()
{
    if (!file && failure.empty())
        fail("file was not opened");
    if (file && failure.empty()) {
        if (std::fflush(file) != 0 || (durability == Durability::Synced && ::fsync(::fileno(file)) != 0))
            recordErrno();
    }
    if (file) {
        if (std::fclose(file) != 0 && failure.empty())
            recordErrno();
        file = nullptr;
    }
    if (failure.empty() && std::rename(temporary.c_str(), target.c_str()) != 0)
        recordErrno();
    if (!failure.empty()) {
        discard();
        return FileResult::failure(failure);
    }
    temporary.clear();
    return FileResult::success();
}

void AtomicFile::discard()
{
    if (file) {
        std::fclose(file);
        file = nullptr;
    }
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

FileResult writeFileAtomically(const std::filesystem::path& target, std::string_view content)
{
    AtomicFile out(target);
    if (out.open())
        out.write(content);
    return out.commit();
}

} // namespace gridora
