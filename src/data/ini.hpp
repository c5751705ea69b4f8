#pragma once
// INI files: the legacy settings files of the client root, the program options
// file and the INI files under data/glogic. Section names are kept ASCII
// upper-cased and key names lower-cased, so lookups ignore ASCII letter case.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vanto::data {

struct DataKeys;

struct IniFile {
    using Section = std::unordered_map<std::string, std::vector<std::string>>;
    // Section name (upper-cased) -> key name (lower-cased) -> its comma-separated
    // values, at least one each. Keys before any header sit under "".
    std::unordered_map<std::string, Section> sections;
};

// Never fails: malformed lines are skipped one by one.
IniFile parse_ini_text(std::string_view text);

// Decodes plain (already deciphered) file bytes as text, then parses them.
// Files that may be enciphered go through decrypt_data_file first.
IniFile parse_ini_bytes(std::span<const std::uint8_t> plain_bytes);

// A raw file as read from the client root: deciphered when it carries the
// data-file header, decoded as text, parsed. A file enciphered with a key that
// is not configured is logged, naming `file_name` and the key, and reads empty.
IniFile load_ini_file(std::string_view file_name, std::span<const std::uint8_t> raw_bytes, const DataKeys& keys);

// Value number `index` of the key, or none. The view lives as long as `ini`.
std::optional<std::string_view> ini_get(const IniFile& ini, std::string_view section,
                                        std::string_view key, std::size_t index = 0);

// Value 0 of the key as a signed 64-bit decimal: an optional '+' or '-' and
// digits only. Anything else, or a value out of range, is none.
std::optional<std::int64_t> ini_get_int(const IniFile& ini, std::string_view section,
                                        std::string_view key);

// The parsing rule of ini_get_int on its own.
std::optional<std::int64_t> parse_ini_int(std::string_view text);

}  // namespace vanto::data
