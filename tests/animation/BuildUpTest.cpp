#include "animation/AnimationSchedule.h"
#include "animation/BuildUp.h"

#include "AnimationFixtures.h"

#include "painting/Truchet.h"

#include <gtest/gtest.h>

#include <cmath>

namespace gridora {
namespace {

using test::madePainting;

struct Case
{
    const char* name;
    int type;
    int pen;
    bool edge;
    BuildUpSteps steps;
};

const Case cases[] = {
    {"Type 1 by levels", 1, 4, true, BuildUpSteps::Levels},
    {"Type 1 area by area, odd pen", 1, 5, true, BuildUpSteps::Areas},
    {"Type 1 without the edge line", 1, 4, false, BuildUpSteps::Areas},
    {"Type 1 one-pixel pen", 1, 1, true, BuildUpSteps::Levels},
    {"Type 2 by grid lines", 2, 4, true, BuildUpSteps::Levels},
    {"Type 2 area by area without the edge line", 2, 3, false, BuildUpSteps::Areas},
};

// Each state differs from the one before only inside the rectangle the build-up names
// (what the writers rely on when they encode that rectangle alone), a crop of a state is
// the same pixels, and the last state is `still`. Returns how many states change pixels.
int expectSoundBuildUp(const BuildUp& buildUp, const Bitmap32& still)
{
    EXPECT_EQ(buildUp.changed(0), (FrameRect{0, 0, buildUp.width(), buildUp.height()}));
    Bitmap32 before = toBitmap(*buildUp.state(0));
    int changedStates = 0;
    for (int k = 1; k < buildUp.stateCount(); ++k) {
        const Bitmap32 now = toBitmap(*buildUp.state(k));
        const FrameRect r = buildUp.changed(k);
        bool changed = false;
        for (int y = 0; y < now.height(); ++y)
            for (int x = 0; x < now.width(); ++x) {
                const bool inside = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
                if (now.pixel(x, y) != before.pixel(x, y)) {
                    changed = true;
                    if (!inside) {
                        ADD_FAILURE() << "state " << k << " changed (" << x << ", " << y << ") outside its rectangle";
                        return changedStates;
                    }
                }
            }
        changedStates += changed;
        const Bitmap32 cropped = toBitmap(*buildUp.state(k, r));
        EXPECT_EQ(cropped.width(), r.width());
        for (int y = r.top; y < r.bottom; y += 7)
            for (int x = r.left; x < r.right; x += 5)
                if (cropped.pixel(x - r.left, y - r.top) != now.pixel(x, y)) {
                    ADD_FAILURE() << "the crop of state " << k << " differs at (" << x << ", " << y << ")";
                    return changedStates;
                }
        before = now;
    }
    EXPECT_TRUE(before == still) << "the last state is not the still picture";
    return changedStates;
}

// The last state is the still picture, and every state changes only its rectangle.
TEST(BuildUp, EveryStateChangesOnlyItsRectangleAndTheLastIsThePicture)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto made = madePainting(c.type, 240, 160, 4242, c.pen, c.edge);
        const BuildUp buildUp(*made.painting, made.values, c.steps);
        ASSERT_GE(buildUp.stateCount(), 3);
        // The first state is the canvas with its frame: no fill yet.
        EXPECT_EQ(toBitmap(*buildUp.state(0)).pixel(120, 80), made.values.palette()[White]);
        // Lines and fills both appear (a line state may change nothing where neighbours
        // drew the same line before).
        EXPECT_GE(expectSoundBuildUp(buildUp, made.painting->WorkBitmap), 2);
    }
}

// A Truchet painting draws its strands again, one state each in drawing order, and ends
// on its picture: the strands land exactly where the picture has them.
TEST(BuildUp, ATruchetPaintingDrawsItsStrandsThenItsFills)
{
    ControlValues values = test::designValues();
    values.paintWidth = 170;
    values.paintHeight = 130;
    values.widthBar = 6;
    Painting painting;
    RandomGenerator random;
    random.setState(99);
    MakeTruchetGridora(painting, values, random);
    const BuildUp buildUp = BuildUp::truchet(values, painting.seed, painting.WorkBitmap);
    // Five strands down, four across, then the fills. A strand may wander off the canvas
    // whole (the last one down here starts at 160 + up to 49).
    ASSERT_EQ(buildUp.stateCount(), 1 + 5 + 4 + 1);
    EXPECT_GE(expectSoundBuildUp(buildUp, painting.WorkBitmap), 6);
    const Bitmap32 strands = toBitmap(*buildUp.state(9));
    for (int y = 0; y < strands.height(); ++y)
        for (int x = 0; x < strands.width(); ++x)
            if (strands.pixel(x, y) == TruchetLine)
                ASSERT_EQ(painting.WorkBitmap.pixel(x, y), TruchetLine) << x << ", " << y;
    // The first strand starts down from the top within 50 pixels of the left edge.
    const FrameRect first = buildUp.changed(1);
    EXPECT_EQ(first.top, 0);
    EXPECT_LT(first.left, 50);
}

