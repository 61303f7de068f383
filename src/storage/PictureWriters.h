#pragma once

#include "painting/Bitmap32.h"
#include "storage/FileResult.h"

#include <filesystem>
#include <string>

namespace gridora {

// 32-bit BMP with a version-4 header and bit-field masks, rows bottom-up, pixel data at
// offset 122, each pixel as blue, green, red, alpha.
FileResult writeBmp(const Bitmap32& bitmap, const std::filesystem::path& path);
// The BMP file as bytes (header and pixels), for tests and small pictures.
std::string bmpBytes(const Bitmap32& bitmap);

// 24-bit PNG (the painting is opaque), tuned for large flat-coloured pictures.
FileResult writePng(const Bitmap32& bitmap, const std::filesystem::path& path);
// The PNG file writePng writes, as bytes; empty for an empty picture or when the encoder fails.
std::string pngBytes(const Bitmap32& bitmap);

// SVG of one unit per pixel: the picture as filled rectangles of one colour each
// (areas and lines alike), so a rendering at that scale gives the same pixels.
FileResult writeSvg(const Bitmap32& bitmap, const std::filesystem::path& path);
std::string svgText(const Bitmap32& bitmap);

} // namespace gridora
