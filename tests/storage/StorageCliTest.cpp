#include "StorageTestSupport.h"

#include "CliRun.h"

#include <gtest/gtest.h>

#include <sstream>

namespace gridora {
namespace {

using test::readBytes;
using test::replaced;
using test::TempFolder;
using test::writeBytes;

struct CliRunResult
{
    int status;
    std::string err;
};

CliRunResult runCli(const std::vector<std::string>& arguments)
{
    std::ostringstream out, err;
    const int status = cli::cliMain(arguments, out, err);
    return {status, err.str()};
}

TEST(CliProject, ReadingAWrittenProjectGivesTheSamePicture)
{
    TempFolder folder;
    const std::string p = (folder / "p.xml").string();
    const std::string a = (folder / "a.bmp").string();
    const std::string b = (folder / "b.bmp").string();
    ASSERT_EQ(runCli({"--seed", "5", "--project", p, "--out", a}).status, 0);
    const CliRunResult read = runCli({"--read", p, "--out", b});
    ASSERT_EQ(read.status, 0) << read.err;
    EXPECT_EQ(readBytes(a), readBytes(b));
    EXPECT_GT(readBytes(a).size(), 1200u * 800u * 4u);

    // Reading and writing the project again gives the same file.
    const std::string again = (folder / "again.xml").string();
    ASSERT_EQ(runCli({"--read", p, "--project", again}).status, 0);
    EXPECT_EQ(readBytes(again), readBytes(p));
}

TEST(CliProject, DamagedProjectFailsWithFileAndElementAndWritesNothing)
{
    TempFolder folder;
    const std::string p = (folder / "p.xml").string();
    ASSERT_EQ(runCli({"--seed", "5", "--set", "Iterations=2", "--project", p}).status, 0);
    const std::string damaged = (folder / "damaged.xml").string();
    writeBytes(damaged, replaced(readBytes(p), "<penwidth>4</penwidth>", "<penwidth>wide</penwidth>"));

    const std::string out = (folder / "out.png").string();
    const CliRunResult run = runCli({"--read", damaged, "--out", out, "--project", (folder / "copy.xml").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(damaged + ": element \"penwidth\""), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_FALSE(std::filesystem::exists(folder / "copy.xml"));

    const CliRunResult missing = runCli({"--read", (folder / "none.xml").string(), "--out", out});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("none.xml"), std::string::npos) << missing.err;
}

TEST(CliSettings, SectionIsLoadedAsTheDesktopLoadsIt)
{
    TempFolder folder;
    const std::string ini = (folder / "Gridora.ini").string();
    writeBytes(ini, "[Settings]\nPen width=6\nColour 1=00FF00\n[Defaults]\nPen width=3\n");
    const std::string p = (folder / "p.xml").string();

    ASSERT_EQ(runCli({"--seed", "1", "--settings", ini, "--project", p}).status, 0);
    std::string text = readBytes(p);
    EXPECT_NE(text.find("<penwidth>6</penwidth>"), std::string::npos);
    EXPECT_NE(text.find("<colour1>00FF00</colour1>"), std::string::npos);
    // A key missing from the section takes its built-in default, not the renderer's start value.
    EXPECT_NE(text.find("<colour2>FF00FF</colour2>"), std::string::npos);
    EXPECT_NE(text.find("<width>1200</width>\r\n  <height>800</height>"), std::string::npos);

    ASSERT_EQ(runCli({"--seed", "1", "--settings", ini, "--section", "defaults", "--set", "Iterations=3",
                      "--project", p})
                  .status,
              0);
    text = readBytes(p);
    EXPECT_NE(text.find("<penwidth>3</penwidth>"), std::string::npos);
    EXPECT_NE(text.find("<iterations>3</iterations>"), std::string::npos);
    EXPECT_NE(text.find("<colour1>FF00FF</colour1>"), std::string::npos);
}

TEST(CliSettings, OptionErrors)
{
    TempFolder folder;
    const std::string p = (folder / "p.xml").string();
    struct Case
    {
        std::vector<std::string> arguments;
        int status;
        std::string named;
    };
    const Case cases[] = {
        {{"--settings", (folder / "none.ini").string(), "--project", p}, 1, "none.ini"},
        {{"--section", "Defaults", "--project", p}, 2, "--section"},
        {{"--read", p, "--size", "100x100", "--out", (folder / "a.bmp").string()}, 2, "--read"},
        {{"--read", p, "--plates", "--project", p}, 2, "--read"},
        {{"--settings"}, 2, "--settings"},
        {{"--seed", "3"}, 2, "--project"},
    };
    for (const Case& c : cases) {
        const CliRunResult run = runCli(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.named;
        EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
    }
}

} // namespace
} // namespace gridora
