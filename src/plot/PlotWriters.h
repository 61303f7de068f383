#pragma once

#include "plot/PlotGeometry.h"
#include "storage/FileResult.h"

#include <filesystem>
#include <string>

namespace gridora {

// The drawing as a plotter's SVG: sized in millimetres with a viewBox in millimetres, one
// layer group per pen (labelled with its number, colour name and value), nothing but
// unfilled paths with round ends at the pen's width.
std::string plotSvgText(const PlotDrawing& drawing);

// The drawing as HPGL: IN, then per layer its pen (SP 1, 2, ...) and each path as a
// pen-up move to its first point and pen-down moves through the rest, in plotter units
// of 1/40 mm from the page's bottom-left corner, y up; SP0 at the end.
std::string hpglText(const PlotDrawing& drawing);

// The label of layer `index` (from 0): "1 yellow #FFFF00".
std::string layerLabel(const PlotDrawing& drawing, std::size_t index);

// Write the text above through a temporary file renamed into place.
FileResult writePlotSvg(const PlotDrawing& drawing, const std::filesystem::path& path);
FileResult writeHpgl(const PlotDrawing& drawing, const std::filesystem::path& path);

} // namespace gridora
