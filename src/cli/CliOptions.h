#pragma once

#include "CliAnimate.h"
#include "CliThumbnail.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace gridora::cli {

// What the command line asks for, before anything is painted.
struct CliOptions
{
    std::vector<std::pair<std::string, std::string>> settings;  // --set KEY=VALUE, in order
    bool plates = false;                                        // --plates
    std::optional<std::pair<int, int>> size;                    // --size WxH
    std::optional<std::uint32_t> seed;                          // --seed N
    std::vector<std::string> outputs;                           // --out FILE
    bool truchet = false;                                       // --truchet: the Truchet painting
    std::optional<std::string> buildSheet;                      // --build-sheet FILE.pdf
    std::optional<std::string> partsList;                       // --parts FILE.csv
    std::optional<std::string> wantedList;                      // --wanted-list FILE.xml
    std::optional<std::string> beads;                           // --beads RANGE: a known range's id
    std::optional<std::string> settingsFile;                    // --settings FILE
    std::optional<std::string> settingsSection;                 // --section NAME
    std::optional<std::string> readProject;                     // --read FILE.xml
    std::optional<std::string> writeProject;                    // --project FILE
    // The printed PDF: a print shop's page by default, a page of paper, or a poster.
    std::optional<std::string> printPdf;                        // --print-pdf FILE.pdf
    std::optional<std::string> paper;                           // --paper NAME: one page of it
    std::optional<std::string> poster;                          // --poster NAME: sheets of it
    std::optional<double> widthMm;                              // --width-mm MM: printed width
    std::optional<double> dpi;                                  // --dpi N: printed size by resolution
    std::optional<double> overlap;                              // --overlap MM (poster)
    std::optional<double> bleed;                                // --bleed MM (print shop)
    std::optional<double> margin;                               // --margin MM (paper, poster)
    ThumbnailRequest thumbnail;                                 // --thumbnail PROJECT OUT.png
    AnimateRequest animation;                                   // --animate FILE and how it plays
    bool help = false;

    // Whether any of the baseplate outputs (build sheet, parts list, wanted list) is asked for.
    bool wantsPlateOutputs() const { return buildSheet || partsList || wantedList; }
};

// Either the options or the usage error that names the offending option.
struct ParseOutcome
{
    CliOptions options;
    std::string error;  // empty on success
};

ParseOutcome parseCliArguments(const std::vector<std::string>& arguments);

// The usage text printed by --help and after a usage error.
std::string usageText();

} // namespace gridora::cli
