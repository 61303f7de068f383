/*
 * Checks the --link option, which reads a share link's query into a seed, a plates flag and
 * settings keys. Each accepted link must paint the same BMP as the equivalent options. Each
 * refused link must end in cli::ExitUsage with a message naming the key or reason, write nothing,
 * and quote back no raw control characters. paintingLinkQuery and parsePaintingLink must
 * round-trip a PaintingLink.
 */
#include "CliRun.h"

#include "session/PaintingLink.h"

#include <gtest/gtest.h>
#include "TestFiles.h"

#include <sstream>

using namespace gridora;
using gridora::test::readAll;
using gridora::test::TempDir;

namespace {

// Keeps only the exit status and the error stream.
struct LinkRun
{
    int status;
    std::string err;
};

LinkRun run(std::vector<std::string> args)
{
    std::ostringstream out, err;
    const int status = cli::cliMain(args, out, err);
    return {status, err.str()};
}

} // namespace

// A share link paints what the same seed and settings given as options paint.
TEST(LinkCli, PaintsWhatTheSameOptionsPaint)
{
    // A link and the options that must paint the same picture.
    struct Case { std::string link; std::vector<std::string> options; };
    // The cases cover a full address, a bare "?" query, a query without "?" but with a fragment,
    // "%20" and "+" both as blanks, a key in other case, a seed above 2^31, and a "$" hex value,
    // where $20 is 32.
    const std::vector<Case> cases = {
        {"http://127.0.0.1:8080/?seed=11&Type=2&Pen%20width=5&Width=640&Height=480",
         {"--seed", "11", "--set", "Type=2", "--set", "Pen width=5", "--size", "640x480"}},
        {"?seed=4000000000&Pen+width=1&Automerge=1&Remove%20edge=0&Colour%201=00C0A0&Colour%206=202020&Width=300&Height=200",
         {"--seed", "4000000000", "--set", "Pen width=1", "--set", "Automerge=1", "--set", "Remove edge=0",
          "--set", "Colour 1=00C0A0", "--set", "Colour 6=202020", "--size", "300x200"}},
        {"seed=3&pen%20WIDTH=40&Width=4800&Height=64#fragment",
         {"--seed", "3", "--set", "Pen width=40", "--size", "4800x64"}},
        {"https://example.org/gridora/?seed=7&plates=1&Baseplate=3&Hor%20plates=2&Ver%20plates=3&Reds=$20",
         {"--seed", "7", "--plates", "--set", "Baseplate=3", "--set", "Hor plates=2", "--set", "Ver plates=3",
          "--set", "Reds=32"}},
    };
    TempDir dir;
    // Both files are overwritten in each case, so each comparison is between the two runs of that
    // case.
    for (const Case& c : cases) {
        std::vector<std::string> byOptions = c.options;
        byOptions.insert(byOptions.end(), {"--out", dir.file("options.bmp")});
        const LinkRun linked = run({"--link", c.link, "--out", dir.file("link.bmp")});
        const LinkRun direct = run(byOptions);
        ASSERT_EQ(linked.status, cli::ExitOk) << c.link << ": " << linked.err;
        ASSERT_EQ(direct.status, cli::ExitOk) << direct.err;
        const std::string picture = readAll(dir.file("link.bmp"));
        // The picture must be more than a bare 122-byte header.
        EXPECT_GT(picture.size(), 122u) << c.link;
        EXPECT_EQ(picture, readAll(dir.file("options.bmp"))) << c.link;
    }
}

