#include "session/RecoveryFile.h"

#include "session/KeptPainting.h"
#include "session/KeyedFile.h"
#include "storage/AtomicFile.h"
#include "storage/FileText.h"

namespace gridora {

namespace {

constexpr std::string_view RecoveryKind = "Gridora Creator recovery 1";
// A project of a full table is a few megabytes; a kept picture of the largest canvas
// compresses to far less than this.
constexpr std::size_t RecoveryFileLimit = std::size_t(1) << 30;

} // namespace

std::string recoveryText(const Painting& tables, const ControlValues& values, const Bitmap32* picture)
{
    KeyedFile file;
    writeKeptPainting(keepTables(tables, values, picture), file);
    return file.bytes(RecoveryKind);
}

FileResult writeRecoveryFile(const std::filesystem::path& file, std::string_view text)
{
    std::error_code ignored;
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path(), ignored);
    return writeFileAtomically(file, text);
}

FileResult readRecoveryFile(const std::filesystem::path& file, Painting& painting, ControlValues& values)
{
    std::string bytes;
    std::string reason;
    switch (readFileText(file, bytes, reason, RecoveryFileLimit)) {
    case ReadStatus::Read:
        break;
    case ReadStatus::Missing:
        return FileResult::failure(file.string() + ": the file does not exist");
    case ReadStatus::Failed:
        return FileResult::failure(file.string() + ": " + reason);
    }
    KeyedFile content;
    if (FileResult parsed = parseKeyedFile(bytes, RecoveryKind, file.string(), content); !parsed)
        return parsed;
    KeptPainting kept;
    if (FileResult read = readKeptPainting(content, file.string(), kept); !read)
        return read;
    if (kept.source != KeptPainting::Source::Project)
        return FileResult::failure(file.string() + ": the file holds no area table");
    return restoreKeptPainting(kept, file.string(), painting, values);
}

FileResult removeRecoveryFile(const std::filesystem::path& file)
{
    std::error_code error;
    std::filesystem::remove(file, error);
    if (error)
        return FileResult::failure(file.string() + ": " + error.message());
    return FileResult::success();
}

} // namespace gridora
