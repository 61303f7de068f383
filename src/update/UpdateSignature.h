#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace gridora {

using Ed25519Signature = std::array<std::uint8_t, 64>;
using Ed25519PublicKey = std::array<std::uint8_t, 32>;

// A detached Ed25519 signature written as 128 hexadecimal digits or as base64
// (padding optional, blanks around it ignored). Nothing when it is neither or does
// not hold exactly 64 bytes.
std::optional<Ed25519Signature> decodeSignature(std::string_view text);

// A public key written in base64; nothing unless it holds exactly 32 bytes.
std::optional<Ed25519PublicKey> decodePublicKey(std::string_view base64);

// Outcome of checking a downloaded file: ok, or why the check failed.
struct SignatureCheck
{
    bool ok = false;
    std::string reason;
};

// Checks that `signatureText` is the maker's Ed25519 signature of `content`, made
// with the secret key that belongs to `publicKeyBase64`. `mismatchReason` is the
// reason given when a well-formed signature does not fit the content.
SignatureCheck verifyUpdateSignature(std::span<const std::uint8_t> content, std::string_view signatureText,
                                     std::string_view publicKeyBase64,
                                     std::string_view mismatchReason = "the signature does not match the file");

// Base64 text of some bytes (for keys and signatures made in tests and tools).
std::string toBase64(std::span<const std::uint8_t> bytes);

} // namespace gridora
