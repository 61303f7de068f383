/*
 * Checks the help window's layout arithmetic as pure functions. It covers the measuring width
 * chosen by text length, the client height from a line count, the font-size text and the HTML page
 * that wraps the help text. It also covers which click values open the window, where the hand
 * pointer shows, and when the window shifts left at the main window's right edge.
 */
#include "help/HelpLayout.h"

#include <gtest/gtest.h>

using namespace gridora::shell;

TEST(HelpLayout, MeasuringWidthSteps)
{
    struct Case { std::size_t characters; int width; };
    // The width steps at 350 and 650 characters: up to 350 gives 350, 351 to 650 gives 500, and
    // anything longer gives 650.
    const Case cases[] = {{0, 350}, {350, 350}, {351, 500}, {650, 500}, {651, 650}, {5000, 650}};
    for (const Case& c : cases)
        EXPECT_EQ(measuringWidth(c.characters), c.width) << c.characters;
}

TEST(HelpLayout, ClientHeightFromLines)
{
    const float lineHeight = helpLineHeight(-11);
    EXPECT_FLOAT_EQ(lineHeight, 23.1f);
    struct Case { int lines; bool list; int height; };
    // The height is the line count plus two, plus two more with the list, times the line height,
    // rounded, with a floor of 100. For example, 10 lines give 12 x 23.1 = 277.2, so 277, and with
    // the list 14 x 23.1 = 323.4, so 323.
    const Case cases[] = {
        {1, false, 100},  // 3 x 23.1 = 69.3, raised to the minimum
        {1, true, 116},   // 5 x 23.1 = 115.5 (in single precision a little more) -> 116
        {3, false, 116},
        {3, true, 162},   // two lines more than without the list
        {10, false, 277},
        {10, true, 323},
    };
    for (const Case& c : cases)
        EXPECT_EQ(helpClientHeight(c.lines, c.list, lineHeight), c.height) << c.lines << (c.list ? " with list" : "");
}

TEST(HelpLayout, HalvesRoundToTheEvenNeighbour)
{
    // These line heights are exact in binary, so true halves arise and show that rounding goes to
    // the even integer rather than always up.
    EXPECT_EQ(helpClientHeight(48, false, 2.5f), 125);  // 50 x 2.5 = 125 exactly
    EXPECT_EQ(helpClientHeight(99, false, 1.5f), 152);  // 101 x 1.5 = 151.5 -> 152
    EXPECT_EQ(helpClientHeight(101, false, 1.5f), 154); // 103 x 1.5 = 154.5 -> 154
}

TEST(HelpLayout, PageIsFiveExactLines)
{
    EXPECT_EQ(helpFontSizeText(1.0), "0.820");
    EXPECT_EQ(helpFontSizeText(2.0), "1.160");
    // Each of the five lines ends in CR LF, the font-size text is set as em, and the body text
    // sits unchanged on the fourth line.
    EXPECT_EQ(helpPage("<b>Hi</b>", "0.820"),
              "<!doctype html><html lang=\"en\"><head><meta charset=\"utf-8\"><title></title>\r\n"
              "</head><body bgColor=#FAFAFA>\r\n"
              "<div style=\"font-family: Segoe UI, Helvetica, sans-serif; font-size: 0.820em\">\r\n"
              "<b>Hi</b>\r\n"
              "</font></div></body></html>\r\n");
}

TEST(HelpLayout, OnlyClicksAboveTwentyOpenTheWindow)
{
    // The boundary lies between 19 and 20: values of 20 and above do not open the window.
    EXPECT_TRUE(helpClickOpens(0));
    EXPECT_TRUE(helpClickOpens(19));
    EXPECT_FALSE(helpClickOpens(20));
    EXPECT_FALSE(helpClickOpens(100));
}

TEST(HelpLayout, HandPointerOnlyOverTheCaptionImage)
{
    struct Case { int x, y; double scale; bool hand; };
    // At scale 1 the hand shows for x from 10 to 30 and y from 0 to 20, edges included. At scale
    // 1.5 each edge is multiplied, so x runs from 15 to 45 and y reaches 30.
    const Case cases[] = {
        {10, 0, 1.0, true}, {30, 20, 1.0, true}, {20, 10, 1.0, true}, {9, 10, 1.0, false},
        {31, 10, 1.0, false}, {20, 21, 1.0, false}, {20, -1, 1.0, false},
        {15, 10, 1.5, true}, {45, 30, 1.5, true}, {46, 10, 1.5, false}, {14, 10, 1.5, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(overCaptionHelpImage(c.x, c.y, c.scale), c.hand) << c.x << "," << c.y << " at " << c.scale;
}

TEST(HelpLayout, WindowMovesLeftAtTheMainWindowsRightEdge)
{
    // When left plus width passes the main window's right edge, the window moves left by its own
    // width: 900 + 300 > 1000 gives 600, and 701 gives 401.
    EXPECT_EQ(helpWindowLeft(900, 300, 1000), 600);
    EXPECT_EQ(helpWindowLeft(700, 300, 1000), 700);  // 700 + 300 is not greater than 1000
    EXPECT_EQ(helpWindowLeft(701, 300, 1000), 401);
}
