/*
 * Tests the command line's batch mode by calling cliMain in-process through run, or by starting
 * the built program through shell when a real process, loader trace or signal is needed. Batch
 * runs are checked against single runs of the same seed, byte for byte, and against each other
 * after failures, a resume, a SIGKILL or a split into shards. Manifest lines are written, parsed
 * back and compared as multisets of lines, so the order in which parallel workers finish does not
 * matter. Label files and masks are checked pixel by pixel against the pictures they describe.
 */
#include "CliBatch.h"
#include "CliLabels.h"
#include "CliManifest.h"
#include "CliRun.h"

#include "painting/PixelClasses.h"
#include "storage/PngReader.h"

#include <gtest/gtest.h>
#include "TestFiles.h"
#include "TestPaths.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>

using namespace gridora;
namespace fs = std::filesystem;
using gridora::test::readAll;
using gridora::test::TempDir;

namespace {

// Result of one run: the exit status plus text, which holds only stderr for run but stdout and
// stderr together for shell.
struct Outcome
{
    int status;
    std::string err;
};

// Runs the command line inside the test process; what it writes to stdout is dropped, only stderr
// is kept.
Outcome run(const std::vector<std::string>& args)
{
    std::ostringstream out, err;
    const int status = cli::cliMain(args, out, err);
    return {status, err.str()};
}

// Runs a shell command; its exit status and what it wrote to stdout and stderr.
Outcome shell(const std::string& command)
{
    // Appending 2>&1 merges the command's stderr into the pipe, so loader traces and error
    // messages reach the output; pclose is the deleter in case the loop is left early.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen((command + " 2>&1").c_str(), "r"), pclose);
    std::string output;
    char buffer[4096];
    // A null pipe skips the loop and leaves the output empty.
    while (pipe && std::fgets(buffer, sizeof buffer, pipe.get()))
        output += buffer;
    // release hands the stream to this one pclose call, so the wait status is kept and the deleter
    // does not close it a second time.
    const int status = pclose(pipe.release());
    // A process ended by a signal, such as one killed by timeout, reports -1 instead of an exit
    // code.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

// A folder of its own inside a test's TempDir.
struct Folder
{
    // Created with its parents on construction, so files can be named inside it at once.
    fs::path path;
    explicit Folder(fs::path where) : path(std::move(where)) { fs::create_directories(path); }
    std::string file(const std::string& name) const { return (path / name).string(); }
};

// getline drops each newline, and a final newline adds no empty line: "a\nb\n" gives two lines.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A multiset keeps duplicate lines, so two manifests compare equal only when they hold the same
// lines the same number of times, in any order.
std::multiset<std::string> lineSet(const std::string& text)
{
    const std::vector<std::string> lines = linesOf(text);
    return {lines.begin(), lines.end()};
}

Bitmap32 readPicture(const std::string& file)
{
    Bitmap32 picture;
    // A picture that does not decode fails the test and leaves an empty bitmap for the caller.
    EXPECT_TRUE(decodePng(readAll(file), file, picture, 20000, 20000)) << file;
    return picture;
}

} // namespace

TEST(BatchCli, RefusesOptionsThatDoNotGoTogether)
{
    struct Case { std::vector<std::string> args; std::string mentions; };
    // Each case pairs refused arguments with a fragment the usage message must contain: a
    // descending range 5-3, an empty item in 1,,2, a shard number above its count or zero, an
    // unknown template field, an unclosed brace named back as written.
    const std::vector<Case> cases = {
        {{"--seeds", "1-3", "--out", "a.png"}, "{seed} or {n}"},
        {{"--count", "3", "--out", "a-{seed}.png", "--project", "p.xml"}, "{seed} or {n}"},
        {{"--seeds", "1-3", "--count", "2", "--out", "{n}.png"}, "cannot be combined"},
        {{"--seeds", "1-3", "--seed", "4", "--out", "{n}.png"}, "--seed"},
        {{"--seeds", "5-3", "--out", "{n}.png"}, "--seeds needs"},
        {{"--seeds", "1,,2", "--out", "{n}.png"}, "--seeds needs"},
        {{"--seeds", "1-3", "--read", "p.xml", "--out", "{n}.png"}, "--read"},
        {{"--shard", "1/2", "--out", "a.png"}, "need a batch"},
        {{"--seeds", "1-9", "--shard", "3/2", "--out", "{n}.png"}, "--shard needs"},
        {{"--seeds", "1-9", "--shard", "0/2", "--out", "{n}.png"}, "--shard needs"},
        {{"--seeds", "1-9", "--jobs", "0", "--out", "{n}.png"}, "--jobs needs"},
        {{"--seeds", "1-9", "--resume", "--out", "{n}.png"}, "--resume needs --manifest"},
        {{"--seeds", "1-9", "--manifest", "m.txt", "--out", "{n}.png"}, ".jsonl or .csv"},
        {{"--seed", "1", "--out", "{colour}.png"}, "{colour}"},
        {{"--seed", "1", "--out", "a{seed.png"}, "a{seed.png"},
        {{"--truchet", "--out", "t.png", "--labels", "t.json"}, "--truchet"},
        {{"--seed", "1", "--labels", "t.txt"}, "--labels needs"},
    };
    for (const Case& c : cases) {
        const Outcome o = run(c.args);
        // The first two arguments are enough to tell the cases apart in a failure message.
        EXPECT_EQ(o.status, cli::ExitUsage) << c.args[0] << " " << c.args[1];
        EXPECT_NE(o.err.find(c.mentions), std::string::npos) << o.err;
    }
}

TEST(BatchCli, SeedListsAndShardsTakeTheirPlaces)
{
    cli::CliOptions listed;
    // Ranges keep the order given and are neither sorted nor merged; the last range ends at the
    // top of the 32-bit range: 3 + 1 + 2 = 6 seeds.
    listed.seedRanges = {{7, 9}, {2, 2}, {4294967294u, 4294967295u}};
    const cli::SeedList list(listed);
    ASSERT_EQ(list.size(), 6u);
    const std::vector<std::uint32_t> expected = {7, 8, 9, 2, 4294967294u, 4294967295u};
    for (std::uint64_t i = 0; i < list.size(); ++i)
        EXPECT_EQ(list.at(i), expected[i]);

    // Drawn seeds depend on --seed only, and differ from each other.
    cli::CliOptions drawn;
    // With count and no list, the seeds are drawn from --seed, so two lists built from the same
    // options must agree place by place.
    drawn.count = 50;
    drawn.seed = 11;
    const cli::SeedList a(drawn), b(drawn);
    std::set<std::uint32_t> distinct;
    for (std::uint64_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a.at(i), b.at(i));
        distinct.insert(a.at(i));
    }
    // All 50 drawn seeds must differ from one another.
    EXPECT_EQ(distinct.size(), 50u);
    drawn.seed = 12;
    EXPECT_NE(cli::SeedList(drawn).at(0), a.at(0));

