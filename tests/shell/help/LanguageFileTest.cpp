/*
 * Tests the two readers of a language file. readHelpTexts takes eleven help texts from a tips
 * section whose name matches in any case; it gives placeholders for missing keys and empty texts
 * for a missing file. ReadLanguage turns two-digit numbered lines into the interface text table,
 * and LangTxtLines supplies built-in lines overridden by a LangTxt section. The delivered
 * English.lan is also checked for real, balanced texts and unchanged interface texts.
 */
#include "TestSupport.h"
#include "TestPaths.h"

#include "help/LanguageFile.h"

#include <gtest/gtest.h>


using namespace gridora::shell;

TEST(LanguageFile, MissingFileGivesEmptyHelpTexts)
{
    QTemporaryDir dir;
    // A file that does not exist gives empty strings at indices 1 to 11. The table counts from 1.
    const HelpTextTable texts = readHelpTexts(helptest::folderOf(dir) / "English.lan");
    for (std::size_t n = 1; n <= 11; ++n)
        EXPECT_EQ(texts[n], "") << n;
}

TEST(LanguageFile, MissingKeysGiveTheirPlaceholder)
{
    QTemporaryDir dir;
    const auto file = helptest::folderOf(dir) / "English.lan";
    // Keys outside the tips section are ignored. Key n missing from a present file gives "tips"
    // plus n - 1, so key 3 gives "tips2". Values are trimmed, so " eleven " becomes "eleven".
    helptest::writeText(file, "[Other]\n1=elsewhere\n[TIPS]\n2=<b>Two</b>\n11= eleven \n");
    const HelpTextTable texts = readHelpTexts(file);
    EXPECT_EQ(texts[1], "tips0");
    EXPECT_EQ(texts[2], "<b>Two</b>");
    EXPECT_EQ(texts[3], "tips2");
    EXPECT_EQ(texts[10], "tips9");
    EXPECT_EQ(texts[11], "eleven");
}

TEST(LanguageFile, HelpTextsAreCutTo2047Characters)
{
    QTemporaryDir dir;
    const auto file = helptest::folderOf(dir) / "English.lan";
    std::string longText;
    // The 2100 two-byte characters make 4200 bytes, above the limit whether bytes or characters
    // are counted.
    for (int i = 0; i < 2100; ++i)
        longText += "\xC3\xA9";  // two bytes, one character
    helptest::writeText(file, "[tips]\n1=" + longText + "\n");
    // The cut counts characters, so 2047 characters keep 4094 bytes and no character is split.
    const std::string text = readHelpTexts(file)[1];
    // 2047 characters of two bytes each, the last one whole.
    EXPECT_EQ(text.size(), 2 * 2047u);
    EXPECT_EQ(text, longText.substr(0, 2 * 2047));
}

TEST(LanguageFile, InterfaceTextsStartAtTheFourthCharacter)
{
    // The value starts after the two digits and the "=". A line with no value gives an empty text,
    // inner and outer spaces are kept, CRLF endings are stripped, and absent index 5 stays empty.
    const LangStringTable texts = ReadLanguage("01=Cancel\r\n02=\n03\n04=  spaced  \n");
    EXPECT_EQ(texts[1], "Cancel");
    EXPECT_EQ(texts[2], "");
    EXPECT_EQ(texts[3], "");
    EXPECT_EQ(texts[4], "  spaced  ");
    EXPECT_EQ(texts[5], "");
}

TEST(LanguageFile, BuiltInInterfaceTextsWithoutLanguageFile)
{
    QTemporaryDir dir;
    // No file is present, so only the built-in lines are read. The trailing space of "Exit " is
    // kept.
    const LangStringTable texts = ReadLanguage(LangTxtLines(helptest::folderOf(dir) / "English.lan"));
    EXPECT_EQ(texts[1], "Cancel");
    EXPECT_EQ(texts[11], "Product name");
    EXPECT_EQ(texts[17], "Exit ");
    EXPECT_EQ(texts[18], "Download information");
    EXPECT_EQ(texts[19], "Checking the web for a newer version");
    EXPECT_EQ(texts[25], "Close");
}

TEST(LanguageFile, LanguageFileReplacesSingleInterfaceTexts)
{
    QTemporaryDir dir;
    const auto file = helptest::folderOf(dir) / "English.lan";
    // Only keys 16 and 25 are replaced; key 24 keeps its built-in text.
    helptest::writeText(file, "[LangTxt]\n16=Fetch\n25=Done\n");
    const LangStringTable texts = ReadLanguage(LangTxtLines(file));
    EXPECT_EQ(texts[16], "Fetch");
    EXPECT_EQ(texts[25], "Done");
    EXPECT_EQ(texts[24], "Downloading file");
}

// The delivered language file: eleven real texts (no placeholder), each a fragment
// whose lists and paragraphs are closed, and the same interface texts as built in.
TEST(LanguageFile, DeliveredFileHoldsElevenWellFormedTexts)
{
    const std::filesystem::path delivered = std::filesystem::path(gridora::test::DeliveredDataDir) / "English.lan";
    const HelpTextTable texts = readHelpTexts(delivered);
    const auto count = [](const std::string& text, const std::string& tag) {
        std::size_t n = 0;
        // Each search restarts one past the last match, so every occurrence of the tag is counted.
        for (std::size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at + 1))
            ++n;
        return n;
    };
    for (std::size_t n = 1; n <= 11; ++n) {
        const std::string& text = texts[n];
        EXPECT_GT(text.size(), 100u) << n;
        EXPECT_LE(text.size(), MaxHelpTextLength) << n;
        EXPECT_NE(text, "tips" + std::to_string(n - 1)) << n;
        // The closing ">" is part of each tag, so "<b>" does not also count "<br>".
        for (const char* tag : {"ul", "li", "b", "i"})
            EXPECT_EQ(count(text, std::string("<") + tag + ">"), count(text, std::string("</") + tag + ">"))
                << "text " << n << " <" << tag << ">";
    }
    QTemporaryDir empty;
    const LangStringTable builtIn = ReadLanguage(LangTxtLines(helptest::folderOf(empty) / "none.lan"));
    const LangStringTable fromFile = ReadLanguage(LangTxtLines(delivered));
    // The delivered file leaves every interface text as built in.
    EXPECT_EQ(fromFile.texts, builtIn.texts);
}
