#pragma once

#include "painting/Bitmap32.h"

namespace gridora {

// The longest side of the thumbnails of recent paintings, in pixels.
inline constexpr int ThumbnailSide = 160;

// A small copy of the picture, its longer side `maxSide` pixels (the picture's own size
// when it is smaller), the shorter side in proportion and at least 1. Each pixel is the
// average of up to 8 x 8 evenly spread samples of the block of the picture it covers, so
// thin lines show as shades instead of vanishing, and a large picture costs no more than
// a small one. Empty for an empty picture.
Bitmap32 makeThumbnail(const Bitmap32& picture, int maxSide = ThumbnailSide);

} // namespace gridora
