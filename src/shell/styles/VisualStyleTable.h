#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace gridora::shell {

// The colours of one visual style, each 0xRRGGBB. The text colours contrast with the
// background they are drawn on (windowText on window and face, text on base,
// buttonText on button, highlightedText on highlight) by at least 4.5 : 1.
struct StyleColours
{
    std::uint32_t window;          // window and panel background
    std::uint32_t windowText;      // labels and captions
    std::uint32_t base;            // entry fields, lists, text views
    std::uint32_t text;            // text in entry fields and lists
    std::uint32_t button;          // push buttons, tabs, scroll bars
    std::uint32_t buttonText;
    std::uint32_t highlight;       // selection
    std::uint32_t highlightedText;
    std::uint32_t face;            // the button-face colour the picture views take as background
};

// One entry of the style list: a name and its look; no colours means the plain look
// of the platform.
struct VisualStyleEntry
{
    std::string_view name;
    std::optional<StyleColours> colours;
};

// The name of the platform's plain look, and the style a new user starts with.
inline constexpr std::string_view PlainStyleName = "Windows";
inline constexpr std::string_view DefaultStyleName = "Sky";

// All styles the program offers, sorted by name without regard to case.
std::span<const VisualStyleEntry> visualStyleTable();

// The style of that name, compared without regard to case; nullptr when there is none.
const VisualStyleEntry* findVisualStyle(std::string_view name);

} // namespace gridora::shell
