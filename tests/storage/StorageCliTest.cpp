/*
 * Runs the command-line entry point `cli::cliMain` in-process and checks three things: its exit
 * status, its error text, and the files it leaves behind. `runCli` gives each run fresh string
 * streams and keeps only the status and the error text. The tests cover a project written and read
 * back, a damaged or missing project, and loading a chosen settings section. They also cover
 * option errors and refusing outputs that clash with each other, clash with an input, or name
 * something other than a regular file. Each test makes its own `TempFolder`, so no file carries
 * over from one test to the next.
 */
#include "StorageTestSupport.h"

#include "CliRun.h"

#include <gtest/gtest.h>

#include <sstream>

#include <sys/stat.h>

namespace gridora {
namespace {

using test::readBytes;
using test::replaced;
using test::TempFolder;
using test::writeBytes;

// Outcome of one run: the exit status and everything written to the error stream. Standard output
// is dropped because no test looks at it.
struct CliRunResult
{
    int status;
    std::string err;
};

// New streams for every call keep one run's messages out of the next run's error text.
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
    // One run with seed 5 writes both the project and picture `a`. Rendering from the read project
    // must give a byte-identical picture `b`, so the project holds everything the picture depends
    // on.
    ASSERT_EQ(runCli({"--seed", "5", "--project", p, "--out", a}).status, 0);
    const CliRunResult read = runCli({"--read", p, "--out", b});
    ASSERT_EQ(read.status, 0) << read.err;
    EXPECT_EQ(readBytes(a), readBytes(b));
    // The picture must exceed 1200 × 800 × 4 = 3,840,000 bytes, which rules out an empty or tiny
    // file.
    EXPECT_GT(readBytes(a).size(), 1200u * 800u * 4u);

