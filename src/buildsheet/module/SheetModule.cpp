// The entry points of the build sheet module (see SheetModule.h); everything else in the
// module is hidden.
#include "buildsheet/BuildSheet.h"
#include "buildsheet/SheetModule.h"

#include <type_traits>

extern "C" __attribute__((visibility("default"))) void gridora_sheet_prepare_v1()
{
    gridora::sheet::ensureGuiApplication();
}

extern "C" __attribute__((visibility("default"))) bool gridora_sheet_write_v1(const gridora::BuildPlan& plan,
                                                                               const char* path,
                                                                               std::string& message)
{
    const gridora::sheet::SheetResult result = gridora::sheet::writeBuildSheet(plan, path);
    if (!result)
        message = result.message;
    return bool(result);
}

// The signatures must stay those the renderer calls them by.
static_assert(std::is_same_v<decltype(&gridora_sheet_prepare_v1), gridora::sheet::ModulePrepare>);
static_assert(std::is_same_v<decltype(&gridora_sheet_write_v1), gridora::sheet::ModuleWriteSheet>);
