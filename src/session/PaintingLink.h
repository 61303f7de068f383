#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gridora {

// A painting's address, as the web page shares it: a query of the generator seed and the
// settings keys whose values differ from the renderer's delivered defaults, e.g.
// "?seed=11&Type=2&Pen%20width=5&Width=1200&Height=800". The same seed and settings
// give the same painting in the page, the renderer and the desktop program.
struct PaintingLink
{
    std::optional<std::uint32_t> seed;                         // none: a new seed each time
    // "plates=1": the size comes from "Baseplate", "Hor plates" and "Ver plates" (as the
    // renderer's --plates), else from "Width" and "Height".
    bool plates = false;
    std::vector<std::pair<std::string, std::string>> settings; // key as named, value text, in order
};

// Either the link or the reason it cannot be painted (empty on success).
struct PaintingLinkResult
{
    PaintingLink link;
    std::string error;
};

// Reads the query of `address`: a whole URL (the part after "?" and before "#"), or a
// bare query with or without the "?". Text that is neither (empty, a URL without a
// query, words without "=") and a query that names nothing are refused with the reason;
// every text a message quotes has its control characters escaped (printableText). Names and values are percent-decoded, "+" counting
// as a space. Every name must be "seed" or a settings key (any case), and every value must
// be one its key takes as written: a number within the key's range, 0 or 1 for a switch,
// six hexadecimal digits for a colour, a known bead range. Nothing is brought into range:
// a value the page could not have made is refused with a reason naming the key.
PaintingLinkResult parsePaintingLink(std::string_view address);

// The query of the link, without "?": "seed=11&Type=2&Pen%20width=5", the seed first (when
// there is one), the settings in their order, "plates=1" last when set. Names and values
// are percent-encoded as the page encodes them (letters, digits and -_.!~*'() stay), so
// parsePaintingLink reads back the same link.
std::string paintingLinkQuery(const PaintingLink& link);

// The reason `text` is no value of settings key `key`, or an empty string when it is one.
// `key` must name a settings key.
std::string settingValueError(std::string_view key, std::string_view text);

} // namespace gridora
