#pragma once

// Generated and edited paintings for the session tests, and an exact comparison of two
// paintings: size, type, seed, the area table and the picture.
#include "editor/EditFixtures.h"
#include "editor/EditHistory.h"
#include "editor/EditTools.h"
#include "painting/RandomGenerator.h"
#include "painting/TypeOne.h"
#include "painting/TypeTwo.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <csignal>
#include <cstdio>
#include <memory>
#include <random>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace gridora::test {

// Values for a small painting of the type, pen width and edge switch, with the design
// colours and the line colour set apart from the black areas.
inline ControlValues sessionValues(int type, int pen, bool edge)
{
    ControlValues v = editValues(pen, edge);
    v.paintType = type;
    v.paintWidth = 400;
    v.paintHeight = 288;
    v.gridSize = 6;
    v.iterBar = 4;
    v.minBar = type == 1 ? 2 : 30;
    return v;
}

// Paints with the generator of values.paintType from a fixed seed, over whatever the
// painting held before, as the program does.
inline void paint(Painting& p, const ControlValues& v, std::uint32_t seed)
{
    RandomGenerator random;
    random.fixSeed(seed);
    if (v.paintType == 1)
        MakeGridora(p, v, random);
    else
        ASSERT_EQ(MakeAltGridora(p, v, random), AltGridoraStatus::Painted);
}

// `count` random recolours, merges and cuts with an undo now and then; returns how many
// changed the painting.
inline int editRandomly(Painting& p, const ControlValues& v, unsigned seed, int count)
{
    std::mt19937 pick(seed);
    EditHistory history;
    int changed = 0;
    for (int attempt = 0; attempt < 10 * count && changed < count; ++attempt) {
        const AreaRect r = p.AreaTable[std::size_t(1 + pick() % unsigned(p.AreaCount))];
        if (!r.inUse())
            continue;
        const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
        switch (pick() % 4) {
        case 0: changed += Recolor(p, v, cx, cy, 1 + int(pick() % 5), history).changed; break;
        case 1: changed += MergeAreas(p, v, cx, cy, pick() % 2 ? r.right + 1 : cx, pick() % 2 ? cy : r.bottom + 1,
                                      history).changed; break;
        case 2: changed += CutCell(p, v, cx, cy, pick() % 2 == 0, history).changed; break;
        default: history.ApplyHistory(p, v); break;
        }
    }
    return changed;
}

// Size, type, seed, AreaCount, slots 1..AreaCount of the three area tables, and the
// picture with its pen.
inline ::testing::AssertionResult samePainting(const Painting& expected, const Painting& actual)
{
    if (expected.width != actual.width || expected.height != actual.height)
        return ::testing::AssertionFailure() << "size " << actual.width << " x " << actual.height << ", expected "
                                             << expected.width << " x " << expected.height;
    if (expected.type != actual.type || expected.seed != actual.seed)
        return ::testing::AssertionFailure() << "type or seed differs";
    if (expected.AreaCount != actual.AreaCount)
        return ::testing::AssertionFailure() << "AreaCount " << actual.AreaCount << ", expected " << expected.AreaCount;
    for (int i = 1; i <= expected.AreaCount; ++i) {
        const auto k = std::size_t(i);
        if (expected.AreaTable[k] != actual.AreaTable[k] || expected.AreaSize[k] != actual.AreaSize[k] ||
            expected.AreaColour[k] != actual.AreaColour[k])
            return ::testing::AssertionFailure() << "slot " << i << " differs";
    }
    if (expected.WorkBitmap.penColour() != actual.WorkBitmap.penColour())
        return ::testing::AssertionFailure() << "the pen colour differs";
    return samePicture(expected.WorkBitmap, actual.WorkBitmap);
}

// A painting that holds something else entirely: what a restore must replace.
inline std::unique_ptr<Painting> otherPainting()
{
    auto p = std::make_unique<Painting>();
    paint(*p, sessionValues(1, 3, true), 99);
    return p;
}

// The bytes of a file of named fields and blocks with its check line set to what they
// now hold, so that a test can damage one field and nothing else.
inline std::string withFreshChecksum(const std::string& bytes)
{
    const std::size_t kindEnd = bytes.find('\n');
    const std::size_t checkEnd = bytes.find('\n', kindEnd + 1);
    const std::string body = bytes.substr(checkEnd + 1);
    char check[9];
    std::snprintf(check, sizeof check, "%08lx",
                  crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size())));
    return bytes.substr(0, kindEnd + 1) + "check=" + check + "\n" + body;
}

// While it lives, no file this process writes can grow beyond `bytes`: a write past that
// fails with EFBIG, as on a full disk, whoever runs the test (root included).
class FileSizeCap
{
public:
    explicit FileSizeCap(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &saved);
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit capped = saved;
        capped.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &capped);
    }
    ~FileSizeCap()
    {
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
    }
    FileSizeCap(const FileSizeCap&) = delete;
    FileSizeCap& operator=(const FileSizeCap&) = delete;

private:
    rlimit saved{};
    void (*previousHandler)(int) = SIG_DFL;
};

// The id of a process that has ended (a child that exited and was reaped).
inline pid_t deadProcessId()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

} // namespace gridora::test
