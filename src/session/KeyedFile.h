#pragma once

#include "storage/FileResult.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gridora {

struct KeyedBlockPlace;

// A small file of named text fields and named blocks of bytes, guarded by a checksum:
//
//   <kind>                      first line, names what the file holds and its version
//   check=<8 hex digits>        CRC-32 of every byte after this line
//   <name>=<value>              one line per field, in the order they were set
//   block:<name>=<length>       one line per block, in the order they were attached
//   (an empty line)
//   <the blocks' bytes, one after another>
//
// Lines end with a line feed. Names hold no '=' and no line break; values no line break.
class KeyedFile
{
public:
    // Adds a field. A name or value that breaks the layout is refused (false).
    bool set(std::string name, std::string value);
    // Adds a block of any bytes. A name that breaks the layout is refused (false).
    bool attach(std::string name, std::string bytes);

    // The first field or block of that name, or nullptr.
    const std::string* field(std::string_view name) const;
    const std::string* block(std::string_view name) const;

    // The file's bytes, headed by `kind` (one line, no line break in it).
    std::string bytes(std::string_view kind) const;

private:
    friend FileResult parseKeyedFile(std::string_view, std::string_view, const std::string&, KeyedFile&);
    friend FileResult parseKeyedHeader(std::string_view, std::uint64_t, std::string_view, const std::string&,
                                       KeyedFile&, std::vector<KeyedBlockPlace>&);

    std::vector<std::pair<std::string, std::string>> fields;
    std::vector<std::pair<std::string, std::string>> blocks;
};

// The longest header (kind, check, fields and block lines) a file may have.
inline constexpr std::size_t KeyedFileHeaderLimit = 64 * 1024;

// Reads the bytes of a KeyedFile of that kind. Refuses another kind, a checksum that
// does not match, a header line without '=', a header longer than KeyedFileHeaderLimit
// and block lengths that do not add up to the bytes after the header. On failure
// returns "<label>: reason" and leaves `file` as it was.
FileResult parseKeyedFile(std::string_view bytes, std::string_view kind, const std::string& label, KeyedFile& file);

// Where a block's bytes lie in the file: from `offset` (counted from the file's first
// byte), `length` bytes.
struct KeyedBlockPlace
{
    std::string name;
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
};

// Reads only the header of a KeyedFile of that kind from its first bytes `head` (the
// first KeyedFileHeaderLimit bytes of the file are enough): the fields go to `file`,
// which names each block with empty bytes, and `places` says where the blocks lie.
// `size` is the size of the whole file; block lengths must add up to it. The checksum
// is not checked here: it covers the blocks, which a full parseKeyedFile reads. On
// failure "<label>: reason" and neither output changes.
FileResult parseKeyedHeader(std::string_view head, std::uint64_t size, std::string_view kind,
                            const std::string& label, KeyedFile& file, std::vector<KeyedBlockPlace>& places);

// The same from the file itself: reads its header (at most KeyedFileHeaderLimit bytes)
// and nothing else, refusing a file larger than `sizeLimit` before reading any of it.
// The failure names the file.
FileResult readKeyedHeader(const std::filesystem::path& path, std::string_view kind, std::uint64_t sizeLimit,
                           KeyedFile& file, std::vector<KeyedBlockPlace>& places);

// Reads only the first line of the file: whether it names that kind ("file: reason" if
// not, or when the file is missing, unreadable or larger than `sizeLimit`).
FileResult checkKeyedKind(const std::filesystem::path& path, std::string_view kind, std::uint64_t sizeLimit);

// Checks the whole file's checksum without holding it: the first line must name that
// kind, and the CRC-32 of everything after the check line must match it. Refuses a file
// larger than `sizeLimit` before reading it. "file: reason" on failure.
FileResult checkKeyedChecksum(const std::filesystem::path& path, std::string_view kind, std::uint64_t sizeLimit);

// Reads one block's bytes from the file at its place (at most `lengthLimit` bytes, else
// a failure that names the file).
FileResult readKeyedBlock(const std::filesystem::path& path, const KeyedBlockPlace& place,
                          std::uint64_t lengthLimit, std::string& bytes);

} // namespace gridora
