/*
 * Reads and writes a small container file. It holds a kind line, then a check line with the CRC-32
 * of everything after it as eight lower-case hex digits. Next come name=value header lines, with
 * one block:name=length line per block, then an empty line, then the block bytes back to back in
 * header order. KeyedFile keeps fields and blocks in the order they were added; bytes() writes
 * them and parseKeyedFile reads a whole file back. For large files, readKeyedHeader reads only the
 * header and gives each block's offset, readKeyedBlock then reads one block, and
 * checkKeyedChecksum verifies the CRC a megabyte at a time.
 */
#include "session/KeyedFile.h"

#include "storage/FileText.h"

#include <zlib.h>

#include <charconv>
#include <cstdio>

namespace gridora {

namespace {

constexpr std::string_view CheckKey = "check=";
constexpr std::string_view BlockPrefix = "block:";

// A name may not be empty nor hold '=' or a line break, since a header line splits at its first
// '=' and ends at a line feed.
bool isName(std::string_view name)
{
    return !name.empty() && name.find_first_of("=\n\r") == std::string_view::npos;
}

std::uint32_t checksum(std::string_view bytes)
{
    // crc32_z(0, nullptr, 0) gives zlib's starting value for a fresh CRC-32.
    return std::uint32_t(crc32_z(crc32_z(0, nullptr, 0), reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
}

std::string hex8(std::uint32_t value)
{
    char text[9];
    // "%08x" pads to eight lower-case digits, the exact form parseKindAndCheck accepts.
    std::snprintf(text, sizeof text, "%08x", value);
    return text;
}

// The next line of `bytes` from `at` without its line feed; false when no line feed
// follows within the header limit.
bool nextLine(std::string_view bytes, std::size_t& at, std::string_view& line)
{
    const std::size_t end = bytes.find('\n', at);
    // `end` is an index into the whole of `bytes`, so a line feed at or beyond
    // KeyedFileHeaderLimit fails. The whole header must therefore lie within the first
    // KeyedFileHeaderLimit bytes, which is what readKeyedHeader reads.
    if (end == std::string_view::npos || end >= KeyedFileHeaderLimit)
        return false;
    line = bytes.substr(at, end - at);
    at = end + 1;
    return true;
}

} // namespace

bool KeyedFile::set(std::string name, std::string value)
{
    // A field name starting with "block:" would be read back as a block. Values may hold '=',
    // since only the first '=' splits a line.
    if (!isName(name) || name.starts_with(BlockPrefix) || value.find_first_of("\n\r") != std::string::npos)
        return false;
    // Names are not checked for duplicates; field() finds the first of them.
    fields.emplace_back(std::move(name), std::move(value));
    return true;
}

bool KeyedFile::attach(std::string name, std::string bytes)
{
    if (!isName(name))
        return false;
    // Block bytes may hold anything, line breaks included, since their length is written in the
    // header.
    blocks.emplace_back(std::move(name), std::move(bytes));
    return true;
}

const std::string* KeyedFile::field(std::string_view name) const
{
    for (const auto& [key, value] : fields)
        if (key == name)
            return &value;
    return nullptr;
}

const std::string* KeyedFile::block(std::string_view name) const
{
    for (const auto& [key, bytes] : blocks)
        if (key == name)
            return &bytes;
    return nullptr;
}

std::string KeyedFile::bytes(std::string_view kind) const
{
    std::string body;
    for (const auto& [key, value] : fields)
        body.append(key).append("=").append(value).append("\n");
    std::size_t total = 0;
    for (const auto& [key, bytes] : blocks) {
        // Each block's length is written in decimal: a 3-byte block named p gives the line
        // block:p=3.
        body.append(BlockPrefix).append(key).append("=").append(std::to_string(bytes.size())).append("\n");
        total += bytes.size();
    }
    // The empty line ends the header; the block bytes follow it directly.
    body.append("\n");
    body.reserve(body.size() + total);
    for (const auto& block : blocks)
        body.append(block.second);

    std::string file(kind);
    // The check covers the body only, not the kind line or the check line itself.
    file.append("\n").append(CheckKey).append(hex8(checksum(body))).append("\n");
    return file.append(body);
}

namespace {

// The kind line and the check line from the start of `bytes`; `at` ends after them. An
// empty reason when they are sound.
std::string parseKindAndCheck(std::string_view bytes, std::string_view kind, std::size_t& at, std::uint32_t& check)
{
    at = 0;
    std::string_view line;
    if (!nextLine(bytes, at, line) || line != kind)
        return "not a file of the kind \"" + std::string(kind) + "\"";
    if (!nextLine(bytes, at, line) || !line.starts_with(CheckKey))
        return "the check line is missing";
    // Exactly as written: eight lower-case hex digits.
    const std::string_view digits = line.substr(CheckKey.size());
    // hex8 writes lower case, so upper-case digits count as damage.
    if (digits.size() != 8 || digits.find_first_not_of("0123456789abcdef") != std::string_view::npos)
        return "the check line is damaged";
    // The eight hex digits are already checked and fit 32 bits, so the conversion cannot fail.
    std::from_chars(digits.data(), digits.data() + digits.size(), check, 16);
    return {};
}

// The header lines from `at` up to the empty line that ends them: fields into `fields`,
// blocks named with empty bytes into `blocks` and their lengths into `lengths`. `at`
// ends after the empty line. An empty reason when they are sound.
std::string parseHeaderLines(std::string_view bytes, std::size_t& at,
                             std::vector<std::pair<std::string, std::string>>& fields,
                             std::vector<std::pair<std::string, std::string>>& blocks,
                             std::vector<std::uint64_t>& lengths)
{
    std::string_view line;
    for (;;) {
        if (!nextLine(bytes, at, line))
            return "the header does not end";
        if (line.empty())
            return {};
        const std::size_t equals = line.find('=');
        // No '=', or one at the very start, means there is no name. The line is cut to 40
        // characters in the message.
        if (equals == std::string_view::npos || equals == 0)
            return "header line \"" + std::string(line.substr(0, 40)) + "\" is no name=value";
        const std::string_view name = line.substr(0, equals);
        // The value runs to the end of the line and may contain further '=' signs.
        const std::string_view value = line.substr(equals + 1);
        if (!name.starts_with(BlockPrefix)) {
            fields.emplace_back(name, value);
            continue;
        }
        std::uint64_t length = 0;
        const auto number = std::from_chars(value.data(), value.data() + value.size(), length);
        // The length must be a plain decimal with nothing after it, and the block must have a
        // name: "block:=3" and "block:p=3x" are refused.
        if (name.size() == BlockPrefix.size() || number.ec != std::errc() || number.ptr != value.data() + value.size())
            return "block line \"" + std::string(line.substr(0, 40)) + "\" is damaged";
        // The bytes stay empty here: parseKeyedFile fills them once every length has been checked,
        // and parseKeyedHeader gives places instead.
        blocks.emplace_back(name.substr(BlockPrefix.size()), std::string());
        lengths.push_back(length);
    }
}

// Whether the blocks fill exactly `available` bytes; the reason when they do not.
std::string checkBlockLengths(const std::vector<std::pair<std::string, std::string>>& blocks,
                              const std::vector<std::uint64_t>& lengths, std::uint64_t available)
{
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        // Lengths are subtracted one by one so their sum never overflows. With 10 bytes available,
        // lengths 4 and 6 fit, 4 and 7 cut the second short, and 4 and 5 leave 1 byte over.
        if (lengths[i] > available)
            return "block \"" + blocks[i].first + "\" is cut short";
        available -= lengths[i];
    }
    if (available != 0)
        return std::to_string(available) + " bytes follow the last block";
    return {};
}

} // namespace

FileResult parseKeyedFile(std::string_view bytes, std::string_view kind, const std::string& label, KeyedFile& file)
{
    const auto fault = [&](const std::string& reason) { return FileResult::failure(label + ": " + reason); };
    // Parsed into a local and moved into `file` only when everything holds, so `file` is unchanged
    // on failure.
    KeyedFile read;
    std::vector<std::uint64_t> lengths;
    std::size_t at = 0;
    std::uint32_t expected = 0;
    if (std::string reason = parseKindAndCheck(bytes, kind, at, expected); !reason.empty())
        return fault(reason);
    // The checksum is tested before the header is parsed, so damage anywhere in the body is
    // reported as such.
    if (checksum(bytes.substr(at)) != expected)
        return fault("the file is damaged (its checksum does not match)");
    if (std::string reason = parseHeaderLines(bytes, at, read.fields, read.blocks, lengths); !reason.empty())
        return fault(reason);
    if (std::string reason = checkBlockLengths(read.blocks, lengths, bytes.size() - at); !reason.empty())
        return fault(reason);
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        // The casts stay in range because checkBlockLengths has held every length within the bytes
        // there are.
        read.blocks[i].second.assign(bytes.substr(at, std::size_t(lengths[i])));
        at += std::size_t(lengths[i]);
    }
    file = std::move(read);
    return FileResult::success();
}

FileResult parseKeyedHeader(std::string_view head, std::uint64_t size, std::string_view kind,
                            const std::string& label, KeyedFile& file, std::vector<KeyedBlockPlace>& places)
{
    const auto fault = [&](const std::string& reason) { return FileResult::failure(label + ": " + reason); };
    KeyedFile read;
    std::vector<std::uint64_t> lengths;
    std::size_t at = 0;
    std::uint32_t check = 0;
    if (std::string reason = parseKindAndCheck(head, kind, at, check); !reason.empty())
        return fault(reason);
    if (std::string reason = parseHeaderLines(head, at, read.fields, read.blocks, lengths); !reason.empty())
        return fault(reason);
    // `size` is the whole file's size, while `head` may be only its start; this guards the
    // subtraction below.
    if (size < at)
        return fault("the header does not end");
    if (std::string reason = checkBlockLengths(read.blocks, lengths, size - at); !reason.empty())
        return fault(reason);
    std::vector<KeyedBlockPlace> found;
    // Offsets count from the start of the file: the first block begins just after the empty line
    // that ends the header.
    std::uint64_t offset = at;
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        found.push_back({read.blocks[i].first, offset, lengths[i]});
        offset += lengths[i];
    }
    file = std::move(read);
    places = std::move(found);
    return FileResult::success();
}

