/*
 * Checks the picture writers against their exact output: the BMP header and pixel bytes are read
 * back field by field, PNG files are decoded with libpng and with decodePng, and SVG rectangles
 * are repainted onto a blank picture. Each writer's file output is compared with its in-memory
 * form (bmpBytes, pngBytes). Two tests make writes fail, through a path under a regular file, a
 * missing folder or a file size limit, and check that the old file stays and no temporary remains
 * in the folder.
 */
#include "storage/PictureWriters.h"
#include "storage/PngReader.h"

#include <gtest/gtest.h>
#include "TestFiles.h"
#include <png.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>
#include <sys/resource.h>

using namespace gridora;
namespace fs = std::filesystem;
using gridora::test::readAll;
using gridora::test::TempDir;

namespace {

std::uint32_t le32(const std::string& b, std::size_t at)
{
    // Bytes go through uint8_t first so a char at or above 0x80 is not sign-extended before
    // shifting; bytes 7A 00 00 00 give 122.
    return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8 |
           std::uint32_t(std::uint8_t(b[at + 2])) << 16 | std::uint32_t(std::uint8_t(b[at + 3])) << 24;
}

// A 3 x 2 picture: top row red, green, blue; bottom row white, black, yellow.
Bitmap32 smallPicture()
{
    Bitmap32 b(3, 2);
    const Colour32 colours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0xFFFF00};
    // Index i maps to column i % 3 and row i / 3, so i = 4 is (1, 1), black.
    for (int i = 0; i < 6; ++i)
        b.setPixel(i % 3, i / 3, opaque(colours[i]));
    return b;
}

} // namespace

TEST(BmpWriter, HeaderFieldsAndBottomUpRows)
{
    const std::string b = bmpBytes(smallPicture());
    // 122 header bytes plus 4 bytes for each of the 6 pixels, 146 in all; 32-bit rows need no
    // padding.
    ASSERT_EQ(b.size(), 122u + 4 * 3 * 2);
    EXPECT_EQ(b.substr(0, 2), "BM");
    EXPECT_EQ(le32(b, 2), 122u + 24);
    EXPECT_EQ(le32(b, 6), 0u);
    // Pixel data starts at 122, which is the 14-byte file header plus the 108-byte info header
    // checked next.
    EXPECT_EQ(le32(b, 10), 122u);
    EXPECT_EQ(le32(b, 14), 108u);
    EXPECT_EQ(le32(b, 18), 3u);
    EXPECT_EQ(le32(b, 22), 2u);
    EXPECT_EQ(le32(b, 26), 1u | 32u << 16);  // planes 1, 32 bits
    EXPECT_EQ(le32(b, 30), 3u);              // bit fields
    EXPECT_EQ(le32(b, 34), 24u);
    // Resolution and palette count fields are all zero.
    for (std::size_t at : {38u, 42u, 46u, 50u})
        EXPECT_EQ(le32(b, at), 0u);
    // Channel masks for red, green, blue and alpha, matching the B, G, R, A byte order of each
    // stored pixel.
    EXPECT_EQ(le32(b, 54), 0x00FF0000u);
    EXPECT_EQ(le32(b, 58), 0x0000FF00u);
    EXPECT_EQ(le32(b, 62), 0x000000FFu);
    EXPECT_EQ(le32(b, 66), 0xFF000000u);
    EXPECT_EQ(le32(b, 70), 0x73524742u);
    EXPECT_EQ(b.substr(74, 48), std::string(48, '\0'));
    // First stored row is the painting's bottom row: white, black, yellow.
    const unsigned char firstRow[] = {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0xFF, 0xFF, 0xFF};
    // Offset 122 is the first stored row: 3 pixels of 4 bytes each.
    EXPECT_EQ(std::memcmp(b.data() + 122, firstRow, 12), 0);
    // Red is stored as blue 00, green 00, red FF, alpha FF.
    const unsigned char red[] = {0x00, 0x00, 0xFF, 0xFF};
    // The second stored row, at 122 + 12, begins with the top row's red.
    EXPECT_EQ(std::memcmp(b.data() + 122 + 12, red, 4), 0);
}

