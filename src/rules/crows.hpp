#pragma once
// The monster and NPC class table ("crows"): one record per crow id from
// data/glogic/crow.mnsf, with names from CrowStrTable.txt (overlaid for the
// interface language).
#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/keys.hpp"
#include "data/sfile.hpp"
#include "platform/error.hpp"
#include "rules/table_file.hpp"

namespace vanto::rules {

inline constexpr std::string_view kCrowLog = "VantoClient::crow";

struct CrowData {
    std::uint32_t id = 0xFFFFFFFFu;  // main in the low 16 bits, sub in the high 16 bits
    std::string name_key;
    std::string name;
    std::uint32_t kind = 0;  // 1 NPC, 2 monster
    std::int32_t type = 0;   // 2: a Zurodiv Wars tower
    std::uint16_t level = 0;
    std::string chf_file;
    std::array<std::string, 3> extra_texts{};  // copied as they are
    std::array<std::vector<std::string>, 2> extra_lists{};
    float walk_speed = 0.0f;
    float run_speed = 0.0f;
    std::uint32_t max_points = 0;
    std::uint16_t body_radius = 0;  // 0: readers use 8
    std::vector<std::string> generation_files;  // as stored
    std::vector<std::string> genitem_files;     // the ".genitem" ones, lower-cased
    std::uint32_t single_item = 0xFFFFFFFFu;
    std::string talk_file;  // under data/glogic/npctalk
    std::array<std::string, 3> sale_files{};  // pages 0, 1, 2
    std::uint64_t sale_list_flag = 0;  // non-zero: sells goods
    std::string shop_file;  // only in data of version 0x200 and above
    std::uint32_t flag_team = 0;  // Capture-the-Flag team 1 or 2
    std::uint32_t talk_class = 0;  // the record's last u32: non-zero = talked to, not attacked

    bool operator==(const CrowData&) const = default;
};

using CrowTable = IdTable<CrowData>;

inline constexpr std::string_view kCrowFileName = "crow.mnsf";
inline constexpr std::string_view kCrowStringTable = "CrowStrTable.txt";
inline constexpr std::uint32_t kCrowLayoutVersion = 0x4B01;
inline constexpr std::uint32_t kMaxCrowRecords = 100000;

std::span<const DecoderEntry<CrowData>> crow_decoders();

// Reads data/glogic/crow.mnsf and resolves its names; a missing file logs
// "crow.mnsf not found: monsters will not be drawn" and gives an empty table.
CrowTable load_crow_table(const std::filesystem::path& root, const data::DataKeys& keys);

Result<std::vector<CrowData>> read_crow_records(std::vector<std::uint8_t> bytes, const data::DataKeys& keys);
void resolve_crow_texts(std::vector<CrowData>& crows, const data::StringTable& strings);
// crow.mnsf in our layout, body not scrambled (callers scramble with Crow).
std::vector<std::uint8_t> write_crow_file(std::span<const CrowData> crows);

// The record of a crow id; none when unknown.
const CrowData* find_crow_data(const CrowTable& table, std::uint32_t crow_id);
// The crow's name; empty when unknown.
std::string_view crow_name_of(const CrowTable& table, std::uint32_t crow_id);

}  // namespace vanto::rules
