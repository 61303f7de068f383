/*
 * Keeps the recent-paintings list as one file per entry in a folder that programs may share, with
 * an in-memory list of entry headers and a cursor. add() and replace() run under FolderLock.
 * write() takes a sequence one past every entry file in the folder and writes the file atomically.
 * Then trimFolder() deletes old files beyond the limits, dropBeyondLimits() shortens the in-memory
 * list, and removeDropped() deletes the files of replaced entries. The sets known and unreadable
 * decide which files trimFolder() may delete. Entry files are read back through
 * readRecentEntryHeader for the list, and through parseRecentEntry in restore() for the whole
 * painting.
 */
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

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace gridora {

namespace {

constexpr std::string_view EntryKind = "Gridora Creator recent painting 1";
constexpr std::string_view NamePrefix = "painting-";
constexpr std::string_view NameSuffix = ".recent";

std::string entryFileName(std::uint64_t sequence)
{
    char name[64];
    // The sequence is zero-padded to ten digits and followed by this process's id: sequence 42 in
    // process 1234 gives "painting-0000000042-1234.recent", the form entryNameOf reads back.
    std::snprintf(name, sizeof name, "painting-%010llu-%ld.recent", static_cast<unsigned long long>(sequence),
                  static_cast<long>(::getpid()));
    return name;
}

bool allDigits(std::string_view text)
{
    // Empty text is refused, so a name such as "painting--5.recent" has no entry name.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The sequence and the writer's process of an entry file name
// "painting-<sequence>-<process>.recent"; nothing for any other name.
struct EntryName
{
    std::uint64_t sequence = 0;
    long process = 0;
};

std::optional<EntryName> entryNameOf(std::string_view name)
{
    if (!name.starts_with(NamePrefix) || !name.ends_with(NameSuffix))
        return std::nullopt;
    // The prefix and suffix cannot overlap, so this length never goes below zero; what remains is
    // e.g. "0000000042-1234", split at the first dash, so a second dash puts a non-digit after it
    // and the name is refused.
    name = name.substr(NamePrefix.size(), name.size() - NamePrefix.size() - NameSuffix.size());
    const std::size_t dash = name.find('-');
    if (dash == std::string_view::npos || !allDigits(name.substr(0, dash)) || !allDigits(name.substr(dash + 1)))
        return std::nullopt;
    EntryName parsed;
    // from_chars fails on a number too large for its type, so such a name is no entry either.
    if (std::from_chars(name.data(), name.data() + dash, parsed.sequence).ec != std::errc() ||
        std::from_chars(name.data() + dash + 1, name.data() + name.size(), parsed.process).ec != std::errc())
        return std::nullopt;
    return parsed;
}

// An exclusive lock on the folder itself, waited for and held while the object lives:
// programs sharing the folder take their sequence numbers and trim the folder one at a
// time. Without it (a file system without locks) names still differ by process.
class FolderLock
{
public:
    explicit FolderLock(const std::filesystem::path& folder)
        : fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        // When the folder cannot be opened fd stays negative and nothing is locked; flock is
        // retried only when a signal interrupted it.
        if (fd >= 0)
            while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~FolderLock()
    {
        // Closing the descriptor releases the flock lock.
        if (fd >= 0)
            ::close(fd);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd;
};

// An entry file found in the folder.
struct FolderEntry
{
    std::uint64_t sequence = 0;
    long process = 0;
    std::filesystem::path file;
};

// Every file named as an entry, oldest first: by sequence, then by name.
std::vector<FolderEntry> entriesIn(const std::filesystem::path& folder, std::error_code& error)
{
    std::vector<FolderEntry> found;
    // An error opening or stepping through the folder ends the loop and stays in `error` for the
    // caller; the entries found until then are still returned, sorted.
    std::filesystem::directory_iterator item(folder, error);
    for (; !error && item != std::filesystem::directory_iterator(); item.increment(error))
        if (const auto name = entryNameOf(item->path().filename().string()))
            found.push_back({name->sequence, name->process, item->path()});
    std::sort(found.begin(), found.end(), [](const FolderEntry& a, const FolderEntry& b) {
        // Two programs writing without a lock may take the same sequence; the file name then
        // decides, so every program sorts them alike.
        return a.sequence != b.sequence ? a.sequence < b.sequence : a.file < b.file;
    });
    return found;
}

// Whether another program that still runs wrote `entry` within the protection time: it
// may be the painting that program has just put on its list.
bool freshFromAnotherLiveProgram(const FolderEntry& entry)
{
    // This program's own entries are never protected, and kill with zero or a negative id
    // addresses more than one process.
    if (entry.process == long(::getpid()) || entry.process <= 0)
        return false;
    // Signal 0 only checks the process: success, or EPERM for a process of another user, both mean
    // it runs.
    const bool runs = ::kill(pid_t(entry.process), 0) == 0 || errno == EPERM;
    if (!runs)
        return false;
    std::error_code error;
    const auto written = std::filesystem::last_write_time(entry.file, error);
    // A file whose write time cannot be read counts as fresh, so it is kept.
    return error || std::filesystem::file_time_type::clock::now() - written < RecentPaintings::ProtectedAge;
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
    // An empty thumbnail is left out of the file, and parseRecentEntry then leaves the field
    // empty.
    if (!entry.thumbnail.empty())
        file.attach("thumbnail", entry.thumbnail);
    return file.bytes(EntryKind);
}

namespace {

// What the list holds of an entry: everything but the project text and the picture.
RecentEntry headerOf(RecentEntry entry)
{
    // shrink_to_fit after clear asks to release the buffers, so the list holds only the small
    // header of each entry.
    entry.painting.project.clear();
    entry.painting.project.shrink_to_fit();
    entry.painting.picture.clear();
    entry.painting.picture.shrink_to_fit();
    return entry;
}

// The entry's own fields, from a file whose kept painting has been read.
FileResult readEntryFields(const KeyedFile& file, const std::string& label, RecentEntry& read)
{
    const std::string* time = file.field("time");
    const auto parsedTime =
        time ? std::from_chars(time->data(), time->data() + time->size(), read.time) : std::from_chars_result{};
    // The ptr check refuses trailing text such as "12x", and the empty check refuses a blank
    // field.
    if (!time || time->empty() || parsedTime.ec != std::errc() || parsedTime.ptr != time->data() + time->size())
        return FileResult::failure(label + ": the time is missing or damaged");
    return readKeptPainting(file, label, read.painting);
}

} // namespace

FileResult parseRecentEntry(std::string_view bytes, const std::string& label, RecentEntry& entry)
{
    KeyedFile file;
    if (FileResult parsed = parseKeyedFile(bytes, EntryKind, label, file); !parsed)
        return parsed;
    // Fields are read into a local entry and moved into `entry` only once every check has passed,
    // so a failure leaves it unchanged.
    RecentEntry read;
    if (FileResult fields = readEntryFields(file, label, read); !fields)
        return fields;
    if (const std::string* thumbnail = file.block("thumbnail")) {
        if (FileResult checked = checkThumbnail(*thumbnail, label); !checked)
            return checked;
        read.thumbnail = *thumbnail;
    }
    entry = std::move(read);
    return FileResult::success();
}

FileResult readRecentEntryHeader(const std::filesystem::path& path, std::uint64_t sizeLimit, RecentEntry& entry,
                                 std::uint64_t& fileSize)
{
    const std::string label = path.string();
    KeyedFile file;
    std::vector<KeyedBlockPlace> places;
    if (FileResult header = readKeyedHeader(path, EntryKind, sizeLimit, file, places); !header)
        return header;
    RecentEntry read;
    if (FileResult fields = readEntryFields(file, label, read); !fields)
        return fields;
    const auto thumbnail = std::find_if(places.begin(), places.end(),
                                        [](const KeyedBlockPlace& place) { return place.name == "thumbnail"; });
    if (thumbnail != places.end()) {
        // Of the file's blocks only the thumbnail is read here, within ThumbnailBytesLimit.
        if (FileResult block = readKeyedBlock(path, *thumbnail, ThumbnailBytesLimit, read.thumbnail); !block)
            return block;
        if (FileResult checked = checkThumbnail(read.thumbnail, label); !checked)
            return checked;
    }
    // The file's size is taken as where its last listed block ends; a file with no blocks counts
    // as 0 bytes.
    fileSize = places.empty() ? 0 : places.back().offset + places.back().length;
    entry = std::move(read);
    return FileResult::success();
}

RecentPaintings::RecentPaintings(std::filesystem::path folder, int maxEntries, std::size_t maxBytes)
    : folder(std::move(folder)), maxEntries(std::max(maxEntries, 1)), maxBytes(maxBytes)
{
}

std::vector<std::string> RecentPaintings::load()
{
    // Everything learnt from an earlier load or add is forgotten, including which files this list
    // may remove.
    entries.clear();
    dropped.clear();
    known.clear();
    unreadable.clear();
    nextSequence = 1;
    position = 0;
    // A writer killed where files cannot be written unnamed left its temporary behind;
    // entry names are never used twice, so no later write of the same name removes it.
    removeStaleTemporariesIn(folder, NameSuffix);

    std::error_code error;
    const std::vector<FolderEntry> files = entriesIn(folder, error);
    std::vector<std::string> notes;
    // A missing folder is no error: the list stays empty and no note is added.
    if (error && error != std::errc::no_such_file_or_directory)
        notes.push_back(folder.string() + ": " + error.message());
    for (const FolderEntry& found : files) {
        // Unreadable files raise the sequence too, so a new entry never takes the number of a
        // damaged file.
        nextSequence = std::max(nextSequence, found.sequence + 1);
        Stored stored;
        std::uint64_t size = 0;
        if (FileResult read = readRecentEntryHeader(found.file, maxBytes, stored.entry, size); !read) {
            notes.push_back(read.message);
            // The file goes into unreadable, not known, so trimFolder() neither counts it nor
            // removes it.
            unreadable.insert(found.file);
            continue;
        }
        stored.file = found.file;
        stored.sequence = found.sequence;
        stored.bytes = std::size_t(size);
        known.insert(found.file);
        entries.push_back(std::move(stored));
    }
    // The cursor goes past the end before dropping, and dropBeyondLimits() keeps it there: 103
    // entries with a limit of 100 drop 3 and leave it at 100.
    position = size();
    dropBeyondLimits();
    return notes;
}

FileResult RecentPaintings::write(RecentEntry& entry, Stored& stored)
{
    // The sequence follows every entry file in the folder, whichever program wrote it,
    // so that all programs agree which entry is the newest.
    std::error_code error;
    for (const FolderEntry& found : entriesIn(folder, error))
        nextSequence = std::max(nextSequence, found.sequence + 1);
    // With the folder lock held by add() and replace(), no program sharing that lock can take this
    // sequence between the scan and the write.
    stored.sequence = nextSequence++;
    stored.file = folder / entryFileName(stored.sequence);
    const std::string bytes = recentEntryBytes(entry);
    stored.bytes = bytes.size();
    // `entry` is moved from once its bytes are made, so callers must not use it afterwards.
    stored.entry = headerOf(std::move(entry));

    // A new file of its own: whole or absent after a crash, and not worth a disk flush on
    // every new painting (a slider drag makes many).
    AtomicFile out(stored.file, AtomicFile::Durability::Unsynced);
    if (out.open())
        out.write(bytes);
    FileResult written = out.commit();
    // Only a committed file becomes known, so a failed write leaves nothing that trimFolder()
    // would remove.
    if (written)
        known.insert(stored.file);
    return written;
}

FileResult RecentPaintings::add(RecentEntry entry)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // Held until add() returns, across the write, the trim and the removals.
    const FolderLock lock(folder);
    Stored stored;
    if (FileResult written = write(entry, stored); !written)
        return written;
    // Checked before the push: a cursor past the end moves to the new size and stays past the end,
    // while a cursor on an entry keeps that entry.
    const bool pastEnd = position >= size();
    entries.push_back(std::move(stored));
    if (pastEnd)
        position = size();
    // trimFolder() goes by the whole folder, dropBeyondLimits() by this list alone, and the files
    // of replaced entries go last.
    trimFolder();
    dropBeyondLimits();
    removeDropped();
    return FileResult::success();
}

FileResult RecentPaintings::replace(std::uint64_t id, RecentEntry entry)
{
    const std::optional<int> old = indexOf(id);
    if (!old)
        return add(std::move(entry));
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const FolderLock lock(folder);
    Stored stored;
    if (FileResult written = write(entry, stored); !written)
        return written;
    const int shown = position;
    // The old file is only queued: removeDropped() deletes it after the trim, once the new file
    // exists.
    dropped.push_back(entries[std::size_t(*old)].file);
    entries.erase(entries.begin() + *old);
    entries.push_back(std::move(stored));
    // Example with five entries and the old one at 1: a cursor on 1 moves to the new entry at 4, a
    // cursor at 3 moves to 2 where that entry now is, a cursor at 5 stays past the end, and a
    // cursor at 0 keeps its place.
    if (shown == *old)
        position = size() - 1;
    else if (shown > *old)
        position = shown - 1 + (shown >= size() ? 1 : 0);
    trimFolder();
    dropBeyondLimits();
    removeDropped();
    return FileResult::success();
}

void RecentPaintings::trimFolder()
{
    std::error_code error;
    std::vector<FolderEntry> files = entriesIn(folder, error);
    if (error)
        return;
    // Unreadable files are neither counted toward the limits nor removed.
    std::erase_if(files, [&](const FolderEntry& found) { return unreadable.contains(found.file); });
    // The newest entries within the limits stay, the newest always.
    std::size_t kept = 0, total = 0;
    std::size_t first = files.size();
    // Walks back from the newest: the first file is always kept, then each older one while the
    // count and the byte total stay within the limits. With maxEntries 2 and three files the two
    // newest stay and first ends at 1. A file whose size cannot be read counts as 0 bytes.
    while (first > 0) {
        std::error_code unsized;
        const auto size = std::filesystem::file_size(files[first - 1].file, unsized);
        const std::size_t bytes = unsized ? 0 : std::size_t(size);
        if (kept > 0 && (kept + 1 > std::size_t(maxEntries) || total + bytes > maxBytes))
            break;
        ++kept;
        total += bytes;
        --first;
    }
    // Of the older ones, only entries this list has shown or written go, and none that
    // another running program has just written.
    for (std::size_t i = 0; i < first; ++i) {
        const FolderEntry& found = files[i];
        if (!known.contains(found.file) || freshFromAnotherLiveProgram(found))
            continue;
        std::error_code ignored;
        // Removal errors are ignored, and the file leaves known either way.
        std::filesystem::remove(found.file, ignored);
        known.erase(found.file);
        const auto listed = std::find_if(entries.begin(), entries.end(),
                                         [&](const Stored& stored) { return stored.file == found.file; });
        // An entry still on the list goes with its file, and eraseEntry() keeps the cursor on the
        // right entry.
        if (listed != entries.end())
            eraseEntry(int(listed - entries.begin()));
    }
}

void RecentPaintings::eraseEntry(int i)
{
    entries.erase(entries.begin() + i);
    // Cursor 3 with entry 1 erased becomes 2, and a cursor past the end at 5 becomes 4, the new
    // size, so it stays past the end.
    if (position == i)
        position = size();
    else if (position > i)
        position = std::min(position - 1, size());
}

void RecentPaintings::removeDropped()
{
    std::error_code ignored;
    // Runs only after the new file is written, so an old file goes only once its replacement
    // exists.
    for (const std::filesystem::path& file : dropped) {
        std::filesystem::remove(file, ignored);
        known.erase(file);
    }
    dropped.clear();
}

std::optional<int> RecentPaintings::indexOf(std::uint64_t id) const
{
    for (int i = 0; i < size(); ++i)
        if (entries[std::size_t(i)].sequence == id)
            return i;
    return std::nullopt;
}

std::size_t RecentPaintings::bytes() const
{
    // Sums the sizes recorded at load or write, not the files' current sizes.
    return std::accumulate(entries.begin(), entries.end(), std::size_t(0),
                           [](std::size_t sum, const Stored& s) { return sum + s.bytes; });
}

FileResult RecentPaintings::restore(int i, Painting& painting, ControlValues& values) const
{
    const Stored& stored = entries[std::size_t(i)];
    const std::string label = stored.file.string();
    std::string bytes;
    std::string reason;
    // maxBytes is passed as the read limit, as load() passes it for the header.
    switch (readFileText(stored.file, bytes, reason, maxBytes)) {
    case ReadStatus::Read:
        break;
    case ReadStatus::Missing:
        return FileResult::failure(label + ": the file has gone");
    case ReadStatus::Failed:
        return FileResult::failure(label + ": " + reason);
    }
    RecentEntry read;
    if (FileResult parsed = parseRecentEntry(bytes, label, read); !parsed)
        return parsed;
    // The file's header must equal what the list holds; a file whose fields differ is refused
    // rather than restored.
    if (!(headerOf(read) == stored.entry))
        return FileResult::failure(label + ": the file no longer holds this painting");
    // The painting and the values reach restoreKeptPainting only after the file has passed every
    // check.
    return restoreKeptPainting(read.painting, label, painting, values);
}

void RecentPaintings::dropBeyondLimits()
{
    std::size_t total = bytes();
    std::size_t drop = 0;
    // Drops the oldest while the count exceeds maxEntries, or while the bytes exceed maxBytes and
    // more than one entry is left, so the newest always stays; a limit of 100 with 102 entries
    // drops 2.
    while (entries.size() - drop > std::size_t(maxEntries) || (total > maxBytes && entries.size() - drop > 1)) {
        total -= entries[drop].bytes;
        ++drop;
    }
    if (drop == 0)
        return;
    // The files stay until trimFolder() removes them: another program may still show them.
    entries.erase(entries.begin(), entries.begin() + std::ptrdiff_t(drop));
    // A cursor on a dropped entry goes past the end, and one on a kept entry shifts down by the
    // drop: 5 with 2 dropped gives 3.
    position = position < int(drop) ? size() : std::min(position - int(drop), size());
}

void RecentPaintings::setCursor(int i)
{
    // Values outside 0..size() are clamped: -1 gives 0.
    position = std::clamp(i, 0, size());
}

std::optional<int> RecentPaintings::neighbour(bool back) const
{
    if (back)
        return position > 0 && !entries.empty() ? std::optional(std::min(position, size()) - 1) : std::nullopt;
    return position + 1 < size() ? std::optional(position + 1) : std::nullopt;
}

std::optional<int> RecentPaintings::previous()
{
    // From past the end the cursor goes to the newest entry; on the oldest it stays where it is.
    if (position <= 0 || entries.empty())
        return std::nullopt;
    return --position;
}

std::optional<int> RecentPaintings::next()
{
    // Past the end, position + 1 exceeds size(), so nothing is returned.
    if (position + 1 >= size())
        return std::nullopt;
    return ++position;
}

} // namespace gridora