TEST(BmpWriter, FileSizeForAPainting)
{
    TempDir dir;
    const fs::path file = dir.path / "p.bmp";
    ASSERT_TRUE(writeBmp(Bitmap32(1200, 800, opaque(0xFFFFFF)), file).ok);
    // 122 + 4 x 1200 x 800 = 3,840,122 bytes.
    EXPECT_EQ(fs::file_size(file), 122u + 4u * 1200 * 800);
    EXPECT_EQ(readAll(file), bmpBytes(Bitmap32(1200, 800, opaque(0xFFFFFF))));
}

TEST(PictureWriters, FailedWriteNamesTheFileAndKeepsTheOldOne)
{
    TempDir dir;
    const fs::path file = dir.path / "keep.bmp";
    std::ofstream(file) << "old";
    // A folder that is a regular file cannot hold anything, even for root.
    const fs::path blocked = file / "inside.bmp";
    const FileResult bad = writeBmp(smallPicture(), blocked);
    EXPECT_FALSE(bad.ok);
    EXPECT_NE(bad.message.find(blocked.string()), std::string::npos) << bad.message;
    EXPECT_NE(bad.message.find("Not a directory"), std::string::npos) << bad.message;
    EXPECT_EQ(readAll(file), "old");

    const FileResult png = writePng(smallPicture(), dir.path / "missing" / "x.png");
    EXPECT_FALSE(png.ok);
    EXPECT_NE(png.message.find("x.png"), std::string::npos);
    // Only keep.bmp is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);  // no temp left
}

// A write that fails halfway, here at a file size limit, must not leave half a picture.
TEST(PictureWriters, AWriteCutOffHalfwayKeepsTheOldFile)
{
    TempDir dir;
    const fs::path file = dir.path / "keep.bmp";
    std::ofstream(file) << "old";
    const Bitmap32 large(200, 200, opaque(0x336699));  // 160 KB of rows

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // With SIGXFSZ ignored, going over the size limit makes the write fail with "File too large"
    // instead of ending the process.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    // 64 KB is well below the 160,000 bytes of rows, so the BMP write is cut off partway.
    limited.rlim_cur = 64 * 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    const FileResult bmp = writeBmp(large, file);
    // Random colours barely compress, so the PNG also outgrows the 64 KB limit; it holds 120,000
    // bytes of raw colour.
    Bitmap32 noise(200, 200);
    std::mt19937 gen(9);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            noise.setPixel(x, y, opaque(gen() & 0xFFFFFF));
    const FileResult png = writePng(noise, dir.path / "noise.png");
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(bmp.ok);
    EXPECT_NE(bmp.message.find(file.string()), std::string::npos) << bmp.message;
    EXPECT_NE(bmp.message.find("File too large"), std::string::npos) << bmp.message;
    EXPECT_EQ(readAll(file), "old");
    EXPECT_FALSE(png.ok);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);  // no temp left
}

// Small and large pictures, flat (indexed colour) and noisy (24-bit colour).
TEST(PngWriter, DecodesToTheSamePixels)
{
    TempDir dir;
    // A fixed seed makes the noisy picture the same on every run.
    std::mt19937 gen(5);
    std::vector<Bitmap32> pictures;
    pictures.emplace_back(37, 23, opaque(0x123456));
    pictures.back().fillRect(5, 5, 30, 9, opaque(0xFF0000));
    pictures.emplace_back(301, 1100, opaque(0xFFFFFF));
    pictures.back().fillRect(0, 540, 301, 560, opaque(0x000000));
    pictures.back().fillRect(100, 0, 200, 1100, opaque(0xFFFF00));
    pictures.emplace_back(300, 700);
    for (int y = 0; y < 700; ++y)
        for (int x = 0; x < 300; ++x)
            pictures.back().setPixel(x, y, opaque(gen() & 0xFFFFFF));

    for (const Bitmap32& picture : pictures) {
        SCOPED_TRACE(picture.height());
        const fs::path file = dir.path / "p.png";
        ASSERT_TRUE(writePng(picture, file).ok);
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_file(&image, file.c_str()));
        // The decoded BGRA pixels are compared straight with pixels(), so the test relies on
        // Colour32 having that byte layout.
        image.format = PNG_FORMAT_BGRA;
        std::vector<Colour32> pixels(std::size_t(image.width) * image.height);
        ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) << image.message;
        EXPECT_EQ(image.width, unsigned(picture.width()));
        EXPECT_EQ(image.height, unsigned(picture.height()));
        EXPECT_EQ(pixels, picture.pixels());
        // The same bytes in memory, and the reader gives the pixels back.
        const std::string bytes = pngBytes(picture);
        EXPECT_EQ(bytes, readAll(file));
        Bitmap32 decoded;
        // The expected width and height are passed along with the bytes and the name.
        ASSERT_TRUE(decodePng(bytes, "p.png", decoded, picture.width(), picture.height()).ok);
        EXPECT_EQ(decoded.pixels(), picture.pixels());
    }
}

