#pragma once

#include "painting/ControlValues.h"
#include "painting/PaintingModel.h"

#include <optional>
#include <string>
#include <string_view>

namespace gridora {

// How a baseplate painting splits into plates: one pixel per stud or peg, plates in
// reading order (left to right, then top to bottom), numbered from 0.
struct PlateLayout
{
    int baseplate = 1;   // PlateBox entry 1..7
    int unitWidth = 0;   // studs or pegs across one plate
    int unitHeight = 0;  // studs or pegs down one plate
    int across = 0;      // plates across
    int down = 0;        // plates down

    int plateCount() const { return across * down; }
    int width() const { return unitWidth * across; }
    int height() const { return unitHeight * down; }
    // LEGO plates carry studs; the other entries are bead peg boards.
    bool lego() const { return isLegoBaseplate(baseplate); }
    // Distance between neighbouring studs (8 mm) or pegs (5 mm).
    double pitchMillimetres() const { return lego() ? 8.0 : 5.0; }
    std::string_view caption() const { return BaseplateTable[std::size_t(baseplate)].caption; }
    // "stud"/"studs" or "peg"/"pegs".
    std::string_view unitName(bool plural) const;
    // Plate `index` (0-based, reading order) as painting pixels; Right and Bottom exclusive.
    AreaRect plateRect(int index) const;
};

struct PlateLayoutResult
{
    std::optional<PlateLayout> layout;
    std::string error;  // why there is no layout
};

// The plates of a painting of width x height whose size came from the quick size
// controls: a baseplate entry other than "No baseplate" and a size that is exactly the
// plate unit times the plate counts. Anything else is an error that says why.
PlateLayoutResult plateLayoutFor(const PaintingValues& values, int width, int height);

} // namespace gridora
