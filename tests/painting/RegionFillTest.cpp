/*
 * Checks FloodFill and MagicWandBox on small bitmaps written as rows of characters. picture turns
 * the rows into pixels, and text turns a bitmap back into rows, so that results compare as text.
 * FloodFill fills the 4-connected region around the start that is free of the border colour,
 * recolouring it and returning its spans. boundingBox turns those spans into a box with exclusive
 * right and bottom edges. MagicWandBox returns the box of the connected pixels that lie within a
 * per-channel tolerance of the start pixel. One RegionScanner is reused across calls, so any state
 * it keeps must not carry over from one call to the next.
 */
#include "painting/RegionFill.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace gridora {
namespace {

constexpr Colour32 Black = opaque(0x000000);
constexpr Colour32 White = opaque(0xFFFFFF);
constexpr Colour32 Red = opaque(0xFF0000);
constexpr Colour32 Grey = opaque(0x808080);

// Rows of '#' black, '.' white, 'r' red, 'g' grey.
Bitmap32 picture(const std::vector<std::string>& rows)
{
    // The width comes from the first row, so every row must be the same length.
    Bitmap32 b(int(rows.front().size()), int(rows.size()));
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) {
            const char c = rows[std::size_t(y)][std::size_t(x)];
            // Any character other than the four known ones becomes white.
            b.setPixel(x, y, c == '#' ? Black : c == 'r' ? Red : c == 'g' ? Grey : White);
        }
    return b;
}

