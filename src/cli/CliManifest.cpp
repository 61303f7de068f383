/*
 * Writes and reads the batch manifest, one line per painting, in CSV or JSON Lines chosen by the
 * file's extension, and describes output files by their size and SHA-256. ManifestWriter::open
 * must come first: it rewrites the file atomically with the CSV header and, when resuming, the
 * intact lines already present, fills `done` with their (n, seed) pairs, then keeps a descriptor
 * for appending. append may then be called from several workers, serialised by its lock, and the
 * destructor closes the descriptor. parseManifestLine reads back what manifestLine writes, so the
 * two layouts must change together.
 */
#include "CliManifest.h"

#include "painting/PixelClasses.h"
#include "storage/AtomicFile.h"
#include "storage/FileText.h"

#include <nlohmann/json.hpp>
#include <sodium.h>

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <regex>

namespace gridora::cli {

namespace {

using Json = nlohmann::ordered_json;

// Shares to the hundredth of a per cent: enough to compare, short to read.
double rounded(double share)
{
    // For example, 12.3456 becomes 12.35.
    return std::round(share * 100.0) / 100.0;
}

std::string numberText(double value)
{
    std::array<char, 32> text{};
    // to_chars gives the shortest text that reads back as the same double, whatever the locale; 32
    // characters hold any double.
    const auto end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
    return std::string(text.data(), end);
}

std::string csvField(const std::string& text)
{
    // Text is quoted only when needed, and each inner quote is doubled: a,"b becomes "a,""b".
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (const char c : text)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// The fields of one CSV line (RFC 4180 quoting); none for an unclosed quote.
std::optional<std::vector<std::string>> csvFields(std::string_view line)
{
    // The list starts with one field, so an empty line gives one empty field, and each comma opens
    // the next one.
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            // Inside quotes, a doubled quote is a literal quote and a single one ends the quoting;
            // any characters after that join the same field.
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                fields.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                fields.back() += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    if (quoted)
        return std::nullopt;
    return fields;
}

template <typename T>
bool wholeNumber(const std::string& text, T& value)
{
    const char* end = text.data() + text.size();
    const auto parsed = std::from_chars(text.data(), end, value);
    // Empty text, characters after the digits and values that overflow T are all refused.
    return !text.empty() && parsed.ec == std::errc() && parsed.ptr == end;
}

// The columns are n, seed, settings, link, the class shares, areas and files, matching
// csvManifestHeader.
constexpr std::size_t CsvColumns = 12;

std::optional<ManifestRecord> parseCsv(std::string_view line)
{
    const auto fields = csvFields(line);
    if (!fields || fields->size() != CsvColumns)
        return std::nullopt;
    const std::vector<std::string>& f = *fields;
    ManifestRecord record;
    if (!wholeNumber(f[0], record.n))
        return std::nullopt;
    // An empty seed field means the record has no seed.
    if (!f[1].empty()) {
        std::uint32_t seed = 0;
        if (!wholeNumber(f[1], seed))
            return std::nullopt;
        record.seed = seed;
    }
    std::size_t at = 0;
    // Settings are key=value items split at ';'. Only the first '=' splits, so a value may itself
    // hold '='; an item without any '=' makes the whole line unreadable.
    while (at < f[2].size()) {
        const std::size_t semicolon = std::min(f[2].find(';', at), f[2].size());
        const std::string item = f[2].substr(at, semicolon - at);
        const std::size_t eq = item.find('=');
        if (eq == std::string::npos)
            return std::nullopt;
        record.settings.emplace_back(item.substr(0, eq), item.substr(eq + 1));
        at = semicolon + 1;
    }
    record.link = f[3];
    // The shares are either all read or, when the first share column is empty, all absent; columns
    // 4 onwards hold classes 1 up to PixelClassCount - 1.
    if (!f[4].empty()) {
        ClassShares shares{};
        for (int c = 1; c < PixelClassCount; ++c) {
            const std::string& text = f[std::size_t(3 + c)];
            if (std::from_chars(text.data(), text.data() + text.size(), shares[std::size_t(c)]).ec != std::errc())
                return std::nullopt;
        }
        record.shares = shares;
    }
    if (!wholeNumber(f[10], record.areas))
        return std::nullopt;
    // "file|size|sha256" items joined by ";": the size and hash end each item, so a
    // file name may hold either separator.
    static const std::regex item(R"((.*?)\|([0-9]+)\|([0-9a-f]{64})(;|$))");
    const std::string& files = f[11];
    std::size_t consumed = 0;
    for (auto it = std::sregex_iterator(files.begin(), files.end(), item); it != std::sregex_iterator(); ++it) {
        // Each match must start where the previous one ended, so any text the pattern skips makes
        // the line unreadable.
        if (std::size_t(it->position()) != consumed)
            return std::nullopt;
        ManifestFile file{(*it)[1].str(), 0, (*it)[3].str()};
        if (!wholeNumber((*it)[2].str(), file.size))
            return std::nullopt;
        record.files.push_back(std::move(file));
        consumed += std::size_t(it->length());
    }
    // The matches must also cover the whole field; an empty field gives no files.
    if (consumed != files.size())
        return std::nullopt;
    return record;
}

std::optional<ManifestRecord> parseJson(std::string_view line)
{
    // Parsing without exceptions: malformed JSON comes back discarded instead of throwing.
    const Json json = Json::parse(line, nullptr, false);
    if (json.is_discarded() || !json.is_object())
        return std::nullopt;
    // A missing key or a wrong type throws from at() or get(), and the whole line is refused.
    try {
        ManifestRecord record;
        record.n = json.at("n").get<std::uint64_t>();
        if (!json.at("seed").is_null())
            record.seed = json.at("seed").get<std::uint32_t>();
        for (const auto& [key, value] : json.at("settings").items())
            record.settings.emplace_back(key, value.get<std::string>());
        record.link = json.at("link").get<std::string>();
        if (!json.at("shares").is_null()) {
            ClassShares shares{};
            for (int c = 1; c < PixelClassCount; ++c)
                shares[std::size_t(c)] = json.at("shares").at(std::string(PixelClassNames[std::size_t(c)])).get<double>();
            record.shares = shares;
        }
        record.areas = json.at("areas").get<int>();
        for (const Json& file : json.at("files"))
            record.files.push_back({file.at("file").get<std::string>(), file.at("size").get<std::uint64_t>(),
                                    file.at("sha256").get<std::string>()});
        return record;
    } catch (const Json::exception&) {
        return std::nullopt;
    }
}

bool intact(const ManifestRecord& record)
{
    for (const ManifestFile& file : record.files) {
        // A record counts only if each of its files still exists with the same name, size and
        // hash. A record with no files never counts, so its painting is not marked as done.
        const std::optional<ManifestFile> now = describeFile(file.file);
        if (!now || *now != file)
            return false;
    }
    return !record.files.empty();
}

} // namespace

ManifestFormat manifestFormatOf(const std::string& file)
{
    // Only the last four characters decide: "out.csv" and "OUT.CSV" give CSV, while "out.Csv" and
    // every other name give JSON Lines.
    const std::string ext = file.size() >= 4 ? file.substr(file.size() - 4) : file;
    return (ext == ".csv" || ext == ".CSV") ? ManifestFormat::Csv : ManifestFormat::JsonLines;
}

std::string csvManifestHeader()
{
    return "n,seed,settings,link,red,blue,yellow,white,black,line,areas,files\n";
}

std::string manifestLine(const ManifestRecord& r, ManifestFormat format)
{
    if (format == ManifestFormat::Csv) {
        std::string settings, files;
        for (const auto& [key, value] : r.settings)
            settings += (settings.empty() ? "" : ";") + key + "=" + value;
        for (const ManifestFile& f : r.files)
            files += (files.empty() ? "" : ";") + f.file + "|" + std::to_string(f.size) + "|" + f.sha256;
        std::string line = std::to_string(r.n) + "," + (r.seed ? std::to_string(*r.seed) : "") + "," +
                           csvField(settings) + "," + csvField(r.link);
        for (int c = 1; c < PixelClassCount; ++c)
            line += "," + (r.shares ? numberText(rounded((*r.shares)[std::size_t(c)])) : std::string());
        return line + "," + std::to_string(r.areas) + "," + csvField(files) + "\n";
    }
    Json json;
    json["n"] = r.n;
    json["seed"] = r.seed ? Json(*r.seed) : Json(nullptr);
    json["settings"] = Json::object();
    for (const auto& [key, value] : r.settings)
        json["settings"][key] = value;
    json["link"] = r.link;
    json["shares"] = nullptr;
    if (r.shares) {
        json["shares"] = Json::object();
        for (int c = 1; c < PixelClassCount; ++c)
            json["shares"][std::string(PixelClassNames[std::size_t(c)])] = rounded((*r.shares)[std::size_t(c)]);
    }
    json["areas"] = r.areas;
    json["files"] = Json::array();
    for (const ManifestFile& f : r.files)
        json["files"].push_back({{"file", f.file}, {"size", f.size}, {"sha256", f.sha256}});
    // Names that are not UTF-8 are written with replacement characters rather than refused.
    return json.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}

std::optional<ManifestRecord> parseManifestLine(std::string_view line, ManifestFormat format)
{
    return format == ManifestFormat::Csv ? parseCsv(line) : parseJson(line);
}

std::optional<ManifestFile> describeFile(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    crypto_hash_sha256_state state;
    crypto_hash_sha256_init(&state);
    std::vector<char> buffer(std::size_t(1) << 16);
    std::uint64_t size = 0;
    // The file is read in 64 KiB blocks. The last read sets failbit with a short gcount, and that
    // block is still hashed before the loop ends.
    while (in) {
        in.read(buffer.data(), std::streamsize(buffer.size()));
        const auto got = std::size_t(in.gcount());
        crypto_hash_sha256_update(&state, reinterpret_cast<const unsigned char*>(buffer.data()), got);
        size += got;
    }
    // bad() marks a read error; reaching the end of the file only sets eof and fail.
    if (in.bad())
        return std::nullopt;
    std::array<unsigned char, crypto_hash_sha256_BYTES> digest{};
    crypto_hash_sha256_final(&state, digest.data());
    std::array<char, crypto_hash_sha256_BYTES * 2 + 1> hex{};
    // This gives 64 lowercase hex characters, the form that the CSV file pattern expects.
    sodium_bin2hex(hex.data(), hex.size(), digest.data(), digest.size());
    return ManifestFile{file, size, std::string(hex.data())};
}

FileResult ManifestWriter::open(const std::string& file, bool resume,
                                std::set<std::pair<std::uint64_t, std::uint32_t>>& done)
{
    path = file;
    format = manifestFormatOf(file);
    // A resumed CSV manifest keeps a single header ahead of the kept lines. The old header line
    // fails to parse as a record, because "n" is not a number, and is dropped.
    std::string kept = format == ManifestFormat::Csv ? csvManifestHeader() : std::string();
    if (resume) {
        std::string text, reason;
        const ReadStatus status = readFileText(file, text, reason, std::size_t(1) << 32);
        // Only a failed read stops the open; any other status goes on with whatever text was read.
        if (status == ReadStatus::Failed)
            return FileResult::failure(file + ": " + reason);
        std::size_t at = 0;
        // Only whole lines count: a line without its "\n" was cut short by an interruption.
        for (std::size_t end = text.find('\n'); end != std::string::npos; at = end + 1, end = text.find('\n', at)) {
            const std::string_view line = std::string_view(text).substr(at, end - at);
            const std::optional<ManifestRecord> record = parseManifestLine(line, format);
            // Lines without a seed, with changed or missing files, or repeating an (n, seed) pair
            // already kept are dropped, so the rewritten manifest holds each painting once.
            if (!record || !record->seed || !intact(*record) || done.count({record->n, *record->seed}))
                continue;
            done.insert({record->n, *record->seed});
            kept.append(line).push_back('\n');
        }
    }
    // Rewriting before opening for append drops the refused lines and any cut-off last line, so
    // later appends follow whole lines.
    if (const FileResult written = writeFileAtomically(file, kept); !written)
        return written;
    // No O_CREAT is needed because the atomic write above has just made the file.
    descriptor = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (descriptor < 0)
        return FileResult::failure(file + ": " + std::strerror(errno));
    return FileResult::success();
}

FileResult ManifestWriter::append(const ManifestRecord& record)
{
    const std::string line = manifestLine(record, format);
    // The line is built outside the lock and only the writes are serialised, so lines from
    // different workers never interleave.
    const std::lock_guard hold(lock);
    // O_APPEND puts the whole line at the end in one write, even if the program dies after.
    std::size_t written = 0;
    // write may take only part of the line; the loop goes on from where it stopped, retries on
    // EINTR and treats a zero-byte write as a failure.
    while (written < line.size()) {
        const ssize_t step = ::write(descriptor, line.data() + written, line.size() - written);
        if (step < 0 && errno == EINTR)
            continue;
        if (step <= 0)
            return FileResult::failure(path + ": " + std::strerror(errno));
        written += std::size_t(step);
    }
    return FileResult::success();
}

ManifestWriter::~ManifestWriter()
{
    if (descriptor >= 0)
        ::close(descriptor);
}

} // namespace gridora::cli
