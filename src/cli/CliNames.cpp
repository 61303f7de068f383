/*
 * Checks, classifies and fills output name templates whose "{field}" placeholders stand for one
 * painting's seed, place, type and size. A single private scanner walks a template and reports
 * literal text and known fields through two callbacks. The error check passes empty callbacks and
 * reads only the scanner's result, the batch test watches for {seed} or {n}, and filling appends
 * each piece to a new string. withPaintingNames applies the filling to every output file name of
 * the options.
 */
#include "CliNames.h"

#include <array>
#include <string_view>

namespace gridora::cli {

namespace {

// The position here is the index the callbacks receive: namesEachPainting counts 0 and 1 as naming
// the painting, and fillNameTemplate switches on 0 to 4 in this order.
constexpr std::array<std::string_view, 5> FieldNames{"seed", "n", "type", "width", "height"};

// Calls `field(index)` for each "{field}" and `text(piece)` for the text between them;
// false at the first brace that starts no known field.
template <class Field, class Text>
bool scanTemplate(const std::string& name, Field&& field, Text&& text)
{
    std::size_t at = 0;
    while (at < name.size()) {
        const std::size_t open = name.find('{', at);
        // Until a "{" is found the rest of the name is the text piece; this piece may be empty, as
        // between two adjacent fields.
        text(std::string_view(name).substr(at, open == std::string::npos ? std::string::npos : open - at));
        if (open == std::string::npos)
            return true;
        // The first "}" after the "{" closes it, so "a{x{seed}" yields the field name "x{seed" and
        // fails; a "}" outside any braces is copied as text.
        const std::size_t close = name.find('}', open);
        if (close == std::string::npos)
            return false;
        const std::string_view inside = std::string_view(name).substr(open + 1, close - open - 1);
        std::size_t index = 0;
        while (index < FieldNames.size() && FieldNames[index] != inside)
            ++index;
        if (index == FieldNames.size())
            return false;
        // For "p{n}.png" the calls are text("p"), field(1), then text(".png") once no further "{"
        // is found.
        field(index);
        at = close + 1;
    }
    // Reached only when the name is empty or ends right after a field's "}", so no final text call
    // is made.
    return true;
}

} // namespace

std::string nameTemplateError(const std::string& name)
{
    if (scanTemplate(name, [](std::size_t) {}, [](std::string_view) {}))
        return {};
    return "\"" + name + "\" has a \"{\" that starts none of {seed}, {n}, {type}, {width}, {height}";
}

bool namesEachPainting(const std::string& name)
{
    bool each = false;
    // The scan's own result is ignored: fields before an unknown brace still count here, and the
    // error itself is reported by nameTemplateError.
    scanTemplate(name, [&](std::size_t index) { each = each || index <= 1; }, [](std::string_view) {});
    return each;
}

std::string fillNameTemplate(const std::string& name, const PaintingNameFields& fields)
{
    std::string filled;
    const bool known = scanTemplate(
        name,
        [&](std::size_t index) {
            switch (index) {
            case 0: filled += std::to_string(fields.seed); break;
            case 1: filled += std::to_string(fields.n); break;
            case 2: filled += fields.type; break;
            case 3: filled += std::to_string(fields.width); break;
            // Index 4, {height}: the scanner passes nothing above 4.
            default: filled += std::to_string(fields.height); break;
            }
        },
        [&](std::string_view text) { filled += text; });
    // The options were checked when parsed; an unknown brace stays as written.
    return known ? filled : name;
}

CliOptions withPaintingNames(CliOptions options, const PaintingNameFields& fields)
{
    forEachOutputFile(options, [&](std::string& file) { file = fillNameTemplate(file, fields); });
    return options;
}

} // namespace gridora::cli
