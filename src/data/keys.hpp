#pragma once
// The secret constants of the game's data files: the eight AES keys with their
// key-transform constants, the byte-substitution tables of the encode types and
// the constants of the scrambled texture, model and effect-mesh containers.
// None of them is built into the program: they come from `vanto_keys.ini` in the
// client root, or from the file VANTO_KEYS names. Key material is never logged.
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "platform/error.hpp"

namespace vanto::data {

inline constexpr std::size_t kDataKeyCount = 8;
inline constexpr std::size_t kEncodeTypeCount = 42;  // value 0 (None) has no table

struct DataKeys {
    // Keys 1..8 at index 0..7, as their stored ASCII text (16 or 32 characters).
    std::array<std::optional<std::string>, kDataKeyCount> aes_keys;
    // The transform applied to keys 5..8: xor with the mask, then add the addend.
    std::optional<std::uint8_t> transform_mask;
    std::optional<std::uint8_t> transform_addend;
    // Substitution table of each encode type, indexed by the type's value.
    std::array<std::optional<std::array<std::uint8_t, 256>>, kEncodeTypeCount> encode_tables;
    // Further named constants (scrambled containers), by "section.key" in lower case.
    std::map<std::string, std::string> extra;
};

// Reads the key file: VANTO_KEYS when set, else `root`/vanto_keys.ini. A missing
// file gives empty keys (every feature that needs one then says so); a malformed
// one gives an error naming the file and the line.
Result<DataKeys> load_data_keys(const std::filesystem::path& root);

// The process-wide keys, installed once at start-up (tests install their own).
const DataKeys& data_keys();
void install_data_keys(DataKeys keys);

}  // namespace vanto::data
