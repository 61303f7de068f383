#pragma once

#include <string>
#include <string_view>

namespace gridora::shell {

// The rules that lay the help window out, apart from any widget. Lengths are pixels
// at 100 % scale unless a scale is passed.

// Width at which a help text is measured: 650 for more than 650 characters, 500 for
// more than 350, else 350.
int measuringWidth(std::size_t characters);

// Line height of the help window: its font height times 2.1, as a single-precision number.
float helpLineHeight(int fontHeight);

// Client height for a text of `lines` measured lines: the lines plus 4 when the text
// holds a list ("<ul>"), else plus 2, times the line height, rounded to the nearest
// integer (halves to the even one), at least 100.
int helpClientHeight(int lines, bool hasList, float lineHeight);

// The font size of the page: the square root of the scale times 0.82, "%3.3f".
std::string helpFontSizeText(double scale);

// The page the help window shows: five lines, each ended by CR LF, on the light page
// colour FAFAFA, with `info` unchanged as the fourth line.
std::string helpPage(std::string_view info, std::string_view fontSizeText);

// A mouse-down on a help trigger opens the help window only above y = 20.
constexpr bool helpClickOpens(int y) { return y < 20; }

// True where a group box shows its caption's help image: x from 10 to 30 and y from 0
// to 20, both scaled and inclusive.
bool overCaptionHelpImage(int x, int y, double scale);

// Left edge of the help window: the anchor's x, moved left by the window's present
// width when the window would otherwise reach past the main window's right edge.
int helpWindowLeft(int anchorX, int presentWidth, int mainRight);

// `n` design pixels at `scale`, rounded.
int scaledDim(int n, double scale);

} // namespace gridora::shell
