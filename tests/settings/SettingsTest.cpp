/*
 * Checks how the settings file is read and written. Reading covers number forms, clamping, per-key
 * fallback to built-in defaults, and names matched regardless of case. Saving covers merging into
 * existing text, failure handling, single-key access and the delivered template. Each load starts
 * from unusualValues, so a field that ends up at its built-in value shows that the key was reset
 * rather than left alone. builtInDefaultsKeeping builds the expected record for those comparisons.
 * Text-level tests call loadSettingsFromText and mergeSettingsText directly, while file tests go
 * through LoadSettings and SaveSettings inside a TempFolder.
 */
#include "storage/StorageTestSupport.h"
#include "TestPaths.h"

#include "settings/DeliveredValues.h"
#include "painting/PaintingSize.h"
#include "settings/SettingKeys.h"
#include "settings/ControlSettings.h"

#include <gtest/gtest.h>

#include <functional>

namespace gridora {
namespace {

using test::readBytes;
using test::TempFolder;
using test::writeBytes;

// The delivered settings template.
const std::filesystem::path TemplateFile = std::filesystem::path(gridora::test::DataDir) / "Gridora.ini";

// A record in which every stored value differs from its built-in default.
ControlValues unusualValues()
{
    // Every field set here differs from its built-in value, so after a load any field still
    // holding it shows the key was neither read nor reset.
    ControlValues v;
    v.paintType = 2;
    v.gridSize = 7;
    v.minBar = 33;
    v.widthBar = 13;
    v.iterBar = 2;
    v.ratioBar = 37;
    v.maxCellBar = 71;
    v.redShare = 1, v.blueShare = 2, v.yellowShare = 3, v.whiteShare = 4, v.blackShare = 5;
    v.horSpin = 4000, v.verSpin = 64;
    v.baseplate = 6, v.horPlates = 3, v.verPlates = 20;
    v.beadRange = "Perler";
    v.autoStart = true, v.autoRefresh = false, v.autoMerge = true, v.autoSave = true;
    v.randomise = false, v.drawEdge = false, v.startDefaults = false;
    v.swatches = {0x102030, 0x405060, 0x708090, 0xA0B0C0, 0xD0E0F0, 0x0A0B0C};
    return v;
}

// The built-in defaults, with the fields that are no settings keys taken from `from`.
ControlValues builtInDefaultsKeeping(const ControlValues& from)
{
    // A default-constructed record holds the built-ins; the three copied fields are not settings
    // keys and are left alone by a load, so whole records can be compared with operator==.
    ControlValues v;
    v.paintWidth = from.paintWidth;
    v.paintHeight = from.paintHeight;
    v.cutToGrid = from.cutToGrid;
    return v;
}

struct LoadCase
{
    const char* line;                          // one line of section [settings]
    // Reads the checked field as an int, so booleans, colours and numbers share one table.
    std::function<int(const ControlValues&)> field;
    int expected;
};

TEST(LoadSettings, ValueFormsRangesAndDefaults)
{
    const auto grid = [](const ControlValues& v) { return v.gridSize; };
    const auto autoStart = [](const ControlValues& v) { return int(v.autoStart); };
    const auto autoRefresh = [](const ControlValues& v) { return int(v.autoRefresh); };
    const auto type = [](const ControlValues& v) { return v.paintType; };
    const auto colour1 = [](const ControlValues& v) { return int(v.swatches[0]); };
    const auto plate = [](const ControlValues& v) { return v.baseplate; };
    const auto whites = [](const ControlValues& v) { return v.whiteShare; };
    const auto width = [](const ControlValues& v) { return v.horSpin; };
    // Grid size takes decimal, 0x and $ hex in any case, and is clamped: 100 gives 32 and -5 gives
    // 2. Text, an empty value or a number too large to read give the default 20. For booleans, any
    // nonzero number is true, and a word falls back to the default: false for Autostart, true for
    // Autorefresh. Type 7 is clamped to 2, and "x" gives 1.
    const LoadCase cases[] = {
        {"Grid size=100", grid, 32},       {"Grid size=0x10", grid, 16},    {"Grid size=$10", grid, 16},
        {"GRID SIZE=0X10", grid, 16},      {"Grid size=abc", grid, 20},     {"Grid size=-5", grid, 2},
        {"Grid size=", grid, 20},          {"Grid size=99999999999", grid, 20},
        {"Autostart=2", autoStart, 1},     {"Autostart=yes", autoStart, 0}, {"Autostart=-1", autoStart, 1},
        {"Autorefresh=0", autoRefresh, 0}, {"Autorefresh=on", autoRefresh, 1},
        {"Type=7", type, 2},               {"Type=2", type, 2},             {"Type=1", type, 1},
        {"Type=x", type, 1},               {"Colour 1=ff0000", colour1, 0xFF0000},
        {"Colour 1=FF000012", colour1, 0xFF0000}, {"Colour 1=0080ff", colour1, 0x0080FF},
        {"Colour 1=FFF", colour1, 0xFF00FF},      {"Colour 1=GG0000", colour1, 0xFF00FF},
        {"Baseplate=9", plate, -1},        {"Baseplate=7", plate, 7},       {"Baseplate=-1", plate, -1},
        {"Whites =  90  ", whites, 90},    {"Width=20000", width, 4800},    {"Width=1", width, 48},
    };
    for (const LoadCase& c : cases) {
        ControlValues values = unusualValues();
        // The leading comment line is skipped, and the section written as [settings] is found when
        // "Settings" is asked for.
        loadSettingsFromText(std::string("; test\n[settings]\n") + c.line + "\n", "Settings", values);
        // Colours take six hex digits: extra digits after them are dropped, and too few or bad
        // digits give magenta. Baseplate 9 gives -1, as an explicit -1 does. Spaces around key and
        // value are trimmed. Width is held to 48..4800.
        EXPECT_EQ(c.field(values), c.expected) << c.line;
    }
}

TEST(LoadSettings, BeadRangeIsOneOfTheKnownRanges)
{
    struct Case { const char* line; const char* expected; };
    // The value is matched ignoring case and surrounding spaces and stored in the range's own
    // spelling; anything unknown, empty or absent gives "Hama Midi".
    const Case cases[] = {
        {"Bead range=Perler", "Perler"},
        {"bead RANGE =  artkal s ", "Artkal S"},  // any case, in the range's own spelling
        {"Bead range=Nabbi", "Hama Midi"},        // unknown: the default
        {"Bead range=", "Hama Midi"},
        {"Other=1", "Hama Midi"},                 // missing
    };
    for (const Case& c : cases) {
        ControlValues values = unusualValues();
        loadSettingsFromText(std::string("[Settings]\n") + c.line + "\n", "Settings", values);
        EXPECT_EQ(values.beadRange, c.expected) << c.line;
    }
}

TEST(LoadSettings, UnreadableValueTakesItsDefaultAndTheRestStillLoads)
{
    ControlValues values = unusualValues();
    // One bad value does not stop the load. Keys map to fields by their own names: Pen width sets
    // widthBar, and Remove edge=0 leaves drawEdge false.
    loadSettingsFromText("[Settings]\nColour 1=xyz\nColour 2=00FF00\nRemove edge=0\nPen width=9\n", "Settings",
                         values);
    // Keys absent from the section come out at their built-ins, not at the unusual values passed
    // in.
    ControlValues expected = builtInDefaultsKeeping(values);
    expected.swatches[1] = 0x00FF00;
    expected.drawEdge = false;
    expected.widthBar = 9;
    EXPECT_EQ(values, expected);
}

TEST(LoadSettings, MissingFileOrSectionGivesEveryBuiltInDefault)
{
    TempFolder folder;
    ControlValues values = unusualValues();
    values.paintWidth = 333;
    // With no file at all, every key is reset to its built-in; paintWidth keeps 333 because it is
    // no key.
    LoadSettings(folder / "nothing-here.ini", "Settings", values);
    EXPECT_EQ(values, builtInDefaultsKeeping(values));
    EXPECT_EQ(values.swatches[0], 0xFF00FFu) << "a file without colour keys gives magenta";
    EXPECT_EQ(values.paintWidth, 333) << "the next painting's size is no key";

    values = unusualValues();
    // A file whose only section is not the one asked for counts as empty, so Grid size=3 is
    // ignored.
    writeBytes(folder / "a.ini", "[Other]\nGrid size=3\n");
    LoadSettings(folder / "a.ini", "Settings", values);
    EXPECT_EQ(values, builtInDefaultsKeeping(values));

    // A folder where the file should be cannot be read either.
    std::filesystem::create_directory(folder / "dir.ini");
    values = unusualValues();
    LoadSettings(folder / "dir.ini", "Settings", values);
    EXPECT_EQ(values, builtInDefaultsKeeping(values));
}

TEST(LoadSettings, DefaultsSectionHoldingOnlyWhitesGivesBuiltInsForEverythingElse)
{
    TempFolder folder;
    writeBytes(folder / "Gridora.ini", "[Settings]\nGrid size=5\nWhites=10\nPen width=30\nColour 1=123456\n"
                                       "[Defaults]\nWhites=90\n");
    ControlValues values = unusualValues();
    LoadSettings(folder / "Gridora.ini", "Settings", values);
    EXPECT_EQ(values.gridSize, 5);
    EXPECT_EQ(values.widthBar, 30);

    // Loading a second section does not carry over what the first set: grid size and pen width
    // fall back to built-ins, and only Whites comes from [Defaults].
    LoadSettings(folder / "Gridora.ini", "Defaults", values);
    ControlValues expected = builtInDefaultsKeeping(values);
    expected.whiteShare = 90;
    EXPECT_EQ(values, expected);
}

TEST(SaveSettings, RoundTripOfEveryKey)
{
    TempFolder folder;
    const ControlValues saved = unusualValues();
    ASSERT_TRUE(SaveSettings(folder / "Gridora.ini", saved));
    // The painting size is copied by hand because it is not saved. cutToGrid is not copied:
    // unusualValues leaves it at its default, so it already matches.
    ControlValues loaded;
    loaded.paintWidth = saved.paintWidth;
    loaded.paintHeight = saved.paintHeight;
    LoadSettings(folder / "Gridora.ini", "Settings", loaded);
    EXPECT_EQ(loaded, saved);
}

TEST(SaveSettings, WritesEveryKeyInSaveOrderIntoSettings)
{
    // The delivered template holds the same keys in the same order under [Defaults].
    TempFolder folder;
    ASSERT_TRUE(SaveSettings(folder / "Gridora.ini", deliveredSettingValues()));
    std::string expected = readBytes(TemplateFile);
    ASSERT_TRUE(expected.starts_with("[Defaults]\n"));
    // "[Defaults]" and "[Settings]" are both ten characters, so swapping them leaves the rest of
    // the template to compare byte for byte with the save.
    expected.replace(0, 10, "[Settings]");
    EXPECT_EQ(readBytes(folder / "Gridora.ini"), expected);
}

TEST(SaveSettings, KeepsOtherSectionsKeysAndComments)
{
    TempFolder folder;
    // The target section is spelled in capitals and holds Grid size twice in different cases. It
    // sits among unknown keys, comments and other sections, which the save must leave in place.
    const std::string before = "; Settings kept by hand\n"
                               "\n"
                               "[Other]\n"
                               "; about the answer\n"
                               "Answer=42\n"
                               "\n"
                               "[SETTINGS]\n"
                               "; the user's note on the grid\n"
                               "grid size=7\n"
                               "Unknown key=keep me\n"
                               "Grid Size=9\n"
                               "VisualStyle=Carbon\n"
                               "\n"
                               "[Defaults]\n"
                               "Whites=90\n"
                               "; closing remark\n";
    writeBytes(folder / "Gridora.ini", before);
    ControlValues values;
    values.gridSize = 12;
    ASSERT_TRUE(SaveSettings(folder / "Gridora.ini", values));
    const std::string after = readBytes(folder / "Gridora.ini");

    for (const char* kept : {"; Settings kept by hand\n", "[Other]\n", "; about the answer\nAnswer=42\n",
                             "; the user's note on the grid\n", "Unknown key=keep me\n", "VisualStyle=Carbon\n",
                             "[Defaults]\n", "Whites=90\n", "; closing remark\n"})
        EXPECT_NE(after.find(kept), std::string::npos) << kept << "\nin\n" << after;
    // The existing [SETTINGS] header is reused in its own spelling; no second section is appended.
    EXPECT_EQ(after.find("[Settings]"), std::string::npos) << "the section is not written twice";

    ControlValues loaded;
    LoadSettings(folder / "Gridora.ini", "Settings", loaded);
    // Reading takes the first matching key, so 12 shows that the first spelling of Grid size now
    // holds the saved value.
    EXPECT_EQ(loaded.gridSize, 12) << "both spellings of the duplicated key were replaced";
    LoadSettings(folder / "Gridora.ini", "Defaults", loaded);
    EXPECT_EQ(loaded.whiteShare, 90);

    // Saving the same values again changes nothing.
    ASSERT_TRUE(SaveSettings(folder / "Gridora.ini", values));
    EXPECT_EQ(readBytes(folder / "Gridora.ini"), after);
}

TEST(SaveSettings, SectionLineWithoutClosingBracketDoesNotGrowTheFile)
{
    // Found by fuzzing: the keys after "[Oops" were filed under a section named over
    // several lines, and every save wrote that name back one line longer.
    const std::string before = "[Oops\nA=1\n[Other]\n[Oops\nB=2\n[Settings]\nGrid size=5\n";
    // Each variant is merged twice: an unchanged second merge shows the output is stable. The
    // unclosed "[Oops" lines are gone while the key B=2 after them survives.
    for (const std::string prefix : {"", "\xEF\xBB\xBF", "\xEF\xBB\xBF\xEF\xBB\xBF"}) {
        const std::string once = mergeSettingsText(prefix + before, ControlValues{});
        EXPECT_EQ(mergeSettingsText(once, ControlValues{}), once);
        EXPECT_EQ(once.find("Oops"), std::string::npos) << once;
        EXPECT_NE(once.find("B=2\n"), std::string::npos) << once;
    }
    ControlValues values;
    // The same damaged text still loads: the real [Settings] section is found past the unclosed
    // headers.
    loadSettingsFromText(before, "Settings", values);
    EXPECT_EQ(values.gridSize, 5);

    // Also found by fuzzing: a key that began with a byte-order mark lost it only after it
    // had been written first in the file, which renamed the key on the next save.
    const std::string marked = "junk line\n\xEF\xBB\xBF" "Answer=42\n";
    const std::string saved = mergeSettingsText(marked, ControlValues{});
    // The merged text begins with the key itself: both the junk line without '=' and the mark in
    // front of the key are dropped.
    EXPECT_TRUE(saved.starts_with("Answer=42\n")) << saved;
    EXPECT_EQ(mergeSettingsText(saved, ControlValues{}), saved);
}

TEST(SaveSettings, FirstOfRepeatedKeysIsTheOneRead)
{
    ControlValues values;
    // Of Pen width=7, PEN WIDTH=9 and a later [settings] section with 11, only the first is used,
    // across case and across the repeated section.
    loadSettingsFromText("[Settings]\nPen width=7\nPEN WIDTH=9\n[settings]\nPen width=11\n", "Settings", values);
    EXPECT_EQ(values.widthBar, 7);
}

TEST(SaveSettings, CreatesMissingFolders)
{
    TempFolder folder;
    // None of these folders exist yet; the save must create the whole chain.
    const auto file = folder / "Korvex/Gridora Creator/Settings/Gridora.ini";
    ASSERT_TRUE(SaveSettings(file, unusualValues()));
    ControlValues loaded;
    LoadSettings(file, "Settings", loaded);
    EXPECT_EQ(loaded.minBar, 33);
}

TEST(SaveSettings, FailureNamesTheFileAndLeavesTheOldFileWhole)
{
    TempFolder folder;
    // A folder that cannot exist: its parent is a regular file.
    writeBytes(folder / "plain", "x");
    const auto impossible = folder / "plain" / "Gridora.ini";
    // Creating a folder under a regular file fails, so the save reports failure. Its message
    // starts with "Unable to write to " and the full path.
    const FileResult blocked = SaveSettings(impossible, ControlValues{});
    EXPECT_FALSE(blocked);
    EXPECT_TRUE(blocked.message.starts_with("Unable to write to " + impossible.string())) << blocked.message;

    // A write that fails half-way (the disk is full) leaves the old file as it was.
    const auto file = folder / "Gridora.ini";
    const std::string before = "[Settings]\nGrid size=3\n[Other]\nKeep=1\n";
    writeBytes(file, before);
    FileResult full;
    {
        // The cap applies only inside this block and is lifted at the closing brace, before the
        // file is read back.
        test::FileSizeLimit limit(64);
        full = SaveSettings(file, unusualValues());
    }
    EXPECT_FALSE(full);
    EXPECT_TRUE(full.message.starts_with("Unable to write to " + file.string())) << full.message;
    EXPECT_EQ(readBytes(file), before);
    // Only "plain" and Gridora.ini remain in the folder.
    EXPECT_EQ(folder.entries().size(), 2u) << "no temporary file is left behind";

    // A file that exists but cannot be read is not replaced.
    std::filesystem::create_directory(folder / "dir.ini");
    // A directory at the file's path makes the save fail, and the directory is left in place.
    EXPECT_FALSE(SaveSettings(folder / "dir.ini", ControlValues{}));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "dir.ini"));
}

