// Feeds arbitrary bytes to the settings reader and to the writer that merges the
// settings into an existing file.
#include "FuzzCheck.h"

#include "settings/ControlSettings.h"

#include <cstdint>
#include <string>
#include <string_view>

using namespace gridora;

namespace {

// Every stored value differs from its default, so a key that was not written shows.
ControlValues savedValues()
{
    ControlValues v;
    v.paintType = 2, v.gridSize = 7, v.minBar = 33, v.widthBar = 13, v.iterBar = 2, v.ratioBar = 37;
    v.maxCellBar = 71, v.redShare = 1, v.blueShare = 2, v.yellowShare = 3, v.whiteShare = 4, v.blackShare = 5;
    v.horSpin = 4000, v.verSpin = 64, v.baseplate = 6, v.horPlates = 3, v.verPlates = 20;
    v.autoStart = true, v.autoRefresh = false, v.autoMerge = true, v.autoSave = true;
    v.randomise = false, v.drawEdge = false, v.startDefaults = false;
    v.swatches = {0x102030, 0x405060, 0x708090, 0xA0B0C0, 0xD0E0F0, 0x0A0B0C};
    return v;
}

// The text without its blank lines: the writer lays out blank lines its own way.
std::string withoutBlankLines(const std::string& text)
{
    std::string out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string_view line(text.data() + start, end - start);
        if (line.find_first_not_of(" \t\r") != std::string_view::npos) {
            out += line;
            out += '\n';
        }
        start = end + 1;
    }
    return out;
}

ControlValues loaded(std::string_view text, std::string_view section)
{
    ControlValues values;
    loadSettingsFromText(text, section, values);
    return values;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    // Whatever the file holds, every loaded value is within its control's range.
    for (std::string_view section : {SettingsSection, DefaultsSection}) {
        const ControlValues values = loaded(text, section);
        ControlValues clamped = values;
        clampToControls(clamped);
        FUZZ_CHECK(clamped == values);
    }

    // Saving writes every key, keeps the other sections and is stable.
    const ControlValues saved = savedValues();
    const std::string merged = mergeSettingsText(text, saved);
    FUZZ_CHECK(loaded(merged, SettingsSection) == saved);
    FUZZ_CHECK(loaded(merged, DefaultsSection) == loaded(text, DefaultsSection));
    FUZZ_CHECK(withoutBlankLines(mergeSettingsText(merged, saved)) == withoutBlankLines(merged));
    return 0;
}
