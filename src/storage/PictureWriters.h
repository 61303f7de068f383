#pragma once

#include "painting/Bitmap32.h"
#include "painting/PictureRows.h"
#include "storage/FileResult.h"

#include <filesystem>
#include <string>

namespace gridora {

// The writers read a picture as runs of equal rows, a band at a time (PictureRows), so a
// painting need not exist as a whole bitmap; the Bitmap32 forms read a whole bitmap.

// 32-bit BMP with a version-4 header and bit-field masks, rows bottom-up, pixel data at
// offset 122, each pixel as blue, green, red, alpha.
FileResult writeBmp(const PictureRows& rows, const std::filesystem::path& path);
FileResult writeBmp(const Bitmap32& bitmap, const std::filesystem::path& path);
// The BMP file as bytes (header and pixels), for tests and small pictures.
std::string bmpBytes(const Bitmap32& bitmap);

// PNG of the opaque picture: indexed colour when it holds at most 256 colours, else
// 24-bit. A row that repeats the one above costs a few bytes and almost no time.
FileResult writePng(const PictureRows& rows, const std::filesystem::path& path);
FileResult writePng(const Bitmap32& bitmap, const std::filesystem::path& path);
// The PNG file writePng writes, as bytes; empty for an empty picture or when the encoder fails.
std::string pngBytes(const PictureRows& rows);
std::string pngBytes(const Bitmap32& bitmap);

// SVG of one unit per pixel: the picture as filled rectangles of one colour each
// (areas and lines alike), so a rendering at that scale gives the same pixels.
FileResult writeSvg(const PictureRows& rows, const std::filesystem::path& path);
FileResult writeSvg(const Bitmap32& bitmap, const std::filesystem::path& path);
std::string svgText(const PictureRows& rows);
std::string svgText(const Bitmap32& bitmap);

} // namespace gridora
