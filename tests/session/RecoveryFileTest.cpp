#include "session/RecoveryFile.h"

#include "SessionFixtures.h"
#include "TestFiles.h"
#include "session/RecentPaintings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <string>
#include <vector>

namespace gridora {
namespace {

namespace fs = std::filesystem;
using test::editRandomly;
using test::otherPainting;
using test::paint;
using test::readAll;
using test::samePainting;
using test::sessionValues;
using test::TempDir;
using test::withFreshChecksum;

// The text made as the window would have it made: the tables and the picture copied on
// its thread, the text on another while the painting goes on changing.
std::string recoveryTextOffThread(Painting& p, const ControlValues& v)
{
    std::shared_ptr<const Painting> tables = tablesCopy(p);
    auto picture = std::make_shared<const Bitmap32>(p.WorkBitmap);
    auto text = std::async(std::launch::async, [tables, picture, v] { return recoveryText(*tables, v, picture.get()); });
    const auto painting = std::make_unique<Painting>(p);
    editRandomly(p, v, 77, 5);  // later edits belong to the next save
    p = *painting;
    return text.get();
}

TEST(RecoveryFile, EditedPaintingComesBackByteForByte)
{
    TempDir dir;
    for (int type : {1, 2})
        for (int pen : {1, 4}) {
            SCOPED_TRACE("type " + std::to_string(type) + ", pen " + std::to_string(pen));
            ControlValues v = sessionValues(type, pen, pen == 4);
            auto p = std::make_unique<Painting>();
            ASSERT_NO_FATAL_FAILURE(paint(*p, v, 600u + unsigned(type * pen)));
            ASSERT_GT(editRandomly(*p, v, unsigned(type + pen), 20), 10);
            v.redShare = 35;  // a control changed after the last edit
            const fs::path file = dir.path / "data" / "recovery.painting";
            ASSERT_TRUE(writeRecoveryFile(file, recoveryTextOffThread(*p, v)).ok);

            auto restored = otherPainting();
            ControlValues values = sessionValues(1, 3, true);
            const FileResult read = readRecoveryFile(file, *restored, values);
            ASSERT_TRUE(read.ok) << read.message;
            EXPECT_TRUE(samePainting(*p, *restored));
            EXPECT_EQ(values, v);
        }
}

TEST(RecoveryFile, DamagedFileNamesTheFileAndChangesNothing)
{
    TempDir dir;
    const ControlValues v = sessionValues(2, 4, true);
    auto p = std::make_unique<Painting>();
    ASSERT_NO_FATAL_FAILURE(paint(*p, v, 650));
    const std::string good = recoveryText(*p, v, &p->WorkBitmap);
    std::string badTable = good;
    badTable[badTable.find("<width>") + 8] = 'x';  // same length, so the blocks still add up
    std::string badType = good;
    badType.replace(badType.find("type=2"), 6, "type=9");

    struct Case
    {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    const std::vector<Case> cases{
        {"missing", "", "the file does not exist"},
        {"empty", "", "not a file of the kind"},
        {"cut short", good.substr(0, good.size() - 100), "checksum does not match"},
        {"garbage", "<?xml version=\"1.0\"?><dataset></dataset>", "not a file of the kind"},
        {"a recent entry", recentEntryBytes(makeRecentEntry(keepGenerated(v, 1), p->WorkBitmap)), "not a file of the kind"},
        {"damaged table", withFreshChecksum(badTable), "width"},
        {"damaged type", withFreshChecksum(badType), "type or seed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = dir.path / "recovery.painting";
        fs::remove(file);
        if (std::string(c.what) != "missing")
            std::ofstream(file, std::ios::binary) << c.bytes;
        auto target = otherPainting();
        const auto before = otherPainting();
        ControlValues values = sessionValues(1, 3, true);
        const FileResult result = readRecoveryFile(file, *target, values);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.message.rfind(file.string() + ": ", 0), 0u) << result.message;
        EXPECT_NE(result.message.find(c.reason), std::string::npos) << result.message;
        EXPECT_TRUE(samePainting(*before, *target));
        EXPECT_EQ(values, sessionValues(1, 3, true));
    }
}

TEST(RecoveryFile, WriteReplacesInOneStepAndRemoveForgetsIt)
{
    TempDir dir;
    const fs::path file = dir.path / "recovery.painting";
    ASSERT_TRUE(writeRecoveryFile(file, "first").ok);
    ASSERT_TRUE(writeRecoveryFile(file, "second").ok);
    EXPECT_EQ(readAll(file), "second");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);

    EXPECT_TRUE(removeRecoveryFile(file).ok);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(removeRecoveryFile(file).ok);

    fs::create_directories(dir.path / "busy" / "inside");
    const FileResult busy = removeRecoveryFile(dir.path / "busy");
    EXPECT_FALSE(busy.ok);
    EXPECT_EQ(busy.message.rfind((dir.path / "busy").string() + ": ", 0), 0u) << busy.message;
}

} // namespace
} // namespace gridora
