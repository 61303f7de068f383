#pragma once

#include "storage/FileResult.h"

#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace gridora {

// Writes a file through a temporary file in the same folder that is put in place of the
// target only by commit(). Until then, and whenever a step fails, an existing file of
// that name stays untouched and whole; an uncommitted temporary file is removed. Only a
// regular file is replaced: a target that is a folder, a device, a FIFO or a socket is
// refused by open(); a symbolic link is followed to the regular file it names (that file
// is replaced and the link stays), and refused when it names anything else or nothing.
class AtomicFile
{
public:
    // Synced files reach the disk before they replace the target, so even a crash leaves
    // the old or the new file whole. Unsynced suits large pictures that can be painted
    // again: a failed write still leaves the old file untouched.
    enum class Durability { Synced, Unsynced };

    // Unnamed: the temporary file has no name until commit() links it into place, so a
    // process that dies while writing leaves nothing behind. Where the folder's file
    // system cannot make such a file, a named one is used instead. Named: always the
    // visible "<target>.tmp-<process id>-XXXXXX".
    enum class Temporary { Unnamed, Named };

    explicit AtomicFile(std::filesystem::path target, Durability durability = Durability::Synced,
                        Temporary temporary = Temporary::Unnamed);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Checks the target (see above), removes the stale temporary files of earlier writes
    // of the target (see removeStaleTemporaries), then creates the temporary file. False
    // with error() set when it cannot.
    bool open();
    // Appends bytes; false with error() set on failure (later writes are ignored).
    bool write(const void* data, std::size_t size);
    bool write(std::string_view text) { return write(text.data(), text.size()); }
    // Appends the pieces in order straight from their memory, with few system calls:
    // for large data such as the rows of a picture.
    bool writePieces(std::span<const std::span<const std::byte>> pieces);
    // The open stream for libraries that write through a FILE*.
    std::FILE* stream() { return file; }
    // Flushes, syncs when Synced, and puts the file in place of the target.
    FileResult commit();
    // Records a failure reported by a library writing through stream().
    void fail(const std::string& reason);

    const std::string& error() const { return failure; }
    // True while the open temporary file has no name in the folder.
    bool temporaryIsUnnamed() const { return unnamed; }

private:
    bool checkTarget();
    bool openNamed();
    bool linkIntoPlace();
    void discard();
    void recordErrno();

    std::filesystem::path target;     // where the file goes: a link's regular file once open()ed
    std::filesystem::path shown;      // the name given, for messages
    std::filesystem::path temporary;  // the named temporary file, empty otherwise
    Durability durability;
    Temporary temporaryKind;
    std::FILE* file = nullptr;
    bool unnamed = false;
    std::string failure;
};

// Removes the temporary files that earlier writes of `target` left beside it when their
// process died: "<target>.tmp-<process id>-XXXXXX" of a process that no longer runs and
// that no writer holds locked. Temporary files of running processes and every other
// file (any other name after ".tmp-", such as a user's "<target>.tmp-backup") stay.
// Returns the number removed; a folder that cannot be read removes nothing.
int removeStaleTemporaries(const std::filesystem::path& target);

// The same for every target in `folder` whose name ends in `targetSuffix` (".recent"):
// for writers of files whose names are never used twice, where no later write of the
// same target would find the leftovers. Returns the number removed.
int removeStaleTemporariesIn(const std::filesystem::path& folder, std::string_view targetSuffix);

// Writes the whole text atomically.
FileResult writeFileAtomically(const std::filesystem::path& target, std::string_view content);

} // namespace gridora
