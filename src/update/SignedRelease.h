#pragma once

#include "update/UpdateSignature.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace gridora {

// The first line of every signed release text; a changed layout gets a new first line,
// so that a signature made for one layout never fits another.
inline constexpr std::string_view ReleaseTextHeader = "gridora-release-v1";

using Sha256Digest = std::array<std::uint8_t, 32>;

// SHA-256 of some bytes.
Sha256Digest sha256Of(std::span<const std::uint8_t> bytes);

// Lower-case hexadecimal text of some bytes, two digits per byte.
std::string toHex(std::span<const std::uint8_t> bytes);

// A release as the update window shows it and as it arrived.
struct ReleaseData
{
    std::string product;   // the product name shown, as the page wrote it
    std::string version;   // the web version shown, as the page wrote it
    std::string fileName;  // the proposed file name shown (a base name; empty when the page names none)
    Sha256Digest sha256{}; // of the downloaded file
};

// The text the maker signs for a release, each line ending in a line feed:
//
//   gridora-release-v1
//   product=<product>
//   version=<version>
//   file=<file name>
//   sha256=<64 lower-case hexadecimal digits>
//
// Signing this text rather than the file alone ties the file to the version and name
// under which it is offered, so that an older signed file cannot be passed off as a
// newer release. Nothing when a part holds a control character: a line break inside
// one part could make it pose as another.
std::optional<std::string> releaseText(const ReleaseData& release);

// Checks that `signatureText` is the maker's Ed25519 signature of the release text of
// `release`, made with the secret key that belongs to `publicKeyBase64`.
SignatureCheck verifyReleaseSignature(const ReleaseData& release, std::string_view signatureText,
                                      std::string_view publicKeyBase64);

} // namespace gridora