    // The shards of 10 places cover each place once.
    std::vector<int> seen(10, 0);
    for (unsigned k = 1; k <= 4; ++k) {
        // Shard k of 4 over 10 places; each place index counted in seen must end up counted
        // exactly once across the four shards.
        const cli::ShardPlaces shard = cli::shardPlaces(10, std::pair{k, 4u});
        for (std::uint64_t i = 0; i < shard.count; ++i)
            ++seen[std::size_t(shard.at(i))];
    }
    EXPECT_EQ(seen, std::vector<int>(10, 1));
    // With 2 places and 4 shards the fourth shard gets no place at all.
    EXPECT_EQ(cli::shardPlaces(2, std::pair{4u, 4u}).count, 0u);
}

// Each painting of a batch painted by two workers is the one a single run of its seed
// writes, byte for byte, in every format; the templates name each file.
TEST(BatchCli, EachPaintingIsTheSingleRunOfItsSeed)
{
    TempDir dir;
    // Options shared by the batch and by every single run it is compared with.
    const std::vector<std::string> common = {"--size", "640x400", "--set", "Type=2", "--set", "Pen width=3"};
    std::vector<std::string> batch = common;
    for (const char* extra : {"--seeds", "3,10-12", "--jobs", "2", "--out"})
        batch.push_back(extra);
    // Subfolders named by a template field must be created by the run; with Type=2 the pictures
    // land in set/2.
    batch.push_back(dir.file("set/{type}/{seed}-{n}-{width}x{height}.png"));
    batch.insert(batch.end(), {"--out", dir.file("set/{seed}.svg"), "--project", dir.file("set/{seed}.xml"),
                               "--print-pdf", dir.file("set/{seed}.pdf"), "--paper", "A5"});
    const Outcome o = run(batch);
    ASSERT_EQ(o.status, cli::ExitOk) << o.err;

    // Seeds 3,10-12 take places n = 1 to 4 in list order, so seed 10 is painting 2 and its picture
    // is set/2/10-2-640x400.png.
    const std::vector<std::pair<std::uint32_t, int>> seeds = {{3, 1}, {10, 2}, {11, 3}, {12, 4}};
    for (const auto& [seed, n] : seeds) {
        std::vector<std::string> single = common;
        single.insert(single.end(), {"--seed", std::to_string(seed), "--out", dir.file("one.png"), "--out",
                                     dir.file("one.svg"), "--project", dir.file("one.xml"), "--print-pdf",
                                     dir.file("one.pdf"), "--paper", "A5"});
        // Each single run rewrites the same one.* files, which are compared before the next seed
        // overwrites them.
        ASSERT_EQ(run(single).status, cli::ExitOk);
        const std::string png = dir.file("set/2/" + std::to_string(seed) + "-" + std::to_string(n) + "-640x400.png");
        EXPECT_EQ(readAll(png), readAll(dir.file("one.png"))) << png;
        EXPECT_FALSE(readAll(png).empty());
        EXPECT_EQ(readAll(dir.file("set/" + std::to_string(seed) + ".svg")), readAll(dir.file("one.svg")));
        EXPECT_EQ(readAll(dir.file("set/" + std::to_string(seed) + ".xml")), readAll(dir.file("one.xml")));
        EXPECT_EQ(readAll(dir.file("set/" + std::to_string(seed) + ".pdf")), readAll(dir.file("one.pdf")));
    }
    // Exactly four entries in set/2 means no other file was written there.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.file("set/2")), fs::directory_iterator()), 4);
}

