/*
 * Holds the help window's layout arithmetic: width bands, line and client heights, the font-size
 * text, the HTML page, a hit test and scaling. None of it touches a widget, so each rule can be
 * checked on its own.
 */
#include "help/HelpLayout.h"

#include "storage/ValueText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace gridora::shell {

int measuringWidth(std::size_t characters)
{
    if (characters > 650)
        return 650;
    if (characters > 350)
        return 500;
    return 350;
}

float helpLineHeight(int fontHeight)
{
    // std::abs makes a negative height count as its size; 11 gives 23.1.
    return static_cast<float>(std::abs(fontHeight) * 2.1);
}

int helpClientHeight(int lines, bool hasList, float lineHeight)
{
    const int extraLines = hasList ? 4 : 2;
    // std::nearbyint rounds halves to the even neighbour in the default rounding mode.
    const double height = std::nearbyint(double(lines + extraLines) * double(lineHeight));
    return std::max(100, static_cast<int>(height));
}

std::string helpFontSizeText(double scale)
{
    char text[32];
    // Scale 1.0 gives "0.820", and 1.5 gives sqrt(1.5) * 0.82 = 1.004, so "1.004".
    std::snprintf(text, sizeof text, "%3.3f", std::sqrt(scale) * 0.82);
    // The page needs a full stop whatever the locale says.
    std::replace(text, text + sizeof text, ',', '.');
    return text;
}

std::string helpPage(std::string_view info, std::string_view fontSizeText)
{
    const std::string pageColour = Color2Hex(0xFAFAFA);
    std::string page;
    page += "<!doctype html><html lang=\"en\"><head><meta charset=\"utf-8\"><title></title>\r\n";
    page += "</head><body bgColor=#" + pageColour + ">\r\n";
    page += "<div style=\"font-family: Segoe UI, Helvetica, sans-serif; font-size: ";
    page += fontSizeText;
    page += "em\">\r\n";
    page += info;
    page += "\r\n</font></div></body></html>\r\n";
    return page;
}

bool overCaptionHelpImage(int x, int y, double scale)
{
    // At scale 1.5 the hit area is x 15 to 45 and y 0 to 30.
    return scaledDim(10, scale) <= x && x <= scaledDim(30, scale) && 0 <= y && y <= scaledDim(20, scale);
}

int helpWindowLeft(int anchorX, int presentWidth, int mainRight)
{
    // For example, an anchor of 900, a width of 345 and a right edge of 1200 give 1245 > 1200, so
    // the left edge is 555.
    return anchorX + presentWidth > mainRight ? anchorX - presentWidth : anchorX;
}

int scaledDim(int n, double scale)
{
    // std::lround rounds halves away from zero, so 10 at scale 1.25 (12.5) becomes 13.
    return static_cast<int>(std::lround(n * scale));
}

} // namespace gridora::shell
