#pragma once

#include "plates/BrickColours.h"
#include "plates/BuildPlan.h"
#include "plates/PartsCount.h"
#include "plates/PlateLayout.h"
#include "storage/FileResult.h"

#include <filesystem>
#include <string>
#include <vector>

namespace gridora {

// The parts list as CSV: a header, one line per plate in reading order (plate number,
// plate row and column from 1, the six class counts and their total) and a last line
// "all" with the totals.
std::string partsCsvText(const PartsList& parts, const PlateLayout& layout);
FileResult writePartsCsv(const PartsList& parts, const PlateLayout& layout, const std::filesystem::path& path);

// One bead colour of a peg-board plan and the pixel classes 1..6 that take it.
struct BeadItem
{
    const BeadColour* bead;
    std::vector<int> classes;
};

// The plan's beads, classes of one bead joined, in the order of their first class. The
// plan must have a bead range.
std::vector<BeadItem> beadItems(const BuildPlan& plan);

// The parts list of a plan as CSV. For LEGO plates partsCsvText. For peg boards one
// column per bead colour instead of per class, headed by its code, name and the classes
// it serves ("H18 Black (black line)"): a header, one line per plate, the line "all".
std::string partsCsvText(const BuildPlan& plan);
FileResult writePartsCsv(const BuildPlan& plan, const std::filesystem::path& path);

// One line of the wanted list: a brick colour and how many round plates of it.
struct WantedItem
{
    const BrickColour* colour;
    std::int64_t quantity;
    std::vector<int> classes;  // the pixel classes 1..6 that take this colour
};

// The classes mapped to their nearest brick colours, classes of one brick colour joined,
// in the order of their first class; colours with no plates are left out.
std::vector<WantedItem> wantedItems(const ClassCounts& total, const Palette& colours);

// A BrickLink wanted list (XML) of 1 x 1 round plates for the totals.
std::string wantedListXml(const ClassCounts& total, const Palette& colours);
FileResult writeWantedList(const ClassCounts& total, const Palette& colours, const std::filesystem::path& path);

} // namespace gridora
