#pragma once
// The secret constants of the game's data files: the eight AES keys with their
// key-transform constants, the byte-substitution tables of the encode types and
// the constants of the scrambled texture, model and effect-mesh containers.
// None of them is built into the program: they come from `vanto_keys.ini` in the
// client root, or from the file VANTO_KEYS names (docs/keys.md describes the
// format). Key material is never logged.
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/error.hpp"

namespace vanto::data {

inline constexpr std::size_t kDataKeyCount = 8;
inline constexpr std::size_t kEncodeTypeCount = 42;  // value 0 (None) has no table
inline constexpr std::size_t kEncodeTableSize = 256;
inline constexpr std::string_view kDataKeysFileName = "vanto_keys.ini";
inline constexpr const char* kDataKeysEnvVar = "VANTO_KEYS";
// A key file is a few kilobytes; anything far larger is not one.
inline constexpr std::uintmax_t kMaxDataKeysFileSize = 1 << 20;

struct DataKeys {
    // Keys 1..8 at index 0..7, as their stored ASCII text (16 or 32 characters).
    std::array<std::optional<std::string>, kDataKeyCount> aes_keys;
    // The transform applied to keys 5..8: xor with the mask, then add the addend.
    std::optional<std::uint8_t> transform_mask;
    std::optional<std::uint8_t> transform_addend;
    // Substitution table of each encode type, indexed by the type's value.
    std::array<std::optional<std::array<std::uint8_t, kEncodeTableSize>>, kEncodeTypeCount> encode_tables;
    // Further named constants (scrambled containers), by "section.key" in lower case.
    std::map<std::string, std::string> extra;

    bool operator==(const DataKeys&) const = default;
};

// The stored length of AES key `number` (1..8): 16 for keys 1 and 2, else 32;
// 0 for a number outside 1..8.
std::size_t data_key_length(std::uint32_t number);

// Reads the key file: VANTO_KEYS when set and not empty, else `root`/vanto_keys.ini.
// A missing vanto_keys.ini gives empty keys (every feature that needs one then
// says so); a VANTO_KEYS naming a missing file, or a malformed file, gives an
// error naming the file (and the line).
Result<DataKeys> load_data_keys(const std::filesystem::path& root);

// Parses the text of a key file; `file_name` begins every error message.
Result<DataKeys> parse_data_keys(std::string_view text, std::string_view file_name);

// The key file text that `parse_data_keys` reads back to the same keys
// (for tools that write a client root).
std::string format_data_keys(const DataKeys& keys);

// The AES key bytes of key `number` (1..8), with the transform applied to keys
// 5..8. The error says what is missing, e.g. "data key 3 is not configured
// (vanto_keys.ini)"; it never holds key material. Callers wipe the bytes after use.
Result<std::vector<std::uint8_t>> data_key_bytes(const DataKeys& keys, std::uint32_t number);

// A one-byte constant as a key file writes it, decimal or 0x hex, 0..255;
// nothing for any other text.
std::optional<std::uint8_t> parse_key_byte(std::string_view text);

}  // namespace vanto::data
