/*
 * Checks whether the baseplate outputs (parts list, wanted list, build sheet) can be made, then
 * writes them. The check runs first and, in builds with sheet support, loads the sheet module. The
 * writer makes one build plan and hands it to each asked-for writer in turn.
 */
#include "CliSheet.h"

#include "CliRun.h"

#include "plates/BuildPlan.h"
#include "plates/PartsFiles.h"

#ifdef GRIDORA_HAS_SHEET
#include "CliSheetModule.h"
#endif

namespace gridora::cli {

std::string plateOutputsUsageError(const CliOptions& options, const ControlValues& values)
{
    if (!options.wantsPlateOutputs())
        return {};
    // Index 0 and anything above BaseplateMax are refused here, before the table lookup below uses
    // the index.
    if (values.baseplate < 1 || values.baseplate > limits::BaseplateMax)
        return "--build-sheet, --parts and --wanted-list need a baseplate other than \"No baseplate\" "
               "(e.g. --set Baseplate=1)";
    if (options.wantedList && !isLegoBaseplate(values.baseplate))
        return "--wanted-list needs a LEGO baseplate (\"32 x 32 studs\" or \"48 x 48 studs\"), not \"" +
               std::string(BaseplateTable[std::size_t(values.baseplate)].caption) + "\"";
#ifndef GRIDORA_HAS_SHEET
    if (options.buildSheet)
        return "--build-sheet is not available: this build has no PDF support (Qt's GUI module)";
#else
    // The module (and Qt with it) is loaded here, on the main thread, only for a sheet.
    if (options.buildSheet)
        if (const std::string error = loadSheetModule(); !error.empty())
            return "--build-sheet is not available: " + error;
#endif
    return {};
}

int writePlateOutputs(const CliOptions& options, const Painting& painting, const ControlValues& values,
                      std::ostream& err)
{
    if (!options.wantsPlateOutputs())
        return ExitOk;
    // Without a plan none of the three files is written, and the single error is reported once.
    const BuildPlanResult made = makeBuildPlan(painting, values);
    if (!made.plan) {
        err << "gridora-cli: no build sheet: " << made.error << "\n";
        return ExitFileError;
    }
    const BuildPlan& plan = *made.plan;
    int status = ExitOk;
    // report records a failure without stopping: the later writers still run, and status stays
    // ExitFileError once any one of them has failed.
    auto report = [&](const std::string& message) {
        err << "gridora-cli: " << message << "\n";
        status = ExitFileError;
    };
    if (options.partsList)
        if (const FileResult r = writePartsCsv(plan, *options.partsList); !r)
            report(r.message);
    if (options.wantedList)
        if (const FileResult r = writeWantedList(plan.parts.total, plan.colours, *options.wantedList); !r)
            report(r.message);
#ifdef GRIDORA_HAS_SHEET
    if (options.buildSheet)
        if (const FileResult r = writeSheetWithModule(plan, *options.buildSheet); !r)
            report(r.message);
#endif
    return status;
}

} // namespace gridora::cli
