#pragma once
// The codex table (data/glogic/codex.asf): collection entries in load order,
// each asking for up to five items and granting a bonus amount of one kind.
#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/keys.hpp"
#include "data/sfile.hpp"
#include "platform/error.hpp"
#include "rules/table_file.hpp"

namespace vanto::rules {

inline constexpr std::string_view kCodexLog = "VantoClient::codex";

struct CodexRequirement {
    std::uint32_t item_id = 0xFFFFFFFFu;  // 0xFFFFFFFF: empty slot
    std::uint16_t count = 0;
    std::uint16_t grade = 0;
    bool operator==(const CodexRequirement&) const = default;
};

struct CodexRecord {
    std::uint32_t id = 0xFFFFFFFFu;
    std::uint32_t type = 0;  // effect kind 0..10 (HP Increase .. Avoid Rate)
    std::string name;
    std::array<CodexRequirement, 5> requirements{};
    std::uint32_t amount = 0;
    bool operator==(const CodexRecord&) const = default;
};

struct CodexTable {
    std::vector<CodexRecord> records;  // load order
};

// Codex id -> bonus amount.
using CodexAmounts = std::unordered_map<std::uint32_t, std::uint32_t>;

inline constexpr std::string_view kCodexFileName = "codex.asf";
inline constexpr std::uint32_t kCodexLayoutVersion = 0x4B01;
inline constexpr std::uint32_t kMaxCodexRecords = 100000;

std::span<const DecoderEntry<CodexRecord>> codex_decoders();

// Reads data/glogic/codex.asf (encode type Activity); a missing file logs
// "codex.asf not found: no codex entries" and gives an empty table.
CodexTable load_codex_table(const std::filesystem::path& root, const data::DataKeys& keys);

Result<std::vector<CodexRecord>> read_codex_records(std::vector<std::uint8_t> bytes, const data::DataKeys& keys);
// codex.asf in our layout, body not scrambled (callers scramble with Activity).
std::vector<std::uint8_t> write_codex_file(std::span<const CodexRecord> records);

// The first record with the id (a linear scan); none when absent.
const CodexRecord* find_codex_record(const CodexTable& table, std::uint32_t codex_id);
// The amounts of every record; a later record of the same id wins.
CodexAmounts codex_amounts(const CodexTable& table);

}  // namespace vanto::rules
