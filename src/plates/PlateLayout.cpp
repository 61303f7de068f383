/*
 * Describes how a painting divides into plates and checks that a painting's size fits the chosen
 * baseplate. plateLayoutFor copies the baseplate's unit size and the plate counts from the
 * painting values. It accepts the layout only if the painting's pixel size is exactly unit times
 * count in both directions; otherwise it returns an error text and no layout.
 */
#include "plates/PlateLayout.h"

namespace gridora {

std::string_view PlateLayout::unitName(bool plural) const
{
    if (lego())
        return plural ? "studs" : "stud";
    return plural ? "pegs" : "peg";
}

AreaRect PlateLayout::plateRect(int index) const
{
    // Reading order: with across = 3 and a 16 x 16 unit, index 4 is row 1, column 1, covering
    // pixels 16..32 in both directions.
    const int column = index % across;
    const int row = index / across;
    return {column * unitWidth, row * unitHeight, (column + 1) * unitWidth, (row + 1) * unitHeight};
}

PlateLayoutResult plateLayoutFor(const PaintingValues& values, int width, int height)
{
    PlateLayoutResult result;
    // The range check comes before BaseplateTable is indexed. Entry 0 is read only for its caption
    // in the message.
    if (values.baseplate < 1 || values.baseplate > limits::BaseplateMax) {
        result.error = "the painting size does not come from a baseplate: choose a baseplate other than \"" +
                       std::string(BaseplateTable[0].caption) + "\"";
        return result;
    }
    PlateLayout layout;
    layout.baseplate = values.baseplate;
    layout.unitWidth = BaseplateTable[std::size_t(values.baseplate)].unitWidth;
    layout.unitHeight = BaseplateTable[std::size_t(values.baseplate)].unitHeight;
    layout.across = values.horPlates;
    layout.down = values.verPlates;
    // Counts below 1 are refused even when the sizes match, such as zero plates against a 0 x 0
    // painting.
    if (layout.across < 1 || layout.down < 1 || layout.width() != width || layout.height() != height) {
        result.error = "the painting is " + std::to_string(width) + " x " + std::to_string(height) + " pixels, but " +
                       std::to_string(layout.across) + " x " + std::to_string(layout.down) + " plates of \"" +
                       std::string(layout.caption()) + "\" make " + std::to_string(layout.width()) + " x " +
                       std::to_string(layout.height()) + ": paint it at the baseplate size first";
        return result;
    }
    result.layout = layout;
    return result;
}

} // namespace gridora
