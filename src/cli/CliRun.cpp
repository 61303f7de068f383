#include "CliRun.h"

#include "CliBatch.h"
#include "CliLabels.h"
#include "CliManifest.h"
#include "CliNames.h"
#include "CliPlot.h"
#include "CliPrint.h"
#include "CliSheet.h"
#include "CliThumbnail.h"

#include "session/PaintingDocument.h"
#include "storage/FileText.h"

#include <filesystem>
#include <set>

namespace gridora::cli {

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

} // namespace

// Writes the pictures and the project; every file is tried even after a failure.
int writeResults(const CliOptions& options, PaintingDocument& document, const ControlValues& values,
                 std::ostream& out, std::ostream& err)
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
    // The build plans count and draw the painting's pixels: only they need the picture
    // whole (printing checks its rectangles against the rows a band at a time).
    if (options.wantsPlateOutputs())
        document.drawPicture();
    if (writePlateOutputs(options, document.painting(), values, err) != ExitOk)
        status = ExitFileError;
    // The painting is printed with what it was made with (its palette, pen and edge).
    const PaintingValues& madeWith = document.madeWith() ? document.madeWith()->values : values;
    if (writePrintOutput(options, print.pages, document.painting(), madeWith, err) != ExitOk)
        status = ExitFileError;
    if (writeAnimationOutput(options, document, err) != ExitOk)
        status = ExitFileError;
    if (writePlotOutputs(options, document, madeWith, out, err) != ExitOk)
        status = ExitFileError;
    if (options.labels)
        if (const FileResult result = writeLabels(document.painting(), madeWith, *options.labels); !result) {
            err << "gridora-cli: " << result.message << "\n";
            status = ExitFileError;
        }
    if (options.labelMask)
        if (const FileResult result = writeLabelMask(document.painting(), madeWith, *options.labelMask); !result) {
            err << "gridora-cli: " << result.message << "\n";
            status = ExitFileError;
        }
    return status;
}

int paintAndWrite(const CliOptions& options, const ControlValues& values, PaintingDocument& document,
                  std::optional<std::uint32_t> seed, std::uint64_t n, ManifestWriter* manifest, std::ostream& out,
                  std::ostream& err)
{
    if (seed)
        document.random().fixSeed(*seed);
    ControlValues madeWith = values;
    if (options.readProject) {
        // Reading replaces the painting and the values the project holds; nothing is written on failure.
        const FileResult read = document.readProject(*options.readProject, madeWith);
        if (!read) {
            err << "gridora-cli: " << read.message << "\n";
            return ExitFileError;
        }
    } else if (options.truchet) {
        document.createTruchet(values);
    } else if (document.create(values, values.reseed()) != PaintStatus::Painted) {
        err << "gridora-cli: the canvas of " << values.paintWidth << " x " << values.paintHeight
            << " pixels is too small for a Type 2 painting with pen width " << values.widthBar
            << "; nothing written\n";
        return ExitNotPainted;
    }
    const Painting& painting = document.painting();
    const PaintingNameFields fields{seed.value_or(painting.seed), n,
                                    options.truchet ? std::string("truchet") : std::to_string(int(painting.type)),
                                    painting.width, painting.height};
    const CliOptions named = withPaintingNames(options, fields);
    // A batch makes the folders its names lead to ('set/{type}/{seed}.png'); a single
    // run writes into folders that are there, so a mistyped folder is reported.
    if (options.isBatch())
        forEachOutputFile(named, [](const std::string& file) {
            std::error_code ignored;  // a folder that cannot be made fails the file's write
            std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ignored);
        });
    const int status = writeResults(named, document, madeWith, out, err);
    if (status != ExitOk || !manifest)
        return status;
    const ManifestRecord record = manifestRecordOf(named, document, madeWith, seed, n);
    if (const FileResult added = manifest->append(record); !added) {
        err << "gridora-cli: " << added.message << "\n";
        return ExitFileError;
    }
    return ExitOk;
}

int runCli(const CliOptions& options, std::ostream& out, std::ostream& err)
{
    if (options.help) {
        out << usageText();
        return ExitOk;
    }
    if (options.thumbnail.project)
        return writeThumbnail(options.thumbnail, err);
    if (!settingsFileReadable(options, err))
        return ExitFileError;
    const ControlValues values = controlValuesFor(options);
    if (const std::string error = plateOutputsUsageError(options, values); !error.empty()) {
        err << "gridora-cli: " << error << "\n";
        return ExitUsage;
    }
    if (options.isBatch())
        return runBatch(options, values, out, err);
    ManifestWriter manifest;
    std::set<std::pair<std::uint64_t, std::uint32_t>> done;
    if (options.manifest)
        if (const FileResult opened = manifest.open(*options.manifest, options.resume, done); !opened) {
            err << "gridora-cli: " << opened.message << "\n";
            return ExitFileError;
        }
    if (options.seed && done.count({1, *options.seed}))
        return ExitOk;
    // Pictures are painted from the area table a band of rows at a time as they are
    // written; no whole bitmap is made unless a build plan needs one.
    PaintingDocument document;
    document.setPictureMode(PictureMode::FromTables);
    return paintAndWrite(options, values, document, options.seed, 1, options.manifest ? &manifest : nullptr, out,
                         err);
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
