#pragma once

#include <QString>

#include <filesystem>

namespace gridora::shell {

// The folders the program works with. The window receives them at construction, so
// tests can run it inside a temporary folder.
struct AppFolders
{
    std::filesystem::path exeDir;        // delivered files (language file, slide library, help)
    std::filesystem::path documentsDir;  // the user's documents; first folder for pictures
    std::filesystem::path settingsDir;   // holds Gridora.ini
    std::filesystem::path projectsDir;   // first folder for project files
    std::filesystem::path dataDir;       // the user's data folder: batch output when exeDir is read-only

    std::filesystem::path settingsFile() const { return settingsDir / "Gridora.ini"; }

    // The folders of this user on this machine, looked up with Qt. A lookup that fails
    // leaves its folder empty.
    static AppFolders fromSystem();
    // Every folder below `root` (the program's own folder included): for tests.
    static AppFolders under(const std::filesystem::path& root);
};

// The folder of the delivered files for a program in `programDir`: the program's own
// folder (the build tree), or <prefix>/share/gridora-creator for an installed program.
std::filesystem::path deliveredFilesDir(const std::filesystem::path& programDir);

std::filesystem::path toPath(const QString& text);
QString toQString(const std::filesystem::path& path);
// The path as the user's system writes it.
QString nativePath(const std::filesystem::path& path);

} // namespace gridora::shell
