/*
 * Keeps a painting in a form it can be brought back from exactly, and stores it as fields and
 * blocks of a KeyedFile. An unedited generated painting keeps only its control values, type and
 * seed, and is repainted from the seed with a generator of its own. Any other painting keeps its
 * project text and pen, plus the picture as PNG when a redraw of that text does not give the same
 * picture. keepTables uses restoreKeptPainting itself to test that redraw, and readKeptPainting
 * checks each stored value before a restore is attempted.
 */
#include "session/KeptPainting.h"

#include "painting/RandomGenerator.h"
#include "session/SeedRepaint.h"
#include "storage/PictureWriters.h"
#include "storage/PngReader.h"
#include "storage/ProjectFile.h"
#include "settings/SettingKeys.h"
#include "storage/ValueText.h"

#include <charconv>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>

namespace gridora {

namespace {

// Prefixed to each settings key name, so control values cannot clash with the fields source, type,
// seed and pen.
constexpr std::string_view ValuePrefix = "value:";
// Control values that are not settings keys.
constexpr std::string_view NextWidthKey = "value:next width";
constexpr std::string_view NextHeightKey = "value:next height";
constexpr std::string_view CutToGridKey = "value:cut to grid";

// A whole decimal number within [min, max], as std::to_string writes it.
std::optional<long long> wholeNumber(std::string_view text, long long min, long long max)
{
    // from_chars takes an optional leading minus but no plus sign or spaces, and the whole text
    // must be used: "12" passes, while "12 " and "+12" do not.
    long long value = 0;
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || parsed.ec != std::errc() || parsed.ptr != text.data() + text.size() || value < min ||
        value > max)
        return std::nullopt;
    return value;
}

// Whether the text has the form settingText writes for the key. A number outside the
// control's range is taken and brought into it as the settings reader does.
bool isStoredText(const SettingKey& key, std::string_view text)
{
    switch (key.form) {
    case KeyForm::Colour:
        // The length is checked as well as what Hex2Color accepts.
        return text.size() == 6 && Hex2Color(text).has_value();
    case KeyForm::Switch:
        return text == "0" || text == "1";
    case KeyForm::Choice:
        // A choice key with no chooser accepts no text.
        return key.choose && key.choose(text).has_value();
    case KeyForm::Integer:
    case KeyForm::Spin:
        break;
    }
    return wholeNumber(text, INT32_MIN, INT32_MAX).has_value();
}

} // namespace

KeptPainting keepGenerated(const ControlValues& madeWith, std::uint32_t seed)
{
    KeptPainting kept;
    kept.source = KeptPainting::Source::Seed;
    kept.values = madeWith;
    kept.type = std::uint8_t(madeWith.paintType);
    kept.seed = seed;
    return kept;
}

KeptPainting keepTables(const Painting& tables, const ControlValues& values, const Bitmap32* picture)
{
    KeptPainting kept;
    kept.source = KeptPainting::Source::Project;
    kept.values = values;
    kept.type = tables.type;
    kept.seed = tables.seed;
    kept.project = projectText(tables, values);
    // What the redraw leaves as the pen: the line colour.
    kept.pen = opaque(values.palette()[LineColour]);
    // Without a picture, the table's own redraw is the picture, so only the project text and pen
    // are kept.
    if (!picture)
        return kept;
    kept.pen = picture->penColour();
    // The picture is kept only when bringing the table back would not paint it.
    auto redrawn = std::make_unique<Painting>();
    ControlValues redrawnValues;
    if (!restoreKeptPainting(kept, "", *redrawn, redrawnValues) || !(redrawn->WorkBitmap == *picture))
        kept.picture = pngBytes(*picture);
    return kept;
}

FileResult restoreKeptPainting(const KeptPainting& kept, const std::string& label, Painting& painting,
                               ControlValues& values)
{
    const auto fault = [&](const std::string& reason) { return FileResult::failure(label + ": " + reason); };
    try {
        // Everything is built in this scratch painting and moved into `painting` only at the end,
        // so an early return or a failed allocation leaves `painting` and `values` as they were.
        auto fresh = std::make_unique<Painting>();
        if (kept.source == KeptPainting::Source::Seed) {
            if (kept.values.paintType != kept.type)
                return fault("the painting type does not match its values");
            // A generator of its own: the program's sequence goes on undisturbed.
            RandomGenerator random;
            if (!RepaintFromSeed(*fresh, kept.values, random, kept.seed))
                return fault("the painting cannot be made again at " + std::to_string(kept.values.paintWidth) + " x " +
                             std::to_string(kept.values.paintHeight) + " pixels");
        } else {
            ProjectRecord record;
            if (FileResult parsed = parseProjectText(kept.project, label, record); !parsed)
                return parsed;
            ControlValues projectValues = kept.values;
            // The values the record carries go only into this copy; `values` become kept.values
            // below either way.
            applyProjectRecord(record, *fresh, projectValues);
            fresh->type = kept.type;
            fresh->seed = kept.seed;
            if (!kept.picture.empty()) {
                Bitmap32 picture;
                if (FileResult decoded = decodePng(kept.picture, label, picture, fresh->width, fresh->height); !decoded)
                    return decoded;
                // A PNG whose size differs from the tables is refused, so the bitmap and the
                // tables stay the same size.
                if (picture.width() != fresh->width || picture.height() != fresh->height)
                    return fault("the picture is not the size of the painting");
                fresh->WorkBitmap = std::move(picture);
            }
            // The pen comes from bits 16–23, 8–15 and 0–7, in that order: 0x00AABBCC gives AA, BB
            // and CC.
            fresh->WorkBitmap.setPenColour(std::uint8_t(kept.pen >> 16), std::uint8_t(kept.pen >> 8),
                                           std::uint8_t(kept.pen));
        }
        painting = std::move(*fresh);
    } catch (const std::bad_alloc&) {
        return fault("not enough memory to bring the painting back");
    }
    values = kept.values;
    return FileResult::success();
}

