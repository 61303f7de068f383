/*
 * Settles final file names by forcing an extension, keeping a case-insensitive match exactly as
 * typed.
 */
#include "files/FileNames.h"

#include "storage/ValueText.h"

namespace gridora::shell {

std::filesystem::path withExtension(const std::filesystem::path& chosen, const char* extension)
{
    if (equalsIgnoringCase(chosen.extension().string(), extension))
        return chosen;
    std::filesystem::path result = chosen;
    result.replace_extension(extension);
    return result;
}

std::filesystem::path pictureFileName(const std::filesystem::path& chosen, const char* fallback)
{
    // A name passes when forcing the extension leaves it unchanged: "x.PNG" stays as it is, and
    // "x.jpg" becomes "x.bmp" with the default fallback.
    for (const char* extension : {".bmp", ".png", ".svg"})
        if (withExtension(chosen, extension) == chosen)
            return chosen;
    return withExtension(chosen, fallback);
}

} // namespace gridora::shell
