#include "CliRun.h"

#include "CliPrint.h"
#include "CliSheet.h"

#include "painting/PaintingSize.h"
#include "session/PaintingDocument.h"
#include "storage/FileText.h"
#include "settings/SettingKeys.h"
#include "settings/ControlSettings.h"
#include "settings/DeliveredValues.h"

#include <filesystem>

namespace gridora::cli {

ControlValues deliveredDefaults()
{
    return gridora::deliveredDefaults();
}

ControlValues controlValuesFor(const CliOptions& options)
{
    return gridora::controlValuesFor(ValueRequest{options.settingsFile, options.settingsSection, options.settings,
                                                  options.beads, options.plates, options.size});
}

namespace {

// A settings file named on the command line must exist: a mistyped name would
// otherwise paint with the built-in defaults without a word.
bool settingsFileReadable(const CliOptions& options, std::ostream& err)
{
    if (!options.settingsFile)
        return true;
    std::string text, reason;
    const ReadStatus status = readFileText(*options.settingsFile, text, reason, std::size_t(16) << 20);
    if (status == ReadStatus::Read)
        return true;
    err << "gridora-cli: " << *options.settingsFile << ": "
        << (status == ReadStatus::Missing ? "no such file" : reason) << "\n";
    return false;
}

// Writes the pictures and the project; every file is tried even after a failure.
int writeResults(const CliOptions& options, PaintingDocument& document, const ControlValues& values,
                 std::ostream& err)
{
    // A printed size that does not go on the paper is refused before any file is written.
    const PrintPlan print = printPagesFor(options, document.painting().width, document.painting().height);
    if (!print.error.empty()) {
        err << "gridora-cli: " << print.error << "; nothing written\n";
        return ExitUsage;
    }
    int status = ExitOk;
    for (const std::string& file : options.outputs) {
        const FileResult result = document.writePicture(file);
        if (!result) {
            err << "gridora-cli: " << result.message << "\n";
            status = ExitFileError;
        }
    }
    if (options.writeProject) {
        const FileResult result = document.writeProject(*options.writeProject, values);
        if (!result) {
            err << "gridora-cli: " << result.message << "\n";
            status = ExitFileError;
        }
    }
    // The build plans count and draw the painting's pixels, and printing checks its
    // rectangles against them: only they need the picture whole.
    if (options.wantsPlateOutputs() || options.printPdf)
        document.drawPicture();
    if (writePlateOutputs(options, document.painting(), values, err) != ExitOk)
        status = ExitFileError;
    // The painting is printed with what it was made with (its palette, pen and edge).
    const PaintingValues& madeWith = document.madeWith() ? document.madeWith()->values : values;
    if (writePrintOutput(options, print.pages, document.painting(), madeWith, err) != ExitOk)
        status = ExitFileError;
    return status;
}

} // namespace

int runCli(const CliOptions& options, std::ostream& out, std::ostream& err)
{
    if (options.help) {
        out << usageText();
        return ExitOk;
    }
    if (!settingsFileReadable(options, err))
        return ExitFileError;
    const ControlValues values = controlValuesFor(options);
    if (const std::string error = plateOutputsUsageError(options, values); !error.empty()) {
        err << "gridora-cli: " << error << "\n";
        return ExitUsage;
    }
    // Pictures are painted from the area table a band of rows at a time as they are
    // written; no whole bitmap is made unless a build plan needs one.
    PaintingDocument document;
    document.setPictureMode(PictureMode::FromTables);
    if (options.seed)
        document.random().fixSeed(*options.seed);

    if (options.readProject) {
        // Reading replaces the painting and the values the project holds; nothing is written on failure.
        ControlValues projectValues = values;
        const FileResult read = document.readProject(*options.readProject, projectValues);
        if (!read) {
            err << "gridora-cli: " << read.message << "\n";
            return ExitFileError;
        }
        return writeResults(options, document, projectValues, err);
    }
    if (options.truchet) {
        document.createTruchet(values);
    } else if (document.create(values, values.reseed()) != PaintStatus::Painted) {
        err << "gridora-cli: the canvas of " << values.paintWidth << " x " << values.paintHeight
            << " pixels is too small for a Type 2 painting with pen width " << values.widthBar
            << "; nothing written\n";
        return ExitNotPainted;
    }
    return writeResults(options, document, values, err);
}

int cliMain(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err)
{
    const ParseOutcome parsed = parseCliArguments(arguments);
    if (!parsed.error.empty()) {
        err << "gridora-cli: " << parsed.error << "\n\n" << usageText();
        return ExitUsage;
    }
    return runCli(parsed.options, out, err);
}

} // namespace gridora::cli