    // Reading and writing the project again gives the same file.
    const std::string again = (folder / "again.xml").string();
    // Reading the project and writing it again with no other options must reproduce the original
    // bytes, including element order and line ends.
    ASSERT_EQ(runCli({"--read", p, "--project", again}).status, 0);
    EXPECT_EQ(readBytes(again), readBytes(p));
}

TEST(CliProject, DamagedProjectFailsWithFileAndElementAndWritesNothing)
{
    TempFolder folder;
    const std::string p = (folder / "p.xml").string();
    // `--set` overrides a value before the project is written. There is no `--out`, so only the
    // project file is made.
    ASSERT_EQ(runCli({"--seed", "5", "--set", "Iterations=2", "--project", p}).status, 0);
    const std::string damaged = (folder / "damaged.xml").string();
    // The pen width becomes a word, so the element is present but its value is unreadable. If the
    // searched text were absent, `replaced` would return an empty string and the damaged file
    // would be empty.
    writeBytes(damaged, replaced(readBytes(p), "<penwidth>4</penwidth>", "<penwidth>wide</penwidth>"));

    const std::string out = (folder / "out.png").string();
    // This run asks for a picture and a project copy. Status 1 with neither file existing shows
    // the project is rejected before any output is written.
    const CliRunResult run = runCli({"--read", damaged, "--out", out, "--project", (folder / "copy.xml").string()});
    EXPECT_EQ(run.status, 1);
    // The message starts with the file path, followed by the name of the offending element.
    EXPECT_NE(run.err.find(damaged + ": element \"penwidth\""), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_FALSE(std::filesystem::exists(folder / "copy.xml"));

    // A project that does not exist also gives status 1, and its name appears in the message.
    const CliRunResult missing = runCli({"--read", (folder / "none.xml").string(), "--out", out});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("none.xml"), std::string::npos) << missing.err;
}

TEST(CliSettings, SectionIsLoadedAsTheDesktopLoadsIt)
{
    TempFolder folder;
    const std::string ini = (folder / "Gridora.ini").string();
    // `[Settings]` sets pen width 6 and colour 1. `[Defaults]` sets only pen width 3.
    writeBytes(ini, "[Settings]\nPen width=6\nColour 1=00FF00\n[Defaults]\nPen width=3\n");
    const std::string p = (folder / "p.xml").string();

    // Without `--section`, the values come from `[Settings]`, as the 6 and `00FF00` below show.
    ASSERT_EQ(runCli({"--seed", "1", "--settings", ini, "--project", p}).status, 0);
    std::string text = readBytes(p);
    EXPECT_NE(text.find("<penwidth>6</penwidth>"), std::string::npos);
    EXPECT_NE(text.find("<colour1>00FF00</colour1>"), std::string::npos);
    // A key missing from the section takes its built-in default, not the renderer's start value.
    EXPECT_NE(text.find("<colour2>FF00FF</colour2>"), std::string::npos);
    // Width and height sit on neighbouring lines joined by CR LF and a two-space indent, so
    // projects are written with Windows line ends.
    EXPECT_NE(text.find("<width>1200</width>\r\n  <height>800</height>"), std::string::npos);

    // `--section defaults` in lower case still selects `[Defaults]`, and `--set` applies on top of
    // the loaded section.
    ASSERT_EQ(runCli({"--seed", "1", "--settings", ini, "--section", "defaults", "--set", "Iterations=3",
                      "--project", p})
                  .status,
              0);
    text = readBytes(p);
    EXPECT_NE(text.find("<penwidth>3</penwidth>"), std::string::npos);
    EXPECT_NE(text.find("<iterations>3</iterations>"), std::string::npos);
    // `[Defaults]` has no `Colour 1`, so colour 1 falls back to `FF00FF` rather than keeping the
    // `00FF00` of the earlier run.
    EXPECT_NE(text.find("<colour1>FF00FF</colour1>"), std::string::npos);
}

TEST(CliSettings, OptionErrors)
{
    TempFolder folder;
    const std::string p = (folder / "p.xml").string();
    // `named` is a text the error stream must contain, and it is also printed when the status
    // check fails.
    struct Case
    {
        std::vector<std::string> arguments;
        int status;
        std::string named;
    };
    // Status 1 marks a settings file that cannot be read. Status 2 marks misuse: `--section`
    // without `--settings`, `--read` combined with `--size` or `--plates`, `--settings` without a
    // value, and a run that asks for no output.
    const Case cases[] = {
        {{"--settings", (folder / "none.ini").string(), "--project", p}, 1, "none.ini"},
        {{"--section", "Defaults", "--project", p}, 2, "--section"},
        {{"--read", p, "--size", "100x100", "--out", (folder / "a.bmp").string()}, 2, "--read"},
        {{"--read", p, "--plates", "--project", p}, 2, "--read"},
        {{"--settings"}, 2, "--settings"},
        {{"--seed", "3"}, 2, "--project"},
    };
    // Each case is checked for both its status and the named text in the error stream.
    for (const Case& c : cases) {
        const CliRunResult run = runCli(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.named;
        EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
    }
}

// One run never writes a file twice nor over a file it reads, however the names are
// spelt; and it replaces only regular files.
TEST(CliFiles, OutputsAndInputsOfOneRunAreFilesOfTheirOwn)
{
    TempFolder folder;
    // Builds full path strings inside the folder, so expected messages can quote the exact paths.
    const auto f = [&](const char* name) { return (folder / name).string(); };
    // `my.ini` is an input that must survive every case. `hard.png` is a hard link to `same.png`,
    // so both names reach one file. `sub` exists so that `sub/..` paths resolve.
    writeBytes(folder / "my.ini", "[Gridora]\nGrid size=9\n");
    writeBytes(folder / "same.png", "old picture");
    std::filesystem::create_directory(folder / "sub");
    std::filesystem::create_hard_link(folder / "same.png", folder / "hard.png");
    struct Case
    {
        std::vector<std::string> args;
        std::string message;
    };
    // The first two messages are quoted whole: two outputs on one file, and an output on an input.
    // The other cases reach the same file through `..`, `./` or a hard link, or use other output
    // kinds. In the last case `--manifest` clashes with a `--settings` file that was never
    // created, alongside a `{seed}` output pattern.
    const std::vector<Case> cases{
        {{"--out", f("same.png"), "--project", f("same.png")},
         "--out " + f("same.png") + " and --project " + f("same.png") + " name the same file: each output needs a file of its own"},
        {{"--settings", f("my.ini"), "--project", f("my.ini")},
         "--settings " + f("my.ini") + " and --project " + f("my.ini") +
             " name the same file: a run never writes over a file it reads"},
        {{"--out", f("same.png"), "--out", f("sub/../same.png")}, "name the same file"},
        {{"--out", f("hard.png"), "--project", f("same.png")}, "name the same file"},
        {{"--settings", f("sub/../my.ini"), "--project", f("./my.ini")}, "a run never writes over a file it reads"},
        {{"--out", f("same.png"), "--animate", f("same.png")}, "name the same file"},
        {{"--plot-svg", f("plot.svg"), "--out", f("plot.svg")}, "name the same file"},
        {{"--out", f("same.png"), "--label-mask", f("hard.png")}, "name the same file"},
        {{"--settings", f("run.csv"), "--seeds", "1-2", "--out", f("{seed}.png"), "--manifest", f("run.csv")},
         "a run never writes over a file it reads"},
    };
    for (const Case& c : cases) {
        const CliRunResult run = runCli(c.args);
        // Every clash exits with `cli::ExitUsage`.
        EXPECT_EQ(run.status, cli::ExitUsage) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    // After all the refused runs, both the input and the existing picture keep their original
    // bytes.
    EXPECT_EQ(readBytes(folder / "my.ini"), "[Gridora]\nGrid size=9\n");
    EXPECT_EQ(readBytes(folder / "same.png"), "old picture");

    // A FIFO at an output's name is refused and stays a FIFO; the other outputs are written.
    const std::filesystem::path fifo = folder / "pipe.png";
    // Makes a named pipe readable and writable by the owner. A return of 0 means it was created.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const CliRunResult special = runCli({"--seed", "1", "--size", "64x48", "--out", fifo.string(), "--out", f("ok.png")});
    // A FIFO output gives `cli::ExitFileError`, a different status from the usage status of the
    // clashes above.
    EXPECT_EQ(special.status, cli::ExitFileError);
    EXPECT_NE(special.err.find(fifo.string() + ": is a FIFO (named pipe), not a regular file"), std::string::npos)
        << special.err;
    // `symlink_status` reports the entry's own type without following links. It is still a FIFO,
    // so the run neither removed nor replaced it.
    EXPECT_EQ(std::filesystem::symlink_status(fifo).type(), std::filesystem::file_type::fifo);
    // The refusal of one output does not stop the other output from being written.
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "ok.png"));
}

} // namespace
} // namespace gridora
