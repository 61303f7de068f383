#pragma once

#include <array>
#include <string_view>

namespace gridora::shell {

// One entry of the list of side ratios: width : height of the coupling. Some captions
// write the ratio height first; the numbers here are always width, height.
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
    {"Landscape (9:16)", 16, 9},
    {"Landscape (10:16)", 16, 10},
    {"Landscape (9:25)", 25, 9},
    {"Portrait (3:4)", 3, 4},
    {"Portrait (2:3)", 2, 3},
    {"Portrait (4:5)", 4, 5},
    {"Portrait (16:9)", 9, 16},
    {"Portrait (16:10)", 10, 16},
    {"Portrait (25:9)", 9, 25},
}};

// True for the entries 1..13 that couple the two sides.
bool couplesSides(int entry);
// The height that goes with `width` under a coupling entry: width x (height / width of the
// entry as a single-precision number), rounded to the nearest integer, halves to even.
int coupledHeight(int width, int entry);
// The width that goes with `height`, the same way with width / height.
int coupledWidth(int height, int entry);

} // namespace gridora::shell
