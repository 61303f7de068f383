#pragma once

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace gridora::cli {

// The thumbnail a file manager asks for: --thumbnail PROJECT OUT.png [--thumbnail-size N].
struct ThumbnailRequest
{
    std::optional<std::string> project;  // the project file read
    std::optional<std::string> output;   // the PNG written
    std::optional<int> size;             // --thumbnail-size N: the longer side at most N pixels
};

// The longer side of a thumbnail when no size is given, and the sizes a file manager may ask for.
inline constexpr int ThumbnailDefaultSize = 256;
inline constexpr int ThumbnailSizeMin = 1;
inline constexpr int ThumbnailSizeMax = 2048;

// Takes args[i] (and its values, moving i on) when it is a thumbnail option. Nothing when
// it is not one; else the usage error, empty when it was read.
std::optional<std::string> parseThumbnailOption(const std::vector<std::string>& args, std::size_t& i,
                                                ThumbnailRequest& into);

// Why the thumbnail options are incomplete or combined with others (`otherOptions`: any
// option besides them was given); empty when they are sound or absent.
std::string thumbnailOptionsError(const ThumbnailRequest& request, bool otherOptions);

// The lines of the usage text for the thumbnail options.
std::string thumbnailUsage();

// Reads the project and writes its picture fitted into size x size pixels (never
// enlarged) as a PNG, each pixel the area average of the picture's pixels it covers. A
// project the reader refuses is named with the reason on `err`, and no file is written.
// ExitOk or ExitFileError.
int writeThumbnail(const ThumbnailRequest& request, std::ostream& err);

} // namespace gridora::cli