std::vector<std::string> text(const Bitmap32& b)
{
    std::vector<std::string> rows;
    for (int y = 0; y < b.height(); ++y) {
        std::string row;
        for (int x = 0; x < b.width(); ++x) {
            const Colour32 c = b.pixel(x, y);
            // '?' marks a colour outside the four, so a stray colour shows up in the compared
            // text.
            row += c == Black ? '#' : c == Red ? 'r' : c == Grey ? 'g' : c == White ? '.' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

// The black pixels touch only at corners, so a fill over 4 neighbours from the bottom left must
// stay on its side of the diagonal.
TEST(FloodFill, StopsAtBlackAndDoesNotLeakThroughCorners)
{
    Bitmap32 b = picture({
        "...#....",
        "....#...",
        ".....#..",
        "......#.",
        ".......#",
    });
    RegionScanner scanner;
    FloodFill(b, 0, 4, Black, Red, scanner);
    EXPECT_EQ(text(b), (std::vector<std::string>{
                           "rrr#....",
                           "rrrr#...",
                           "rrrrr#..",
                           "rrrrrr#.",
                           "rrrrrrr#",
                       }));
}

TEST(FloodFill, FillsEveryColourInsideTheBorderEvenTheFillColourItself)
{
    // The red bar would stop a fill that only looks for pixels not yet red.
    Bitmap32 b = picture({
        "#########",
        "#..r..g.#",
        "#..r....#",
        "#..r.####",
        "####.#...",
    });
    RegionScanner scanner;
    const auto& spans = FloodFill(b, 1, 1, Black, Red, scanner);
    EXPECT_EQ(text(b), (std::vector<std::string>{
                           "#########",
                           "#rrrrrrr#",
                           "#rrrrrrr#",
                           "#rrrr####",
                           "####r#...",
                       }));
    // Right 8 is one past column 7; bottom 5 comes from row 4, which the fill reaches through the
    // gap at column 4.
    EXPECT_EQ(boundingBox(spans), (RegionBox{1, 1, 8, 5}));
}

TEST(FloodFill, StartOnTheBorderOrOutsideFillsNothing)
{
    Bitmap32 b = picture({"..#..", "..#.."});
    const Bitmap32 before = b;
    RegionScanner scanner;
    // Starting on a border pixel fills nothing.
    EXPECT_TRUE(FloodFill(b, 2, 0, Black, Red, scanner).empty());
    // x -1 lies left of the bitmap, and x 5 below is one past its last column.
    EXPECT_TRUE(FloodFill(b, -1, 0, Black, Red, scanner).empty());
    EXPECT_TRUE(FloodFill(b, 5, 1, Black, Red, scanner).empty());
    // Nothing is filled by any of the three calls, so the bitmap must be unchanged.
    EXPECT_TRUE(b == before);
}

TEST(FloodFill, MatchesAPlainSearchOnNoise)
{
    // A reference breadth-first search over 4 neighbours on random mazes.
    std::uint32_t state = 12345;
    // A local linear congruential generator, so that the mazes are the same on every run.
    auto next = [&] { return state = state * 1664525u + 1013904223u; };
    RegionScanner scanner;  // shared across sizes: its mask must come back clean
    // 64 x 48 comes again after the other sizes, so the scanner is reused at a size it has already
    // held.
    for (const auto [w, h] : {std::pair{64, 48}, std::pair{17, 91}, std::pair{200, 3}, std::pair{64, 48}}) {
        for (int round = 0; round < 5; ++round) {
            Bitmap32 b(w, h, White);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (next() % 100 < 38)
                        b.setPixel(x, y, Black);
            const int sx = int(next() % unsigned(w)), sy = int(next() % unsigned(h));
            // The start pixel is forced white so that there is always something to fill.
            b.setPixel(sx, sy, White);

            Bitmap32 expected = b;
            std::deque<std::pair<int, int>> queue{{sx, sy}};
            // The start is marked before the loop, so it is never queued a second time.
            expected.setPixel(sx, sy, Red);
            while (!queue.empty()) {
                const auto [x, y] = queue.front();
                queue.pop_front();
                for (const auto [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}})
                    if (expected.contains(x + dx, y + dy) && expected.pixel(x + dx, y + dy) == White) {
                        expected.setPixel(x + dx, y + dy, Red);
                        queue.emplace_back(x + dx, y + dy);
                    }
            }
            FloodFill(b, sx, sy, Black, Red, scanner);
            EXPECT_TRUE(b == expected) << w << " x " << h << " round " << round;
        }
    }
}

// The tolerance applies to each channel on its own. 0xFFEBFA differs from 0xFAFAFA by +5 in red
// and -15 in green, so it joins. 0xFAFAE9 is 17 off in blue and cuts the row at 15.
TEST(MagicWand, TakesColoursWithinTheToleranceOnEachChannel)
{
    Bitmap32 b(6, 1, opaque(0xFAFAFA));
    b.setPixel(1, 0, opaque(0xFFEBFA));  // +5 / -15 / 0: inside
    b.setPixel(2, 0, opaque(0xFAFAE9));  // blue -17: outside, cuts the row
    b.setPixel(4, 0, opaque(0xE9FAFA));
    RegionScanner scanner;
    // Pixels 0 and 1 are taken, so the box runs to the exclusive right edge 2.
    EXPECT_EQ(MagicWandBox(b, 0, 0, 15, scanner), (RegionBox{0, 0, 2, 1}));
    // Pixel 3 is boxed in by pixel 2 and pixel 4, which is 17 off in red.
    EXPECT_EQ(MagicWandBox(b, 3, 0, 15, scanner), (RegionBox{3, 0, 4, 1})) << "a single pixel has box area 1";
    EXPECT_EQ(MagicWandBox(b, 3, 0, 15, scanner).area(), 1);
    // At tolerance 17 both outliers join, and the whole row is one region.
    EXPECT_EQ(MagicWandBox(b, 3, 0, 17, scanner), (RegionBox{0, 0, 6, 1}));
}

TEST(MagicWand, SelectsTheConnectedRegionOnly)
{
    const Bitmap32 b = picture({
        "..#....",
        "..#.##.",
        "###.#..",
        "....#..",
    });
    RegionScanner scanner;
    // The white corner at the top left is closed off by column 2 and row 2.
    EXPECT_EQ(MagicWandBox(b, 0, 0, 15, scanner), (RegionBox{0, 0, 2, 2}));
    // The white pixels from column 3 reach around both black shapes, so the box is the whole
    // picture.
    EXPECT_EQ(MagicWandBox(b, 3, 0, 15, scanner), (RegionBox{0, 0, 7, 4}));
    // At tolerance 0 from a black pixel, the L of column 2 and row 2 is taken. The black shape to
    // its right touches it only through white pixels, so it stays out.
    EXPECT_EQ(MagicWandBox(b, 2, 0, 0, scanner), (RegionBox{0, 0, 3, 3})) << "black joins its own region";
}

} // namespace
} // namespace gridora
