#pragma once

#include "plates/BuildPlan.h"

#include <filesystem>
#include <functional>
#include <string>

namespace gridora::sheet {

// Told after each finished page (done of total, total = 1 + plates); returning false
// cancels the export.
using SheetProgress = std::function<bool(int done, int total)>;

struct SheetResult
{
    enum class Status { Written, Cancelled, Failed };
    Status status = Status::Written;
    std::string message;  // for Failed: "file: reason"

    explicit operator bool() const { return status == Status::Written; }
};

// Writes the build sheet of `plan` as a PDF: the cover page, then one page per plate in
// reading order. The file is written through a temporary file renamed into place, so a
// cancelled or failed export leaves an existing file of that name untouched.
// Creates the Qt GUI application text drawing needs when there is none yet (see
// ensureGuiApplication).
SheetResult writeBuildSheet(const BuildPlan& plan, const std::filesystem::path& path,
                            const SheetProgress& progress = {});

// Makes sure a QGuiApplication exists, creating one for the rest of the process on the
// offscreen platform unless QT_QPA_PLATFORM names another. The desktop program has
// its own application already, so this does nothing there.
void ensureGuiApplication();

} // namespace gridora::sheet
