/*
 * Finds the build sheet module at run time, opens it with dlopen and resolves its prepare and
 * write entry points. loadedModule runs load once through a function-local static, so
 * loadSheetModule and writeSheetWithModule share that single outcome, error text included. A
 * failed load is never retried. prepare runs once, right after both symbols resolve, and every
 * later write goes through the resolved write pointer under one mutex.
 */
#include "CliSheetModule.h"

#include "buildsheet/SheetModule.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <vector>

namespace gridora::cli {

namespace {

struct LoadedModule
{
    sheet::ModuleWriteSheet write = nullptr;
    std::string error;  // empty when loaded
};

std::vector<std::filesystem::path> moduleCandidates()
{
    // A set, non-empty variable replaces the search: only that path is tried, and it need not
    // exist beside the program.
    if (const char* named = std::getenv("GRIDORA_SHEET_MODULE"); named && *named)
        return {named};
    std::error_code ec;
    // If /proc/self/exe cannot be read there are no candidates, and the not-found message says it
    // looked beside the program.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return {};
    const std::filesystem::path folder = program.parent_path();
    return {folder / sheet::ModuleFileName,
            folder.parent_path() / sheet::ModuleInstalledFolder / sheet::ModuleFileName};
}

LoadedModule load()
{
    const std::vector<std::filesystem::path> candidates = moduleCandidates();
    std::string tried;
    for (const std::filesystem::path& file : candidates) {
        std::error_code ec;
        if (!std::filesystem::exists(file, ec)) {
            // Missing files only extend the list, comma-separated, that the final not-found
            // message names.
            tried += (tried.empty() ? "" : ", ") + file.string();
            continue;
        }
        // Never closed: Qt's application object lives until the process ends.
        void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        // A file that exists but will not open ends the search with dlerror's text; later
        // candidates are not tried.
        if (!handle)
            return {nullptr, file.string() + ": " + dlerror()};
        const auto prepare = reinterpret_cast<sheet::ModulePrepare>(dlsym(handle, sheet::ModulePrepareName));
        const auto write = reinterpret_cast<sheet::ModuleWriteSheet>(dlsym(handle, sheet::ModuleWriteSheetName));
        // Both symbols must resolve; a file lacking either is refused without calling prepare.
        if (!prepare || !write)
            return {nullptr, file.string() + ": not a build sheet module of this version"};
        prepare();
        return {write, {}};
    }
    return {nullptr, "the build sheet module " + std::string(sheet::ModuleFileName) + " was not found (looked for " +
                         (tried.empty() ? std::string("it beside the program") : tried) + ")"};
}

const LoadedModule& loadedModule()
{
    // The static is initialised once, even when several threads arrive at the same time, so a
    // failed load keeps its error for the whole run.
    static const LoadedModule module = load();
    return module;
}

} // namespace

std::string loadSheetModule()
{
    return loadedModule().error;
}

FileResult writeSheetWithModule(const BuildPlan& plan, const std::string& path)
{
    const LoadedModule& module = loadedModule();
    // write is null exactly when the load failed, so the load's error is given for every sheet
    // asked for.
    if (!module.write)
        return FileResult::failure(path + ": " + module.error);
    // Qt's painter and font engine serve one sheet at a time.
    static std::mutex oneAtATime;
    // The lock is held for the whole write, so callers on other threads wait until the current
    // sheet is finished.
    const std::lock_guard lock(oneAtATime);
    std::string message;
    if (!module.write(plan, path.c_str(), message))
        return FileResult::failure(message);
    return FileResult::success();
}

} // namespace gridora::cli
