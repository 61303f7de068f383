#pragma once

#include "storage/FileResult.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace gridora {

// How reading a whole file ended.
enum class ReadStatus { Read, Missing, Failed };

// Reads the whole file into `text`. Missing: the file does not exist (text empty).
// Failed: it exists but cannot be read, is no regular file or is larger than
// `sizeLimit` bytes; `reason` then holds the system's reason or what was wrong.
ReadStatus readFileText(const std::filesystem::path& file, std::string& text, std::string& reason,
                        std::size_t sizeLimit);

// Reads at most `length` bytes of the file from byte `offset` into `text` (fewer where
// the file ends first), and its whole size into `size`, without reading the rest.
// Missing and Failed as for readFileText; a file larger than `sizeLimit` fails before
// any byte is read.
ReadStatus readFilePart(const std::filesystem::path& file, std::uint64_t offset, std::size_t length,
                        std::string& text, std::uint64_t& size, std::string& reason,
                        std::uint64_t sizeLimit);

} // namespace gridora