// A painting whose file cannot be written is reported with its seed; the others are
// written and the exit status says not all were.
TEST(BatchCli, AFailedPaintingIsNamedAndTheRunGoesOn)
{
    TempDir dir;
    // A folder where seed 5's picture must go makes that one write fail; with seeds 4-6, seed 5 is
    // painting 2.
    fs::create_directories(dir.file("out/5.png"));  // a folder where seed 5's picture goes
    const Outcome o = run({"--seeds", "4-6", "--jobs", "2", "--size", "120x80", "--out", dir.file("out/{seed}.png"),
                           "--manifest", dir.file("m.jsonl")});
    // One failed painting turns the whole run's status into a file error even though the others
    // succeed.
    EXPECT_EQ(o.status, cli::ExitFileError);
    EXPECT_NE(o.err.find("seed 5 (painting 2): "), std::string::npos) << o.err;
    // Seeds that succeeded are not named in the error text.
    EXPECT_EQ(o.err.find("seed 4"), std::string::npos) << o.err;
    EXPECT_FALSE(readAll(dir.file("out/4.png")).empty());
    EXPECT_FALSE(readAll(dir.file("out/6.png")).empty());
    // The manifest holds the two written paintings only.
    const std::vector<std::string> lines = linesOf(readAll(dir.file("m.jsonl")));
    ASSERT_EQ(lines.size(), 2u);
    for (const std::string& line : lines)
        EXPECT_NE(nlohmann::json::parse(line)["seed"], 5);

    // Once the way is clear, --resume paints the missing painting alone.
    fs::remove(dir.file("out/5.png"));
    // The write time of a painting already done shows whether the resumed run rewrote it.
    const auto before = fs::last_write_time(dir.file("out/4.png"));
    const Outcome resumed = run({"--seeds", "4-6", "--size", "120x80", "--out", dir.file("out/{seed}.png"),
                                 "--manifest", dir.file("m.jsonl"), "--resume"});
    EXPECT_EQ(resumed.status, cli::ExitOk) << resumed.err;
    EXPECT_EQ(fs::last_write_time(dir.file("out/4.png")), before);
    EXPECT_FALSE(readAll(dir.file("out/5.png")).empty());
    // The resumed run adds the missing painting's line to the two already there.
    EXPECT_EQ(linesOf(readAll(dir.file("m.jsonl"))).size(), 3u);
}

