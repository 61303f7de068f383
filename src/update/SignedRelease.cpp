/*
 * Builds the text that a release signature covers and checks a signature against it, using
 * libsodium for SHA-256. releaseText joins a header line and four key=value lines.
 * verifyReleaseSignature passes the bytes of that text, the signature and the public key to
 * verifyUpdateSignature, whose result it returns.
 */
#include "update/SignedRelease.h"

#include <sodium.h>

#include <algorithm>

namespace gridora {
namespace {

bool holdsControlCharacter(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        // Only C0 controls and DEL count; bytes of 0x80 and above pass, so UTF-8 names are
        // accepted.
        return byte < 0x20 || byte == 0x7F;
    });
}

} // namespace

Sha256Digest sha256Of(std::span<const std::uint8_t> bytes)
{
    // The library is started once before its first use, as it asks; starting it again does nothing.
    static const bool started = sodium_init() >= 0;
    (void)started;
    Sha256Digest digest{};
    crypto_hash_sha256(digest.data(), bytes.data(), bytes.size());
    return digest;
}

std::string toHex(std::span<const std::uint8_t> bytes)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(2 * bytes.size());
    for (const std::uint8_t byte : bytes) {
        // The high nibble comes first: byte 0x3C gives "3c".
        hex.push_back(digits[byte >> 4]);
        hex.push_back(digits[byte & 0x0F]);
    }
    return hex;
}

std::optional<std::string> releaseText(const ReleaseData& release)
{
    if (holdsControlCharacter(release.product) || holdsControlCharacter(release.version) ||
        holdsControlCharacter(release.fileName))
        return std::nullopt;
    // Each field line starts with "\n" and a final "\n" closes the text, so every line ends in one
    // line feed; version "2.1" gives "\nversion=2.1".
    std::string text(ReleaseTextHeader);
    text += "\nproduct=" + release.product;
    text += "\nversion=" + release.version;
    text += "\nfile=" + release.fileName;
    text += "\nsha256=" + toHex(release.sha256);
    text += '\n';
    return text;
}

SignatureCheck verifyReleaseSignature(const ReleaseData& release, std::string_view signatureText,
                                      std::string_view publicKeyBase64)
{
    const std::optional<std::string> text = releaseText(release);
    // The release is rejected before any signature check, so text with an embedded line break is
    // never verified.
    if (!text)
        return {false, "the product, version or file name holds a control character"};
    // The bytes are exactly the built text, with no terminating NUL.
    const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(text->data()), text->size());
    return verifyUpdateSignature(bytes, signatureText, publicKeyBase64,
                                 "the signature does not match this release (product, version, file name and "
                                 "content)");
}

} // namespace gridora
