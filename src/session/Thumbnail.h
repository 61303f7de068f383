#pragma once

#include "painting/Bitmap32.h"
#include "storage/FileResult.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace gridora {

// The longest side of the thumbnails of recent paintings, in pixels.
inline constexpr int ThumbnailSide = 160;

// A small copy of the picture, its longer side `maxSide` pixels (the picture's own size
// when it is smaller), the shorter side in proportion and at least 1. Each pixel is the
// average of up to 8 x 8 evenly spread samples of the block of the picture it covers, so
// thin lines show as shades instead of vanishing, and a large picture costs no more than
// a small one. Empty for an empty picture.
Bitmap32 makeThumbnail(const Bitmap32& picture, int maxSide = ThumbnailSide);

// The most bytes a thumbnail's PNG may take: far more than any picture of ThumbnailSide
// pixels a side needs.
inline constexpr std::size_t ThumbnailBytesLimit = 256 * 1024;

// Whether PNG bytes may be a thumbnail: at most ThumbnailBytesLimit bytes and, by their
// header, at most ThumbnailSide pixels a side. Decodes no pixel. "<label>: reason" if not.
FileResult checkThumbnail(std::string_view png, const std::string& label);
// Decodes a thumbnail once checkThumbnail has passed it; `picture` unchanged on failure.
FileResult decodeThumbnail(std::string_view png, const std::string& label, Bitmap32& picture);

} // namespace gridora
