#include "storage/FileText.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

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

} // namespace gridora
