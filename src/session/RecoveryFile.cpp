/*
 * Keeps the working painting of each running program in a recovery file of its own, guarded by a
 * lock file beside it, and finds the files whose owners ended without removing them. recoveryText
 * builds the keyed text, writeRecoveryFile stores it and readRecoveryFile restores it.
 * RecoveryClaim takes a fresh name and its lock at start and always writes through that name.
 * findOrphanedRecoveries takes the locks nobody holds, checks each file's header and checksum, and
 * hands out the passing files as OrphanedRecovery objects that keep those locks. A failing path is
 * named once and gets a ".unreadable" note beside it, which stops later reports until the path is
 * gone.
 */
#include "session/RecoveryFile.h"

#include "session/KeptPainting.h"
#include "session/KeyedFile.h"
#include "storage/AtomicFile.h"
#include "session/RecentPaintings.h"
#include "storage/FileText.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <memory>
#include <new>

#include <unistd.h>

namespace gridora {

namespace {

// The kind line checked by checkKeyedKind, parseKeyedFile, readKeyedHeader and checkKeyedChecksum;
// a file of another kind is refused.
constexpr std::string_view RecoveryKind = "Gridora Creator recovery 1";
constexpr std::string_view NameStem = "working-painting";
constexpr std::string_view FileSuffix = ".gridora";
constexpr std::string_view LockSuffix = ".lock";
// Beside a recovery path that has been reported as unreadable.
constexpr std::string_view ReportedSuffix = ".unreadable";
// The seed the painting was made from; absent when it has none.
constexpr std::string_view MadeWithSeedKey = "made with seed";

// Only the extension changes: "dir/working-painting-12-abc123.gridora" gives
// "dir/working-painting-12-abc123.lock". findOrphanedRecoveries reverses this for its lock list.
std::filesystem::path lockFileOf(const std::filesystem::path& file)
{
    return file.parent_path() / (file.stem().string() + std::string(LockSuffix));
}

// "working-painting.gridora" of older versions, or "working-painting-<anything>.gridora".
bool isRecoveryName(std::string_view name)
{
    // The stem holds no '.', so it cannot overlap the suffix, and the middle's length below cannot
    // underflow.
    if (!name.starts_with(NameStem) || !name.ends_with(FileSuffix))
        return false;
    const std::string_view middle = name.substr(NameStem.size(), name.size() - NameStem.size() - FileSuffix.size());
    // "working-painting.gridora" passes with an empty middle and "working-painting-x.gridora"
    // passes with "-x". "working-painting-.gridora" fails with only "-", and
    // "working-paintings.gridora" fails with "s".
    return middle.empty() || (middle.size() > 1 && middle[0] == '-');
}

std::int64_t secondsSince1970(std::filesystem::file_time_type time)
{
    // Measured from now on both clocks: not every standard library converts file times.
    const auto system = std::chrono::system_clock::now() +
                        std::chrono::duration_cast<std::chrono::system_clock::duration>(
                            time - std::filesystem::file_time_type::clock::now());
    return std::chrono::duration_cast<std::chrono::seconds>(system.time_since_epoch()).count();
}

// A name no other program uses: the process id, and letters from the clock and a counter.
std::string freshRecoveryStem()
{
    // Shared by every claim in the process, so two names made within one clock tick still differ.
    static std::atomic<std::uint64_t> counter{0};
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    // Multiplication binds tighter than ^, so the counter is spread out first and then mixed with
    // the clock's tick count.
    std::uint64_t mix = (counter.fetch_add(1) + 1) * 0x9E3779B97F4A7C15ull ^
                        std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    // The process id keeps the names of different programs apart; the letters keep the claims of
    // one program apart.
    std::string stem = std::string(NameStem) + "-" + std::to_string(::getpid()) + "-";
    // Six base-36 digits, lowest first: a mix of 37 gives 'b', 'b', then 'a' four times, "bbaaaa".
    for (int i = 0; i < 6; ++i, mix /= 36)
        stem += Letters[mix % 36];
    return stem;
}

} // namespace

// The seed goes under its own key as a decimal number. Without a seed the key is left out, and
// readRecoveryFile then reports no seed.
std::string recoveryText(const Painting& tables, const ControlValues& values, const Bitmap32* picture,
                         std::optional<std::uint32_t> seed)
{
    KeyedFile file;
    writeKeptPainting(keepTables(tables, values, picture), file);
    if (seed)
        file.set(std::string(MadeWithSeedKey), std::to_string(*seed));
    return file.bytes(RecoveryKind);
}

FileResult writeRecoveryFile(const std::filesystem::path& file, std::string_view text)
{
    // A folder that cannot be made is not reported here; the result is writeFileAtomically's
    // alone.
    std::error_code ignored;
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path(), ignored);
    return writeFileAtomically(file, text);
}