TEST(SettingsText, ReadsAndWritesSingleKeysKeepingTheRest)
{
    TempFolder folder;
    const auto file = folder / "Gridora.ini";
    // A missing file gives no value rather than an empty string.
    EXPECT_FALSE(readSettingsText(file, "Settings", "VisualStyle"));

    writeBytes(file, "[Settings]\nUseVisualStyles = 0 \nGrid size=5\n");
    // Section and key match regardless of case, and the value comes back trimmed. A key that only
    // shares a prefix, such as VisualStyle, is not found.
    EXPECT_EQ(readSettingsText(file, "settings", "usevisualstyles"), "0");
    EXPECT_FALSE(readSettingsText(file, "Settings", "VisualStyle"));
    EXPECT_FALSE(readSettingsText(file, "Defaults", "Grid size"));

    // Writing one key adds it and keeps the other keys of the section.
    ASSERT_TRUE(writeSettingsText(file, "Settings", "VisualStyle", "Amethyst Kamri"));
    EXPECT_EQ(readSettingsText(file, "Settings", "VISUALSTYLE"), "Amethyst Kamri");
    EXPECT_EQ(readSettingsText(file, "Settings", "Grid size"), "5");

    const auto nested = folder / "new/folder/Gridora.ini";
    // As with SaveSettings, missing folders are created and a new section is started.
    ASSERT_TRUE(writeSettingsText(nested, "Update", "Checked", "1"));
    EXPECT_EQ(readSettingsText(nested, "Update", "Checked"), "1");
}

