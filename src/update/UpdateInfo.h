#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace gridora {

// The names of the data on the update information page, matched exactly.
namespace infoNames {
inline constexpr std::string_view Product = "mxProduct";
inline constexpr std::string_view ClientSideName = "mxClientSideName";
inline constexpr std::string_view Version = "mxVersion";
inline constexpr std::string_view Download = "mxDownload";
inline constexpr std::string_view Redirection = "mxRedirection";
inline constexpr std::string_view RunParameters = "mxRunParameters";
inline constexpr std::string_view Author = "mxAuthor";
inline constexpr std::string_view Email = "mxEmail";
inline constexpr std::string_view Signature = "mxSignature";
} // namespace infoNames

// The longest value a datum of the page keeps; longer values are cut to this.
inline constexpr std::size_t MaxInfoValueLength = 255;
// The largest information page the program reads, and the largest update file.
inline constexpr std::size_t MaxInfoPageBytes = 64 * 1024;
inline constexpr std::size_t MaxUpdateFileBytes = 256 * 1024 * 1024;

// The data of an update information page. A datum the page does not hold is empty.
struct UpdateInfo
{
    std::string product;
    std::string clientSideName;
    std::string version;
    std::string download;
    std::string redirection;
    // Read so that the page is understood, but never passed to the opened file: the
    // maker's signature does not cover them, so they cannot be trusted.
    std::string runParameters;
    std::string author;
    std::string email;
    // The maker's Ed25519 signature, base64 or hex, of the release text (SignedRelease.h)
    // that names the product, the version, the file name and the file's SHA-256.
    std::string signature;

    // The page names the product and the version, without which nothing is offered.
    bool isComplete() const { return !product.empty() && !version.empty(); }
};

// Reads the data of an information page. A datum is a line holding META NAME, an
// equals sign and one of the names above in double quotes, and further on CONTENT=
// followed by the value in double quotes (both markers found without regard to case).
// The value runs to the next quotation mark on the line and is cut to
// MaxInfoValueLength characters; a value without its closing quotation mark, or a
// name that is not one of the names, is ignored. The first datum of a name counts.
UpdateInfo parseUpdateInfo(std::string_view page);

// True when `webVersion` is newer than `ownVersion`. Both are split at full stops and
// compared number by number from the left (a part that is not a number counts as 0,
// a missing part of the web version too); the first unequal pair decides, and the
// comparison ends with the own version's last number, so longer web versions that
// agree up to there are not newer.
bool isNewerVersion(std::string_view ownVersion, std::string_view webVersion);

// Whether the update check may go on from the absolute address `from` to the absolute
// address `to`: a redirection a page names, a redirect of the web server, or a page's
// download address. Only http and https addresses are followed (scheme in any case),
// and never from https to plain http, which would let anyone on the way change what
// the secure page said.
bool mayFollowAddress(std::string_view from, std::string_view to);

// The name offered in the save dialog for a download: only the last part of the
// page's client-side name, without folders, drive letters, ".." or control
// characters. `fallback` when nothing usable is left.
std::string safeDownloadName(std::string_view clientSideName, std::string_view fallback = "update.zip");

} // namespace gridora
