// Feeds arbitrary bytes to the recent store's folder reader: the input, cut at each
// "\n--next--\n" and each part's checksum made to match, becomes the entry files of a folder that is then opened, and each
// entry it lists is brought back (for canvases small enough to keep the run fast).
#include "FuzzCheck.h"
#include "FuzzChecksum.h"
#include "FuzzFolder.h"

#include "session/RecentPaintings.h"

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

using namespace gridora;

namespace {

constexpr std::string_view Separator = "\n--next--\n";
constexpr int MaxFiles = 4;
constexpr std::int64_t RestorePixelLimit = 1 << 18;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path& folder = fuzzFolder("recent");
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    for (int file = 1; file <= MaxFiles && !rest.empty(); ++file) {
        const std::size_t cut = file < MaxFiles ? rest.find(Separator) : std::string_view::npos;
        const std::string part = withFreshChecksum(rest.substr(0, cut));
        std::ofstream(folder / ("painting-000000000" + std::to_string(file) + "-1.recent"), std::ios::binary)
            .write(part.data(), std::streamsize(part.size()));
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + Separator.size());
    }

    RecentPaintings list(folder, 3, 1 << 20);
    const std::vector<std::string> notes = list.load();
    FUZZ_CHECK(list.size() <= 3);
    FUZZ_CHECK(list.cursor() == list.size());
    for (const std::string& note : notes)
        FUZZ_CHECK(note.starts_with(folder.string() + "/painting-"));
    for (int i = 0; i < list.size(); ++i) {
        const RecentEntry& entry = list.at(i);
        FUZZ_CHECK(entry.painting.project.empty() && entry.painting.picture.empty());
        FUZZ_CHECK(checkThumbnail(entry.thumbnail, "thumbnail").ok || entry.thumbnail.empty());
        if (std::int64_t(entry.painting.values.paintWidth) * entry.painting.values.paintHeight > RestorePixelLimit)
            continue;
        auto painting = std::make_unique<Painting>();
        ControlValues values;
        const FileResult restored = list.restore(i, *painting, values);
        FUZZ_CHECK(restored.ok || restored.message.starts_with(list.fileOf(i).string() + ": "));
    }
    return 0;
}