// The file is written from runs of equal rows, bottom row first, over more runs than one
// band holds: byte for byte the header and the rows bottom-up.
TEST(BmpWriter, FileFromRunsOfRowsHoldsTheRowsBottomUp)
{
    TempDir dir;
    Bitmap32 picture(5, 1500, opaque(0xFFFFFF));
    // Runs are 1, 2 or 3 rows tall in turn and are filled from column run % 5 to the right edge in
    // grey run % 200. For example, run 4 covers rows 7 and 8 from column 4 in 0x040404. That comes
    // to about 750 runs.
    for (int y = 0, run = 0; y < 1500; y += run % 3 + 1, ++run)
        picture.fillRect(run % 5, y, 5, y + run % 3 + 1, opaque(0x010101u * std::uint32_t(run % 200)));
    ASSERT_TRUE(writeBmp(picture, dir.path / "p.bmp").ok);
    // EXPECT_TRUE on == keeps a mismatch from printing both large strings.
    EXPECT_TRUE(readAll(dir.path / "p.bmp") == bmpBytes(picture));
}

TEST(SvgWriter, RectanglesRepaintTheSamePixels)
{
    Bitmap32 picture(40, 30, opaque(0xFFFFFF));
    picture.fillRect(0, 0, 40, 2, opaque(0x000000));
    picture.fillRect(10, 0, 12, 30, opaque(0x000000));
    picture.fillRect(12, 2, 40, 20, opaque(0x0000FF));
    picture.setPixel(39, 29, opaque(0xFF0000));
    const std::string svg = svgText(picture);
    EXPECT_NE(svg.find("width=\"40\" height=\"30\" viewBox=\"0 0 40 30\""), std::string::npos);

    // Green is not used in the picture, so a pixel that no rectangle covers shows up in the final
    // comparison.
    Bitmap32 painted(40, 30, opaque(0x00FF00));  // a colour the picture does not use
    const std::regex rect(R"re(<rect x="(\d+)" y="(\d+)" width="(\d+)" height="(\d+)" fill="#([0-9A-F]{6})"/>)re");
    int count = 0;
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), rect); it != std::sregex_iterator(); ++it, ++count) {
        const auto& m = *it;
        const int x = std::stoi(m[1]), y = std::stoi(m[2]), w = std::stoi(m[3]), h = std::stoi(m[4]);
        for (int yy = y; yy < y + h; ++yy)
            for (int xx = x; xx < x + w; ++xx) {
                // Each pixel may be painted only once, so overlapping rectangles fail here.
                ASSERT_EQ(painted.pixel(xx, yy), opaque(0x00FF00)) << "rectangles overlap at " << xx << "," << yy;
                painted.setPixel(xx, yy, opaque(std::stoul(m[5].str(), nullptr, 16)));
            }
    }
    EXPECT_EQ(painted, picture);
    // Four rectangles or so could paint this picture; a writer that emits one per pixel run would
    // exceed 12.
    EXPECT_LE(count, 12);  // flat blocks, not pixel runs
}
