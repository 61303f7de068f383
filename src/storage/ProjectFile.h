#pragma once

#include "painting/ControlValues.h"
#include "painting/PaintingModel.h"
#include "storage/FileResult.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace gridora {

// Limits a project must keep to: the painting side the program makes at most.
inline constexpr int ProjectSideMin = 1;
inline constexpr int ProjectSideMax = limits::PaintSideMax;

// The file a project command uses for the name chosen in its dialog: the extension
// replaced by ".xml", or ".xml" appended when the name has none.
std::filesystem::path projectFileFor(const std::filesystem::path& chosen);

// Writes the project of the painting: its own size (width, height), its area table
// 1..AreaCount, and the parameters from `values` (the type and the spins as the
// controls hold them). UTF-8, CRLF after every line, two spaces per level. A painting
// that was never made (size 0) is written with the size of the next painting. The file
// is replaced in one step; on failure "file: reason".
FileResult WriteProject(const std::filesystem::path& file, const Painting& painting, const PaintingValues& values);
// The text WriteProject writes.
std::string projectText(const Painting& painting, const PaintingValues& values);

// One child of `areas`, slot = position among the children.
struct ProjectArea
{
    bool isArea = false;  // named exactly "area"; any other child leaves its slot as it was
    AreaRect rect;
    std::int32_t size = 0;
    std::int32_t colour = 0;  // 1..5, or 0 when the name matched none (the slot keeps its colour)
};

// Everything a project file holds, read and checked, not yet applied.
struct ProjectRecord
{
    std::int32_t type = 1;
    std::int32_t width = 0, height = 0;
    bool edge = true;
    std::int32_t gridWidth = 0, minimum = 0, penWidth = 0, iterations = 0;
    std::int32_t horPlates = 0, verPlates = 0, cell = 0;
    std::array<std::uint32_t, 6> colours{};  // 0xRRGGBB
    std::array<std::int32_t, 5> shares{};    // red, blue, yellow, white, black
    std::int32_t horz = 0, vert = 0, baseplate = 0;
    std::vector<ProjectArea> areas;          // slots 1..areas.size()
};

// Parses and checks a whole project text. On any fault returns "<fileLabel>: reason"
// naming the element that failed and leaves `record` unspecified. Enforces: the
// elements under the root (names without regard to case, the first of each name), a
// 32-bit integer wherever one is read, width and height 1..13333, an edge text that
// begins with 1/T/Y or 0/F/N, readable colour text, at most 22000 children of `areas`
// and six elements in every `area`.
FileResult parseProjectText(std::string text, const std::string& fileLabel, ProjectRecord& record);
// Reads the file and parses it as above.
FileResult readProjectRecord(const std::filesystem::path& file, ProjectRecord& record);

// Replaces the painting and the control values a project holds by the record: the
// controls clamped to their ranges, "Merge areas" off, the next painting's size and
// the painting's own size set to the project's, the area table 1..AreaCount, then the
// picture rebuilt. The bitmap is allocated before anything changes, so a failed
// allocation (std::bad_alloc) leaves everything as it was. With PictureMode::FromTables
// no picture is drawn and WorkBitmap is emptied.
void applyProjectRecord(const ProjectRecord& record, Painting& painting, ControlValues& values,
                        PictureMode mode = PictureMode::Drawn);

// Redraws the picture from the table at the painting's own size: clear to white, fill
// every slot, draw the lines, remove the edge line when the edge switch is off.
void rebuildPicture(Painting& painting, const PaintingValues& values);

// Reads the project into the painting and the control values. All or nothing: on any
// error nothing changes and the result is "file: reason" naming the failing element.
FileResult ReadProject(const std::filesystem::path& file, Painting& painting, ControlValues& values);

} // namespace gridora
