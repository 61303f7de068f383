#include "CliRun.h"

#include <gtest/gtest.h>
#include "TestFiles.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

using namespace gridora;
namespace fs = std::filesystem;
using gridora::test::TempDir;

namespace {

struct AnimateRun
{
    int status;
    std::string err;
};

AnimateRun run(std::vector<std::string> args)
{
    std::ostringstream out, err;
    const int status = cli::cliMain(args, out, err);
    return {status, err.str()};
}

// Whether Pillow finds the animation's last frame equal to the still picture and the
// animation `frames` frames long (any count when 0).
bool lastFrameIsThePicture(const std::string& animation, const std::string& still, int frames = 0)
{
    const std::string script = "import sys; from PIL import Image; a = Image.open(sys.argv[1]); "
                               "n = getattr(a, 'n_frames', 1); a.seek(n - 1); "
                               "ok = a.convert('RGB').tobytes() == Image.open(sys.argv[2]).convert('RGB').tobytes(); "
                               "sys.exit(0 if ok and (int(sys.argv[3]) in (0, n)) else 1)";
    return std::system(("/usr/bin/python3 -c \"" + script + "\" '" + animation + "' '" + still + "' " +
                        std::to_string(frames))
                           .c_str()) == 0;
}

} // namespace

// Every way to choose a painting animates it, and the animation ends on the picture the
// same run writes.
TEST(AnimateCli, EveryWayToChooseAPaintingEndsOnItsPicture)
{
    TempDir dir;
    const std::string project = dir.file("made.xml");
    ASSERT_EQ(run({"--seed", "21", "--size", "320x200", "--set", "Pen width=3", "--project", project}).status,
              cli::ExitOk);
    struct Case { const char* name; std::vector<std::string> choose; const char* file; };
    const std::vector<Case> cases = {
        {"seed", {"--seed", "5", "--size", "300x200"}, "seed.webp"},
        {"set", {"--seed", "6", "--set", "Type=2", "--set", "Grid size=6", "--size", "300x200"}, "set.gif"},
        {"link", {"--link", "?seed=11&Type=2&Pen%20width=5&Width=320&Height=240"}, "link.png"},
        {"read", {"--read", project}, "read.webp"},
        {"plates", {"--seed", "8", "--plates", "--set", "Baseplate=3", "--set", "Hor plates=2", "--set", "Ver plates=2"},
         "plates.gif"},
        {"truchet", {"--seed", "9", "--truchet", "--size", "200x160"}, "truchet.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = c.choose;
        const std::string animation = dir.file(c.file), still = dir.file(std::string(c.name) + "-still.png");
        args.insert(args.end(), {"--animate", animation, "--out", still, "--seconds", "1", "--fps", "12"});
        const AnimateRun r = run(args);
        ASSERT_EQ(r.status, cli::ExitOk) << r.err;
        EXPECT_TRUE(lastFrameIsThePicture(animation, still));
    }
    // One frame per step by default: as many frames as the build-up has steps, at least
    // the frame, a level of lines and a level of fills.
    ASSERT_EQ(run({"--seed", "5", "--size", "300x200", "--animate", dir.file("steps.webp"), "--out",
                   dir.file("steps.png"), "--hold", "0", "--loop", "once"})
                  .status,
              cli::ExitOk);
    EXPECT_TRUE(lastFrameIsThePicture(dir.file("steps.webp"), dir.file("steps.png")));
    EXPECT_FALSE(lastFrameIsThePicture(dir.file("steps.webp"), dir.file("steps.png"), 2));
}

// Options that do not go together, or that the format cannot hold, are usage errors that
// name the option, and nothing is written.
TEST(AnimateCli, RefusedOptionsWriteNothing)
{
    TempDir dir;
    const std::string gif = dir.file("a.gif"), webp = dir.file("a.webp"), out = dir.file("a.png");
    struct Case { std::vector<std::string> args; std::string mentions; };
    const std::vector<Case> cases = {
        {{"--fps", "5", "--out", out}, "--animate"},
        {{"--animate", webp, "--steps", "--seconds", "2"}, "--steps"},
        {{"--animate", gif, "--fps", "60", "--out", out}, "20 ms"},
        {{"--animate", dir.file("a.jpg")}, "--animate"},
        {{"--animate", webp, "--loop", "twice"}, "--loop"},
        {{"--animate", webp, "--fps", "0"}, "--fps"},
        {{"--animate", webp, "--fps", "1e3"}, "--fps"},
        {{"--animate", webp, "--seconds", "0"}, "--seconds"},
        {{"--animate", webp, "--hold", "-1"}, "--hold"},
        {{"--animate"}, "--animate"},
    };
    for (const Case& c : cases) {
        const AnimateRun r = run(c.args);
        EXPECT_EQ(r.status, cli::ExitUsage) << r.err;
        EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
    }
    EXPECT_TRUE(fs::is_empty(dir.path));
}
