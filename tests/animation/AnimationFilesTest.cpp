#include "animation/AnimationWriter.h"

#include "AnimationFixtures.h"
#include "TestFiles.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace gridora {
namespace {

namespace fs = std::filesystem;
using test::readAll;
using test::TempDir;

const std::string Decoder = std::string(gridora::test::TestsDir) + "/animation/decode_frames.py";

struct Decoded
{
    std::vector<std::string> frames;  // RGB rows
    std::vector<int> durations;       // milliseconds
    int loop = -1;
};

// The frames of `files` (one animated file, or a tool's extracted frames) as Pillow decodes them.
Decoded decode(const TempDir& dir, const std::string& files)
{
    const fs::path out = dir.path / "decoded";
    fs::remove_all(out);
    fs::create_directories(out);
    Decoded decoded;
    const std::string command = "/usr/bin/python3 '" + Decoder + "' '" + out.string() + "' " + files;
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::istringstream info(readAll(out / "info.txt"));
    int count = 0;
    info >> count >> decoded.loop;
    for (int d; info >> d;)
        decoded.durations.push_back(d);
    for (int i = 0; i < count; ++i)
        decoded.frames.push_back(readAll(out / ("frame-" + std::to_string(i) + ".rgb")));
    return decoded;
}

bool installed(const char* program)
{
    return std::system((std::string("command -v ") + program + " > /dev/null 2>&1").c_str()) == 0;
}

// What a command prints.
std::string output(const std::string& command)
{
    std::string text;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            text.append(buffer, n);
        ::pclose(pipe);
    }
    return text;
}

struct Case
{
    const char* file;
    int type;
    bool edge;
    std::optional<double> seconds;
};

