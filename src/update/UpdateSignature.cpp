/*
 * Decodes Ed25519 keys and signatures written as text and checks a signature with libsodium.
 * fromBase64 serves both keys and signatures, and decodeSignature tries hex first, falling back to
 * base64. verifyUpdateSignature checks in a fixed order and returns the first failure's reason:
 * library start, key, signature present, signature form, then the signature itself. The decoders
 * and the check call sodiumReady, whose function-local static runs sodium_init once per process.
 */
#include "update/UpdateSignature.h"

#include "storage/ValueText.h"

#include <sodium.h>

#include <algorithm>
#include <cctype>

namespace gridora {
namespace {

bool sodiumReady()
{
    // sodium_init is safe to call more than once; it returns 1 when already done.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Decodes base64 with or without padding into exactly `size` bytes.
template <std::size_t size>
std::optional<std::array<std::uint8_t, size>> fromBase64(std::string_view text)
{
    text = trimBlanks(text);
    if (text.empty() || !sodiumReady())
        return std::nullopt;
    // Room for one byte more than wanted, so that a longer value is noticed.
    std::array<std::uint8_t, size + 3> buffer{};
    std::size_t length = 0;
    // Padding follows the last character: text ending in '=' must be fully padded, otherwise no
    // padding is accepted.
    const int padded = text.back() == '=' ? sodium_base64_VARIANT_ORIGINAL : sodium_base64_VARIANT_ORIGINAL_NO_PADDING;
    const char* end = nullptr;
    // end must reach the text's end, so trailing characters are refused. length must equal size,
    // so a value decoding to 33 bytes fails for a 32-byte key even though the buffer held it.
    if (sodium_base642bin(buffer.data(), buffer.size(), text.data(), text.size(), nullptr, &length, &end, padded) != 0 ||
        end != text.data() + text.size() || length != size)
        return std::nullopt;
    std::array<std::uint8_t, size> bytes{};
    std::copy_n(buffer.begin(), size, bytes.begin());
    return bytes;
}

bool allHexDigits(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

} // namespace

std::optional<Ed25519Signature> decodeSignature(std::string_view text)
{
    text = trimBlanks(text);
    // 64 bytes in base64 take 86 to 88 characters, so 128 hex digits cannot be a base64 signature
    // and trying hex first loses no base64 value.
    if (text.size() == 2 * crypto_sign_BYTES && allHexDigits(text)) {
        Ed25519Signature signature{};
        std::size_t length = 0;
        if (!sodiumReady() ||
            sodium_hex2bin(signature.data(), signature.size(), text.data(), text.size(), nullptr, &length, nullptr) != 0 ||
            length != signature.size())
            return std::nullopt;
        return signature;
    }
    return fromBase64<crypto_sign_BYTES>(text);
}

std::optional<Ed25519PublicKey> decodePublicKey(std::string_view base64)
{
    return fromBase64<crypto_sign_PUBLICKEYBYTES>(base64);
}

SignatureCheck verifyUpdateSignature(std::span<const std::uint8_t> content, std::string_view signatureText,
                                     std::string_view publicKeyBase64, std::string_view mismatchReason)
{
    if (!sodiumReady())
        return {false, "the signature library could not be started"};
    const std::optional<Ed25519PublicKey> key = decodePublicKey(publicKeyBase64);
    if (!key)
        return {false, "the program's public key is not a valid Ed25519 key"};
    // Tested before decoding so that an absent signature gets its own reason rather than the
    // malformed-signature one.
    if (trimBlanks(signatureText).empty())
        return {false, "the update information carries no signature"};
    const std::optional<Ed25519Signature> signature = decodeSignature(signatureText);
    if (!signature)
        return {false, "the signature is not 64 bytes in base64 or hex"};
    if (crypto_sign_verify_detached(signature->data(), content.data(), content.size(), key->data()) != 0)
        return {false, std::string(mismatchReason)};
    return {true, {}};
}

std::string toBase64(std::span<const std::uint8_t> bytes)
{
    // ENCODED_LEN includes room for the terminating null, so the string is cut at the first null
    // sodium_bin2base64 writes.
    std::string text(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), bytes.data(), bytes.size(), sodium_base64_VARIANT_ORIGINAL);
    text.resize(text.find('\0'));
    return text;
}

} // namespace gridora