void writeKeptPainting(const KeptPainting& kept, KeyedFile& file)
{
    const bool fromSeed = kept.source == KeptPainting::Source::Seed;
    // Fields go in a fixed order: source, type, seed, every setting and the three extra values. A
    // project painting then adds the pen and the blocks.
    file.set("source", fromSeed ? "seed" : "project");
    file.set("type", std::to_string(kept.type));
    file.set("seed", std::to_string(kept.seed));
    for (const SettingKey& key : settingKeysInSaveOrder())
        file.set(std::string(ValuePrefix) + std::string(key.name), settingText(kept.values, key));
    file.set(std::string(NextWidthKey), std::to_string(kept.values.paintWidth));
    file.set(std::string(NextHeightKey), std::to_string(kept.values.paintHeight));
    file.set(std::string(CutToGridKey), kept.values.cutToGrid ? "1" : "0");
    // A seed painting needs nothing more: it is repainted from its values and seed.
    if (fromSeed)
        return;
    file.set("pen", std::to_string(kept.pen));
    file.attach("project", kept.project);
    if (!kept.picture.empty())
        file.attach("picture", kept.picture);
}

FileResult readKeptPainting(const KeyedFile& file, const std::string& label, KeptPainting& kept)
{
    const auto fault = [&](const std::string& reason) { return FileResult::failure(label + ": " + reason); };
    // A missing field reads as empty text, which every check below refuses.
    const auto text = [&](std::string_view name) -> std::string_view {
        const std::string* value = file.field(name);
        return value ? std::string_view(*value) : std::string_view();
    };

    // Read into a local and moved into `kept` only on success.
    KeptPainting read;
    const std::string_view source = text("source");
    if (source != "seed" && source != "project")
        return fault("the source is missing or unknown");
    read.source = source == "seed" ? KeptPainting::Source::Seed : KeptPainting::Source::Project;
    // The type must be 1 or 2 and the seed must fit 32 bits: "4294967296" for the seed is refused.
    const auto type = wholeNumber(text("type"), 1, 2);
    const auto seed = wholeNumber(text("seed"), 0, 0xFFFFFFFFll);
    if (!type || !seed)
        return fault("the painting type or seed is missing or damaged");
    read.type = std::uint8_t(*type);
    read.seed = std::uint32_t(*seed);

    for (const SettingKey& key : settingKeysInSaveOrder()) {
        const std::string name = std::string(ValuePrefix) + std::string(key.name);
        const std::string* value = file.field(name);
        // Every settings key must be present in the form settingText writes; one damaged value
        // refuses the whole painting.
        if (!value || !isStoredText(key, *value))
            return fault("the value \"" + std::string(key.name) + "\" is missing or damaged");
        applySettingText(read.values, key, *value);
    }
    const auto nextWidth = wholeNumber(text(NextWidthKey), 1, limits::PaintSideMax);
    const auto nextHeight = wholeNumber(text(NextHeightKey), 1, limits::PaintSideMax);
    const auto cutToGrid = wholeNumber(text(CutToGridKey), 0, 1);
    if (!nextWidth || !nextHeight || !cutToGrid)
        return fault("the size of the next painting or the cut-to-grid switch is missing or damaged");
    read.values.paintWidth = int(*nextWidth);
    read.values.paintHeight = int(*nextHeight);
    read.values.cutToGrid = *cutToGrid == 1;

    // The same type check restoreKeptPainting makes, done at reading so a bad file fails early.
    if (read.source == KeptPainting::Source::Seed) {
        if (read.values.paintType != read.type)
            return fault("the painting type does not match its values");
        kept = std::move(read);
        return FileResult::success();
    }
    const auto pen = wholeNumber(text("pen"), 0, 0xFFFFFFFFll);
    const std::string* project = file.block("project");
    if (!pen || !project)
        return fault("the pen or the project text is missing");
    read.pen = Colour32(*pen);
    read.project = *project;
    // The picture block is optional: when it is absent, the painting is redrawn from the project
    // text.
    if (const std::string* picture = file.block("picture"))
        read.picture = *picture;
    kept = std::move(read);
    return FileResult::success();
}

} // namespace gridora
