/*
 * Refuses a run whose outputs would write over one of its inputs or over each other. sameFileError
 * gathers the inputs and outputs together with the options that name them. It then compares each
 * output with every input and with each earlier output, and reports the first clash it finds.
 */
#include "CliSameFile.h"

#include <filesystem>
#include <utility>
#include <vector>

namespace gridora::cli {

namespace {

using NamedFile = std::pair<std::string, std::string>;  // the option, the file

// equivalent settles files that exist, links included. When it fails, for example because a file
// does not exist yet, the absolute weakly canonical forms are compared, so "out/../a.png" and
// "a.png" match. If either name cannot be resolved, the two count as different.
bool sameFile(const std::string& a, const std::string& b)
{
    std::error_code error;
    if (std::filesystem::equivalent(a, b, error) && !error)
        return true;
    std::error_code errorA, errorB;
    const auto canonicalA = std::filesystem::weakly_canonical(std::filesystem::absolute(a, errorA), errorA);
    const auto canonicalB = std::filesystem::weakly_canonical(std::filesystem::absolute(b, errorB), errorB);
    return !errorA && !errorB && canonicalA == canonicalB;
}

} // namespace

std::string sameFileError(const CliOptions& o)
{
    std::vector<NamedFile> inputs, outputs;
    if (o.settingsFile)
        inputs.emplace_back("--settings", *o.settingsFile);
    if (o.readProject)
        inputs.emplace_back("--read", *o.readProject);
    for (const std::string& file : o.outputs)
        outputs.emplace_back("--out", file);
    // The manifest counts as an output too; the order of this table decides which clash is
    // reported first.
    const std::pair<const char*, const std::optional<std::string>*> named[] = {
        {"--project", &o.writeProject}, {"--build-sheet", &o.buildSheet}, {"--parts", &o.partsList},
        {"--wanted-list", &o.wantedList}, {"--print-pdf", &o.printPdf}, {"--animate", &o.animation.file},
        {"--plot-svg", &o.plotSvg}, {"--hpgl", &o.hpgl}, {"--labels", &o.labels}, {"--label-mask", &o.labelMask},
        {"--manifest", &o.manifest}};
    for (const auto& [option, file] : named)
        if (*file)
            outputs.emplace_back(option, **file);

    // Each pair is compared once: output i only against the outputs before it. So "--out a.png
    // --out a.png" names the earlier one first in the message.
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        const auto clash = [&](const NamedFile& other, const char* why) {
            return other.first + " " + other.second + " and " + outputs[i].first + " " + outputs[i].second +
                   " name the same file: " + why;
        };
        for (const NamedFile& input : inputs)
            if (sameFile(outputs[i].second, input.second))
                return clash(input, "a run never writes over a file it reads");
        for (std::size_t j = 0; j < i; ++j)
            if (sameFile(outputs[i].second, outputs[j].second))
                return clash(outputs[j], "each output needs a file of its own");
    }
    return {};
}

} // namespace gridora::cli
