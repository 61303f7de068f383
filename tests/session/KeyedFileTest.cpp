/*
 * Tests a keyed file layout that holds a kind line, a check line, name=value fields and
 * block:name=length lines, then a blank line followed by the raw blocks in order. The tests pin
 * the exact bytes and round-trip every field and block. They also check that every truncation or
 * single-byte change is refused without touching the target, and that each fault message names the
 * file label and a reason.
 */
#include "session/KeyedFile.h"

#include "SessionFixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace gridora {
namespace {

using test::withFreshChecksum;

KeyedFile sample()
{
    KeyedFile file;
    file.set("time", "1700000000");
    file.set("value:Grid size", "20");
    // The CR and LF bytes inside the block show that blocks are read by their length, not by
    // lines.
    file.attach("project", "<a>\r\n\n</a>");
    file.attach("empty", "");
    // The length argument keeps the embedded NUL, which a plain C-string constructor would stop
    // at.
    file.attach("thumbnail", std::string("\x89PNG\0\n", 6));
    return file;
}

TEST(KeyedFile, ExactBytes)
{
    // Block lengths follow attach order: "<a>\r\n\n</a>" is 3+2+1+4 = 10 bytes, so the header says
    // project=10.
    const std::string body = "time=1700000000\n"
                             "value:Grid size=20\n"
                             "block:project=10\n"
                             "block:empty=0\n"
                             "block:thumbnail=6\n"
                             "\n"
                             "<a>\r\n\n</a>" +
                             std::string("\x89PNG\0\n", 6);
    // The check field is written as zeros and handed to withFreshChecksum, so this compares the
    // layout, while the next assertion pins the checksum itself.
    EXPECT_EQ(sample().bytes("test kind 1"), withFreshChecksum("test kind 1\ncheck=00000000\n" + body));
    // The CRC-32 of the body as Python's zlib.crc32 gives it.
    EXPECT_EQ(sample().bytes("test kind 1").substr(0, 27), "test kind 1\ncheck=8ae7b74c\n");
}

TEST(KeyedFile, RoundTripAndLookUp)
{
    KeyedFile read;
    ASSERT_TRUE(parseKeyedFile(sample().bytes("k"), "k", "f", read).ok);
    ASSERT_NE(read.field("value:Grid size"), nullptr);
    EXPECT_EQ(*read.field("value:Grid size"), "20");
    EXPECT_EQ(*read.block("project"), "<a>\r\n\n</a>");
    EXPECT_EQ(*read.block("empty"), "");
    EXPECT_EQ(*read.block("thumbnail"), std::string("\x89PNG\0\n", 6));
    // Fields and blocks are looked up separately, so a block name is no field and a field name is
    // no block.
    EXPECT_EQ(read.field("project"), nullptr);
    EXPECT_EQ(read.block("time"), nullptr);
    // Serialising the parsed file again gives back the same bytes.
    EXPECT_EQ(read.bytes("k"), sample().bytes("k"));

    KeyedFile refused;
    // Refused are keys with '=', values with a newline, empty keys, keys that begin "block:", and
    // block names with a newline.
    EXPECT_FALSE(refused.set("a=b", "1"));
    EXPECT_FALSE(refused.set("a", "1\n2"));
    EXPECT_FALSE(refused.set("", "1"));
    EXPECT_FALSE(refused.set("block:x", "1"));
    EXPECT_FALSE(refused.attach("x\ny", "1"));
    // Refused calls add nothing, so the file still serialises like a new one.
    EXPECT_EQ(refused.bytes("k"), KeyedFile().bytes("k"));
}

// Every shortened copy of a file and every copy with one byte changed is refused, and
// the file that was passed in keeps what it held.
TEST(KeyedFile, EveryTruncationAndEveryChangedByteIsRefused)
{
    const std::string bytes = sample().bytes("kind");
    KeyedFile target = sample();
    const std::string before = target.bytes("kind");
    // Every proper prefix is tried, the empty one included.
    for (std::size_t length = 0; length < bytes.size(); ++length)
        ASSERT_FALSE(parseKeyedFile(bytes.substr(0, length), "kind", "f", target).ok) << length;
    for (std::size_t at = 0; at < bytes.size(); ++at)
        for (const unsigned char flip : {0x01, 0x20, 0x80}) {
            std::string changed = bytes;
            changed[at] = char(changed[at] ^ flip);
            ASSERT_FALSE(parseKeyedFile(changed, "kind", "f", target).ok) << "byte " << at;
        }
    // All of the failed parses above were given this same target.
    EXPECT_EQ(target.bytes("kind"), before);
}

TEST(KeyedFile, FaultsNameTheLabelAndTheReason)
{
    const std::string good = sample().bytes("kind");
    const std::string bodyStart = "time=";
    struct Case
    {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    const std::vector<Case> cases{
        {"empty", "", "not a file of the kind \"kind\""},
        {"other kind", sample().bytes("other"), "not a file of the kind"},
        {"no check", "kind\ntime=1\n\n", "check line is missing"},
        {"check not hex", "kind\ncheck=0000000g\n\n", "check line is damaged"},
        {"checksum", good.substr(0, good.size() - 1) + "x", "checksum does not match"},
        {"no header end", withFreshChecksum("kind\ncheck=0\ntime=1\n"), "header does not end"},
        {"no equals", withFreshChecksum("kind\ncheck=0\ntime\n\n"), "\"time\" is no name=value"},
        {"bad length", withFreshChecksum("kind\ncheck=0\nblock:a=1x\n\n1"), "block line \"block:a=1x\" is damaged"},
        {"cut block", withFreshChecksum("kind\ncheck=0\nblock:a=5\n\n1234"), "block \"a\" is cut short"},
        {"extra bytes", withFreshChecksum("kind\ncheck=0\nblock:a=1\n\n12"), "1 bytes follow the last block"},
        {"long header", withFreshChecksum("kind\ncheck=0\n" + std::string(KeyedFileHeaderLimit, 'a') + "=1\n\n"),
         "header does not end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeyedFile file;
        const FileResult result = parseKeyedFile(c.bytes, "kind", "/data/entry.recent", file);
        EXPECT_FALSE(result.ok);
        // rfind at position 0 only matches a prefix, so the label must open the message.
        EXPECT_EQ(result.message.rfind("/data/entry.recent: ", 0), 0u) << result.message;
        EXPECT_NE(result.message.find(c.reason), std::string::npos) << result.message;
    }
}

} // namespace
} // namespace gridora
