#pragma once
// The experience table (data/glogic/exptable_max.bin): the experience a
// character needs at each level. The file may be enciphered.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "data/keys.hpp"
#include "data/sfile.hpp"
#include "platform/error.hpp"
#include "rules/table_file.hpp"

namespace vanto::rules {

inline constexpr std::string_view kExpTableLog = "VantoClient::exptable";

struct ExpTable {
    std::vector<std::uint64_t> entries;  // entries[0] is level 1
};

inline constexpr std::string_view kExpTableFileName = "exptable_max.bin";
inline constexpr std::uint32_t kExpTableLayoutVersion = 0x4B01;
inline constexpr std::uint32_t kMaxExpLevels = 100000;
// The largest entry that is a valid count: 2^63 - 2.
inline constexpr std::uint64_t kMaxExpEntry = 0x7FFFFFFFFFFFFFFEull;

std::span<const DecoderEntry<std::uint64_t>> exp_table_decoders();

// Reads data/glogic/exptable_max.bin; a missing file logs "exptable_max.bin not
// found: no experience table" and gives an empty table.
ExpTable load_exp_table(const std::filesystem::path& root, const data::DataKeys& keys);

Result<ExpTable> read_exp_table(std::vector<std::uint8_t> bytes, const data::DataKeys& keys);
// exptable_max.bin in our layout, not enciphered.
std::vector<std::uint8_t> write_exp_table_file(std::span<const std::uint64_t> entries);

// The entry of a level: none for level 0, beyond the table, or when the entry
// is not a valid count (0, or above 2^63 - 2).
std::optional<std::uint64_t> exp_entry(const ExpTable& table, std::uint64_t level);

}  // namespace vanto::rules
