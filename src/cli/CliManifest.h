#pragma once

#include "painting/ShareCount.h"
#include "storage/FileResult.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gridora::cli {

// One file a painting wrote, as the manifest records it.
struct ManifestFile
{
    std::string file;
    std::uint64_t size = 0;
    std::string sha256;  // 64 lower-case hexadecimal digits

    friend bool operator==(const ManifestFile&, const ManifestFile&) = default;
};

// One finished painting: a line of the manifest.
struct ManifestRecord
{
    std::uint64_t n = 1;                                        // its place in the run's list, from 1
    std::optional<std::uint32_t> seed;                          // none for a project read
    std::vector<std::pair<std::string, std::string>> settings;  // keys that differ from the defaults
    std::string link;                                           // "?seed=..."; empty when none paints it again
    std::optional<ClassShares> shares;                          // per cent of classes 1..6; none for Truchet
    int areas = 0;
    std::vector<ManifestFile> files;
};

enum class ManifestFormat { JsonLines, Csv };
// .csv gives Csv, anything else JSON lines.
ManifestFormat manifestFormatOf(const std::string& file);

// The record as one line (with its "\n"); a CSV manifest starts with csvManifestHeader().
std::string manifestLine(const ManifestRecord& record, ManifestFormat format);
std::string csvManifestHeader();
// The record a line holds (without its "\n"); none for a line that is not one.
std::optional<ManifestRecord> parseManifestLine(std::string_view line, ManifestFormat format);

// The file's size and SHA-256; none when it cannot be read.
std::optional<ManifestFile> describeFile(const std::string& file);

// The manifest of a run, written as the run goes: a line for each painting once all its
// files are in place, each line in one write, so an interrupted run's manifest names
// exactly the paintings whose files are complete.
class ManifestWriter
{
public:
    // Starts the manifest. Without `resume` it starts empty. With `resume` the lines of
    // paintings whose files are all still there with their size and SHA-256 stay (a
    // line cut short or naming a missing or changed file goes), and `done` gets their
    // (n, seed) pairs. The file is replaced atomically.
    FileResult open(const std::string& file, bool resume,
                    std::set<std::pair<std::uint64_t, std::uint32_t>>& done);
    // Appends the record's line; safe from any thread.
    FileResult append(const ManifestRecord& record);
    ~ManifestWriter();

private:
    std::string path;
    ManifestFormat format = ManifestFormat::JsonLines;
    int descriptor = -1;
    std::mutex lock;
};

} // namespace gridora::cli