// A link with a value the page could not have made is refused, naming the key or the
// reason, and nothing is written.
TEST(LinkCli, RefusesWhatNoSettingTakes)
{
    struct Case { std::vector<std::string> args; std::string mentions; };
    // Values are checked against each key's range and kind, the seed against the unsigned 32-bit
    // range and plates against 0 or 1. A malformed escape, a key without "=", an empty or missing
    // link, and --link combined with options that choose the painting are refused too.
    const std::vector<Case> cases = {
        {{"--link", "?seed=1&Pen%20width=41"}, "\"Pen width\" must be from 1 to 40"},
        {{"--link", "?Type=3"}, "\"Type\" must be from 1 to 2"},
        {{"--link", "?Width=47"}, "\"Width\" must be from 48 to 4800"},
        {{"--link", "?Reds=ten"}, "\"Reds\" takes a whole number"},
        {{"--link", "?Colour%201=FF00"}, "\"Colour 1\" takes a colour"},
        {{"--link", "?Colour%201=GG0000"}, "\"Colour 1\" takes a colour"},
        {{"--link", "?Automerge=2"}, "\"Automerge\" must be from 0 to 1"},
        {{"--link", "?Bead%20range=Lego"}, "\"Bead range\" names no known choice"},
        {{"--link", "?Frobs=1"}, "no settings key \"Frobs\""},
        {{"--link", "?seed=-1"}, "the seed must be a number"},
        {{"--link", "?seed=4294967296"}, "the seed must be a number"},
        {{"--link", "?plates=2"}, "\"plates\" must be 0 or 1"},
        {{"--link", "?Pen%2width=3"}, "broken %-escape"},
        {{"--link", "?Type"}, "no value for \"Type\""},
        {{"--link"}, "--link needs the address"},
        {{"--link", "?seed=1", "--seed", "2"}, "cannot be combined"},
        {{"--link", "?seed=1", "--size", "10x10"}, "cannot be combined"},
        {{"--link", "?seed=1", "--plates"}, "cannot be combined"},
        {{"--link", "?seed=1", "--truchet"}, "cannot be combined"},
        // Text that is no link at all paints nothing.
        {{"--link", "garbage"}, "\"garbage\" is neither a share link nor a query of settings keys"},
        {{"--link", "Pen width 5"}, "\"Pen width 5\" is neither a share link nor a query"},
        {{"--link", "https://example.org/"}, "\"https://example.org/\" has no query"},
        {{"--link", ""}, "the link is empty"},
        {{"--link", "https://example.org/?"}, "the link's query is empty"},
        {{"--link", "?&&#seed=1"}, "the link's query is empty"},
        // Control characters in what is quoted back are shown escaped, never sent raw.
        {{"--link", "?Type=%1B]0;TITLE%07"}, "not \"\\x1B]0;TITLE\\x07\""},
        {{"--link", "?Frobs%00=1"}, "no settings key \"Frobs\\x00\""},
        {{"--link", "?Pen%0Awidth=3"}, "no settings key \"Pen\\nwidth\""},
        {{"--link", "garbage\x1b[2J"}, "\"garbage\\x1B[2J\" is neither"},
    };
    TempDir dir;
    // Each case is copied so --out can be put in front of its arguments.
    for (Case c : cases) {
        // Every case also asks for a.png, so the check after the loop shows that a refusal writes
        // nothing.
        c.args.insert(c.args.begin(), {"--out", dir.file("a.png")});
        const LinkRun r = run(c.args);
        EXPECT_EQ(r.status, cli::ExitUsage) << c.args.back();
        EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
        // The length 3 keeps the NUL in the set, since a string built from the literal alone would
        // stop at it; the error text must contain no ESC, BEL or NUL.
        EXPECT_EQ(r.err.find_first_of(std::string("\x1b\x07\0", 3)), std::string::npos) << r.err;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("a.png")));
}

// A Type 2 canvas too small for the pen is the same refusal as with options.
TEST(LinkCli, TypeTwoCanvasTooSmallWritesNothing)
{
    TempDir dir;
    // The link itself is valid; the painting fails, giving ExitNotPainted rather than ExitUsage.
    const LinkRun r = run({"--link", "?seed=5&Type=2&Pen%20width=40&Width=48&Height=48", "--out", dir.file("a.png")});
    EXPECT_EQ(r.status, cli::ExitNotPainted);
    EXPECT_NE(r.err.find("too small for a Type 2 painting"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir.file("a.png")));
}

// The query the manifest gives reads back as the same link, its odd characters
// escaped as the page escapes them.
TEST(LinkCli, AMadeQueryReadsBackAsTheSameLink)
{
    // Each PaintingLink (seed, plates flag, settings) is paired with the query it must produce.
    struct Case { PaintingLink link; std::string query; };
    // Settings keep their order, blanks become "%20", plates=1 comes after the settings, and an
    // empty seed leaves "seed" out.
    const std::vector<Case> cases = {
        {{11, false, {{"Type", "2"}, {"Pen width", "5"}}}, "seed=11&Type=2&Pen%20width=5"},
        {{4294967295u, true, {{"Baseplate", "1"}, {"Hor plates", "3"}}}, "seed=4294967295&Baseplate=1&Hor%20plates=3&plates=1"},
        {{std::nullopt, false, {{"Bead range", "Hama Midi"}}}, "Bead%20range=Hama%20Midi"},
    };
    for (const Case& c : cases) {
        const std::string query = paintingLinkQuery(c.link);
        EXPECT_EQ(query, c.query);
        // Reading back through a full address with a path and a fragment checks that both are
        // ignored.
        const PaintingLinkResult back = parsePaintingLink("https://example.org/page?" + query + "#top");
        ASSERT_EQ(back.error, "") << query;
        EXPECT_EQ(back.link.seed, c.link.seed);
        EXPECT_EQ(back.link.plates, c.link.plates);
        EXPECT_EQ(back.link.settings, c.link.settings);
    }
}
