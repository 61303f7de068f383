// Feeds arbitrary bytes, their checksum made to match, to the kept-painting reader as it
// reads a recent entry: the file of fields and blocks, the kept painting in it, and (for
// canvases small enough to keep the run fast) bringing the painting back. What was read is written again and must
// read the same.
#include "FuzzCheck.h"
#include "FuzzChecksum.h"

#include "session/KeptPainting.h"
#include "session/KeyedFile.h"
#include "session/RecentPaintings.h"
#include "storage/ProjectFile.h"

#include <cstdint>
#include <memory>
#include <string>

using namespace gridora;

namespace {

// Bringing a painting back paints or rebuilds it; larger canvases are only read.
constexpr std::int64_t RestorePixelLimit = 1 << 18;

bool smallEnough(const KeptPainting& kept)
{
    if (kept.source == KeptPainting::Source::Seed)
        return std::int64_t(kept.values.paintWidth) * kept.values.paintHeight <= RestorePixelLimit;
    ProjectRecord record;
    return parseProjectText(kept.project, "project", record).ok &&
           std::int64_t(record.width) * record.height <= RestorePixelLimit;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes = withFreshChecksum(std::string_view(reinterpret_cast<const char*>(data), size));
    RecentEntry entry;
    const FileResult parsed = parseRecentEntry(bytes, "fuzz.recent", entry);
    if (!parsed) {
        FUZZ_CHECK(parsed.message.starts_with("fuzz.recent: "));
        // The checksum was made to match; the message may still quote the input's own words.
        FUZZ_CHECK(parsed.message != "fuzz.recent: the file is damaged (its checksum does not match)");
        return 0;
    }
    FUZZ_CHECK(entry.thumbnail.size() <= ThumbnailBytesLimit);
    FUZZ_CHECK(entry.painting.type == 1 || entry.painting.type == 2);

    // Written again, the entry reads the same.
    RecentEntry again;
    FUZZ_CHECK(parseRecentEntry(recentEntryBytes(entry), "again.recent", again).ok);
    FUZZ_CHECK(again == entry);

    if (!smallEnough(entry.painting))
        return 0;
    auto painting = std::make_unique<Painting>();
    ControlValues values;
    const FileResult restored = restoreKeptPainting(entry.painting, "fuzz.recent", *painting, values);
    if (!restored) {
        FUZZ_CHECK(restored.message.starts_with("fuzz.recent: "));
        return 0;
    }
    FUZZ_CHECK(values == entry.painting.values);
    FUZZ_CHECK(painting->WorkBitmap.width() == painting->width && painting->WorkBitmap.height() == painting->height);
    return 0;
}
