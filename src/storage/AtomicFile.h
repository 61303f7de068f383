#pragma once

#include "storage/FileResult.h"

#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace gridora {

// Writes a file through a temporary file in the same folder that is renamed over the
// target only by commit(). Until then, and whenever a step fails, an existing file of
// that name stays untouched; the temporary file is removed when not committed.
class AtomicFile
{
public:
    // Synced files reach the disk before the rename, so even a crash leaves the old or
    // the new file whole. Unsynced suits large pictures that can be painted again: a
    // failed write still leaves the old file untouched.
    enum class Durability { Synced, Unsynced };

    explicit AtomicFile(std::filesystem::path target, Durability durability = Durability::Synced);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the temporary file. False with error() set when it cannot.
    bool open();
    // Appends bytes; false with error() set on failure (later writes are ignored).
    bool write(const void* data, std::size_t size);
    bool write(std::string_view text) { return write(text.data(), text.size()); }
    // Appends the pieces in order straight from their memory, with few system calls:
    // for large data such as the rows of a picture.
    bool writePieces(std::span<const std::span<const std::byte>> pieces);
    // The open stream for libraries that write through a FILE*.
    std::FILE* stream() { return file; }
    // Flushes, closes and renames over the target.
    FileResult commit();
    // Records a failure reported by a library writing through stream().
    void fail(const std::string& reason);

    const std::string& error() const { return failure; }

private:
    void discard();
    void recordErrno();

    std::filesystem::path target;
    std::filesystem::path temporary;
    Durability durability;
    std::FILE* file = nullptr;
    std::string failure;
};

// Writes the whole text atomically.
FileResult writeFileAtomically(const std::filesystem::path& target, std::string_view content);

} // namespace gridora