// `painting` and `values` are touched only by the final restoreKeptPainting, and `seed` only after
// that succeeds, so every earlier failure leaves all three as they were.
FileResult readRecoveryFile(const std::filesystem::path& file, Painting& painting, ControlValues& values,
                            std::optional<std::uint32_t>* seed)
{
    // The first line first: a file that is no recovery file is refused before it is read whole.
    if (FileResult kind = checkKeyedKind(file, RecoveryKind, RecoveryFileLimit); !kind)
        return kind;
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
    // Only a painting kept as a project table can be restored.
    if (kept.source != KeptPainting::Source::Project)
        return FileResult::failure(file.string() + ": the file holds no area table");
    std::optional<std::uint32_t> madeFrom;
    if (const std::string* text = content.field(MadeWithSeedKey)) {
        std::uint32_t number = 0;
        const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), number);
        // The whole text must be one unsigned number. "12x", "-1", an empty text or a value above
        // 4294967295 all fail.
        if (error != std::errc() || end != text->data() + text->size())
            return FileResult::failure(file.string() + ": the seed is damaged");
        madeFrom = number;
    }
    if (FileResult restored = restoreKeptPainting(kept, file.string(), painting, values); !restored)
        return restored;
    // Overwritten even when the file has no seed, so a caller's old seed never survives.
    if (seed)
        *seed = madeFrom;
    return FileResult::success();
}

FileResult removeRecoveryFile(const std::filesystem::path& file)
{
    std::error_code error;
    // With an error code, remove() returns false without an error for a path that does not exist,
    // so a file already gone is a success.
    std::filesystem::remove(file, error);
    if (error)
        return FileResult::failure(file.string() + ": " + error.message());
    return FileResult::success();
}

RecoveryClaim::RecoveryClaim(const std::filesystem::path& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::string reason;
    // A fresh name is taken at once; a few tries cover a lister holding a new lock file
    // for the moment it looks at it.
    for (int attempt = 0; attempt < 20; ++attempt) {
        own = folder / (freshRecoveryStem() + std::string(FileSuffix));
        if (lock.take(lockFileOf(own), reason))
            return;
        // An empty reason means another program holds that lock, so a new name is tried. A real
        // failure would recur with any name, so the loop stops.
        if (!reason.empty())
            break;
    }
    // After 20 held names the message names the last lock file tried.
    claim = FileResult::failure(reason.empty() ? lockFileOf(own).string() + ": the lock is held by another program"
                                               : reason);
}

FileResult RecoveryClaim::save(std::string_view text) const
{
    if (!claim)
        return FileResult::failure(own.string() + ": no recovery file could be claimed (" + claim.message + ")");
    // Written without the lock, the file would be offered as a crashed program's.
    if (!lock.held())
        return FileResult::failure(own.string() + ": the recovery file has been given up");
    return writeRecoveryFile(own, text);
}

// With no lock held there is nothing to do, so release can be called again safely.
FileResult RecoveryClaim::release()
{
    if (!lock.held())
        return FileResult::success();
    // The file goes before its lock, so that nobody sees it without an owner.
    FileResult removed = removeRecoveryFile(own);
    // When the removal fails the lock stays held, so no other program offers the file while this
    // one still owns it.
    if (removed)
        lock.removeAndRelease();
    return removed;
}

// No seed is asked for; only the painting and values come back.
FileResult OrphanedRecovery::read(Painting& painting, ControlValues& values) const
{
    return readRecoveryFile(path, painting, values);
}

FileResult OrphanedRecovery::forget()
{
    FileResult removed = removeRecoveryFile(path);
    // Same order as release: the lock is kept if the file could not be removed.
    if (removed)
        lock.removeAndRelease();
    return removed;
}

FileResult OrphanedRecovery::moveToRecent(RecentPaintings& recent)
{
    // The painting is made on the heap. A bad_alloc from reading, keeping or adding lands in the
    // catch with the file untouched.
    try {
        auto painting = std::make_unique<Painting>();
        ControlValues values;
        if (FileResult readBack = read(*painting, values); !readBack)
            return readBack;
        const KeptPainting kept = keepTables(*painting, values, &painting->WorkBitmap);
        if (FileResult added = recent.add(makeRecentEntry(kept, painting->WorkBitmap, saved)); !added)
            return added;
    } catch (const std::bad_alloc&) {
        return FileResult::failure(path.string() + ": not enough memory to keep the painting");
    }
    // Reached only once the recent entry was added; forget's own result is returned.
    return forget();
}

