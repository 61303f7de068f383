// Feeds arbitrary bytes to the recovery reader as a start meets them: the input is a
// recovery file left by a program that ended; the folder is looked through, and a file
// it offers is read back (for canvases small enough to keep the run fast).
#include "FuzzCheck.h"
#include "FuzzChecksum.h"
#include "FuzzFolder.h"

#include "session/RecoveryFile.h"
#include "storage/ProjectFile.h"

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

using namespace gridora;

namespace {

constexpr std::int64_t RestorePixelLimit = 1 << 18;

// The size of the project the file carries, without reading the painting back.
bool smallEnough(const std::string& bytes)
{
    const std::size_t at = bytes.find("<width>");
    const std::size_t high = bytes.find("<height>");
    if (at == std::string::npos || high == std::string::npos)
        return true;  // no project: the reader refuses it early
    const long width = std::strtol(bytes.c_str() + at + 7, nullptr, 10);
    const long height = std::strtol(bytes.c_str() + high + 8, nullptr, 10);
    return width >= 0 && height >= 0 && std::int64_t(width) * height <= RestorePixelLimit;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path& folder = fuzzFolder("recovery");
    // The checksum made to match, so that the reader gets past its line.
    const std::string bytes = withFreshChecksum(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::filesystem::path file = folder / "working-painting-1-fuzzed.gridora";
    std::ofstream(file, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));

    RecoveryFinding found = findOrphanedRecoveries(folder);
    FUZZ_CHECK(found.orphans.size() + found.problems.size() == 1);
    if (found.orphans.empty()) {
        FUZZ_CHECK(found.problems[0].starts_with(file.string() + ": "));
        return 0;
    }
    FUZZ_CHECK(found.orphans[0].file() == file);
    if (!smallEnough(bytes))
        return 0;
    auto painting = std::make_unique<Painting>();
    ControlValues values;
    const FileResult read = found.orphans[0].read(*painting, values);
    if (!read) {
        FUZZ_CHECK(read.message.starts_with(file.string() + ": "));
        // A file offered has passed its checksum already.
        FUZZ_CHECK(read.message != file.string() + ": the file is damaged (its checksum does not match)");
        return 0;
    }
    // What was read is written again and reads the same.
    const std::string text = recoveryText(*painting, values, &painting->WorkBitmap);
    FUZZ_CHECK(writeRecoveryFile(folder / "again.gridora", text).ok);
    auto again = std::make_unique<Painting>();
    ControlValues againValues;
    FUZZ_CHECK(readRecoveryFile(folder / "again.gridora", *again, againValues).ok);
    FUZZ_CHECK(againValues == values);
    FUZZ_CHECK(again->WorkBitmap == painting->WorkBitmap);
    return 0;
}
