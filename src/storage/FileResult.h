#pragma once

#include <string>

namespace gridora {

// Outcome of reading or writing a file: ok, or a message "file: reason".
struct FileResult
{
    bool ok = true;
    std::string message;

    static FileResult success() { return {}; }
    static FileResult failure(std::string message) { return {false, std::move(message)}; }
    explicit operator bool() const { return ok; }
};

} // namespace gridora
