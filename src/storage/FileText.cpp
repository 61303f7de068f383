#include "storage/FileText.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gridora {

ReadStatus readFileText(const std::filesystem::path& file, std::string& text, std::string& reason,
                        std::size_t sizeLimit)
{
    text.clear();
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (status.type() == std::filesystem::file_type::not_found)
        return ReadStatus::Missing;
    if (ec) {
        reason = ec.message();
        return ReadStatus::Failed;
    }
    // A folder, device or pipe could block or never end: only plain files are read.
    if (status.type() != std::filesystem::file_type::regular) {
        reason = "not a regular file";
        return ReadStatus::Failed;
    }
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        reason = ec.message();
        return ReadStatus::Failed;
    }
    if (size > sizeLimit) {
        reason = "file is too large (" + std::to_string(size) + " bytes)";
        return ReadStatus::Failed;
    }
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.c_str(), "rb"), &std::fclose);
    if (!in) {
        reason = std::strerror(errno);
        return errno == ENOENT ? ReadStatus::Missing : ReadStatus::Failed;
    }
    text.resize(std::size_t(size));
    const std::size_t got = text.empty() ? 0 : std::fread(text.data(), 1, text.size(), in.get());
    if (std::ferror(in.get())) {
        reason = std::strerror(errno);
        text.clear();
        return ReadStatus::Failed;
    }
    // The file may have shrunk since its size was taken; keep what was there.
    text.resize(got);
    return ReadStatus::Read;
}

ReadStatus readFilePart(const std::filesystem::path& file, std::uint64_t offset, std::size_t length,
                        std::string& text, std::uint64_t& size, std::string& reason, std::uint64_t sizeLimit)
{
    text.clear();
    size = 0;
    // Opened first and measured through the descriptor, so the size is that of the file read.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        reason = std::strerror(errno);
        return errno == ENOENT ? ReadStatus::Missing : ReadStatus::Failed;
    }
    struct Closer
    {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info{};
    if (::fstat(fd, &info) != 0) {
        reason = std::strerror(errno);
        return ReadStatus::Failed;
    }
    // A folder, device or pipe could block or never end: only plain files are read.
    if (!S_ISREG(info.st_mode)) {
        reason = "not a regular file";
        return ReadStatus::Failed;
    }
    size = std::uint64_t(info.st_size);
    if (size > sizeLimit) {
        reason = "file is too large (" + std::to_string(size) + " bytes)";
        return ReadStatus::Failed;
    }
    if (offset >= size)
        return ReadStatus::Read;
    text.resize(std::size_t(std::min<std::uint64_t>(length, size - offset)));
    std::size_t got = 0;
    while (got < text.size()) {
        const ssize_t n = ::pread(fd, text.data() + got, text.size() - got, off_t(offset + got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            reason = std::strerror(errno);
            text.clear();
            return ReadStatus::Failed;
        }
        if (n == 0)
            break;  // the file shrank since it was measured
        got += std::size_t(n);
    }
    text.resize(got);
    return ReadStatus::Read;
}

} // namespace gridora
