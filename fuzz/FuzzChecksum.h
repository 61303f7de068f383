#pragma once

// Kept, recent and recovery files carry a CRC-32 of their body on their second line:
// random bytes almost never match it, so a reader fed them as they are rarely gets past
// that line. The harnesses put the right checksum in before reading; a wrong checksum
// is refused on its one line, which the unit tests cover.
#include <zlib.h>

#include <cstdio>
#include <string>
#include <string_view>

// `bytes` with the checksum line ("check=XXXXXXXX", the second line) made to match the
// bytes after it; bytes without such a line as they are.
inline std::string withFreshChecksum(std::string_view bytes)
{
    constexpr std::string_view CheckKey = "check=";
    const std::size_t kindEnd = bytes.find('\n');
    if (kindEnd == std::string_view::npos)
        return std::string(bytes);
    const std::size_t checkEnd = bytes.find('\n', kindEnd + 1);
    const std::string_view check = bytes.substr(kindEnd + 1, checkEnd - (kindEnd + 1));
    if (checkEnd == std::string_view::npos || !check.starts_with(CheckKey) || check.size() != CheckKey.size() + 8)
        return std::string(bytes);
    const std::string_view body = bytes.substr(checkEnd + 1);
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08lx",
                  crc32_z(crc32_z(0, nullptr, 0), reinterpret_cast<const Bytef*>(body.data()), body.size()));
    return std::string(bytes.substr(0, kindEnd + 1)).append(CheckKey).append(digits).append("\n").append(body);
}
