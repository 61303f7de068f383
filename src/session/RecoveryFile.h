#pragma once

#include "painting/Bitmap32.h"
#include "painting/ControlValues.h"
#include "painting/PaintingModel.h"
#include "session/OwnerLock.h"
#include "storage/FileResult.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gridora {

// The recovery file keeps the working painting with its edits so that it survives a
// crash: its area table as project text, its type and seed, every control value, and
// its picture too when the table does not redraw it exactly.

// The file's bytes. `tables` may be a tablesCopy made on the window's thread (its
// picture is not read); `picture` is a copy of the painting's picture, or nullptr when
// it is known to be the redraw of the table. Reads nothing else, so it can run on a
// worker thread while the window goes on; it redraws the table once to compare. `seed`
// is the generator state the painting was made from, if it has one (a painting read
// from a project has none), given back by readRecoveryFile.
std::string recoveryText(const Painting& tables, const ControlValues& values, const Bitmap32* picture,
                         std::optional<std::uint32_t> seed = std::nullopt);

// Writes the bytes in place of the file in one step, synced to the disk, creating the
// folder. On failure "file: reason" and the previous file stays whole.
FileResult writeRecoveryFile(const std::filesystem::path& file, std::string_view text);

// Reads the file back into the painting and the values: picture and tables byte for
// byte, values exactly. All or nothing: a missing, unreadable or damaged file gives
// "file: reason" and changes neither. `seed`, when given, gets the seed the file was
// written with (none from files without one).
FileResult readRecoveryFile(const std::filesystem::path& file, Painting& painting, ControlValues& values,
                            std::optional<std::uint32_t>* seed = nullptr);

// Removes the file (at a normal exit); a file that is already gone is no failure.
FileResult removeRecoveryFile(const std::filesystem::path& file);

class RecentPaintings;
struct RecoveryFinding;

// Every running program has a recovery file of its own in the recovery folder,
// "working-painting-<process>-<unique>.gridora", and holds the lock file beside it
// ("<the same name>.lock") while it runs. The system lets go of the lock when the program
// ends, normally or not; so a recovery file whose lock nobody holds was left by a program
// that did not end normally, and only such files are offered back.

// This program's recovery file: claimed at start, written after each change, removed at
// a normal exit. The lock is held from the claim on, so no other program offers the file.
class RecoveryClaim
{
public:
    // Claims a name of its own in `folder` (made when missing) and locks it; the file
    // itself is first written by save(). claimed() says whether that worked.
    explicit RecoveryClaim(const std::filesystem::path& folder);

    // Success, or "lock file: reason" when no lock could be taken (save() then fails too).
    const FileResult& claimed() const { return claim; }
    const std::filesystem::path& file() const { return own; }
    // Writes the text (recoveryText) in place of the file in one step, synced. On failure
    // "file: reason" and the previous file stays whole. Safe on a worker thread while the
    // claim lives (one save at a time).
    FileResult save(std::string_view text) const;
    // A normal exit: removes the file, then its lock file, and gives up the claim. Touches
    // no other program's file.
    FileResult release();

private:
    FileResult claim;
    std::filesystem::path own;
    OwnerLock lock;
};

// A recovery file whose program ended without removing it, taken over by this program:
// its lock is held from now on, so a second program starting meanwhile does not offer it
// too. Nothing is removed until the user has answered (forget() or moveToRecent()); one
// that is let go unanswered is offered again at the next start.
class OrphanedRecovery
{
public:
    const std::filesystem::path& file() const { return path; }
    // When the painting was last saved: the file's time, seconds since 1970 (UTC).
    std::int64_t savedAt() const { return saved; }
    // Reads the painting and its values back (readRecoveryFile): all or nothing.
    FileResult read(Painting& painting, ControlValues& values) const;
    // The painting is back (or not wanted): removes the file and its lock file.
    FileResult forget();
    // Keeps the painting on the recent list, then removes the file; the file stays (and
    // the reason is returned) when the painting cannot be read or its entry not written.
    FileResult moveToRecent(RecentPaintings& recent);

private:
    friend RecoveryFinding findOrphanedRecoveries(const std::filesystem::path& folder);

    std::filesystem::path path;
    std::int64_t saved = 0;
    OwnerLock lock;
};

// What the recovery folder holds at start.
struct RecoveryFinding
{
    // Files of programs that ended without removing them, newest first; this program
    // holds their locks.
    std::vector<OrphanedRecovery> orphans;
    // "path: reason" for each recovery path that cannot be offered (a folder, a file that
    // cannot be read or is no recovery file). Each is reported once: a note beside it
    // ("<name>.unreadable") keeps it from being reported again.
    std::vector<std::string> problems;
};

// Looks through the recovery folder: the files whose owner has ended (the old single
// "working-painting.gridora", which has no owner, among them), and the problems. Files
// of running programs are left alone. Reads a file's header and runs its checksum over
// the rest a piece at a time (a damaged file is a problem, reported once, never an
// orphan); refuses a file larger than RecoveryFileLimit without reading it. Lock files left without a recovery
// file by ended programs are removed. A missing folder finds nothing.
RecoveryFinding findOrphanedRecoveries(const std::filesystem::path& folder);

// The largest recovery file that is read.
inline constexpr std::uint64_t RecoveryFileLimit = std::uint64_t(512) << 20;

// How long ago `savedAt` was at `now` (both seconds since 1970), in words: "less than a
// minute", "5 minutes", "1 hour", "3 days".
std::string ageText(std::int64_t savedAt, std::int64_t now);

} // namespace gridora
