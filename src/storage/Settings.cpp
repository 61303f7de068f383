/*
 * Reads and writes settings keys by rewriting the whole file: the text is read, parsed by
 * SettingsIni, changed in one key and written back through AtomicFile, after the folder is created
 * if needed. Reading for an update fails only on ReadStatus::Failed, while readSettingsText gives
 * nothing for any status other than Read. All write failures share one "Unable to write to <path>:
 * <reason>" message.
 */
#include "storage/Settings.h"

#include "storage/AtomicFile.h"
#include "storage/FileText.h"
#include "storage/SettingsIni.h"

#include <system_error>

namespace gridora {

namespace {

FileResult unableToWrite(const std::filesystem::path& file, const std::string& reason)
{
    return FileResult::failure("Unable to write to " + file.string() + ": " + reason);
}

} // namespace

FileResult readSettingsForUpdate(const std::filesystem::path& file, std::string& text)
{
    std::string reason;
    // Only a failed read stops an update; any other status lets the caller go on with the text
    // that readFileText left.
    if (readFileText(file, text, reason, SettingsSizeLimit) == ReadStatus::Failed)
        return unableToWrite(file, reason);
    return FileResult::success();
}

FileResult writeSettingsFile(const std::filesystem::path& file, const std::string& text)
{
    const std::filesystem::path folder = file.parent_path();
    std::error_code ec;
    // The error code of is_directory goes unchecked; a real problem surfaces as the error from
    // create_directories.
    if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
        std::filesystem::create_directories(folder, ec);
        if (ec)
            return unableToWrite(file, ec.message());
    }
    AtomicFile out(file);
    // When open fails, nothing is written and the result of commit reports the failure.
    if (out.open())
        out.write(text);
    const FileResult written = out.commit();
    if (written)
        return written;
    // AtomicFile reports "<path>: <reason>"; keep the reason under this message.
    const std::string prefix = file.string() + ": ";
    const std::string& message = written.message;
    // The path is not repeated: file "/x/s.ini" with message "/x/s.ini: disk full" gives "Unable
    // to write to /x/s.ini: disk full".
    return unableToWrite(file, message.starts_with(prefix) ? message.substr(prefix.size()) : message);
}

std::optional<std::string> readSettingsText(const std::filesystem::path& file, std::string_view section,
                                            std::string_view key)
{
    std::string text;
    std::string reason;
    if (readFileText(file, text, reason, SettingsSizeLimit) != ReadStatus::Read)
        return std::nullopt;
    SettingsIni ini;
    ini.parse(text);
    return ini.value(section, key);
}

FileResult writeSettingsText(const std::filesystem::path& file, std::string_view section, std::string_view key,
                             std::string_view value)
{
    std::string text;
    // The whole file is parsed before setValue, so other sections, keys and comments are written
    // back with the one changed key.
    if (FileResult read = readSettingsForUpdate(file, text); !read)
        return read;
    SettingsIni ini;
    ini.parse(text);
    ini.setValue(section, key, value);
    return writeSettingsFile(file, ini.text());
}

} // namespace gridora
