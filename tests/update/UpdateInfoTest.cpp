/*
 * Checks the reading of an update page and the decisions drawn from it. `parseUpdateInfo` takes
 * values from lines of the form `<META NAME="..." CONTENT="...">`, and `isComplete` needs both
 * product and version. `isNewerVersion` compares dotted numbers, `safeDownloadName` reduces a
 * proposed name to a bare file name, and `mayFollowAddress` decides whether one address may lead
 * to another.
 */
#include "update/UpdateInfo.h"

#include <gtest/gtest.h>

#include <string>

using namespace gridora;

namespace {

// One datum per line. The tag and attribute words appear in mixed case (`META`, `meta`,
// `Content`), and all of them are read.
const char* const FullPage = R"(<html><head>
<META NAME="mxProduct" CONTENT="Gridora Creator">
<meta name="mxVersion" content="5.1.0.0">
<META NAME="mxClientSideName" Content="GridoraCreator51.zip">
<META NAME="mxDownload" CONTENT="http://example.invalid/GridoraCreator51.zip">
<META NAME="mxRunParameters" CONTENT="/silent">
<META NAME="mxAuthor" CONTENT="Korvex">
<META NAME="mxEmail" CONTENT="info@example.invalid">
<META NAME="mxSignature" CONTENT="c2lnbmF0dXJl">
</head><body>Newest version</body></html>
)";

} // namespace

TEST(UpdateInfo, ReadsEveryDatumOfThePage)
{
    const UpdateInfo info = parseUpdateInfo(FullPage);
    EXPECT_EQ(info.product, "Gridora Creator");
    EXPECT_EQ(info.version, "5.1.0.0");
    EXPECT_EQ(info.clientSideName, "GridoraCreator51.zip");
    EXPECT_EQ(info.download, "http://example.invalid/GridoraCreator51.zip");
    EXPECT_EQ(info.runParameters, "/silent");
    EXPECT_EQ(info.author, "Korvex");
    EXPECT_EQ(info.email, "info@example.invalid");
    EXPECT_EQ(info.signature, "c2lnbmF0dXJl");
    // The page has no redirection datum, so that field stays empty.
    EXPECT_TRUE(info.redirection.empty());
    EXPECT_TRUE(info.isComplete());
}

