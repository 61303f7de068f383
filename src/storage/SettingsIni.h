#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace gridora {

// The text of an INI file held in memory for reading and changing keys.
// Section and key names match without regard to case; of several equal keys the
// first is read, and writing a key replaces them all by one. Writing back keeps the
// other sections, keys and comments (blank lines and the spacing around "=" are
// normalised; lines that are neither a section, a key nor a comment are dropped).
class SettingsIni
{
public:
    SettingsIni();
    ~SettingsIni();
    SettingsIni(const SettingsIni&) = delete;
    SettingsIni& operator=(const SettingsIni&) = delete;

    // Replaces the contents by the parsed text. Text after a NUL byte is ignored.
    void parse(std::string_view text);
    // The value of the key, trimmed; nothing when the section or key is missing.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    // Sets the key, creating the section and key when missing. A new key goes to the
    // end of its section, a new section to the end of the file.
    void setValue(std::string_view section, std::string_view key, std::string_view value);
    // The whole file text, lines ending in "\n".
    std::string text() const;

private:
    struct Document;
    std::unique_ptr<Document> document;
    // Comment lines after the last section or key, which the parser attaches to
    // nothing and would otherwise be lost.
    std::string trailingComments;
};

} // namespace gridora
