#pragma once

#include "painting/PaintingModel.h"
#include "painting/RandomGenerator.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace gridora {

// One entry of the baseplate list: studs or pegs across x down per plate.
struct Baseplate
{
    std::string_view caption;
    int unitWidth;
    int unitHeight;
};

inline constexpr std::array<Baseplate, 8> BaseplateTable{{
    {"No baseplate", 16, 16},
    {"32 x 32 studs", 32, 32},
    {"48 x 48 studs", 48, 48},
    {"29 x 29 pegs", 29, 29},
    {"30 x 30 pegs", 30, 30},
    {"50 x 50 pegs", 50, 50},
    {"49 x 69 pegs", 49, 69},
    {"69 x 49 pegs", 69, 49},
}};

// Entries 1 and 2 are LEGO plates (studs), 3..7 bead peg boards; 0 is no plate.
inline bool isLegoBaseplate(int entry) { return entry >= 1 && entry <= 2; }

// Ranges of the controls that shape a painting.
namespace limits {
inline constexpr int GridSizeMin = 2, GridSizeMax = 32;
inline constexpr int MinBarMin = 1, MinBarMax = 80;
inline constexpr int WidthBarMin = 1, WidthBarMax = 40;
inline constexpr int IterBarMin = 1, IterBarMax = 7;
inline constexpr int RatioBarMin = 25, RatioBarMax = 40;
inline constexpr int MaxCellBarMin = 20, MaxCellBarMax = 80;
inline constexpr int ShareMin = 0, ShareMax = 100;
inline constexpr int SizeSpinMin = 48, SizeSpinMax = 4800, SizeSpinStep = 16;
inline constexpr int PlatesMin = 1, PlatesMax = 24;
inline constexpr int BaseplateMin = 0, BaseplateMax = 7;
// The largest painting side the program makes (4800 x 25 / 9 with a ratio coupling).
inline constexpr int PaintSideMax = 13333;
} // namespace limits

// The fuse-bead range a peg-board build sheet names its beads from, until the user
// chooses another.
inline constexpr std::string_view DefaultBeadRange = "Hama Midi";

inline constexpr std::uint32_t DefaultSwatchColour = 0xFF00FF;  // magenta: no colour stored
// The swatches' design colours: red, blue, yellow, white, black, line black.
inline constexpr std::array<std::uint32_t, 6> DesignSwatchColours{0xFF0000, 0x0000FF, 0xFFFF00,
                                                                  0xFFFFFF, 0x000000, 0x000000};

// The values that shape a painting: what the generators, the finishing, the editor, the
// project file and the build plan read, with the built-in defaults as start values. The
// document keeps the values its painting was made with; the core never reads a widget.
struct PaintingValues
{
    int paintType = 1;       // 1 or 2
    int gridSize = 20;       // GridSize position; GridUnit = 2 x position
    int minBar = 10;         // MinBar position
    int widthBar = 4;        // WidthBar position: the pen width
    int iterBar = 5;         // IterBar position: Type 1 depth
    int ratioBar = 30;       // RatioBar position: division ratio x 10
    int maxCellBar = 40;     // MaxCellBar position
    int redShare = 10, blueShare = 10, yellowShare = 10, whiteShare = 60, blackShare = 10;
    // The size the painting was asked for, as the project file and the batch log record
    // it: the manual spins and the baseplates (their layout decides the build plan).
    int horSpin = 1200;
    int verSpin = 800;
    int baseplate = 0;       // PlateBox entry; -1 when no entry is selected
    int horPlates = 1;
    int verPlates = 1;
    bool autoMerge = false;
    bool drawEdge = true;
    // Swatch colours Shape1..Shape6 as 0xRRGGBB.
    std::array<std::uint32_t, 6> swatches{DefaultSwatchColour, DefaultSwatchColour, DefaultSwatchColour,
                                          DefaultSwatchColour, DefaultSwatchColour, DefaultSwatchColour};

    // Size of the painting (PaintWidth x PaintHeight), set by the size controls.
    int paintWidth = 1200;
    int paintHeight = 800;

    int gridUnit() const { return 2 * gridSize; }
    // Palette[1..6] from the swatches, made opaque.
    Palette palette() const;

    friend bool operator==(const PaintingValues&, const PaintingValues&) = default;
};

// The user's preferences: how the program behaves, not what a painting is. A painting
// that is restored or read never brings values of its own for them.
struct Preferences
{
    bool autoStart = false;
    bool autoRefresh = true;
    bool autoSave = false;
    // Every Type 1 painting first seeds the generator from the clock; it decides no
    // picture of its own, since the painting keeps the state it started from.
    bool randomise = true;
    bool startDefaults = true;
    bool cutToGrid = false;  // not stored
    // The bead range of peg-board build sheets and parts lists, by its id ("Hama Midi").
    std::string beadRange{DefaultBeadRange};

    Reseed reseed() const { return randomise ? Reseed::FromClock : Reseed::Continue; }

    friend bool operator==(const Preferences&, const Preferences&) = default;
};

// Everything the settings file stores and the control panel holds: the painting values
// and the preferences.
struct ControlValues : PaintingValues, Preferences
{
    friend bool operator==(const ControlValues&, const ControlValues&) = default;
};

// Brings every value into its control's range (a selection outside the
// baseplate list becomes "no selection", -1).
void clampToControls(ControlValues& values);

} // namespace gridora