FileResult readKeyedHeader(const std::filesystem::path& path, std::string_view kind, std::uint64_t sizeLimit,
                           KeyedFile& file, std::vector<KeyedBlockPlace>& places)
{
    std::string head;
    std::uint64_t size = 0;
    std::string reason;
    // Reads at most KeyedFileHeaderLimit bytes from the start, which by nextLine's rule holds the
    // whole header. The checksum is not tested here.
    switch (readFilePart(path, 0, KeyedFileHeaderLimit, head, size, reason, sizeLimit)) {
    case ReadStatus::Read:
        return parseKeyedHeader(head, size, kind, path.string(), file, places);
    case ReadStatus::Missing:
        return FileResult::failure(path.string() + ": the file does not exist");
    case ReadStatus::Failed:
        break;
    }
    return FileResult::failure(path.string() + ": " + reason);
}

FileResult checkKeyedKind(const std::filesystem::path& path, std::string_view kind, std::uint64_t sizeLimit)
{
    std::string head;
    std::uint64_t size = 0;
    std::string reason;
    // Only kind.size() + 1 bytes are read: for the kind "abc", the file must begin with "abc" and
    // a line feed.
    switch (readFilePart(path, 0, kind.size() + 1, head, size, reason, sizeLimit)) {
    case ReadStatus::Read:
        if (head.size() == kind.size() + 1 && head.starts_with(kind) && head.back() == '\n')
            return FileResult::success();
        return FileResult::failure(path.string() + ": not a file of the kind \"" + std::string(kind) + "\"");
    case ReadStatus::Missing:
        return FileResult::failure(path.string() + ": the file does not exist");
    case ReadStatus::Failed:
        break;
    }
    return FileResult::failure(path.string() + ": " + reason);
}

