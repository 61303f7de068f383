#pragma once

#include "storage/FileResult.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gridora {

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

} // namespace gridora
