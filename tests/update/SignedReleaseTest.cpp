/*
 * Checks the signed description of a release. `sha256Of` hashes the file bytes, and `releaseText`
 * turns product, version, file name and digest into a fixed line-based text.
 * `verifyReleaseSignature` checks a base64 signature over that text against a base64 public key.
 * The fixed key and signature were made outside this code, so a passing check shows `releaseText`
 * reproduces the signed bytes exactly.
 */
#include "update/SignedRelease.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace gridora;

namespace {

// Copies each character of the text into one byte.
std::vector<std::uint8_t> bytesOf(std::string_view text)
{
    return {text.begin(), text.end()};
}

// Made with OpenSSL 3 exactly as the README tells a maker, for a file that holds the
// line "the new version": the public key and the signature of the release text of
// Gridora Creator 5.1.0.0 offered as GridoraCreator51.zip.
const char* const OpenSslPublicKey = "rJ6z5RZMhwBXMmLdFbWeZG00oqC9yKqb1ZDtFW4ksgg=";
const char* const OpenSslSignature =
    "Wb3zJ0bJa8Ft2yb0TcICkTifNFcqCnDARS8yCxY1bghmgPhs2b/B/G6S8x64EjsKfdHPZMmfY0NLCV1EX7QDAw==";

// The release data the fixed signature was made for. The digest covers `"the new version"`
// including its closing newline.
ReleaseData signedRelease()
{
    return {"Gridora Creator", "5.1.0.0", "GridoraCreator51.zip", sha256Of(bytesOf("the new version\n"))};
}

} // namespace

TEST(SignedRelease, Sha256OfKnownInputs)
{
    // The standard test values of SHA-256.
    EXPECT_EQ(toHex(sha256Of(bytesOf(""))), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(toHex(sha256Of(bytesOf("abc"))), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(SignedRelease, TextHoldsEveryPartOnALineOfItsOwn)
{
    ReleaseData release{"Gridora <b>Creator</b>", "5.1.0.0", "", sha256Of(bytesOf("abc"))};
    // A header line comes first, then `product`, `version`, `file` and `sha256` in that order,
    // each line ending in `\n`. Values are kept verbatim, markup included, and the digest is
    // written in lower-case hex. An empty file name gives `file=`.
    EXPECT_EQ(releaseText(release), "gridora-release-v1\n"
                                    "product=Gridora <b>Creator</b>\n"
                                    "version=5.1.0.0\n"
                                    "file=\n"
                                    "sha256=ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad\n");
}

TEST(SignedRelease, PartsWithControlCharactersMakeNoText)
{
    struct Case { const char* name; ReleaseData release; };
    // A line break, return, tab or DEL in any part leaves `releaseText` empty, so no part can add
    // a line such as `version=9.0`. Verification of such data fails as well.
    const Case cases[] = {
        {"line break in the product", {"Gridora\nversion=9.0", "5.1", "a.zip", {}}},
        {"carriage return in the version", {"Gridora", "5.1\r", "a.zip", {}}},
        {"tab in the file name", {"Gridora", "5.1", "a\tb.zip", {}}},
        {"delete character", {"Gridora\x7F", "5.1", "a.zip", {}}},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(releaseText(c.release).has_value()) << c.name;
        EXPECT_FALSE(verifyReleaseSignature(c.release, OpenSslSignature, OpenSslPublicKey).ok) << c.name;
    }
}

TEST(SignedRelease, SignatureMadeWithOpenSslPasses)
{
    // The reason is printed only when the check fails.
    const SignatureCheck check = verifyReleaseSignature(signedRelease(), OpenSslSignature, OpenSslPublicKey);
    EXPECT_TRUE(check.ok) << check.reason;
}

TEST(SignedRelease, SignatureFitsOnlyTheReleaseItWasMadeFor)
{
    // The same signed file offered under another version, name or product, or other
    // bytes under the signed data: each must fail.
    struct Case { const char* name; ReleaseData release; };
    // Each copy changes exactly one part of the signed release.
    ReleaseData newerVersion = signedRelease();
    newerVersion.version = "5.2.0.0";
    ReleaseData otherName = signedRelease();
    otherName.fileName = "GridoraCreator52.zip";
    ReleaseData otherProduct = signedRelease();
    otherProduct.product = "Gridora Creator Pro";
    ReleaseData otherBytes = signedRelease();
    otherBytes.sha256 = sha256Of(bytesOf("the new version!\n"));
    ReleaseData trailingBlank = signedRelease();
    // A trailing blank alone breaks the match, so parts are not trimmed before the text is built.
    trailingBlank.version += ' ';
    const Case cases[] = {{"newer version", newerVersion},
                          {"other file name", otherName},
                          {"other product", otherProduct},
                          {"other bytes", otherBytes},
                          {"version with a trailing blank", trailingBlank}};
    for (const Case& c : cases) {
        const SignatureCheck check = verifyReleaseSignature(c.release, OpenSslSignature, OpenSslPublicKey);
        EXPECT_FALSE(check.ok) << c.name;
        // Every mismatch, whatever part differs, gives this same reason.
        EXPECT_EQ(check.reason, "the signature does not match this release (product, version, file name and content)")
            << c.name;
    }
}
