#pragma once

// A scratch folder of the fuzzing process, emptied before each input: for the readers
// that take their input from files.
#include <filesystem>
#include <string>

#include <unistd.h>

inline const std::filesystem::path& fuzzFolder(const char* name)
{
    static const std::filesystem::path folder = [&] {
        const std::filesystem::path made = std::filesystem::temp_directory_path() /
                                           (std::string("gridora-fuzz-") + name + "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(made);
        return made;
    }();
    std::error_code ignored;
    for (const auto& item : std::filesystem::directory_iterator(folder, ignored))
        std::filesystem::remove_all(item.path(), ignored);
    return folder;
}
