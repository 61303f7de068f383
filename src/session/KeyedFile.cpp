#include "session/KeyedFile.h"

#include <zlib.h>

#include <charconv>
#include <cstdio>

namespace gridora {

namespace {

constexpr std::string_view CheckKey = "check=";
constexpr std::string_view BlockPrefix = "block:";

bool isName(std::string_view name)
{
    return !name.empty() && name.find_first_of("=\n\r") == std::string_view::npos;
}

std::uint32_t checksum(std::string_view bytes)
{
    return std::uint32_t(crc32_z(crc32_z(0, nullptr, 0), reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
}

std::string hex8(std::uint32_t value)
{
    char text[9];
    std::snprintf(text, sizeof text, "%08x", value);
    return text;
}

// The next line of `bytes` from `at` without its line feed; false when no line feed
// follows within the header limit.
bool nextLine(std::string_view bytes, std::size_t& at, std::string_view& line)
{
    const std::size_t end = bytes.find('\n', at);
    if (end == std::string_view::npos || end >= KeyedFileHeaderLimit)
        return false;
    line = bytes.substr(at, end - at);
    at = end + 1;
    return true;
}

} // namespace

bool KeyedFile::set(std::string name, std::string value)
{
    if (!isName(name) || name.starts_with(BlockPrefix) || value.find_first_of("\n\r") != std::string::npos)
        return false;
    fields.emplace_back(std::move(name), std::move(value));
    return true;
}

bool KeyedFile::attach(std::string name, std::string bytes)
{
    if (!isName(name))
        return false;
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
        body.append(BlockPrefix).append(key).append("=").append(std::to_string(bytes.size())).append("\n");
        total += bytes.size();
    }
    body.append("\n");
    body.reserve(body.size() + total);
    for (const auto& block : blocks)
        body.append(block.second);

    std::string file(kind);
    file.append("\n").append(CheckKey).append(hex8(checksum(body))).append("\n");
    return file.append(body);
}

FileResult parseKeyedFile(std::string_view bytes, std::string_view kind, const std::string& label, KeyedFile& file)
{
    const auto fault = [&](const std::string& reason) { return FileResult::failure(label + ": " + reason); };
    std::size_t at = 0;
    std::string_view line;
    if (!nextLine(bytes, at, line) || line != kind)
        return fault("not a file of the kind \"" + std::string(kind) + "\"");
    if (!nextLine(bytes, at, line) || !line.starts_with(CheckKey))
        return fault("the check line is missing");
    // Exactly as written: eight lower-case hex digits.
    std::uint32_t expected = 0;
    const std::string_view digits = line.substr(CheckKey.size());
    if (digits.size() != 8 || digits.find_first_not_of("0123456789abcdef") != std::string_view::npos)
        return fault("the check line is damaged");
    std::from_chars(digits.data(), digits.data() + digits.size(), expected, 16);
    if (checksum(bytes.substr(at)) != expected)
        return fault("the file is damaged (its checksum does not match)");

    KeyedFile read;
    std::vector<std::size_t> lengths;
    for (;;) {
        if (!nextLine(bytes, at, line))
            return fault("the header does not end");
        if (line.empty())
            break;
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos || equals == 0)
            return fault("header line \"" + std::string(line.substr(0, 40)) + "\" is no name=value");
        const std::string_view name = line.substr(0, equals);
        const std::string_view value = line.substr(equals + 1);
        if (!name.starts_with(BlockPrefix)) {
            read.fields.emplace_back(name, value);
            continue;
        }
        std::size_t length = 0;
        const auto number = std::from_chars(value.data(), value.data() + value.size(), length);
        if (name.size() == BlockPrefix.size() || number.ec != std::errc() || number.ptr != value.data() + value.size())
            return fault("block line \"" + std::string(line.substr(0, 40)) + "\" is damaged");
        read.blocks.emplace_back(name.substr(BlockPrefix.size()), std::string());
        lengths.push_back(length);
    }
    std::size_t left = bytes.size() - at;
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        if (lengths[i] > left)
            return fault("block \"" + read.blocks[i].first + "\" is cut short");
        read.blocks[i].second.assign(bytes.substr(at, lengths[i]));
        at += lengths[i];
        left -= lengths[i];
    }
    if (left != 0)
        return fault(std::to_string(left) + " bytes follow the last block");
    file = std::move(read);
    return FileResult::success();
}

} // namespace gridora