// A hand edit that the table does not paint (a picture of its own) ends the build-up:
// one more state shows it, changing just the edited pixels' rectangle.
TEST(BuildUp, APictureOfItsOwnIsTheLastState)
{
    auto made = madePainting(1, 200, 120, 77);
    Bitmap32 edited = made.painting->WorkBitmap;
    edited.fillRect(30, 40, 37, 45, opaque(0x123456));
    const BuildUp plain(*made.painting, made.values, BuildUpSteps::Levels, &made.painting->WorkBitmap);
    const BuildUp withEdit(*made.painting, made.values, BuildUpSteps::Levels, &edited);
    // The painting's own picture equal to its table adds nothing.
    EXPECT_EQ(withEdit.stateCount(), plain.stateCount() + 1);
    const int last = withEdit.stateCount() - 1;
    EXPECT_EQ(withEdit.changed(last), (FrameRect{30, 40, 37, 45}));
    EXPECT_TRUE(toBitmap(*withEdit.state(last)) == edited);
    EXPECT_TRUE(toBitmap(*withEdit.state(last - 1)) == made.painting->WorkBitmap);
}

// A picture without an area table (a Truchet painting) still animates: from the blank
// canvas to the picture.
TEST(BuildUp, APictureWithoutAreasGoesFromTheBlankCanvasToThePicture)
{
    Painting painting;
    painting.startCanvas(50, 30, opaque(0xFFFFFF));
    painting.WorkBitmap.fillRect(10, 10, 20, 20, opaque(0xC00000));
    const BuildUp buildUp(painting, test::designValues(), BuildUpSteps::Levels, &painting.WorkBitmap);
    ASSERT_EQ(buildUp.stateCount(), 2);
    EXPECT_TRUE(toBitmap(*buildUp.state(1)) == painting.WorkBitmap);
}

TEST(AnimationSchedule, FramesAndTimesAreAsAsked)
{
    AnimationOptions perStep;
    perStep.fps = 4;
    perStep.hold = 1.5;
    const auto steps = scheduleFrames(9, perStep);
    ASSERT_EQ(steps.size(), 9u);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(steps[std::size_t(i)].state, i);
    EXPECT_EQ(frameDuration(steps[0], 1000), 250);
    EXPECT_EQ(frameDuration(steps[8], 1000), 1750);

    // Spread over a length: round(fps x seconds) frames from the first state to the last,
    // the times adding up exactly.
    struct Spread { int states; double fps, seconds; std::size_t frames; };
    for (const Spread s : {Spread{500, 30, 4, 120}, Spread{1000, 24, 2.5, 60}, Spread{40, 30, 4, 40}, Spread{7, 10, 0.1, 1}}) {
        SCOPED_TRACE(s.states);
        AnimationOptions o;
        o.fps = s.fps;
        o.seconds = s.seconds;
        o.hold = 2;
        const auto frames = scheduleFrames(s.states, o);
        EXPECT_EQ(frames.size(), s.frames);
        EXPECT_EQ(frames.front().state, s.frames == 1 ? s.states - 1 : 0);
        EXPECT_EQ(frames.back().state, s.states - 1);
        int total = 0, totalGif = 0;
        for (std::size_t i = 0; i < frames.size(); ++i) {
            if (i > 0)
                EXPECT_GT(frames[i].state, frames[i - 1].state);
            total += frameDuration(frames[i], 1000);
            totalGif += frameDuration(frames[i], 100);
        }
        EXPECT_EQ(total, int(std::lround((s.seconds + 2) * 1000)));
        EXPECT_EQ(totalGif, int(std::lround((s.seconds + 2) * 100)));
    }
}

TEST(AnimationSchedule, WhatAFormatCannotHoldIsRefused)
{
    struct Refusal { AnimationFormat format; double fps; std::optional<double> seconds; double hold; int width; bool refused; };
    const Refusal refusals[] = {
        {AnimationFormat::Gif, 50, std::nullopt, 0, 100, false},
        {AnimationFormat::Gif, 51, std::nullopt, 0, 100, true},    // frames of 19.6 ms
        {AnimationFormat::Gif, 60, 4.0, 2, 100, true},             // even where frames would merge
        {AnimationFormat::WebP, 100, 4.0, 2, 100, false},
        {AnimationFormat::Apng, 100, std::nullopt, 0, 100, false},
        {AnimationFormat::WebP, 30, std::nullopt, 0, 16384, true},  // wider than WebP holds
        {AnimationFormat::Apng, 0.05, std::nullopt, 0, 100, true},
        {AnimationFormat::WebP, 30, 601.0, 0, 100, true},
        {AnimationFormat::Gif, 30, std::nullopt, -1, 100, true},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(std::string(animationFormatName(r.format)) + " at " + std::to_string(r.fps));
        AnimationOptions o;
        o.fps = r.fps;
        o.seconds = r.seconds;
        o.hold = r.hold;
        const std::string why = animationRefusal(r.format, o, r.width, 100, scheduleFrames(50, o));
        EXPECT_EQ(!why.empty(), r.refused) << why;
    }
}

} // namespace
} // namespace gridora
