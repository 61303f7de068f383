#pragma once

// The size arithmetic of the two size panels: baseplates times plate counts, and pixel
// sides optionally coupled by a side ratio.

#include "painting/ControlValues.h"

#include <array>
#include <optional>
#include <string_view>

namespace gridora {

// One entry of the list of side ratios: width : height of the coupling, as its caption
// writes it.
struct SideRatio
{
    std::string_view caption;
    int width;   // 0 for "Custom": no coupling
    int height;
};

inline constexpr std::array<SideRatio, 14> RatioTable{{
    {"Custom", 0, 0},
    {"Square (1:1)", 1, 1},
    {"Landscape (4:3)", 4, 3},
    {"Landscape (3:2)", 3, 2},
    {"Landscape (5:4)", 5, 4},
    {"Landscape (16:9)", 16, 9},
    {"Landscape (16:10)", 16, 10},
    {"Landscape (25:9)", 25, 9},
    {"Portrait (3:4)", 3, 4},
    {"Portrait (2:3)", 2, 3},
    {"Portrait (4:5)", 4, 5},
    {"Portrait (9:16)", 9, 16},
    {"Portrait (10:16)", 10, 16},
    {"Portrait (9:25)", 9, 25},
}};

// True for the entries 1..13 that couple the two sides.
bool couplesSides(int entry);
// The height that goes with `width` under a coupling entry: width x (height / width of the
// entry as a single-precision number), rounded to the nearest integer, halves to even.
int coupledHeight(int width, int entry);
// The width that goes with `height`, the same way with width / height.
int coupledWidth(int height, int entry);

// The manual size spin that changed. A change of the ratio, or none at all, counts as
// the width: the width is kept and the height follows.
enum class ChangedSide { Width, Height };

// What a change of the manual size panel sets.
struct ManualSize
{
    int paintWidth = 0;   // the painting size, exact even beyond the spins' range
    int paintHeight = 0;
    // The value the coupled spin is to show (within the spins' range); empty for the spin
    // that changed and for both without a coupling.
    std::optional<int> setHorSpin, setVerSpin;

    friend bool operator==(const ManualSize&, const ManualSize&) = default;
};

// The size from the manual spins. The changed spin gives its side; under a coupling entry
// of RatioTable the other side follows from it, otherwise (Custom, or an entry outside
// the table such as -1 for no selection) the other spin gives the other side.
ManualSize manualSize(int horSpin, int verSpin, int ratioEntry, ChangedSide changed);

// Quick size: plate unit x plate count. Returns false and changes nothing when
// no baseplate entry is selected; otherwise sets paintWidth/paintHeight and the
// manual spins (the spins limited to their range, the size exact).
bool SetQuickSize(PaintingValues& values);

} // namespace gridora
