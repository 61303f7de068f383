#pragma once

#include "CliAnimate.h"
#include "CliThumbnail.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace gridora::cli {

// What the command line asks for, before anything is painted. An option that names a
// file a painting writes belongs in forEachOutputFile too, so that name templates, batches
// and the manifest take it in.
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
    // The plotter files: the painting on --paper (A4 by default) as strokes of one pen per colour.
    std::optional<std::string> plotSvg;                         // --plot-svg FILE.svg
    std::optional<std::string> hpgl;                            // --hpgl FILE.hpgl
    std::optional<double> pen;                                  // --pen MM: the plotter pen's width
    std::optional<std::array<double, 3>> speeds;                // --speeds DOWN,UP,LIFT (mm/s, mm/s, s)
    // Labels for data sets: the areas and lines as rectangles, and a mask of their classes.
    std::optional<std::string> labels;                          // --labels FILE.json
    std::optional<std::string> labelMask;                       // --label-mask FILE.png
    // Many paintings in one run (a batch); every output name may hold {seed}, {n},
    // {type}, {width} and {height}, and in a batch must hold {seed} or {n}.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> seedRanges; // --seeds A-B,C: inclusive, in order
    std::optional<std::uint32_t> count;                         // --count N: N seeds drawn from --seed
    std::optional<unsigned> jobs;                               // --jobs N: paintings at a time
    std::optional<std::pair<unsigned, unsigned>> shard;         // --shard K/N: part K (1..N) of N
    std::optional<std::string> manifest;                        // --manifest FILE.jsonl or FILE.csv
    bool resume = false;                                        // --resume: skip what the manifest holds
    bool help = false;

    // Whether the run paints more than one painting (or a part of such a run).
    bool isBatch() const { return !seedRanges.empty() || count.has_value(); }
    // Whether any of the baseplate outputs (build sheet, parts list, wanted list) is asked for.
    bool wantsPlateOutputs() const { return buildSheet || partsList || wantedList; }
    // Whether a plotter file is asked for.
    bool wantsPlot() const { return plotSvg || hpgl; }
};

// Calls `visit(name)` with every output file option that is set, each a std::string& or
// const std::string&: the one list of what a painting writes, which name templates are
// filled in and the manifest records. An output option added later belongs here.
template <class Options, class Visit>
void forEachOutputFile(Options& o, Visit&& visit)
{
    for (auto& file : o.outputs)
        visit(file);
    for (auto* field : {&o.writeProject, &o.buildSheet, &o.partsList, &o.wantedList, &o.printPdf, &o.labels,
                        &o.labelMask, &o.animation.file, &o.plotSvg, &o.hpgl})
        if (*field)
            visit(**field);
}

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