RecoveryFinding findOrphanedRecoveries(const std::filesystem::path& folder)
{
    RecoveryFinding found;
    std::vector<std::filesystem::path> files, locks, reported;
    std::error_code error;
    std::filesystem::directory_iterator item(folder, error);
    // Iteration stops at the first error, which is kept for the report below.
    for (; !error && item != std::filesystem::directory_iterator(); item.increment(error)) {
        const std::string name = item->path().filename().string();
        if (isRecoveryName(name))
            files.push_back(item->path());
        else if (name.starts_with(NameStem) && name.ends_with(LockSuffix))
            locks.push_back(item->path());
        else if (name.starts_with(NameStem) && name.ends_with(ReportedSuffix))
            reported.push_back(item->path());
    }
    // A note outlives nothing: once its path has gone, a new file of that name is offered.
    for (const std::filesystem::path& note : reported) {
        std::error_code ignored;
        const std::string named = note.string();
        // Stripping ".unreadable" gives the path the note was written for. symlink_status counts a
        // dangling link as present, so its note stays.
        if (!std::filesystem::exists(std::filesystem::symlink_status(named.substr(0, named.size() - ReportedSuffix.size()),
                                                                     ignored)))
            std::filesystem::remove(note, ignored);
    }
    // A missing folder finds nothing without naming a problem.
    if (error && error != std::errc::no_such_file_or_directory)
        found.problems.push_back(folder.string() + ": " + error.message());

    const auto reportOnce = [&](const std::filesystem::path& file, const std::string& reason) {
        found.problems.push_back(file.string() + ": " + reason);
        // The note's write result is ignored; a note that cannot be written lets the problem be
        // named again at the next start.
        writeFileAtomically(file.string() + std::string(ReportedSuffix), reason + "\n");
    };
    for (const std::filesystem::path& file : files) {
        std::error_code ignored;
        // A noted path is skipped before any lock is taken.
        if (std::filesystem::exists(file.string() + std::string(ReportedSuffix), ignored))
            continue;
        OrphanedRecovery orphan;
        std::string reason;
        // The lock is taken before the file is examined, so an owner that is still running is
        // never touched.
        if (!orphan.lock.take(lockFileOf(file), reason)) {
            // Held: its program runs. Otherwise the folder refuses a lock file: say so.
            if (!reason.empty())
                found.problems.push_back(reason);
            continue;
        }
        const auto status = std::filesystem::symlink_status(file, ignored);
        if (status.type() == std::filesystem::file_type::not_found) {
            orphan.lock.removeAndRelease();  // its program ended normally meanwhile
            continue;
        }
        if (status.type() != std::filesystem::file_type::regular) {
            reportOnce(file, status.type() == std::filesystem::file_type::directory
                                 ? "this is a folder, not a recovery file"
                                 : "this is not a regular file");
            orphan.lock.removeAndRelease();
            continue;
        }
        KeyedFile header;
        std::vector<KeyedBlockPlace> places;
        // The checksum of the whole file too: a damaged file is named once here, never offered.
        FileResult checked = readKeyedHeader(file, RecoveryKind, RecoveryFileLimit, header, places);
        // The checksum runs only when the header passed.
        if (checked)
            checked = checkKeyedChecksum(file, RecoveryKind, RecoveryFileLimit);
        if (!checked) {
            found.problems.push_back(checked.message);
            // The message already starts with the path, so it is stored as it is.
            writeFileAtomically(file.string() + std::string(ReportedSuffix), checked.message + "\n");
            orphan.lock.removeAndRelease();
            continue;
        }
        orphan.path = file;
        orphan.saved = secondsSince1970(std::filesystem::last_write_time(file, ignored));
        // Moved into the list with its lock still held.
        found.orphans.push_back(std::move(orphan));
    }
    // Larger times first, so the newest file leads.
    std::sort(found.orphans.begin(), found.orphans.end(),
              [](const OrphanedRecovery& a, const OrphanedRecovery& b) { return a.savedAt() > b.savedAt(); });

    // Lock files of programs that ended before their first save.
    for (const std::filesystem::path& lockFile : locks) {
        std::error_code ignored;
        const std::string stem = lockFile.filename().string();
        // "working-painting-12-abc.lock" maps to "working-painting-12-abc.gridora".
        const std::filesystem::path file =
            folder / (stem.substr(0, stem.size() - LockSuffix.size()) + std::string(FileSuffix));
        // A lock with a file belongs to that file and was handled above.
        if (std::filesystem::exists(file, ignored))
            continue;
        OwnerLock stale;
        std::string reason;
        // The file is checked again after the lock is taken, so a file that appeared in between
        // keeps its lock file.
        if (stale.take(lockFile, reason) && !std::filesystem::exists(file, ignored))
            stale.removeAndRelease();
    }
    return found;
}

std::string ageText(std::int64_t savedAt, std::int64_t now)
{
    // A save time in the future counts as no time at all.
    const std::int64_t seconds = std::max<std::int64_t>(now - savedAt, 0);
    const auto count = [](std::int64_t n, const char* unit) {
        return std::to_string(n) + " " + unit + (n == 1 ? "" : "s");
    };
    // Divisions truncate: 59 s gives "less than a minute", 90 s "1 minute", 3599 s "59 minutes",
    // 7200 s "2 hours". Up to 47 hours counts in hours; 172800 s (48 hours) gives "2 days".
    if (seconds < 60)
        return "less than a minute";
    if (seconds < 3600)
        return count(seconds / 60, "minute");
    if (seconds < 48 * 3600)
        return count(seconds / 3600, "hour");
    return count(seconds / 86400, "day");
}

} // namespace gridora
