#pragma once

#include "plates/BuildPlan.h"
#include "storage/FileResult.h"

#include <string>

namespace gridora::cli {

// Loads the build sheet module (and with it Qt) the first time it is called; later calls
// give the first outcome. Call it on the main thread before any sheet is written.
// Returns an empty string when the module is ready, else why it is not: the module is
// looked for in the file GRIDORA_SHEET_MODULE names when that is set, else beside the
// running program and in ../lib/gridora-creator from its folder.
std::string loadSheetModule();

// Writes the build sheet of `plan` through the loaded module (loadSheetModule must have
// succeeded). Sheets are written one at a time, whichever thread asks.
FileResult writeSheetWithModule(const BuildPlan& plan, const std::string& path);

} // namespace gridora::cli
