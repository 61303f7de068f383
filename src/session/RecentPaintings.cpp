#include "session/RecentPaintings.h"

#include "session/KeyedFile.h"
#include "session/Thumbnail.h"
#include "storage/AtomicFile.h"
#include "storage/FileText.h"
#include "storage/PictureWriters.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <numeric>

#include <unistd.h>

namespace gridora {

namespace {

constexpr std::string_view EntryKind = "Gridora Creator recent painting 1";
constexpr std::string_view NamePrefix = "painting-";
constexpr std::string_view NameSuffix = ".recent";

std::string entryFileName(std::uint64_t sequence)
{
    char name[64];
    std::snprintf(name, sizeof name, "painting-%010llu-%ld.recent", static_cast<unsigned long long>(sequence),
                  static_cast<long>(::getpid()));
    return name;
}

bool allDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The sequence of an entry file name "painting-<sequence>-<process>.recent"; nothing for
// any other name.
std::optional<std::uint64_t> sequenceOf(std::string_view name)
{
    if (!name.starts_with(NamePrefix) || !name.ends_with(NameSuffix))
        return std::nullopt;
    name = name.substr(NamePrefix.size(), name.size() - NamePrefix.size() - NameSuffix.size());
    const std::size_t dash = name.find('-');
    if (dash == std::string_view::npos || !allDigits(name.substr(0, dash)) || !allDigits(name.substr(dash + 1)))
        return std::nullopt;
    std::uint64_t sequence = 0;
    const auto parsed = std::from_chars(name.data(), name.data() + dash, sequence);
    if (parsed.ec != std::errc())
        return std::nullopt;
    return sequence;
}

} // namespace

RecentEntry makeRecentEntry(KeptPainting painting, const Bitmap32& picture, std::optional<std::int64_t> time)
{
    RecentEntry entry;
    entry.painting = std::move(painting);
    entry.time = time.value_or(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
    entry.thumbnail = pngBytes(makeThumbnail(picture));
    return entry;
}

std::string recentEntryBytes(const RecentEntry& entry)
{
    KeyedFile file;
    file.set("time", std::to_string(entry.time));
    writeKeptPainting(entry.painting, file);
    if (!entry.thumbnail.empty())
        file.attach("thumbnail", entry.thumbnail);
    return file.bytes(EntryKind);
}

FileResult parseRecentEntry(std::string_view bytes, const std::string& label, RecentEntry& entry)
{
    KeyedFile file;
    if (FileResult parsed = parseKeyedFile(bytes, EntryKind, label, file); !parsed)
        return parsed;
    RecentEntry read;
    const std::string* time = file.field("time");
    const auto parsedTime =
        time ? std::from_chars(time->data(), time->data() + time->size(), read.time) : std::from_chars_result{};
    if (!time || time->empty() || parsedTime.ec != std::errc() || parsedTime.ptr != time->data() + time->size())
        return FileResult::failure(label + ": the time is missing or damaged");
    if (FileResult kept = readKeptPainting(file, label, read.painting); !kept)
        return kept;
    if (const std::string* thumbnail = file.block("thumbnail"))
        read.thumbnail = *thumbnail;
    entry = std::move(read);
    return FileResult::success();
}

RecentPaintings::RecentPaintings(std::filesystem::path folder, int maxEntries, std::size_t maxBytes)
    : folder(std::move(folder)), maxEntries(std::max(maxEntries, 1)), maxBytes(maxBytes)
{
}

std::vector<std::string> RecentPaintings::load()
{
    entries.clear();
    dropped.clear();
    nextSequence = 1;
    position = 0;

    std::vector<std::pair<std::uint64_t, std::filesystem::path>> files;
    std::error_code error;
    std::filesystem::directory_iterator item(folder, error);
    for (; !error && item != std::filesystem::directory_iterator(); item.increment(error))
        if (const auto sequence = sequenceOf(item->path().filename().string())) {
            files.emplace_back(*sequence, item->path());
            nextSequence = std::max(nextSequence, *sequence + 1);
        }
    std::sort(files.begin(), files.end());

    std::vector<std::string> notes;
    if (error && error != std::errc::no_such_file_or_directory)
        notes.push_back(folder.string() + ": " + error.message());
    for (const auto& [sequence, file] : files) {
        std::string bytes;
        std::string reason;
        if (readFileText(file, bytes, reason, maxBytes) != ReadStatus::Read) {
            notes.push_back(file.string() + ": " + (reason.empty() ? "the file has gone" : reason));
            continue;
        }
        Stored stored;
        if (FileResult parsed = parseRecentEntry(bytes, file.string(), stored.entry); !parsed) {
            notes.push_back(parsed.message);
            continue;
        }
        stored.file = file;
        stored.sequence = sequence;
        stored.bytes = bytes.size();
        entries.push_back(std::move(stored));
    }
    position = size();
    dropBeyondLimits();
    return notes;
}

FileResult RecentPaintings::add(RecentEntry entry)
{
    Stored stored;
    stored.entry = std::move(entry);
    stored.sequence = nextSequence++;
    stored.file = folder / entryFileName(stored.sequence);
    const std::string bytes = recentEntryBytes(stored.entry);
    stored.bytes = bytes.size();

    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // A new file of its own: whole or absent after a crash, and not worth a disk flush on
    // every new painting (a slider drag makes many).
    AtomicFile out(stored.file, AtomicFile::Durability::Unsynced);
    if (out.open())
        out.write(bytes);
    const FileResult written = out.commit();
    const bool pastEnd = position >= size();
    entries.push_back(std::move(stored));
    if (pastEnd)
        position = size();
    dropBeyondLimits();
    for (const std::filesystem::path& file : dropped)
        std::filesystem::remove(file, error);
    dropped.clear();
    return written;
}

std::size_t RecentPaintings::bytes() const
{
    return std::accumulate(entries.begin(), entries.end(), std::size_t(0),
                           [](std::size_t sum, const Stored& s) { return sum + s.bytes; });
}

FileResult RecentPaintings::restore(int i, Painting& painting, ControlValues& values) const
{
    const Stored& stored = entries[std::size_t(i)];
    return restoreKeptPainting(stored.entry.painting, stored.file.string(), painting, values);
}

void RecentPaintings::dropBeyondLimits()
{
    std::size_t total = bytes();
    std::size_t drop = 0;
    while (entries.size() - drop > std::size_t(maxEntries) || (total > maxBytes && entries.size() - drop > 1)) {
        total -= entries[drop].bytes;
        ++drop;
    }
    if (drop == 0)
        return;
    for (std::size_t i = 0; i < drop; ++i)
        dropped.push_back(entries[i].file);
    entries.erase(entries.begin(), entries.begin() + std::ptrdiff_t(drop));
    position = position < int(drop) ? size() : std::min(position - int(drop), size());
}

void RecentPaintings::setCursor(int i)
{
    position = std::clamp(i, 0, size());
}

std::optional<int> RecentPaintings::previous()
{
    if (position <= 0 || entries.empty())
        return std::nullopt;
    return --position;
}

std::optional<int> RecentPaintings::next()
{
    if (position + 1 >= size())
        return std::nullopt;
    return ++position;
}

} // namespace gridora