TEST(UpdateInfo, LinesThatAreNoDatumAreSkipped)
{
    struct Case { const char* line; const char* product; };
    // A product is taken only when the name is quoted and exactly `mxProduct`, `CONTENT=` is
    // present, and its value has a closing quote. Blanks around `=` and a trailing CR are allowed.
    // An empty value, another name, or the text outside a META tag leaves the product empty.
    const Case cases[] = {
        {R"(<META NAME="mxProduct" CONTENT="Plain">)", "Plain"},
        {R"(<META NAME = "mxProduct" CONTENT="Blanks around the equals sign">)", "Blanks around the equals sign"},
        {"<META NAME=\"mxProduct\" CONTENT=\"Windows line end\">\r", "Windows line end"},
        {R"(<META NAME="mxproduct" CONTENT="name in other case">)", ""},     // names match exactly
        {R"(<META NAME="mxProduct" CONTENT="no closing quote)", ""},
        {R"(<META NAME="mxProduct">)", ""},                                  // no CONTENT=
        {R"(<META NAME=mxProduct CONTENT="unquoted name">)", ""},
        {R"(<META NAME="mxUnknown" CONTENT="x">)", ""},
        {R"(<META NAME="mxProduct" CONTENT="">)", ""},
        {R"(<p>mxProduct CONTENT="not a meta line"</p>)", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseUpdateInfo(c.line).product, c.product) << c.line;
}

TEST(UpdateInfo, ValuesAreCutTo255CharactersAndTheFirstDatumCounts)
{
    const std::string longValue(300, 'a');
    // A 300-character download value, and two `mxVersion` lines.
    const std::string page = "<META NAME=\"mxDownload\" CONTENT=\"" + longValue + "\">\n" +
                             "<META NAME=\"mxVersion\" CONTENT=\"1.0\">\n<META NAME=\"mxVersion\" CONTENT=\"2.0\">\n";
    const UpdateInfo info = parseUpdateInfo(page);
    // The value keeps its first 255 characters, and the first `mxVersion` line wins over the
    // second.
    EXPECT_EQ(info.download, std::string(255, 'a'));
    EXPECT_EQ(info.version, "1.0");
}

TEST(UpdateInfo, PageWithoutProductOrVersionIsIncomplete)
{
    // An empty page, a page with only a product, and a page with only a version all count as
    // incomplete.
    EXPECT_FALSE(parseUpdateInfo("<html><body>Nothing here</body></html>").isComplete());
    EXPECT_FALSE(parseUpdateInfo(R"(<META NAME="mxProduct" CONTENT="Gridora Creator">)").isComplete());
    EXPECT_FALSE(parseUpdateInfo(R"(<META NAME="mxVersion" CONTENT="5.1">)").isComplete());
}

TEST(UpdateInfo, VersionComparisonEndsWithTheOwnVersionsLastNumber)
{
    struct Case { const char* own; const char* web; bool newer; };
    const Case cases[] = {
        {"5.0.4.0", "5.1", true},
        {"5.0.4.0", "5.0.4.0.1", false},  // the fifth number is never looked at
        {"5.0.4.0", "5.0.3.9", false},
        {"5.0.4.0", "5.0.4.0", false},
        {"5.0.4.0", "5.0.4.1", true},
        {"5.0.4.0", "6", true},
        {"5.0.4.0", "5.0.10.0", true},    // numbers, not text: 10 > 4
        {"5.0.4.0", "4.9.9.9", false},
        {"5.0.4.0", "5.0.4", false},      // missing parts count as 0
        {"5.0.4.0", "5.x.9.9", true},     // "x" counts as 0, equal to 0; then 9 > 4
        {"5.0.4.0", "5.1beta", false},    // "1beta" is no number: 0
        {"5.0.4.0", "", false},
        {"5.0.4.0", " 5.1 ", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isNewerVersion(c.own, c.web), c.newer) << c.own << " vs " << c.web;
}

TEST(UpdateInfo, ProposedFileNameIsOnlyTheBaseName)
{
    struct Case { const char* clientSideName; const char* name; };
    // Only the text after the last `/`, `\` or drive colon is kept. Control characters and `?<>*|`
    // are dropped. Empty or dots-only names become `update.zip`.
    const Case cases[] = {
        {"GridoraCreator51.zip", "GridoraCreator51.zip"},
        {"../../.bashrc", ".bashrc"},
        {"..\\..\\Windows\\System32\\evil.exe", "evil.exe"},
        {"C:evil.zip", "evil.zip"},
        {"/etc/passwd", "passwd"},
        {"folder/", "update.zip"},
        {"..", "update.zip"},
        {"...", "update.zip"},
        {"", "update.zip"},
        {"a\x01" "b\tc.zip", "abc.zip"},
        {"what?<is>*this|.zip", "whatisthis.zip"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(safeDownloadName(c.clientSideName), c.name) << c.clientSideName;
}

TEST(UpdateInfo, AddressesNeverLeadFromHttpsToHttp)
{
    struct Case { const char* from; const char* to; bool follows; };
    // Only absolute http or https addresses may be followed, with the scheme matched in any case.
    // The way from https to http is refused, and an empty starting address allows nothing.
    const Case cases[] = {
        {"http://example.invalid/a.htm", "http://example.invalid/b.htm", true},
        {"http://example.invalid/a.htm", "https://example.invalid/b.htm", true},
        {"https://example.invalid/a.htm", "https://mirror.invalid/b.htm", true},
        {"https://example.invalid/a.htm", "http://example.invalid/b.htm", false},
        {"HTTPS://example.invalid/a.htm", "Http://example.invalid/b.htm", false},
        {"https://example.invalid/a.htm", "ftp://example.invalid/b.zip", false},
        {"http://example.invalid/a.htm", "file:///etc/passwd", false},
        {"https://example.invalid/a.htm", "//example.invalid/b.htm", false},  // not absolute
        {"", "https://example.invalid/b.htm", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mayFollowAddress(c.from, c.to), c.follows) << c.from << " -> " << c.to;
}
