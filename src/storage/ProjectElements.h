#pragma once

#include <array>

// The element names of a project file, shared by its writer and its reader.
namespace gridora::project {

// The root element as written; the reader takes the root whatever its name.
inline constexpr const char* RootName = "dataset";

// The children of the root, in the order the reader checks them, so the first faulty
// one is the one reported. The writer writes them in an order of its own.
enum Element {
    Type, Width, Height, Edge, GridWidth, Minimum, PenWidth, Iterations, Baseplate, HorPlates, VerPlates, Cell,
    Colour1, Colour2, Colour3, Colour4, Colour5, Colour6, RedShare, BlueShare, YellowShare, WhiteShare,
    BlackShare, Horz, Vert, Areas, ElementCount
};
inline constexpr std::array<const char*, ElementCount> ElementNames{
    "type",    "width",   "height",  "edge",    "gridwidth", "minimum", "penwidth", "iterations", "baseplate",
    "horplates", "verplates", "cell", "colour1", "colour2", "colour3",   "colour4", "colour5",  "colour6",
    "red",     "blue",    "yellow",  "white",   "black",     "horz",    "vert",     "areas"};

// A child of "areas" that holds an area (matched with case), and the attribute that
// carries its slot number (written, not read: the slot is the child's position).
inline constexpr const char* AreaName = "area";
inline constexpr const char* AreaNumberName = "number";

// The six elements of an area, in the order they are written; the reader takes them by
// position and uses the names only in its messages.
enum AreaPart { Left, Top, Right, Bottom, Size, Colour, AreaPartCount };
inline constexpr std::array<const char*, AreaPartCount> AreaPartNames{"left", "top", "right",
                                                                     "bottom", "size", "color"};

// The text of the colour element for the colour indices 1..6 (entry 0 unused); matched
// with case on reading.
inline constexpr std::array<const char*, 7> ColourNames{"", "Red", "Blue", "Yellow", "White", "Black", "Black"};

} // namespace gridora::project