FileResult readKeyedBlock(const std::filesystem::path& path, const KeyedBlockPlace& place,
                          std::uint64_t lengthLimit, std::string& bytes)
{
    // The limit is checked before anything is read, using the length the header gave.
    if (place.length > lengthLimit)
        return FileResult::failure(path.string() + ": block \"" + place.name + "\" is too large (" +
                                   std::to_string(place.length) + " bytes)");
    std::string read;
    std::uint64_t size = 0;
    std::string reason;
    const ReadStatus status =
        readFilePart(path, place.offset, std::size_t(place.length), read, size, reason, UINT64_MAX);
    if (status == ReadStatus::Missing)
        return FileResult::failure(path.string() + ": the file does not exist");
    if (status == ReadStatus::Failed)
        return FileResult::failure(path.string() + ": " + reason);
    // Fewer bytes than recorded means the file ends before the block does.
    if (read.size() != place.length)
        return FileResult::failure(path.string() + ": block \"" + place.name + "\" is cut short");
    bytes = std::move(read);
    return FileResult::success();
}

FileResult checkKeyedChecksum(const std::filesystem::path& path, std::string_view kind, std::uint64_t sizeLimit)
{
    const std::string label = path.string();
    std::string part;
    std::uint64_t size = 0;
    std::string reason;
    switch (readFilePart(path, 0, KeyedFileHeaderLimit, part, size, reason, sizeLimit)) {
    case ReadStatus::Read:
        break;
    case ReadStatus::Missing:
        return FileResult::failure(label + ": the file does not exist");
    case ReadStatus::Failed:
        return FileResult::failure(label + ": " + reason);
    }
    std::size_t at = 0;
    std::uint32_t expected = 0;
    if (std::string bad = parseKindAndCheck(part, kind, at, expected); !bad.empty())
        return FileResult::failure(label + ": " + bad);
    // The rest a piece at a time: the file may be far larger than is worth holding.
    constexpr std::size_t Piece = std::size_t(1) << 20;
    // The CRC runs on from zlib's starting value over each 1 MiB piece in turn, so only one piece
    // is held at a time. The result equals checksum() of the whole body.
    uLong crc = crc32_z(0, nullptr, 0);
    for (std::uint64_t offset = at; offset < size; offset += Piece) {
        std::uint64_t seen = 0;
        if (readFilePart(path, offset, Piece, part, seen, reason, sizeLimit) != ReadStatus::Read)
            return FileResult::failure(label + ": " + (reason.empty() ? "the file has gone" : reason));
        // An empty piece means the file ended earlier than `size` said; the CRC then covers only
        // what was there.
        if (part.empty())
            break;
        crc = crc32_z(crc, reinterpret_cast<const Bytef*>(part.data()), part.size());
    }
    if (std::uint32_t(crc) != expected)
        return FileResult::failure(label + ": the file is damaged (its checksum does not match)");
    return FileResult::success();
}

} // namespace gridora
