/*
 * Reads and writes the query part of a painting share link: a seed, settings-key pairs and a
 * plates switch. parsePaintingLink finds the query with queryOf, splits it on '&' and
 * percent-decodes each name and value. It then checks the seed, plates and each settings key
 * through settingValueError in turn, stopping at the first problem with an empty link and a
 * reason. paintingLinkQuery goes the other way, percent-encoding each pair with encodeComponent.
 */
#include "session/PaintingLink.h"

#include "settings/SettingKeys.h"
#include "storage/ValueText.h"

#include <cctype>
#include <charconv>

namespace gridora {

namespace {

// Percent-decoding of one name or value; nothing for a "%" not followed by two hex digits.
std::optional<std::string> decodeComponent(std::string_view text)
{
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // '+' stands for a space, as in form-encoded queries.
        if (text[i] == '+') {
            decoded += ' ';
        } else if (text[i] == '%') {
            // Two characters must follow the '%'. For "%4" at the end, i + 2 equals the size and
            // decoding fails.
            if (i + 2 >= text.size())
                return std::nullopt;
            const int high = hexDigit(text[i + 1]), low = hexDigit(text[i + 2]);
            if (high < 0 || low < 0)
                return std::nullopt;
            // For example, "%41" gives 4 * 16 + 1 = 65.
            decoded += char(high * 16 + low);
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

std::string quoted(std::string_view text)
{
    return '"' + printableText(text) + '"';
}

// The query of `address`, or why it has none: a URL's part after "?", or a bare query
// (name=value pairs, with or without the "?"). Anything else names no painting.
bool queryOf(std::string_view address, std::string_view& query, std::string& reason)
{
    const std::string_view whole = address;
    address = address.substr(0, address.find('#'));
    if (const auto question = address.find('?'); question != std::string_view::npos) {
        query = address.substr(question + 1);
        return true;
    }
    // The reasons quote the whole address, fragment included.
    if (trimBlanks(whole).empty())
        reason = "the link is empty";
    else if (address.find("://") != std::string_view::npos)
        reason = "the link " + quoted(whole) + " has no query (\"?seed=...\" after the address): it names no painting";
    else if (address.find('=') == std::string_view::npos)
        reason = quoted(whole) + " is neither a share link nor a query of settings keys";
    else {
        // A bare query such as "seed=11&Type=2" has no '?', no "://" and at least one '='. It is
        // taken whole, without its fragment.
        query = address;
        return true;
    }
    reason += " (a share link looks like \"https://.../?seed=11&Type=2\", its query like \"seed=11&Type=2\")";
    return false;
}

std::string encodeComponent(std::string_view text)
{
    static constexpr std::string_view kept = "-_.!~*'()";
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Letters, digits and the marks in `kept` pass unchanged. Every other byte becomes %XX in
        // upper case, so a space gives "%20" and '+' gives "%2B", which decodeComponent reads back
        // exactly.
        if (std::isalnum(byte) || kept.find(c) != std::string_view::npos) {
            encoded += c;
        } else {
            encoded += '%';
            encoded += hex[byte >> 4];
            encoded += hex[byte & 15];
        }
    }
    return encoded;
}

} // namespace

std::string paintingLinkQuery(const PaintingLink& link)
{
    std::string query;
    auto add = [&query](std::string_view name, std::string_view value) {
        // Pairs come out as seed first, then the settings in their order, then plates. For
        // example, seed 11 and Type 2 give "seed=11&Type=2".
        query += query.empty() ? "" : "&";
        query += encodeComponent(name) + "=" + encodeComponent(value);
    };
    if (link.seed)
        add("seed", std::to_string(*link.seed));
    for (const auto& [name, value] : link.settings)
        add(name, value);
    // plates is written only when set, since an absent plates reads back as off.
    if (link.plates)
        add("plates", "1");
    return query;
}

std::string settingValueError(std::string_view name, std::string_view text)
{
    // Expects a name that findSettingKey knows; parsePaintingLink looks it up before calling. An
    // empty result means the value is accepted.
    const SettingKey& key = *findSettingKey(name);
    const std::string what = quoted(key.name) + " ";
    switch (key.form) {
    case KeyForm::Colour: {
        // Exactly six hex digits: "FF8000" passes, while "#FF8000" fails on its length of 7.
        bool hex = text.size() == 6;
        for (char c : text)
            hex = hex && hexDigit(c) >= 0;
        return hex ? std::string() : what + "takes a colour as six hexadecimal digits RRGGBB, not " + quoted(text);
    }
    case KeyForm::Choice:
        return key.choose(text) ? std::string() : what + "names no known choice: " + quoted(text);
    case KeyForm::Switch:
    case KeyForm::Integer:
    case KeyForm::Spin:
        // Switches, integers and spins all share the range check below.
        break;
    }
    const std::optional<std::int32_t> value = parseIniInteger(text);
    if (!value)
        return what + "takes a whole number, not " + quoted(text);
    // The bounds are inclusive: a key with min 1 and max 10 accepts both 1 and 10.
    if (*value < key.min || *value > key.max)
        return what + "must be from " + std::to_string(key.min) + " to " + std::to_string(key.max) + ", not " +
               quoted(text);
    return {};
}

PaintingLinkResult parsePaintingLink(std::string_view address)
{
    PaintingLinkResult result;
    // Every failure clears the link, so a caller never sees a partly filled one.
    auto fail = [&](std::string reason) {
        result.error = std::move(reason);
        result.link = {};
        return result;
    };
    std::string_view query;
    if (std::string reason; !queryOf(address, query, reason))
        return fail(std::move(reason));
    bool named = false;  // whether any pair names something
    while (!query.empty()) {
        const auto amp = query.find('&');
        const std::string_view part = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        // Empty parts, as in "a=1&&b=2" or after a trailing '&', are skipped and do not count as
        // naming anything.
        if (part.empty())
            continue;
        named = true;
        const auto eq = part.find('=');
        const std::optional<std::string> name = decodeComponent(part.substr(0, eq));
        const std::optional<std::string> value =
            eq == std::string_view::npos ? std::optional<std::string>() : decodeComponent(part.substr(eq + 1));
        // A name without '=' has no value to decode. Only a failed decode of a present part counts
        // as a broken escape.
        if (!name || (eq != std::string_view::npos && !value))
            return fail("the link has a broken %-escape in " + quoted(part));
        if (!value)
            return fail("the link gives no value for " + quoted(*name));
        if (equalsIgnoringCase(trimBlanks(*name), "seed")) {
            std::uint32_t seed = 0;
            const char* end = value->data() + value->size();
            // from_chars rejects a sign, trailing text and anything above 4294967295, such as
            // 4294967296. A later seed overrides an earlier one.
            const auto parsed = std::from_chars(value->data(), end, seed);
            if (value->empty() || parsed.ec != std::errc() || parsed.ptr != end)
                return fail("the seed must be a number from 0 to 4294967295, not " + quoted(*value));
            result.link.seed = seed;
            continue;
        }
        if (equalsIgnoringCase(trimBlanks(*name), "plates")) {
            if (*value != "0" && *value != "1")
                return fail("\"plates\" must be 0 or 1, not " + quoted(*value));
            result.link.plates = *value == "1";
            continue;
        }
        // Unlike seed and plates, settings names are looked up untrimmed. Repeated keys are all
        // kept, in order.
        if (!findSettingKey(*name))
            return fail("the link names no settings key " + quoted(*name));
        if (std::string reason = settingValueError(*name, *value); !reason.empty())
            return fail(std::move(reason));
        result.link.settings.emplace_back(*name, *value);
    }
    // A query made only of '&' characters, such as "&&", names nothing.
    if (!named)
        return fail("the link's query is empty: it names no seed and no settings key");
    return result;
}

} // namespace gridora
