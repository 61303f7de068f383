#pragma once

#include "CliManifest.h"
#include "CliOptions.h"

#include "painting/ControlValues.h"

#include <cstdint>
#include <optional>
#include <ostream>

namespace gridora {
class PaintingDocument;
}

namespace gridora::cli {

// The seeds of a batch in their order: the --seeds ranges, or --count seeds drawn from
// --seed (from the clock without it). Seeds are worked out when asked for, so a range
// of millions costs nothing up front.
class SeedList
{
public:
    explicit SeedList(const CliOptions& options);
    std::uint64_t size() const { return total; }
    // The seed at `index` (0 .. size() - 1).
    std::uint32_t at(std::uint64_t index) const;

private:
    std::vector<std::pair<std::uint32_t, std::uint32_t>> ranges;
    std::vector<std::uint64_t> starts;       // the place of each range's first seed
    std::optional<std::uint32_t> drawnFrom;  // set for --count
    std::uint64_t total = 0;
};

// The places (0-based) of shard K/N in a list of `size` paintings: K - 1, K - 1 + N, ...
// Without a shard every place.
struct ShardPlaces
{
    std::uint64_t first = 0;
    std::uint64_t step = 1;
    std::uint64_t count = 0;
    std::uint64_t at(std::uint64_t i) const { return first + i * step; }
};
ShardPlaces shardPlaces(std::uint64_t size, const std::optional<std::pair<unsigned, unsigned>>& shard);

// The manifest line of the painting in `document` as written with the options `named`
// (templates filled in): `seed` is the one asked for, if any.
ManifestRecord manifestRecordOf(const CliOptions& named, const PaintingDocument& document,
                                const ControlValues& madeWith, std::optional<std::uint32_t> seed, std::uint64_t n);

// Paints the batch (--seeds or --count) with --jobs workers, each with its own document
// and buffers. A painting that fails is reported with its seed and the others go on.
// Returns ExitOk when every painting of the run (or its shard) was written.
int runBatch(const CliOptions& options, const ControlValues& values, std::ostream& out, std::ostream& err);

} // namespace gridora::cli
