/*
 * Checks the `[Update]` settings and how the update key is chosen. `readUpdateSettings` reads the
 * page address and public key from a settings file, falling back to built-in values.
 * `SaveSettings` must leave those keys as they are, and the built-in key must decode.
 * `chooseUpdateKey` decides between the built-in key and one from the settings file.
 */
#include "TestFiles.h"

#include "settings/ControlSettings.h"
#include "update/UpdateSettings.h"
#include "update/UpdateSignature.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace gridora;
using gridora::test::readAll;
using gridora::test::TempDir;

namespace {
// Writes in binary mode so the text's `\n` line ends reach the file unchanged.
void writeText(const std::filesystem::path& file, const std::string& text)
{
    std::ofstream(file, std::ios::binary) << text;
}
} // namespace

TEST(UpdateSettings, BuiltInValuesWithoutFileKeyOrValue)
{
    TempDir dir;
    const auto file = dir.path / "Gridora.ini";
    // A missing file gives `DefaultUpdatePageAddress` and an empty key, and so do keys with empty
    // values.
    const UpdateSettings missing = readUpdateSettings(file);
    EXPECT_EQ(missing.pageAddress, DefaultUpdatePageAddress);
    EXPECT_EQ(missing.settingsPublicKey, "");

    writeText(file, "[Settings]\nType=1\n[Update]\nPageAddress=\nPublicKey=\n");
    const UpdateSettings empty = readUpdateSettings(file);
    EXPECT_EQ(empty.pageAddress, DefaultUpdatePageAddress);
    EXPECT_EQ(empty.settingsPublicKey, "");
}

TEST(UpdateSettings, FileValuesWinAndSectionAndKeysIgnoreCase)
{
    TempDir dir;
    const auto file = dir.path / "Gridora.ini";
    // Section and key names match in any case, and blanks around `=` are not part of the value.
    writeText(file, "[update]\npageaddress = http://127.0.0.1:8080/info.htm\nPUBLICKEY=abcd\n");
    const UpdateSettings settings = readUpdateSettings(file);
    EXPECT_EQ(settings.pageAddress, "http://127.0.0.1:8080/info.htm");
    EXPECT_EQ(settings.settingsPublicKey, "abcd");
}

TEST(UpdateSettings, SavingTheSettingsNeitherWritesNorDropsThem)
{
    TempDir dir;
    const auto file = dir.path / "Gridora.ini";
    // Saving the default values adds no update keys, and saving over existing update keys keeps
    // their values.
    ASSERT_TRUE(SaveSettings(file, ControlValues{}));
    EXPECT_EQ(readAll(file).find("PageAddress"), std::string::npos);
    EXPECT_EQ(readAll(file).find("PublicKey"), std::string::npos);

    writeText(file, "[Update]\nPageAddress=http://127.0.0.1/a.htm\nPublicKey=key\n");
    ASSERT_TRUE(SaveSettings(file, ControlValues{}));
    const UpdateSettings kept = readUpdateSettings(file);
    EXPECT_EQ(kept.pageAddress, "http://127.0.0.1/a.htm");
    EXPECT_EQ(kept.settingsPublicKey, "key");
}

TEST(UpdateSettings, BuiltInKeyIsAnEd25519Key)
{
    // A built-in key that does not decode would make every update fail its check.
    EXPECT_TRUE(decodePublicKey(builtInUpdatePublicKey()).has_value());
}

TEST(UpdateSettings, SettingsFileKeyCountsOnlyWhereTheBuildAcceptsIt)
{
    const std::string ignored = "The settings file's PublicKey is ignored: only the built-in key is trusted.";
    // A key from the settings file is used only when `accepted` is true, after trimming its
    // blanks. An unaccepted key that differs from the trusted one adds a note, while one equal to
    // it after trimming adds none.
    struct Case { const char* settingsKey; bool accepted; const char* key; std::string note; };
    const Case cases[] = {
        {"", false, "trusted=", ""},
        {"settings=", false, "trusted=", ignored},
        {"settings=", true, "settings=", ""},
        {" trusted= ", false, "trusted=", ""},  // the same key: nothing to note
        {" settings= ", true, "settings=", ""},
    };
    for (const Case& c : cases) {
        const UpdateKeyChoice choice = chooseUpdateKey("trusted=", c.settingsKey, c.accepted);
        EXPECT_EQ(choice.publicKey, c.key) << c.settingsKey << " " << c.accepted;
        EXPECT_EQ(choice.note, c.note) << c.settingsKey << " " << c.accepted;
    }
}
