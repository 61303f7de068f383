#include "CliBatch.h"

#include "CliRun.h"

#include "painting/ShareCount.h"
#include "session/PaintingDocument.h"
#include "session/PaintingLink.h"
#include "settings/SettingKeys.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

namespace gridora::cli {

namespace {

// A well-mixed 32-bit seed for place `index` of the seeds drawn from `base`: nearby bases
// and places give unrelated seeds (the program's own generator would give seeds whose
// paintings start alike).
std::uint32_t drawnSeed(std::uint32_t base, std::uint64_t index)
{
    std::uint64_t z = (std::uint64_t(base) << 32 | (index & 0xFFFFFFFFu)) + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return std::uint32_t((z ^ (z >> 31)) >> 32);
}

// The settings keys whose stored text differs from the delivered defaults, for the
// manifest and the share link; a painting sized in pixels keeps its size in Width and
// Height, as the page's links do.
std::vector<std::pair<std::string, std::string>> changedSettings(const CliOptions& options,
                                                                 const ControlValues& madeWith)
{
    ControlValues stored = madeWith;
    if (!options.plates) {
        stored.horSpin = madeWith.paintWidth;
        stored.verSpin = madeWith.paintHeight;
    }
    const ControlValues defaults = deliveredDefaults();
    std::vector<std::pair<std::string, std::string>> changed;
    for (const SettingKey& key : settingKeysInSaveOrder())
        if (std::string text = settingText(stored, key); text != settingText(defaults, key))
            changed.emplace_back(std::string(key.name), std::move(text));
    return changed;
}

// Writes a painting's messages with its seed and place after the program's name, so each
// line says which painting it is about.
void reportFor(std::uint32_t seed, std::uint64_t n, const std::string& messages, std::ostream& err)
{
    static constexpr std::string_view prefix = "gridora-cli: ";
    std::istringstream lines(messages);
    for (std::string line; std::getline(lines, line);) {
        const bool named = line.compare(0, prefix.size(), prefix) == 0;
        err << prefix << "seed " << seed << " (painting " << n << "): "
            << (named ? line.substr(prefix.size()) : line) << "\n";
    }
}

} // namespace

SeedList::SeedList(const CliOptions& options)
{
    if (options.count) {
        drawnFrom = options.seed.value_or(
            std::uint32_t(std::chrono::steady_clock::now().time_since_epoch().count()));
        total = *options.count;
        return;
    }
    ranges = options.seedRanges;
    for (const auto& [first, last] : ranges) {
        starts.push_back(total);
        total += std::uint64_t(last) - first + 1;
    }
}

std::uint32_t SeedList::at(std::uint64_t index) const
{
    if (drawnFrom)
        return drawnSeed(*drawnFrom, index);
    // The last range that starts at or before the place: a long list costs a search, not a walk.
    const auto after = std::upper_bound(starts.begin(), starts.end(), index);
    if (after == starts.begin() || index >= total)
        return 0;
    const std::size_t range = std::size_t(after - starts.begin()) - 1;
    return std::uint32_t(ranges[range].first + (index - starts[range]));
}

ShardPlaces shardPlaces(std::uint64_t size, const std::optional<std::pair<unsigned, unsigned>>& shard)
{
    if (!shard)
        return {0, 1, size};
    const auto [k, parts] = *shard;
    const std::uint64_t first = k - 1;
    return {first, parts, size > first ? (size - first + parts - 1) / parts : 0};
}

ManifestRecord manifestRecordOf(const CliOptions& named, const PaintingDocument& document,
                                const ControlValues& madeWith, std::optional<std::uint32_t> seed, std::uint64_t n)
{
    const Painting& painting = document.painting();
    ManifestRecord record;
    record.n = n;
    record.seed = seed ? seed : document.seed();
    record.settings = changedSettings(named, madeWith);
    // A painting read from a project, or the Truchet painting, has no link that paints it.
    if (record.seed && !named.readProject && !named.truchet) {
        PaintingLink link{record.seed, named.plates, record.settings};
        const std::string query = paintingLinkQuery(link);
        // A size no link can give (beyond the size spins) leaves the link out.
        if (parsePaintingLink(query).error.empty())
            record.link = "?" + query;
    }
    if (!named.truchet) {
        record.shares = sharesOf(countPaintedClasses(painting, madeWith.widthBar, madeWith.drawEdge));
        for (int i = 1; i <= painting.AreaCount; ++i)
            record.areas += painting.AreaTable[std::size_t(i)].inUse() ? 1 : 0;
    }
    forEachOutputFile(named, [&](const std::string& file) {
        if (std::optional<ManifestFile> described = describeFile(file))
            record.files.push_back(std::move(*described));
    });
    return record;
}

int runBatch(const CliOptions& options, const ControlValues& values, std::ostream& out, std::ostream& err)
{
    const SeedList seeds(options);
    const ShardPlaces places = shardPlaces(seeds.size(), options.shard);
    ManifestWriter manifest;
    std::set<std::pair<std::uint64_t, std::uint32_t>> done;
    if (options.manifest)
        if (const FileResult opened = manifest.open(*options.manifest, options.resume, done); !opened) {
            err << "gridora-cli: " << opened.message << "\n";
            return ExitFileError;
        }
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const auto jobs = unsigned(std::min<std::uint64_t>(options.jobs.value_or(cores), std::max<std::uint64_t>(places.count, 1)));

    std::atomic<std::uint64_t> next{0};
    std::atomic<bool> failed{false}, refused{false};
    std::mutex errLock;
    auto work = [&] {
        // One document per worker: its painting's tables and buffers serve every painting it makes.
        PaintingDocument document;
        document.setPictureMode(PictureMode::FromTables);
        for (std::uint64_t i = next++; i < places.count && !refused; i = next++) {
            const std::uint64_t place = places.at(i);
            const std::uint32_t seed = seeds.at(place);
            if (done.count({place + 1, seed}))
                continue;
            std::ostringstream figures, messages;
            const int status = paintAndWrite(options, values, document, seed, place + 1,
                                             options.manifest ? &manifest : nullptr, figures, messages);
            if (status == ExitUsage)
                refused = true;
            else if (status != ExitOk)
                failed = true;
            const std::lock_guard hold(errLock);
            out << figures.str();
            if (!messages.str().empty())
                reportFor(seed, place + 1, messages.str(), err);
        }
    };
    std::vector<std::jthread> workers;
    for (unsigned j = 1; j < jobs; ++j)
        workers.emplace_back(work);
    work();
    workers.clear();
    if (refused)
        return ExitUsage;
    return failed ? ExitFileError : ExitOk;
}

} // namespace gridora::cli
