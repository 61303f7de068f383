/*
 * Checks that a painting kept for a session, either as its control values and seed or as its
 * tables plus a picture when the tables do not redraw it, survives being written to keyed file
 * bytes, read back and restored into a painting that held something else. The SessionFixtures
 * helpers paint from fixed seeds, make random edits and compare paintings. Other tests damage
 * single header fields and expect refusals that name the entry and the field, with the kept
 * painting unchanged. A failed restore must leave both the target painting and the values as they
 * were.
 */
#include "session/KeptPainting.h"

#include "SessionFixtures.h"
#include "storage/PictureWriters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gridora {
namespace {

using test::editRandomly;
using test::withFreshChecksum;
using test::otherPainting;
using test::paint;
using test::samePainting;
using test::sessionValues;

// Both writing and parsing use this kind, and parseKeyedFile is expected to accept the bytes only
// under it.
constexpr std::string_view Kind = "kept painting test";

// Through the file bytes and back.
KeptPainting throughBytes(const KeptPainting& kept)
{
    // Writes, parses and reads the painting back, and requires the result to equal the input
    // before returning it.
    KeyedFile out;
    writeKeptPainting(kept, out);
    KeyedFile in;
    KeptPainting read;
    EXPECT_TRUE(parseKeyedFile(out.bytes(Kind), Kind, "entry", in).ok);
    const FileResult result = readKeptPainting(in, "entry", read);
    EXPECT_TRUE(result.ok) << result.message;
    EXPECT_EQ(read, kept);
    return read;
}

// Restores into a painting and values that held something else, and compares.
void expectRestored(const KeptPainting& kept, const Painting& original, const ControlValues& values)
{
    // The target starts from different content and from values of type 2 with pen 7 and no edge,
    // so a restore that skipped any field would fail the comparison.
    auto restored = otherPainting();
    ControlValues restoredValues = sessionValues(2, 7, false);
    const FileResult result = restoreKeptPainting(throughBytes(kept), "entry", *restored, restoredValues);
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_TRUE(samePainting(original, *restored));
    EXPECT_EQ(restoredValues, values);
}

struct Variant
{
    int type, pen;
    bool edge;
};

// Gives twelve variants: both types, pens 1, 4 and 5, with and without the edge.
std::vector<Variant> variants()
{
    std::vector<Variant> all;
    for (int type : {1, 2})
        for (int pen : {1, 4, 5})
            for (bool edge : {true, false})
                all.push_back({type, pen, edge});
    return all;
}

std::string describe(const Variant& v)
{
    return "type " + std::to_string(v.type) + ", pen " + std::to_string(v.pen) + (v.edge ? "" : ", no edge");
}

TEST(KeptPainting, UnmodifiedPaintingComesBackFromItsSeedOrItsTable)
{
    for (const Variant& variant : variants()) {
        SCOPED_TRACE(describe(variant));
        ControlValues v = sessionValues(variant.type, variant.pen, variant.edge);
        // Only the pen 4 variants merge, so the kept values cover both settings.
        v.autoMerge = variant.pen == 4;
        auto p = otherPainting();
        ASSERT_NO_FATAL_FAILURE(paint(*p, v, 1000u + unsigned(variant.pen)));

        // keepGenerated records the values and the seed, and restoring paints again from them.
        const KeptPainting generated = keepGenerated(v, p->seed);
        EXPECT_EQ(generated.source, KeptPainting::Source::Seed);
        expectRestored(generated, *p, v);

        // The table of an unedited painting redraws its picture: no picture is kept.
        const KeptPainting tables = keepTables(*tablesCopy(*p), v, &p->WorkBitmap);
        EXPECT_EQ(tables.source, KeptPainting::Source::Project);
        EXPECT_TRUE(tables.picture.empty());
        expectRestored(tables, *p, v);
    }
}

TEST(KeptPainting, EditedPaintingComesBackByteForByte)
{
    for (const Variant& variant : variants()) {
        SCOPED_TRACE(describe(variant));
        ControlValues v = sessionValues(variant.type, variant.pen, variant.edge);
        auto p = std::make_unique<Painting>();
        ASSERT_NO_FATAL_FAILURE(paint(*p, v, 2000u + unsigned(variant.pen)));
        // More than 15 of the 25 random edits must take, so that the tables really differ from a
        // fresh painting.
        ASSERT_GT(editRandomly(*p, v, unsigned(variant.pen * 7 + variant.type), 25), 15);
        // The controls may ask for another size of the next painting meanwhile.
        v.paintWidth = 1200;
        v.paintHeight = 96;

        expectRestored(keepTables(*tablesCopy(*p), v, &p->WorkBitmap), *p, v);
    }
}

TEST(KeptPainting, PictureIsKeptWhenTheTableDoesNotRedrawIt)
{
    for (int type : {1, 2}) {
        SCOPED_TRACE(type);
        ControlValues v = sessionValues(type, 4, true);
        auto p = std::make_unique<Painting>();
        ASSERT_NO_FATAL_FAILURE(paint(*p, v, 3000));
        // Recolours made under another red and another pen width, then the controls
        // change again: no single set of values redraws this picture.
        ControlValues editedWith = v;
        editedWith.swatches[0] = 0xC00000;
        editedWith.widthBar = 6;
        // The edits use a red and a pen width different from the values that are finally kept, and
        // the red changes once more afterwards.
        ASSERT_GT(editRandomly(*p, editedWith, 5, 12), 6);
        v.swatches[0] = 0xE00000;

        const KeptPainting kept = keepTables(*tablesCopy(*p), v, &p->WorkBitmap);
        // Redrawing does not reproduce the picture, so the picture is stored with the tables.
        EXPECT_FALSE(kept.picture.empty());
        expectRestored(kept, *p, v);

        // Without it the table alone paints something else.
        auto redrawn = std::make_unique<Painting>();
        ControlValues redrawnValues;
        // With a null picture pointer nothing is stored, and the restored bitmap then differs from
        // the edited one.
        ASSERT_TRUE(restoreKeptPainting(keepTables(*p, v, nullptr), "entry", *redrawn, redrawnValues).ok);
        EXPECT_FALSE(redrawn->WorkBitmap == p->WorkBitmap);
    }
}

TEST(KeptPainting, EveryControlValueComesBackExactly)
{
    // Each field gets a non-default value, some at the ends of their ranges, and the seed is the
    // largest 32-bit value.
    ControlValues v;
    v.paintType = 2;
    v.gridSize = 3;
    v.minBar = 77;
    v.widthBar = 39;
    v.iterBar = 2;
    v.ratioBar = 26;
    v.maxCellBar = 79;
    v.redShare = 1;
    v.blueShare = 2;
    v.yellowShare = 3;
    v.whiteShare = 4;
    v.blackShare = 99;
    v.horSpin = 4800;
    v.verSpin = 48;
    v.baseplate = -1;
    v.horPlates = 24;
    v.verPlates = 23;
    v.autoStart = true;
    v.autoRefresh = false;
    v.autoMerge = true;
    v.autoSave = true;
    v.randomise = false;
    v.drawEdge = false;
    v.startDefaults = false;
    v.cutToGrid = true;
    v.swatches = {0x010203, 0xA0B0C0, 0xFFFFFE, 0x000001, 0x7F7F7F, 0x123456};
    v.paintWidth = 13333;
    v.paintHeight = 17;
    ASSERT_NE(v, ControlValues{});
    EXPECT_EQ(throughBytes(keepGenerated(v, 0xFFFFFFFFu)).values, v);

    // A second round trip covers the other baseplate and cut-to-grid settings, together with seed
    // 0.
    v.baseplate = 7;
    v.cutToGrid = false;
    EXPECT_EQ(throughBytes(keepGenerated(v, 0)).values, v);
}

TEST(KeptPainting, DamagedOrMissingFieldsAreRefusedByName)
{
    auto p = std::make_unique<Painting>();
    const ControlValues v = sessionValues(1, 4, true);
    ASSERT_NO_FATAL_FAILURE(paint(*p, v, 4000));
    KeyedFile good;
    writeKeptPainting(keepTables(*p, v, nullptr), good);
    // Each case below changes one line of these bytes.
    const std::string bytes = good.bytes(Kind);

    struct Case
    {
        const char* line;         // a header line as written
        const char* replacement;  // what it becomes ("" drops it)
        const char* reason;
    };
    const std::vector<Case> cases{
        {"source=project\n", "source=copy\n", "the source is missing or unknown"},
        {"source=project\n", "", "the source is missing or unknown"},
        {"type=1\n", "type=3\n", "type or seed"},
        {"seed=", "seed=-", "type or seed"},
        {"value:Colour 2=0000FF\n", "value:Colour 2=00G0FF\n", "\"Colour 2\" is missing or damaged"},
        {"value:Pen width=4\n", "value:Pen width=four\n", "\"Pen width\" is missing or damaged"},
        {"value:Remove edge=1\n", "value:Remove edge=2\n", "\"Remove edge\""},
        {"value:Type=1\n", "", "\"Type\" is missing"},
        {"value:next width=400\n", "value:next width=0\n", "size of the next painting"},
        {"value:cut to grid=0\n", "", "cut-to-grid"},
        {"pen=", "pan=", "the pen or the project text is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string damaged = bytes;
        const auto at = damaged.find(c.line);
        // Makes sure the line is really written as given, so that each case damages something.
        ASSERT_NE(at, std::string::npos);
        damaged.replace(at, std::string_view(c.line).size(), c.replacement);
        // A matching checksum, so that only the field itself is at fault.
        KeyedFile parsed;
        // withFreshChecksum recomputes the checksum so that parsing succeeds and only the field
        // itself fails.
        ASSERT_TRUE(parseKeyedFile(withFreshChecksum(damaged), Kind, "entry", parsed).ok);

        KeptPainting kept = keepGenerated(v, 1);
        const KeptPainting before = kept;
        // The entry name given here has to start the message, and kept has to stay equal to
        // before.
        const FileResult result = readKeptPainting(parsed, "entry 12", kept);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.message.rfind("entry 12: ", 0), 0u) << result.message;
        EXPECT_NE(result.message.find(c.reason), std::string::npos) << result.message;
        EXPECT_EQ(kept, before);
    }
}

TEST(KeptPainting, AFailedRestoreChangesNothing)
{
    const ControlValues v = sessionValues(2, 4, true);
    auto p = std::make_unique<Painting>();
    ASSERT_NO_FATAL_FAILURE(paint(*p, v, 5000));
    KeptPainting damagedTable = keepTables(*p, v, nullptr);
    // Appending text after the left tag damages the table, and the message names it.
    damagedTable.project.replace(damagedTable.project.find("<left>"), 6, "<left>x");
    KeptPainting damagedPicture = keepTables(*p, v, nullptr);
    damagedPicture.picture = "not a picture";
    KeptPainting wrongSize = damagedPicture;
    // This is a readable PNG, but its 10 x 10 size is not the painting's.
    wrongSize.picture = pngBytes(Bitmap32(10, 10));
    ControlValues tooSmall = v;
    // Type 2 needs room for two columns, so painting again at width 8 fails, and the message gives
    // the size it tried.
    tooSmall.paintWidth = 8;  // too narrow for two columns of Type 2
    const std::vector<std::pair<KeptPainting, const char*>> cases{
        {damagedTable, "left"},
        {damagedPicture, "no readable PNG"},
        {wrongSize, "not the size of the painting"},
        {keepGenerated(tooSmall, 1), "cannot be made again at 8 x 288"},
    };
    for (const auto& [kept, reason] : cases) {
        SCOPED_TRACE(reason);
        auto target = otherPainting();
        // The test relies on otherPainting giving equal paintings on each call, so this copy shows
        // what the target held before.
        const auto before = otherPainting();
        ControlValues values = sessionValues(1, 3, true);
        const FileResult result = restoreKeptPainting(kept, "entry 3", *target, values);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.message.rfind("entry 3: ", 0), 0u) << result.message;
        EXPECT_NE(result.message.find(reason), std::string::npos) << result.message;
        EXPECT_TRUE(samePainting(*before, *target));
        EXPECT_EQ(values, sessionValues(1, 3, true));
    }
}

} // namespace
} // namespace gridora
