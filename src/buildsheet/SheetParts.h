#pragma once

#include "plates/BuildPlan.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace gridora::sheet {

// One line of the cover's parts list: a painting colour (pixel class) and what to build
// it from.
struct PartsRow
{
    int k = 0;              // pixel class 1..6
    QString label;          // "Red areas  #FF0000"
    std::int64_t count = 0; // studs or pegs in the whole painting
    QString part;           // the brick or bead colour: "H05 Red, ΔE00 14.4, the range's own red"
    bool far = false;       // no close bead colour: flagged on the cover
};

// The parts list rows of the classes the painting uses, in class order.
std::vector<PartsRow> partsRows(const BuildPlan& plan);

// What one stud or peg is: "1 × 1 round plates (BrickLink part 4073)" or
// "Hama Midi beads, one per peg".
QString partDescription(const BuildPlan& plan);

// The cover's lines about the beads, for peg boards: the range and how beads are chosen,
// and, when some painting colour has no close bead, a warning naming those colours
// ("No close bead colour (ΔE00 above 10): yellow, line"). Empty for LEGO plates.
QStringList beadFacts(const BuildPlan& plan);

// The note under the parts list: how to read the counts and, for peg boards, the bead
// choice.
QString partsNote(const BuildPlan& plan);

// The text of a plate page's legend entry for class k: the count and the painting colour
// for LEGO plates ("12 × Red areas  #FF0000"), the count and the bead for peg boards
// ("12 × H05 Red").
QString legendText(const BuildPlan& plan, int k, std::int64_t count);

} // namespace gridora::sheet
