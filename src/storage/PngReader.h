#pragma once

#include "painting/Bitmap32.h"
#include "storage/FileResult.h"

#include <string>
#include <string_view>

namespace gridora {

// Decodes PNG bytes (any colour type the format allows) into an opaque picture. A
// picture wider than maxWidth or higher than maxHeight is refused before anything is
// allocated for it. On failure returns "<label>: reason" and leaves `picture` as it was.
FileResult decodePng(std::string_view bytes, const std::string& label, Bitmap32& picture, int maxWidth,
                     int maxHeight);

// Reads the PNG header only: refuses the bytes as decodePng would for their signature,
// header or size, without decoding a pixel or allocating for them.
FileResult checkPngHeader(std::string_view bytes, const std::string& label, int maxWidth, int maxHeight);

} // namespace gridora
