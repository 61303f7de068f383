#pragma once

#include "painting/Bitmap32.h"
#include "painting/ControlValues.h"
#include "painting/PaintingModel.h"
#include "storage/FileResult.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace gridora {

// The recovery file keeps the working painting with its edits so that it survives a
// crash: its area table as project text, its type and seed, every control value, and
// its picture too when the table does not redraw it exactly.

// The file's bytes. `tables` may be a tablesCopy made on the window's thread (its
// picture is not read); `picture` is a copy of the painting's picture, or nullptr when
// it is known to be the redraw of the table. Reads nothing else, so it can run on a
// worker thread while the window goes on; it redraws the table once to compare.
std::string recoveryText(const Painting& tables, const ControlValues& values, const Bitmap32* picture);

// Writes the bytes in place of the file in one step, synced to the disk, creating the
// folder. On failure "file: reason" and the previous file stays whole.
FileResult writeRecoveryFile(const std::filesystem::path& file, std::string_view text);

// Reads the file back into the painting and the values: picture and tables byte for
// byte, values exactly. All or nothing: a missing, unreadable or damaged file gives
// "file: reason" and changes neither.
FileResult readRecoveryFile(const std::filesystem::path& file, Painting& painting, ControlValues& values);

// Removes the file (at a normal exit); a file that is already gone is no failure.
FileResult removeRecoveryFile(const std::filesystem::path& file);

} // namespace gridora
