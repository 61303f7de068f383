#include "CliRun.h"

#include "CliSheet.h"

#include "painting/RandomGenerator.h"
#include "painting/Truchet.h"
#include "painting/TypeOne.h"
#include "painting/TypeTwo.h"
#include "storage/FileText.h"
#include "storage/PictureWriters.h"
#include "storage/ProjectFile.h"
#include "storage/SettingKeys.h"
#include "storage/Settings.h"

#include <filesystem>
#include <memory>

namespace gridora::cli {

ControlValues deliveredDefaults()
{
    ControlValues values;
    for (std::size_t i = 0; i < values.swatches.size(); ++i)
        values.swatches[i] = DesignSwatchColours[i];
    values.baseplate = 5;
    values.horPlates = 24;
    values.verPlates = 16;
    SetQuickSize(values);
    return values;
}

ControlValues controlValuesFor(const CliOptions& options)
{
    ControlValues values = deliveredDefaults();
    // Every key is read, so a key missing from the file takes its built-in default.
    if (options.settingsFile)
        LoadSettings(*options.settingsFile, options.settingsSection.value_or(std::string(SettingsSection)), values);
    for (const auto& [key, text] : options.settings)
        applySettingText(values, *findSettingKey(key), std::string_view(text));
    if (options.beads)
        values.beadRange = *options.beads;
    values.paintWidth = values.horSpin;
    values.paintHeight = values.verSpin;
    if (options.plates)
        SetQuickSize(values);
    if (options.size) {
        values.paintWidth = options.size->first;
        values.paintHeight = options.size->second;
    }
    return values;
}

namespace {

FileResult writePicture(const Bitmap32& bitmap, const std::string& file)
{
    std::string ext = std::filesystem::path(file).extension().string();
    for (char& c : ext)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    if (ext == ".png")
        return writePng(bitmap, file);
    if (ext == ".svg")
        return writeSvg(bitmap, file);
    return writeBmp(bitmap, file);
}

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
int writeResults(const CliOptions& options, const Painting& painting, const ControlValues& values,
                 std::ostream& err)
{
    int status = ExitOk;
    for (const std::string& file : options.outputs) {
        const FileResult result = writePicture(painting.WorkBitmap, file);
        if (!result) {
            err << "gridora-cli: " << result.message << "\n";
            status = ExitFileError;
        }
    }
    if (options.writeProject) {
        const FileResult result = WriteProject(*options.writeProject, painting, values);
        if (!result) {
            err << "gridora-cli: " << result.message << "\n";
            status = ExitFileError;
        }
    }
    if (writePlateOutputs(options, painting, values, err) != ExitOk)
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
    RandomGenerator random;
    if (options.seed)
        random.fixSeed(*options.seed);
    else
        random.seedFromClock();

    auto painting = std::make_unique<Painting>();
    if (options.readProject) {
        // Reading replaces the painting and the values the project holds; nothing is written on failure.
        ControlValues projectValues = values;
        const FileResult read = ReadProject(*options.readProject, *painting, projectValues);
        if (!read) {
            err << "gridora-cli: " << read.message << "\n";
            return ExitFileError;
        }
        return writeResults(options, *painting, projectValues, err);
    }
    if (options.truchet) {
        MakeTruchetGridora(*painting, values, random);
    } else if (values.paintType == 2) {
        if (MakeAltGridora(*painting, values, random) == AltGridoraStatus::CanvasTooSmall) {
            err << "gridora-cli: the canvas of " << values.paintWidth << " x " << values.paintHeight
                << " pixels is too small for a Type 2 painting with pen width " << values.widthBar
                << "; nothing written\n";
            return ExitNotPainted;
        }
    } else {
        MakeGridora(*painting, values, random);
    }
    return writeResults(options, *painting, values, err);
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