// Every frame that Pillow decodes, in every format, is the frame the build-up paints; the
// last is the still picture; the frames and their times are those asked for. The formats'
// own tools agree: webpmux counts the frames and apngdis extracts the same pictures.
TEST(AnimationFiles, DecodedFramesAreTheBuildUpsFrames)
{
    ASSERT_EQ(std::system("/usr/bin/python3 -c 'import PIL' > /dev/null 2>&1"), 0)
        << "Pillow is missing: install python3-pil (scripts/install-deps.sh)";
    TempDir dir;
    const Case cases[] = {
        {"steps.webp", 1, true, std::nullopt}, {"spread.webp", 2, false, 3.0},
        {"steps.gif", 2, true, std::nullopt},  {"spread.gif", 1, false, 2.0},
        {"steps.png", 1, false, std::nullopt}, {"spread.png", 2, true, 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Odd sizes: frames that start on odd rows and columns must still land exactly.
        const auto made = test::madePainting(c.type, 301, 203, 9001, 5, c.edge);
        AnimationOptions options;
        options.fps = 20;
        options.seconds = c.seconds;
        options.hold = 1;
        options.loop = c.seconds.has_value();
        const BuildUp buildUp(*made.painting, made.values, options.steps());
        const std::vector<ScheduledFrame> schedule = scheduleFrames(buildUp.stateCount(), options);
        const std::string file = dir.file(c.file);
        ASSERT_TRUE(writeAnimation(buildUp, options, file).ok);

        const Decoded decoded = decode(dir, "'" + file + "'");
        ASSERT_EQ(decoded.frames.size(), schedule.size());
        for (std::size_t i = 0; i < schedule.size(); ++i)
            ASSERT_TRUE(decoded.frames[i] == test::rgbBytes(toBitmap(*buildUp.state(schedule[i].state))))
                << "frame " << i << " of " << schedule.size();
        EXPECT_TRUE(decoded.frames.back() == test::rgbBytes(made.painting->WorkBitmap));
        // Pillow reports no WebP loop count and no APNG loop count when it plays forever.
        if (std::string(c.file).ends_with(".gif"))
            EXPECT_EQ(decoded.loop, c.seconds ? 0 : -1);
        ASSERT_EQ(decoded.durations.size(), schedule.size());
        for (std::size_t i = 0; i < schedule.size(); ++i)
            EXPECT_EQ(decoded.durations[i], std::string(c.file).ends_with(".gif") ? 10 * frameDuration(schedule[i], 100)
                                                                                 : frameDuration(schedule[i], 1000));
        if (c.seconds)
            EXPECT_LE(schedule.size(), std::size_t(std::lround(options.fps * *c.seconds)));
        else
            EXPECT_EQ(int(schedule.size()), buildUp.stateCount());

        if (std::string(c.file).ends_with(".webp") && installed("webpmux")) {
            const std::string info = output("webpmux -info '" + file + "'");
            EXPECT_NE(info.find("Number of frames: " + std::to_string(schedule.size())), std::string::npos) << info;
            EXPECT_NE(info.find(std::string("Loop Count : ") + (options.loop ? "0" : "1")), std::string::npos) << info;
        }
        if (std::string(c.file).ends_with(".png") && installed("apngdis")) {
            const fs::path extracted = dir.path / "apngdis";
            fs::remove_all(extracted);
            fs::create_directories(extracted);
            fs::copy_file(file, extracted / "a.png");
            ASSERT_EQ(std::system(("cd '" + extracted.string() + "' && apngdis a.png f > /dev/null").c_str()), 0);
            std::string names;
            // apngdis numbers its files with as many digits as the frame count has.
            const std::size_t digits = std::to_string(schedule.size()).size();
            for (std::size_t i = 1; i <= schedule.size(); ++i) {
                std::string number = std::to_string(i);
                number.insert(0, digits - number.size(), '0');
                names += " '" + (extracted / ("f" + number + ".png")).string() + "'";
            }
            const Decoded tool = decode(dir, names);
            ASSERT_EQ(tool.frames.size(), schedule.size());
            for (std::size_t i = 0; i < schedule.size(); ++i)
                EXPECT_TRUE(tool.frames[i] == test::rgbBytes(toBitmap(*buildUp.state(schedule[i].state))))
                    << "apngdis frame " << i;
        }
    }
}

// A refused option, a cancelled write and a failed one leave the file that was there
// (or no file) untouched.
TEST(AnimationFiles, ARefusedOrCancelledWriteChangesNothing)
{
    TempDir dir;
    const auto made = test::madePainting(1, 120, 80, 5);
    const BuildUp buildUp(*made.painting, made.values, BuildUpSteps::Areas);
    const std::string gif = dir.file("old.gif");
    {
        std::ofstream(gif) << "the old file";
    }
    AnimationOptions fast;
    fast.fps = 60;
    fast.seconds = 2;
    const FileResult refused = writeAnimation(buildUp, fast, gif);
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.message.find("20 ms"), std::string::npos) << refused.message;
    EXPECT_EQ(readAll(gif), "the old file");

    std::atomic<bool> cancel{true};
    for (const char* name : {"old.gif", "new.webp", "new.png"}) {
        SCOPED_TRACE(name);
        const FileResult cancelled = writeAnimation(buildUp, AnimationOptions{}, dir.file(name), &cancel);
        EXPECT_FALSE(cancelled.ok);
    }
    EXPECT_EQ(readAll(gif), "the old file");
    EXPECT_FALSE(fs::exists(dir.file("new.webp")));
    EXPECT_FALSE(fs::exists(dir.file("new.png")));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);

    EXPECT_FALSE(writeAnimation(buildUp, AnimationOptions{}, dir.file("no/such/folder.webp")).ok);
    EXPECT_FALSE(writeAnimation(buildUp, AnimationOptions{}, dir.file("wrong.bmp")).ok);
}

// More colours in a frame than a GIF's colour map holds are refused, not reduced.
TEST(AnimationFiles, AGifFrameOfMoreThan256ColoursIsRefused)
{
    TempDir dir;
    Painting painting;
    painting.startCanvas(20, 20, opaque(0xFFFFFF));
    for (int i = 0; i < 300; ++i)
        painting.WorkBitmap.setPixel(i % 20, i / 20, opaque(0x010203u * std::uint32_t(i + 1)));
    const BuildUp buildUp(painting, test::designValues(), BuildUpSteps::Levels, &painting.WorkBitmap);
    const FileResult result = writeAnimation(buildUp, AnimationOptions{}, dir.file("many.gif"));
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.message.find("256 colours"), std::string::npos) << result.message;
    EXPECT_FALSE(fs::exists(dir.file("many.gif")));
    // WebP and APNG hold them.
    EXPECT_TRUE(writeAnimation(buildUp, AnimationOptions{}, dir.file("many.webp")).ok);
    EXPECT_TRUE(writeAnimation(buildUp, AnimationOptions{}, dir.file("many.png")).ok);
}

} // namespace
} // namespace gridora
