/*
 * Runs the command-line entry point in-process to check Type 2 and Truchet paintings: one seed
 * gives identical bytes, a canvas too small writes nothing, Truchet refuses SVG output, and help
 * names the option. The TypeTwoCli fixture gives each test its own temporary folder, named after
 * the test and wiped before and after. run passes arguments to cliMain and keeps its output and
 * error text, which the checks read after that call.
 */
#include "CliRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace gridora::cli {
namespace {

namespace fs = std::filesystem;

class TypeTwoCli : public testing::Test
{
protected:
    void SetUp() override
    {
        // Naming the folder after the test keeps tests apart, and remove_all first clears anything
        // an interrupted earlier run left behind.
        dir = fs::temp_directory_path() /
              ("gridora-type2-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    int run(const std::vector<std::string>& arguments)
    {
        // Clearing both streams means err.str() after a call holds only that call's messages, not
        // those of earlier runs in the same test.
        out.str("");
        err.str("");
        return cliMain(arguments, out, err);
    }
    std::string file(const std::string& name) const { return (dir / name).string(); }
    static std::string bytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        // Reads the whole file as raw bytes; a file that is missing yields an empty string, so
        // comparing it fails instead of throwing.
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path dir;
    std::ostringstream out, err;
};

TEST_F(TypeTwoCli, SameSeedWritesTheSameBytes)
{
    struct Case
    {
        std::vector<std::string> kind;
        std::string name;
    };
    const Case cases[] = {{{"--set", "Type=2"}, "t2.png"}, {{"--set", "Type=2"}, "t2.bmp"},
                          {{"--truchet"}, "tr.png"}, {{"--truchet"}, "tr.bmp"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args{"--seed", "3"};
        args.insert(args.end(), c.kind.begin(), c.kind.end());
        std::vector<std::string> first = args, second = args;
        first.insert(first.end(), {"--out", file("a-" + c.name)});
        second.insert(second.end(), {"--out", file("b-" + c.name)});
        ASSERT_EQ(run(first), ExitOk) << err.str();
        ASSERT_EQ(run(second), ExitOk) << err.str();
        const std::string a = bytes(file("a-" + c.name));
        // The size bound keeps two empty or truncated files from passing as equal.
        EXPECT_GT(a.size(), 1000u);
        EXPECT_EQ(a, bytes(file("b-" + c.name)));
    }
    // The three kinds of painting differ from one another.
    ASSERT_EQ(run({"--seed", "3", "--out", file("t1.bmp")}), ExitOk);
    EXPECT_NE(bytes(file("t1.bmp")), bytes(file("a-t2.bmp")));
    EXPECT_NE(bytes(file("a-tr.bmp")), bytes(file("a-t2.bmp")));
}

TEST_F(TypeTwoCli, TooSmallCanvasForTypeTwoWritesNothing)
{
    EXPECT_EQ(run({"--seed", "1", "--set", "Type=2", "--set", "Pen width=12", "--size", "48x48", "--out",
                   file("small.png")}),
              1);
    EXPECT_NE(err.str().find("too small for a Type 2 painting"), std::string::npos) << err.str();
    EXPECT_FALSE(fs::exists(file("small.png")));
    // The same canvas makes a Type 1 painting.
    EXPECT_EQ(run({"--seed", "1", "--set", "Pen width=12", "--size", "48x48", "--out", file("small.png")}), ExitOk);
}

TEST_F(TypeTwoCli, TruchetToSvgIsAUsageError)
{
    // The first --out target is valid, yet ok.png must not exist afterwards, so the SVG target is
    // refused before either file is written.
    EXPECT_EQ(run({"--truchet", "--out", file("ok.png"), "--out", file("tr.SVG")}), ExitUsage);
    EXPECT_NE(err.str().find("tr.SVG"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find(".bmp or .png"), std::string::npos) << err.str();
    EXPECT_FALSE(fs::exists(file("ok.png")));
    EXPECT_FALSE(fs::exists(file("tr.SVG")));
    // Type 2 is made of rectangles and may still be written as SVG.
    EXPECT_EQ(run({"--seed", "2", "--set", "Type=2", "--size", "240x160", "--out", file("t2.svg")}), ExitOk);
    EXPECT_TRUE(fs::exists(file("t2.svg")));
}

TEST_F(TypeTwoCli, HelpNamesTheTruchetOption)
{
    EXPECT_EQ(run({"--help"}), ExitOk);
    EXPECT_NE(out.str().find("--truchet"), std::string::npos);
}

} // namespace
} // namespace gridora::cli
