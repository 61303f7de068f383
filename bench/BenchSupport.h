#pragma once

#include "painting/ControlValues.h"

#include <filesystem>
#include <string>

namespace gridora::bench {

// Start values with the design colours at the given size.
inline ControlValues startValues(int w, int h)
{
    ControlValues v;
    for (std::size_t i = 0; i < v.swatches.size(); ++i)
        v.swatches[i] = DesignSwatchColours[i];
    v.paintWidth = w;
    v.paintHeight = h;
    return v;
}

// The deepest Type 1 setting on a large canvas: depth 7, MinBar 1, GridSize 2.
inline ControlValues deepValues(int side, bool merge)
{
    ControlValues v = startValues(side, side);
    v.iterBar = 7;
    v.minBar = 1;
    v.gridSize = 2;
    v.autoMerge = merge;
    return v;
}

inline std::filesystem::path scratchFile(const std::string& name)
{
    return std::filesystem::temp_directory_path() / ("gridora-bench-" + name);
}

} // namespace gridora::bench
