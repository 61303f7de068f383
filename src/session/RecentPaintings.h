#pragma once

#include "painting/Bitmap32.h"
#include "session/KeptPainting.h"
#include "session/Thumbnail.h"
#include "storage/FileResult.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace gridora {

// One painting of the recent-paintings list.
struct RecentEntry
{
    KeptPainting painting;
    std::int64_t time = 0;  // when it was put on the list, seconds since 1970 (UTC)
    std::string thumbnail;  // PNG, at most ThumbnailSide pixels on its longer side

    friend bool operator==(const RecentEntry&, const RecentEntry&) = default;
};

// The entry for a painting about to be replaced: the kept painting, a thumbnail of its
// picture and the time (now when not given).
RecentEntry makeRecentEntry(KeptPainting painting, const Bitmap32& picture, std::optional<std::int64_t> time = {});

// The paintings the user had before the current one, oldest first, newest last, kept in
// one folder with one file per entry ("painting-<sequence>-<process>.recent", written
// atomically). Several programs may share the folder: each takes its sequence under a
// lock on the folder, one past every entry file there, so the sequence orders the
// entries of all programs alike; the process id keeps two programs from writing the same
// name. The folder holds at most `maxEntries` entries and `maxBytes` bytes of entry files
// whoever wrote them: adding removes the oldest files beyond either limit (the newest is
// always kept), and only once the new entry's file is written. A program removes only
// files it has shown (read by load()) or written itself, and none that another running
// program wrote in the last ProtectedAge: a painting another program kept as it closed
// stays until a program has loaded it. A cursor marks the entry the shown painting came
// from, for stepping back and forth; it is past the end (size()) while the shown painting
// is on no entry. To step back from such a painting without losing it, add it first, put
// the cursor on it (setCursor(size() - 1)), then call previous().
//
// Only the header and the thumbnail of each entry are held in memory: at(i).painting has
// the values, type and seed, while the project text and the picture stay in the file
// until restore() reads it.
class RecentPaintings
{
public:
    static constexpr int DefaultMaxEntries = 100;
    static constexpr std::size_t DefaultMaxBytes = std::size_t(64) << 20;
    // How long an entry written by another running program is safe from removal.
    static constexpr std::chrono::minutes ProtectedAge{10};

    explicit RecentPaintings(std::filesystem::path folder, int maxEntries = DefaultMaxEntries,
                             std::size_t maxBytes = DefaultMaxBytes);

    // Replaces the list by the entries in the folder: every file named as above, in the
    // order of their sequence (then their name). Reads each file's header and thumbnail only; a file larger
    // than maxBytes is refused before it is read. A damaged or unreadable file is skipped
    // and left as it is; the result holds one note "file: reason" for each. Entries beyond
    // the limits are left out (the oldest first) and their files removed at the next add().
    // The temporary files of writers that died are removed. A missing folder is an empty
    // list. The cursor goes past the end.
    std::vector<std::string> load();

    // Writes the entry's file (creating the folder), then appends the entry, removes the
    // oldest files of the folder beyond the limits as far as this list may (see above)
    // and drops the oldest entries of the list beyond them. When the file cannot be written
    // nothing changes, neither the list, nor the cursor, nor the folder, and the result
    // names the file and the reason. The cursor keeps its entry, or stays past the end; it
    // goes past the end when its entry is dropped.
    FileResult add(RecentEntry entry);
    // Puts `entry` in place of the entry `id` (a continuous change keeps only its last
    // painting): the new file is written first, and only then is the old one removed and
    // the new entry appended as the newest. A cursor on the old entry moves to the new one.
    // An unknown id adds. On failure nothing changes, as for add().
    FileResult replace(std::uint64_t id, RecentEntry entry);

    int size() const { return int(entries.size()); }
    // Entry i, 0 = oldest .. size() - 1 = newest (its project text and picture not read).
    const RecentEntry& at(int i) const { return entries[std::size_t(i)].entry; }
    // The file entry i is kept in.
    const std::filesystem::path& fileOf(int i) const { return entries[std::size_t(i)].file; }
    // A name of entry i that stays the same while other entries come and go, and the index
    // of the entry of that name (nothing once it has left the list).
    std::uint64_t idOf(int i) const { return entries[std::size_t(i)].sequence; }
    std::optional<int> indexOf(std::uint64_t id) const;
    // Bytes of the entry files on the list.
    std::size_t bytes() const;
    // Reads entry i's file and brings its painting back into the painting and the values
    // (restoreKeptPainting). A file that is gone, damaged or no longer the entry's gives
    // "file: reason" and changes neither. The cursor does not move.
    FileResult restore(int i, Painting& painting, ControlValues& values) const;

    // The entry the shown painting came from, or size() when it is on no entry.
    int cursor() const { return position; }
    // Puts the cursor on entry i (0..size(); size() = on no entry).
    void setCursor(int i);
    // The entry before (back) or after the cursor, without moving it; nothing at either
    // end (after: also when the cursor is past the end).
    std::optional<int> neighbour(bool back) const;
    // Moves the cursor to the entry before it and returns that entry's index; nothing when
    // the cursor is on the oldest entry (or the list is empty).
    std::optional<int> previous();
    // Moves the cursor to the entry after it and returns that index; nothing when the
    // cursor is on the newest entry or past the end.
    std::optional<int> next();

private:
    struct Stored
    {
        RecentEntry entry;  // without the project text and the picture
        std::filesystem::path file;
        std::uint64_t sequence = 0;
        std::size_t bytes = 0;
    };

    FileResult write(RecentEntry& entry, Stored& stored);
    // Removes the files beyond the limits that this list may remove, with their entries.
    void trimFolder();
    // Drops the oldest entries of the list beyond the limits; their files stay.
    void dropBeyondLimits();
    void removeDropped();
    void eraseEntry(int i);

    std::filesystem::path folder;
    int maxEntries;
    std::size_t maxBytes;
    std::vector<Stored> entries;
    std::vector<std::filesystem::path> dropped;  // files of replaced entries, removed once the new one is written
    std::set<std::filesystem::path> known;       // entry files this list has loaded or written
    std::set<std::filesystem::path> unreadable;  // entry files load() could not read: left alone
    std::uint64_t nextSequence = 1;
    int position = 0;
};

// The bytes of an entry file, and reading them back ("<label>: reason" on failure,
// `entry` unchanged). The thumbnail is checked (checkThumbnail), not decoded.
std::string recentEntryBytes(const RecentEntry& entry);
FileResult parseRecentEntry(std::string_view bytes, const std::string& label, RecentEntry& entry);

// Reads only the header and the thumbnail of an entry file: `entry` gets its time,
// thumbnail and painting without the project text and picture. Refuses a file larger than
// `sizeLimit` before reading it. "file: reason" on failure, `entry` unchanged.
FileResult readRecentEntryHeader(const std::filesystem::path& file, std::uint64_t sizeLimit, RecentEntry& entry,
                                 std::uint64_t& fileSize);

} // namespace gridora