// Odd file names, a painting without seed or shares: every line reads back as written.
TEST(BatchCli, ManifestLinesReadBackWhateverTheNames)
{
    cli::ManifestRecord plain;
    plain.n = 7;
    // The largest 32-bit seed checks that the seed survives the round trip without truncation.
    plain.seed = 4294967295u;
    plain.settings = {{"Type", "2"}, {"Bead range", "Hama Midi"}};
    plain.link = "?seed=4294967295&Type=2&Bead%20range=Hama%20Midi";
    plain.shares = ClassShares{0, 12.5, 10.25, 5, 60, 0, 12.25};
    plain.areas = 9;
    // Names holding a comma, quotes, a space, pipes and a semicolon test the escaping of both
    // formats; a size of 0 is an edge value.
    plain.files = {{"a,b \"c\".png", 10, std::string(64, 'a')}, {"x|1|y;z.png", 0, std::string(64, 'b')}};
    cli::ManifestRecord bare;
    bare.n = 1;
    // A record with neither seed, settings, link, shares nor areas must also read back as written.
    bare.files = {{"p.xml", 123, std::string(64, 'c')}};
    for (const cli::ManifestRecord& record : {plain, bare})
        for (const cli::ManifestFormat format : {cli::ManifestFormat::JsonLines, cli::ManifestFormat::Csv}) {
            const std::string line = cli::manifestLine(record, format);
            // Each written line ends in exactly one newline, so escaped names must never bring in
            // a line break of their own.
            ASSERT_EQ(line.back(), '\n');
            EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
            const auto back = cli::parseManifestLine(line.substr(0, line.size() - 1), format);
            ASSERT_TRUE(back) << line;
            EXPECT_EQ(back->n, record.n);
            EXPECT_EQ(back->seed, record.seed);
            EXPECT_EQ(back->settings, record.settings);
            EXPECT_EQ(back->link, record.link);
            EXPECT_EQ(back->shares, record.shares) << line;
            EXPECT_EQ(back->areas, record.areas);
            EXPECT_EQ(back->files, record.files) << line;
            // Half a line must not parse, so a manifest whose last line was cut off does not yield
            // a record from it.
            EXPECT_FALSE(cli::parseManifestLine(line.substr(0, line.size() / 2), format)) << line;
        }
}