TEST(DeliveredSettings, TemplateInTheRepositoryIsWhatTheProgramWrites)
{
    TempFolder folder;
    const auto file = folder / "Korvex/Gridora Creator/Settings/Gridora.ini";
    // writeDeliveredSettings must reproduce the repository template byte for byte: only
    // [Defaults], no [Settings].
    ASSERT_TRUE(writeDeliveredSettings(file));
    const std::string written = readBytes(file);
    EXPECT_EQ(written, readBytes(TemplateFile));
    EXPECT_TRUE(written.starts_with("[Defaults]\n"));
    EXPECT_EQ(written.find("[Settings]"), std::string::npos);
}

TEST(DeliveredSettings, DefaultsSectionGivesTheDesignColoursAndTheRendererStart)
{
    ControlValues loaded = unusualValues();
    // The template's defaults give the design swatches and a 24 x 16 layout of baseplate entry 5.
    LoadSettings(TemplateFile, "Defaults", loaded);
    EXPECT_EQ(loaded.swatches, DesignSwatchColours);
    EXPECT_EQ(loaded.baseplate, 5);
    EXPECT_EQ(loaded.horPlates, 24);
    EXPECT_EQ(loaded.verPlates, 16);
    // Every other key at its built-in value.
    ControlValues builtIn = builtInDefaultsKeeping(loaded);
    builtIn.swatches = DesignSwatchColours;
    builtIn.baseplate = 5, builtIn.horPlates = 24, builtIn.verPlates = 16;
    EXPECT_EQ(loaded, builtIn);
    // The renderer's start values are the same template with its quick size applied.
    ASSERT_TRUE(SetQuickSize(loaded));
    EXPECT_EQ(loaded, deliveredDefaults());
}

} // namespace
} // namespace gridora
