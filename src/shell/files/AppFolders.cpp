/*
 * Works out where the program reads its delivered files and keeps settings, projects and data:
 * from Qt's standard locations for a normal run, or all below one root for tests. It also converts
 * between Qt strings and filesystem paths through UTF-16, so names outside ASCII survive both
 * ways.
 */
#include "files/AppFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace gridora::shell {

namespace {

std::filesystem::path standardFolder(QStandardPaths::StandardLocation location)
{
    // Qt returns an empty string when it cannot determine the location, which becomes an empty
    // path here.
    return toPath(QStandardPaths::writableLocation(location));
}

// The program's own folder below the user's folders, as "Korvex/Gridora Creator/<leaf>".
std::filesystem::path programFolder(const std::filesystem::path& base, const char* leaf)
{
    // An empty base stays empty instead of turning into a relative path that would resolve against
    // the current folder.
    if (base.empty())
        return {};
    return base / "Korvex" / "Gridora Creator" / leaf;
}

} // namespace

AppFolders AppFolders::fromSystem()
{
    AppFolders folders;
    folders.exeDir = deliveredFilesDir(toPath(QCoreApplication::applicationDirPath()));
    folders.documentsDir = standardFolder(QStandardPaths::DocumentsLocation);
    // The generic locations are shared by all programs, so the program's own subfolders are
    // appended here.
    folders.settingsDir = programFolder(standardFolder(QStandardPaths::GenericConfigLocation), "Settings");
    folders.projectsDir = programFolder(folders.documentsDir, "Projects");
    folders.dataDir = programFolder(standardFolder(QStandardPaths::GenericDataLocation), "Data");
    return folders;
}

AppFolders AppFolders::under(const std::filesystem::path& root)
{
    AppFolders folders;
    folders.exeDir = root / "program";
    folders.documentsDir = root / "documents";
    folders.settingsDir = root / "config" / "Korvex" / "Gridora Creator" / "Settings";
    folders.projectsDir = root / "documents" / "Korvex" / "Gridora Creator" / "Projects";
    folders.dataDir = root / "data";
    return folders;
}

std::filesystem::path deliveredFilesDir(const std::filesystem::path& programDir)
{
    // For example /usr/bin gives /usr/share/gridora-creator when that folder exists; any folder
    // not named "bin" is returned unchanged.
    const std::filesystem::path installed = programDir.parent_path() / "share" / "gridora-creator";
    // The error_code overload makes is_directory report false on a failure rather than throw.
    std::error_code error;
    if (programDir.filename() == "bin" && std::filesystem::is_directory(installed, error))
        return installed;
    return programDir;
}

std::filesystem::path toPath(const QString& text)
{
    return std::filesystem::path(text.toStdU16String());
}

QString toQString(const std::filesystem::path& path)
{
    return QString::fromStdU16String(path.u16string());
}

QString nativePath(const std::filesystem::path& path)
{
    return QDir::toNativeSeparators(toQString(path));
}

} // namespace gridora::shell
