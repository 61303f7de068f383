#pragma once

#include "plates/ColourMatch.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gridora {

// One colour of a fuse-bead range.
struct BeadColour
{
    std::string code;   // the maker's code, e.g. "H05"
    std::string name;   // e.g. "Red"
    std::uint32_t rgb;  // 0xRRGGBB
};

// A fuse-bead range: its colours, where they come from, and which bead stands for each
// design colour. Built only by parseBeadList, which checks it is complete.
struct BeadRange
{
    std::string id;      // "Hama Midi": the settings value, the option value, the caption
    std::string source;  // where the colour values come from
    std::vector<BeadColour> colours;
    DesignCounterparts counterparts{};

    // The bead chosen for a painting colour (0xRRGGBB): see ColourMatcher.
    ColourMatch match(std::uint32_t rgb) const;
    const BeadColour& colour(const ColourMatch& m) const { return colours[m.index]; }

private:
    friend struct BeadListResult parseBeadList(std::string_view text, std::string_view fileName);
    std::optional<ColourMatcher> matcher;
};

struct BeadListResult
{
    std::optional<BeadRange> range;
    std::string error;  // "<file>:<line>: <reason>" or "<file>: <reason>"
};

// Reads a bead list. The text is CSV: comment lines start with '#', among them
// "# range: <id>" and "# source: <text>" (both required); then the header
// "code,name,rgb,design" and one line per bead: a unique code, a name, the colour as six
// hexadecimal digits and, for exactly one bead each, the design colour it stands for
// (red, blue, yellow, white or black), else nothing. `fileName` only names the file in
// errors.
BeadListResult parseBeadList(std::string_view text, std::string_view fileName);

// The bead ranges delivered with the program (built into it), sorted by id.
std::span<const BeadRange> beadRanges();
// The range whose id is `id` (any case, blanks around it ignored), or nullptr.
const BeadRange* findBeadRange(std::string_view id);
// The ranges `text` may mean, for a name typed by hand: the one it names in full (any
// case, blanks around it ignored), else every range whose id begins with it ("hama",
// "PER"). One range when the name is clear; none or several when it is not.
std::vector<const BeadRange*> beadRangesNamed(std::string_view text);
// The id of the range `text` names, in the range's own spelling; for the settings key.
std::optional<std::string> beadRangeId(std::string_view text);
// "Artkal S", "Hama Midi", "Perler": the ids joined for messages and usage texts.
std::string beadRangeList();

} // namespace gridora
