/*
 * Checks `verifyUpdateSignature` with key pairs generated by libsodium at run time. `SignedFile`
 * signs a small byte sequence and can give the signature in base64 or hex. The tests show which
 * signature spellings pass, which changes make the check fail, and the reason text for each
 * unusable signature or key.
 */
#include "update/UpdateSignature.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <string>
#include <vector>

using namespace gridora;

namespace {

// A key pair made for the test and a file signed with it.
struct SignedFile
{
    // A fresh pair from each constructor, so two `SignedFile` objects hold different keys.
    std::array<std::uint8_t, crypto_sign_PUBLICKEYBYTES> publicKey{};
    std::array<std::uint8_t, crypto_sign_SECRETKEYBYTES> secretKey{};
    std::vector<std::uint8_t> content{'P', 'K', 3, 4, 0, 1, 2, 3, 'u', 'p', 'd', 'a', 't', 'e'};
    Ed25519Signature signature{};

    // `sodium_init` returns 0 or 1 on success and a negative value on failure, so the check is `>=
    // 0`.
    SignedFile()
    {
        EXPECT_GE(sodium_init(), 0);
        crypto_sign_keypair(publicKey.data(), secretKey.data());
        crypto_sign_detached(signature.data(), nullptr, content.data(), content.size(), secretKey.data());
    }
    std::string publicKeyText() const { return toBase64(publicKey); }
    std::string signatureBase64() const { return toBase64(signature); }
    std::string signatureHex() const
    {
        // `sodium_bin2hex` writes a terminating NUL, so two digits per byte plus one are reserved
        // and the NUL is removed afterwards.
        std::string hex(2 * signature.size() + 1, '\0');
        sodium_bin2hex(hex.data(), hex.size(), signature.data(), signature.size());
        hex.pop_back();
        return hex;
    }
};

} // namespace

TEST(UpdateSignature, MakersSignatureInBase64OrHexPasses)
{
    const SignedFile file;
    EXPECT_TRUE(verifyUpdateSignature(file.content, file.signatureBase64(), file.publicKeyText()).ok);
    EXPECT_TRUE(verifyUpdateSignature(file.content, file.signatureHex(), file.publicKeyText()).ok);
    // Upper-case hex passes. Base64 without its `=` padding and with surrounding blanks passes
    // too.
    std::string upper = file.signatureHex();
    for (char& c : upper)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_TRUE(verifyUpdateSignature(file.content, upper, file.publicKeyText()).ok);
    std::string unpadded = file.signatureBase64();
    while (unpadded.back() == '=')
        unpadded.pop_back();
    EXPECT_TRUE(verifyUpdateSignature(file.content, " " + unpadded + " ", file.publicKeyText()).ok);
}

TEST(UpdateSignature, ChangedFileOtherKeyOrDamagedSignatureFail)
{
    const SignedFile file;
    const SignedFile otherMaker;

    std::vector<std::uint8_t> changed = file.content;
    // Flipping one bit of the content, appending a byte, or using another maker's key must each
    // fail.
    changed.back() ^= 1;
    EXPECT_FALSE(verifyUpdateSignature(changed, file.signatureBase64(), file.publicKeyText()).ok);

    std::vector<std::uint8_t> longer = file.content;
    longer.push_back(0);
    EXPECT_FALSE(verifyUpdateSignature(longer, file.signatureBase64(), file.publicKeyText()).ok);

    EXPECT_FALSE(verifyUpdateSignature(file.content, file.signatureBase64(), otherMaker.publicKeyText()).ok);

    Ed25519Signature flipped = file.signature;
    // A changed signature byte still decodes to 64 bytes, so it fails on the match itself and
    // gives that reason.
    flipped[10] ^= 0x40;
    const SignatureCheck damaged = verifyUpdateSignature(file.content, toBase64(flipped), file.publicKeyText());
    EXPECT_FALSE(damaged.ok);
    EXPECT_EQ(damaged.reason, "the signature does not match the file");
}

TEST(UpdateSignature, UnusableSignaturesAndKeysSayWhy)
{
    const SignedFile file;
    struct Case { std::string signature; std::string key; const char* reason; };
    // Dropping one hex byte leaves 126 digits. With 65 bytes, a 31-byte key, or extra text after
    // the key, each case fails on length or decoding, with its own reason.
    const Case cases[] = {
        {"", file.publicKeyText(), "the update information carries no signature"},
        {"not base64 at all!", file.publicKeyText(), "the signature is not 64 bytes in base64 or hex"},
        {file.signatureHex().substr(2), file.publicKeyText(), "the signature is not 64 bytes in base64 or hex"},
        {toBase64(std::vector<std::uint8_t>(65, 1)), file.publicKeyText(), "the signature is not 64 bytes in base64 or hex"},
        {file.signatureBase64(), "", "the program's public key is not a valid Ed25519 key"},
        {file.signatureBase64(), toBase64(std::vector<std::uint8_t>(31, 1)), "the program's public key is not a valid Ed25519 key"},
        {file.signatureBase64(), file.publicKeyText() + "AAAA", "the program's public key is not a valid Ed25519 key"},
    };
    for (const Case& c : cases) {
        const SignatureCheck check = verifyUpdateSignature(file.content, c.signature, c.key);
        EXPECT_FALSE(check.ok) << c.signature;
        EXPECT_EQ(check.reason, c.reason) << c.signature;
    }
}

TEST(UpdateSignature, EmptyFileCanBeSignedToo)
{
    SignedFile file;
    // Signing zero bytes is valid, and the empty content then verifies.
    file.content.clear();
    crypto_sign_detached(file.signature.data(), nullptr, file.content.data(), 0, file.secretKey.data());
    EXPECT_TRUE(verifyUpdateSignature(file.content, file.signatureBase64(), file.publicKeyText()).ok);
}
