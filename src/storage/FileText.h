#pragma once

#include "storage/FileResult.h"

#include <cstddef>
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

} // namespace gridora
