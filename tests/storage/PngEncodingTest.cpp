// The PNG writer's encodings: every bit depth of indexed colour and 24-bit colour, runs
// of repeated rows short and long (spliced from ready-made blocks, several of them for
// the longest), decoded by libpng and, where installed, by pngcheck, Pillow and
// ImageMagick, to exactly the pixels written.
#include "storage/PictureWriters.h"
#include "storage/PngReader.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace gridora {
namespace {

namespace fs = std::filesystem;
using test::readAll;
using test::TempDir;

struct Case
{
    std::string name;
    Bitmap32 picture;
    int bitDepth;   // IHDR: 1, 2, 4, 8
    int colourType; // 3 indexed, 2 truecolour
};

// Rows of `colours` distinct colours in stripes, with runs of repeated rows of the given
// lengths one after another (each run a different row from the one before).
Bitmap32 stripes(int width, int colours, const std::vector<int>& runs, std::uint32_t seed)
{
    int height = 0;
    for (const int r : runs)
        height += r;
    Bitmap32 b(width, height);
    std::mt19937 gen(seed);
    int y = 0;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        std::vector<Colour32> row(static_cast<std::size_t>(width));
        for (int x = 0; x < width; ++x)
            row[std::size_t(x)] = opaque(0x010203u * std::uint32_t((x / 3 + int(i) + int(gen() % 2)) % colours) + 0x100000u);
        // Every colour shows up somewhere, so the palette has exactly `colours` entries.
        if (i == 0)
            for (int c = 0; c < colours && c < width; ++c)
                row[std::size_t(c)] = opaque(0x010203u * std::uint32_t(c) + 0x100000u);
        for (int k = 0; k < runs[i]; ++k, ++y)
            std::copy(row.begin(), row.end(), b.row(y));
    }
    return b;
}

std::vector<Case> cases()
{
    std::vector<Case> all;
    all.push_back({"two colours", stripes(37, 2, {1, 9, 2, 300, 1, 1}, 1), 1, 3});
    all.push_back({"four colours", stripes(5, 4, {8, 7, 1, 40000 - 16}, 2), 2, 3});  // two largest blocks and more
    all.push_back({"sixteen colours", stripes(333, 16, {3, 64, 65, 1, 129}, 3), 4, 3});
    all.push_back({"200 colours", stripes(1001, 200, {1, 1, 1, 500, 2, 33}, 4), 8, 3});
    Bitmap32 noise(257, 90);
    std::mt19937 gen(7);
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 257; ++x)
            noise.setPixel(x, y, opaque(y >= 20 && y < 80 ? noise.pixel(x, 19) : gen() & 0xFFFFFF));
    all.push_back({"noise with a run of 60 rows", std::move(noise), 8, 2});
    all.push_back({"one pixel", Bitmap32(1, 1, opaque(0xFF0000)), 1, 3});
    return all;
}

bool installed(const char* program)
{
    return std::system((std::string("command -v ") + program + " > /dev/null 2>&1").c_str()) == 0;
}

TEST(PngEncoding, DecodersGiveBackThePixels)
{
    TempDir dir;
    const bool pngcheck = installed("pngcheck");
    const bool pillow = std::system("/usr/bin/python3 -c 'import PIL' > /dev/null 2>&1") == 0;
    const bool magick = fs::exists("/usr/bin/compare");
    std::cout << "checked with libpng" << (pngcheck ? ", pngcheck" : "") << (pillow ? ", Pillow" : "")
              << (magick ? ", ImageMagick" : "") << "\n";
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const fs::path png = dir.path / "p.png";
        const fs::path bmp = dir.path / "p.bmp";
        ASSERT_TRUE(writePng(c.picture, png).ok);
        ASSERT_TRUE(writeBmp(c.picture, bmp).ok);
        const std::string bytes = readAll(png);
        ASSERT_GT(bytes.size(), 33u);
        EXPECT_EQ(int(std::uint8_t(bytes[24])), c.bitDepth);
        EXPECT_EQ(int(std::uint8_t(bytes[25])), c.colourType);

        Bitmap32 decoded;
        ASSERT_TRUE(decodePng(bytes, "p.png", decoded, c.picture.width(), c.picture.height()).ok);
        EXPECT_TRUE(decoded.pixels() == c.picture.pixels());

        const std::string p = png.string(), b = bmp.string();
        if (pngcheck)
            EXPECT_EQ(std::system(("pngcheck -q '" + p + "' > /dev/null").c_str()), 0);
        if (pillow)
            EXPECT_EQ(std::system(("/usr/bin/python3 -c \"import sys; from PIL import Image; "
                                   "a = Image.open(sys.argv[1]).convert('RGB').tobytes(); "
                                   "b = Image.open(sys.argv[2]).convert('RGB').tobytes(); "
                                   "sys.exit(0 if a == b else 1)\" '" + p + "' '" + b + "'")
                                      .c_str()),
                      0);
        // Debian's ImageMagick policy refuses pictures more than 16K pixels high or wide.
        if (magick && c.picture.height() <= 16000 && c.picture.width() <= 16000)
            EXPECT_EQ(std::system(("/usr/bin/compare -metric AE '" + p + "' '" + b + "' null: 2> /dev/null").c_str()),
                      0);
    }
}

// A picture given as runs needs no bitmap: the same bytes as from the whole bitmap.
TEST(PngEncoding, RunsAndWholeBitmapGiveTheSameFile)
{
    const Bitmap32 picture = stripes(64, 5, {2, 100, 1, 7}, 9);
    const std::string whole = pngBytes(picture);
    ASSERT_FALSE(whole.empty());
    EXPECT_EQ(pngBytes(BitmapRows(picture)), whole);
}

} // namespace
} // namespace gridora
