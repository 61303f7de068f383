#pragma once

#include "plates/BuildPlan.h"

#include <string>

// The build sheet as a module that the renderer loads only when a sheet is asked for, so
// a run that writes pictures loads no Qt library. Both sides are built from the same
// sources; the entry names carry a version that changes with their signatures.
namespace gridora::sheet {

// Makes the sheet writer ready on the calling thread (the GUI application text drawing
// needs): called once, on the main thread, right after loading.
using ModulePrepare = void (*)();
// Writes the build sheet of `plan` to `path`; false with `message` ("file: reason") set
// on failure, and an existing file of that name untouched.
using ModuleWriteSheet = bool (*)(const BuildPlan& plan, const char* path, std::string& message);

inline constexpr const char* ModulePrepareName = "gridora_sheet_prepare_v1";
inline constexpr const char* ModuleWriteSheetName = "gridora_sheet_write_v1";
// The module's file: beside the renderer in the build folder, in lib/gridora-creator
// beside the bin folder when installed.
inline constexpr const char* ModuleFileName = "gridora-sheet.so";
inline constexpr const char* ModuleInstalledFolder = "lib/gridora-creator";

} // namespace gridora::sheet
