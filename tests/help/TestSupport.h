/*
 * Helpers for Qt tests: polling the event loop until a condition holds or a deadline passes, and
 * reading or writing whole files in binary under a temporary folder.
 */
#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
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

// Runs the event loop until `done` holds or `timeoutMs` passes; true when it held.
inline bool waitFor(const std::function<bool()>& done, int timeoutMs = 5000)
{
    QDeadlineTimer deadline(timeoutMs);
    // The condition is checked before the deadline, so one that already holds returns true even
    // with a timeout of 0.
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        // Each pass handles pending events for at most 20 ms, so the deadline is checked often.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

inline std::filesystem::path folderOf(const QTemporaryDir& dir)
{
    return std::filesystem::path(dir.path().toStdString());
}

inline void writeText(const std::filesystem::path& file, const std::string& text)
{
    // The unnamed stream flushes and closes at the end of this statement.
    std::ofstream(file, std::ios::binary) << text;
}

inline std::string readText(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened gives an empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace helptest