// Every manifest line names the painting's seed, its settings and a link that paints it
// again, its shares and areas, and each file with its size and SHA-256, in both formats.
TEST(BatchCli, ManifestLinesDescribeEachPaintingAndItsFiles)
{
    // The extension alone picks the manifest format; the same run is checked as JSON Lines and as
    // CSV.
    for (const std::string format : {"jsonl", "csv"}) {
        TempDir dir;
        const std::string manifest = dir.file("m." + format);
        const Outcome o = run({"--seeds", "21-23", "--size", "200x120", "--set", "Pen width=5", "--out",
                               dir.file("{n}.png"), "--labels", dir.file("{n}.json"), "--manifest", manifest});
        ASSERT_EQ(o.status, cli::ExitOk) << o.err;
        // The format used for parsing is derived from the file name in the same way.
        const cli::ManifestFormat kind = cli::manifestFormatOf(manifest);
        std::vector<std::string> lines = linesOf(readAll(manifest));
        if (format == "csv") {
            ASSERT_FALSE(lines.empty());
            // A CSV manifest begins with the header line, which is removed before the records are
            // counted.
            EXPECT_EQ(lines.front() + "\n", cli::csvManifestHeader());
            lines.erase(lines.begin());
        }
        ASSERT_EQ(lines.size(), 3u) << format;
        std::set<std::uint32_t> seeds;
        for (const std::string& line : lines) {
            const std::optional<cli::ManifestRecord> record = cli::parseManifestLine(line, kind);
            ASSERT_TRUE(record) << line;
            // Parsing and writing again gives back the same text, newline included.
            EXPECT_EQ(cli::manifestLine(*record, kind), line + "\n");  // reads back as written
            ASSERT_TRUE(record->seed);
            seeds.insert(*record->seed);
            // Seeds 21-23 fill places 1 to 3, so each seed is 20 + n.
            EXPECT_EQ(*record->seed, 20 + record->n);
            // The settings name the value set with --set and the width and height given by --size.
            EXPECT_EQ(record->settings, (std::vector<std::pair<std::string, std::string>>{
                                            {"Pen width", "5"}, {"Width", "200"}, {"Height", "120"}}));
            ASSERT_TRUE(record->shares);
            double total = 0;
            // Class 0 is left out of the sum; the other shares must add up to 100 within 0.05 of
            // rounding.
            for (int c = 1; c < PixelClassCount; ++c)
                total += (*record->shares)[std::size_t(c)];
            EXPECT_NEAR(total, 100.0, 0.05);
            EXPECT_GT(record->areas, 1);
            // Two files per painting: the picture and its labels.
            ASSERT_EQ(record->files.size(), 2u);
            for (const cli::ManifestFile& file : record->files) {
                EXPECT_EQ(file.size, readAll(file.file).size());
                EXPECT_EQ(file.sha256.size(), 64u);
                // The digest stored in the line must match the file's contents now.
                EXPECT_EQ(cli::describeFile(file.file)->sha256, file.sha256);
            }
            // The link paints the same picture.
            ASSERT_EQ(run({"--link", record->link, "--out", dir.file("again.png")}).status, cli::ExitOk)
                << record->link;
            // The first file of a record is the picture, so painting the record's link again must
            // reproduce it byte for byte.
            EXPECT_EQ(readAll(dir.file("again.png")), readAll(record->files[0].file)) << record->link;
        }
        EXPECT_EQ(seeds, (std::set<std::uint32_t>{21, 22, 23}));
    }
    // The hash is SHA-256 itself.
    TempDir dir;
    { std::ofstream(dir.file("abc.txt"), std::ios::binary) << "abc"; }
    // The digest of the three bytes abc is compared with the fixed value, so describeFile must
    // compute SHA-256 itself and not only produce 64 hex digits.
    EXPECT_EQ(cli::describeFile(dir.file("abc.txt"))->sha256,
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

// A run cut short (a painting's file lost, another damaged, the manifest's last line
// cut) and resumed ends with the files and manifest lines of a run never interrupted,
// repainting only what was not intact.
TEST(BatchCli, AResumedRunEndsAsAnUninterruptedOne)
{
    for (const std::string format : {"jsonl", "csv"}) {
        TempDir dir;
        const Folder whole{dir.path / "whole"}, cut{dir.path / "cut"};
        // Both runs use identical arguments and differ only in their folder, so their files can be
        // compared name by name.
        auto args = [&](const Folder& folder, bool resume) {
            std::vector<std::string> a = {"--seeds", "1-8", "--jobs", "2", "--size", "160x100", "--out",
                                          folder.file("p/{seed}.png"), "--manifest", folder.file("m." + format)};
            if (resume)
                a.push_back("--resume");
            return a;
        };
        ASSERT_EQ(run(args(whole, false)).status, cli::ExitOk);
        ASSERT_EQ(run(args(cut, false)).status, cli::ExitOk);
        // Of the paintings in the manifest's order: the first stays intact, the second
        // loses its file, the third's is damaged, and the last line is cut short.
        const std::string manifest = readAll(cut.file("m." + format));
        std::vector<std::string> lines = linesOf(manifest);
        if (format == "csv")
            lines.erase(lines.begin());
        // Eight seeds give eight record lines once the CSV header is removed.
        ASSERT_EQ(lines.size(), 8u);
        std::vector<std::string> pictures;
        for (const std::string& line : lines) {
            const auto record = cli::parseManifestLine(line, cli::manifestFormatOf("m." + format));
            ASSERT_TRUE(record && record->seed);
            // The manifest's order follows which worker finished first, so pictures are listed in
            // that order, not by seed.
            pictures.push_back(cut.file("p/" + std::to_string(*record->seed) + ".png"));
        }
        fs::remove(pictures[1]);
        { std::ofstream(pictures[2], std::ios::binary | std::ios::app) << "x"; }
        // rfind from size - 2 skips the final newline and finds the one before the last line;
        // keeping lastLine + 10 characters leaves nine characters of that line, so
        // "...\nABCDEFGHIJKL\n" ends as "...\nABCDEFGHI".
        const std::size_t lastLine = manifest.rfind('\n', manifest.size() - 2);
        { std::ofstream(cut.file("m." + format), std::ios::binary | std::ios::trunc) << manifest.substr(0, lastLine + 10); }
        // The first picture in manifest order has an intact file and a complete line, so it must
        // not be painted again.
        const std::string untouched = pictures[0];
        const auto before = fs::last_write_time(untouched);

        const Outcome resumed = run(args(cut, true));
        ASSERT_EQ(resumed.status, cli::ExitOk) << resumed.err;
        // An unchanged write time shows the intact painting was recognised from its line and left
        // alone.
        EXPECT_EQ(fs::last_write_time(untouched), before);  // an intact painting is not painted again
        for (int seed = 1; seed <= 8; ++seed) {
            const std::string name = "p/" + std::to_string(seed) + ".png";
            EXPECT_EQ(readAll(cut.file(name)), readAll(whole.file(name))) << name;
        }
        // Alike but for the folder each names.
        std::string expected = readAll(whole.file("m." + format)), got = readAll(cut.file("m." + format));
        // Manifests record the full paths of their files, so each folder's own path is replaced by
        // DIR before the two manifests are compared.
        for (std::string* text : {&expected, &got}) {
            const std::string folder = text == &expected ? whole.path.string() : cut.path.string();
            for (std::size_t at = text->find(folder); at != std::string::npos; at = text->find(folder, at))
                text->replace(at, folder.size(), "DIR");
        }
        // Compared as multisets, since two workers can finish the paintings in another order.
        EXPECT_EQ(lineSet(got), lineSet(expected)) << format;
    }
}

// The same with the run killed part way (SIGKILL, nothing tidied up): its manifest names
// only complete paintings, and the resumed run ends as one never interrupted.
TEST(BatchCli, AKilledRunResumesToTheSameEnd)
{
    TempDir dir;
    const Folder whole{dir.path / "whole"}, killed{dir.path / "killed"};
    // Relative paths run from inside each folder make both manifests name the same files, so lines
    // from the two runs can be compared directly.
    const std::string args = " --seeds 1-600 --jobs 2 --size 320x200 --out p/{seed}.png --labels p/{seed}.json"
                             " --manifest m.jsonl";
    const std::string cli = gridora::test::CliProgram;
    ASSERT_EQ(shell("cd " + whole.path.string() + " && " + cli + args).status, 0);
    // timeout sends SIGKILL after 0.15 seconds, so the run stops wherever it is; its status is
    // ignored.
    shell("cd " + killed.path.string() + " && timeout -s KILL 0.15 " + cli + args);
    // Whatever the manifest holds after the kill must name only complete files equal to those of
    // the uninterrupted run.
    const std::vector<std::string> before = linesOf(readAll(killed.file("m.jsonl")));
    for (const std::string& line : before) {
        const auto record = cli::parseManifestLine(line, cli::ManifestFormat::JsonLines);
        ASSERT_TRUE(record) << line;
        for (const cli::ManifestFile& file : record->files)
            EXPECT_EQ(readAll(killed.file(file.file)), readAll(whole.file(file.file))) << file.file;
    }
    // The resume must finish the remaining paintings of the 600 and exit with status 0.
    const Outcome resumed = shell("cd " + killed.path.string() + " && " + cli + args + " --resume");
    ASSERT_EQ(resumed.status, 0) << resumed.err;
    EXPECT_EQ(lineSet(readAll(killed.file("m.jsonl"))), lineSet(readAll(whole.file("m.jsonl"))));
    // Every seventh seed from 1 to 596 is compared, a sample across the whole list.
    for (int seed = 1; seed <= 600; seed += 7)
        EXPECT_EQ(readAll(killed.file("p/" + std::to_string(seed) + ".png")),
                  readAll(whole.file("p/" + std::to_string(seed) + ".png")));
    // The number of paintings finished before the kill is recorded in the test report, since it
    // depends on timing.
    RecordProperty("paintings_before_the_kill", int(before.size()));
}

// A single run without --seed still fills {seed} with the seed it painted.
TEST(BatchCli, ASingleRunFillsTheTemplateWithItsSeed)
{
    TempDir dir;
    // Without --seed the run picks a seed itself, and the manifest is where the test learns which
    // one.
    ASSERT_EQ(run({"--size", "64x48", "--out", dir.file("{seed}-{width}.png"), "--manifest", dir.file("m.jsonl")}).status,
              cli::ExitOk);
    const nlohmann::json line = nlohmann::json::parse(readAll(dir.file("m.jsonl")));
    const std::string seed = std::to_string(line["seed"].get<std::uint32_t>());
    ASSERT_TRUE(fs::exists(dir.file(seed + "-64.png")));
    // Painting that seed again with the same size must give the same picture byte for byte.
    ASSERT_EQ(run({"--seed", seed, "--size", "64x48", "--out", dir.file("again.png")}).status, cli::ExitOk);
    EXPECT_EQ(readAll(dir.file("again.png")), readAll(dir.file(seed + "-64.png")));
}

// The labels give every pixel's class: areas drawn in their class, then the lines over
// them, match the class map and the picture's own colours, one colour per class.
TEST(BatchCli, LabelsAndMaskMatchThePicturesPixels)
{
    struct Case { std::string type, pen, size; };
    // The cases cover both types, pen widths from 1 to 5 and an odd size, 257x131.
    const std::vector<Case> cases = {{"1", "4", "300x200"}, {"1", "3", "257x131"}, {"2", "5", "320x240"},
                                     {"2", "1", "200x150"}};
    for (const Case& c : cases) {
        TempDir dir;
        const Outcome o = run({"--seeds", "31-32", "--size", c.size, "--set", "Type=" + c.type, "--set",
                               "Pen width=" + c.pen, "--out", dir.file("{n}.png"), "--labels", dir.file("{n}.json"),
                               "--label-mask", dir.file("{n}-mask.png")});
        ASSERT_EQ(o.status, cli::ExitOk) << o.err;
        for (const std::string n : {"1", "2"}) {
            const std::string what = c.type + "/" + c.pen + "/" + c.size + " #" + n;
            const Bitmap32 picture = readPicture(dir.file(n + ".png"));
            const Bitmap32 mask = readPicture(dir.file(n + "-mask.png"));
            const nlohmann::json labels = nlohmann::json::parse(readAll(dir.file(n + ".json")));
            ASSERT_EQ(labels["width"], picture.width());
            ASSERT_EQ(labels["height"], picture.height());
            ASSERT_GT(labels["areas"].size(), 1u) << what;
            std::map<std::string, int> classOf;
            for (int k = 1; k < PixelClassCount; ++k)
                classOf[std::string(PixelClassNames[std::size_t(k)])] = k;
            // The class of each pixel from the labels alone; 0 where no label says.
            std::vector<int> drawn(std::size_t(picture.width() * picture.height()), 0);
            // Label rectangles are half-open: left and top are inside, right and bottom are not.
            auto fill = [&](const nlohmann::json& r, int k) {
                for (int y = r["top"].get<int>(); y < r["bottom"].get<int>(); ++y)
                    for (int x = r["left"].get<int>(); x < r["right"].get<int>(); ++x)
                        drawn[std::size_t(y * picture.width() + x)] = k;
            };
            for (const auto& area : labels["areas"])
                fill(area, classOf.at(area["class"].get<std::string>()));
            // Lines are drawn after the areas, so where they overlap the line class wins, as in
            // the picture.
            for (const auto& line : labels["lines"])
                fill(line, LineColour);
            std::map<int, Colour32> colourOf;
            int mismatches = 0, unlabelled = 0;
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x) {
                    const int k = drawn[std::size_t(y * picture.width() + x)];
                    unlabelled += k == 0;
                    // Only the colour channels are compared; the alpha byte is masked off.
                    const Colour32 colour = picture.pixel(x, y) & 0xFFFFFFu;
                    // The first pixel seen of a class fixes that class's colour; any later pixel
                    // of the class in another colour counts as a mismatch.
                    const auto [known, added] = colourOf.emplace(k, colour);
                    mismatches += known->second != colour;
                    // The mask must carry, in its low byte, the grey value that labelMaskGrey
                    // gives for the pixel's class.
                    mismatches += (mask.pixel(x, y) & 0xFFu) != cli::labelMaskGrey(k);
                }
            EXPECT_EQ(unlabelled, 0) << what;
            EXPECT_EQ(mismatches, 0) << what;
            // Apart from the line class and Black, which may share a colour, no two classes may
            // share one.
            std::set<Colour32> colours;
            for (const auto& [k, colour] : colourOf)
                if (k != LineColour && k != Black)
                    colours.insert(colour);
            EXPECT_EQ(colours.size(), colourOf.size() - colourOf.count(LineColour) - colourOf.count(Black)) << what;
        }
    }
}

// A picture loads no Qt library; only a build sheet loads the module, and Qt with it.
TEST(BatchCli, OnlyTheBuildSheetLoadsQt)
{
    TempDir dir;
    const std::string cli = gridora::test::CliProgram;
    // LD_DEBUG=libs makes the dynamic loader log each library it looks for on stderr, which shell
    // merges into the output.
    const Outcome png = shell("LD_DEBUG=libs " + cli + " --seeds 1-2 --size 1200x800 --out " + dir.file("{seed}.png") +
                              " --print-pdf " + dir.file("{seed}.pdf") + " --manifest " + dir.file("m.jsonl"));
    ASSERT_EQ(png.status, 0) << png.err;
    // Seeing libpng in the trace shows that the trace works, so an absent libQt6 means Qt was
    // truly not loaded.
    EXPECT_NE(png.err.find("find library=libpng"), std::string::npos);
    EXPECT_EQ(png.err.find("libQt6"), std::string::npos) << png.err;
    EXPECT_EQ(png.err.find("gridora-sheet"), std::string::npos);

    // Only a build sheet of a plates painting must bring in the sheet module and Qt.
    const Outcome sheet = shell("LD_DEBUG=libs " + cli + " --seed 4 --plates --set Baseplate=1 --set 'Hor plates=2' "
                                "--set 'Ver plates=2' --build-sheet " + dir.file("s.pdf"));
    ASSERT_EQ(sheet.status, 0) << sheet.err;
    EXPECT_NE(sheet.err.find("gridora-sheet.so"), std::string::npos);
    EXPECT_NE(sheet.err.find("libQt6Gui"), std::string::npos);
    EXPECT_EQ(readAll(dir.file("s.pdf")).substr(0, 5), "%PDF-");

    // Without its module the renderer names where it looked, before painting anything.
    const Outcome missing = shell("GRIDORA_SHEET_MODULE=" + dir.file("none.so") + " " + cli +
                                  " --seed 4 --plates --set Baseplate=1 --build-sheet " + dir.file("t.pdf"));
    // A missing module is a usage error, and no PDF is started before the check.
    EXPECT_EQ(missing.status, cli::ExitUsage);
    EXPECT_NE(missing.err.find("--build-sheet is not available: the build sheet module gridora-sheet.so was not "
                               "found (looked for " + dir.file("none.so") + ")"),
              std::string::npos)
        << missing.err;
    EXPECT_FALSE(fs::exists(dir.file("t.pdf")));
}

// Four shards run by GNU parallel write together what one run writes.
TEST(BatchCli, FourShardsByGnuParallelMakeOneRun)
{
    // Without GNU parallel the test fails rather than being skipped.
    if (shell("parallel --version").status != 0)
        GTEST_FAIL() << "GNU parallel not found: install the package parallel (scripts/install-deps.sh)";
    TempDir dir;
    const Folder one{dir.path / "one"}, split{dir.path / "split"};
    const std::string cli = gridora::test::CliProgram;
    // Both folders run the same arguments with relative paths, so file names and manifest lines
    // can be compared across them.
    const std::string args = " --seeds 1-10,40-45 --size 640x400 --set Type=2 --jobs 1 --out {n}-{seed}.png"
                             " --labels {seed}.json";
    ASSERT_EQ(shell("cd " + one.path.string() + " && " + cli + args + " --manifest m.jsonl").status, 0);
    // parallel replaces {} with 1 to 4, two shards at a time, each with its own manifest; --halt
    // now,fail=1 stops all of them at the first failure.
    const Outcome sharded = shell("cd " + split.path.string() + " && parallel --halt now,fail=1 -j 2 " + cli + args +
                                  " --shard {}/4 --manifest m{}.jsonl ::: 1 2 3 4");
    ASSERT_EQ(sharded.status, 0) << sharded.err;
    std::multiset<std::string> joined;
    for (int k = 1; k <= 4; ++k) {
        const std::multiset<std::string> part = lineSet(readAll(split.file("m" + std::to_string(k) + ".jsonl")));
        // Seeds 1-10 and 40-45 make 16 places; 16 % 4 is 0, so every shard gets 16 / 4 = 4 lines.
        EXPECT_EQ(part.size(), k <= 16 % 4 ? 16u / 4 + 1 : 16u / 4);
        joined.insert(part.begin(), part.end());
    }
    // The four shard manifests together must hold exactly the lines of the single run.
    EXPECT_EQ(joined, lineSet(readAll(one.file("m.jsonl"))));
    int files = 0;
    for (const auto& entry : fs::directory_iterator(one.path)) {
        const std::string name = entry.path().filename().string();
        if (name == "m.jsonl")
            continue;
        ++files;
        EXPECT_EQ(readAll(split.file(name)), readAll(entry.path())) << name;
    }
    // 16 pictures and 16 label files, every one equal to the single run's.
    EXPECT_EQ(files, 32);
}
