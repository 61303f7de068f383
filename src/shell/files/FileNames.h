#pragma once

#include <filesystem>

namespace gridora::shell {

// The name a file is finally written or read under, settled before anybody is asked
// about overwriting: the chosen name with its extension replaced by `extension` (added
// when there is none). A name whose extension already is `extension` in any case of
// letters keeps it as typed, so "a.XML" stays "a.XML".
std::filesystem::path withExtension(const std::filesystem::path& chosen, const char* extension);

// A picture is written as BMP, PNG or SVG: a name that already ends in one of these (any
// case) keeps it; any other gets `fallback`, the extension of the format chosen in the
// dialog (BMP unless another was chosen).
std::filesystem::path pictureFileName(const std::filesystem::path& chosen, const char* fallback = ".bmp");

inline std::filesystem::path projectFileName(const std::filesystem::path& chosen)
{
    return withExtension(chosen, ".xml");
}

} // namespace gridora::shell
