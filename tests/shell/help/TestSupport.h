/*
 * Helpers for the help tests: a GoogleTest printer that shows a QString as quoted text, a
 * conversion from a QTemporaryDir to a filesystem path, and whole-file writing and reading in
 * binary mode, so line endings pass through as the test wrote them.
 */
#pragma once

#include "WaitFor.h"

#include <QString>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>

// GoogleTest prints QStrings as text.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace helptest {

inline std::filesystem::path folderOf(const QTemporaryDir& dir)
{
    return std::filesystem::path(dir.path().toStdString());
}

inline void writeText(const std::filesystem::path& file, const std::string& text)
{
    std::ofstream(file, std::ios::binary) << text;
}

inline std::string readText(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    // The stream iterators read every byte until the end of the file; a file that will not open
    // gives an empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace helptest
