#pragma once
// The sample vehicle: a vehicle file in data/skinobject (the sample skeleton
// dressed as a mount, with a seat on its spine), the vehicle item that names
// it and two part items whose pieces are mounted on it. The vehicle file
// writer is shared with the tests, which build their own variations with it.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/keys.hpp"
#include "platform/error.hpp"
#include "rules/items.hpp"

namespace vanto::sample {

inline constexpr std::string_view kSampleVehicleFile = "sample_mount.vcf";
// The vehicle item (kind 1, parts file index 2) and its two part items.
inline constexpr std::uint32_t kSampleVehicleItem = 0x00000028;
inline constexpr std::uint32_t kSampleVehicleSaddle = 0x00010028;
inline constexpr std::uint32_t kSampleVehicleHelm = 0x00020028;
inline constexpr std::uint32_t kSampleVehiclePartsIndex = 2;
inline constexpr std::string_view kSampleSeatBone = "Spine";

// The names of the three items, in the item string table's lines.
inline constexpr std::string_view kSampleVehicleItemStrings =
    "IN_040_000\tSample Mount\r\nID_040_000\tA sturdy mount for the fields.\r\n"
    "IN_040_001\tSaddle\r\nID_040_001\tA saddle for the sample mount.\r\n"
    "IN_040_002\tMount Helm\r\nID_040_002\tA helm for the sample mount.\r\n";

struct VcfSpec {
    std::uint32_t version = 0x103;  // 0x100 to 0x103, or 0x200 (scrambled with the container table)
    std::string skin;
    std::vector<std::optional<std::string>> pieces;  // by slot; none = not present
    std::optional<std::uint32_t> piece_count;        // the stored count when it should lie
    std::vector<std::string> animations;
    std::optional<std::uint32_t> animation_count;
    float scale = 1.0f, height = 20.0f, radius = 7.0f;
    // Versions 0x100 to 0x103: the extra block and its parts.
    bool extra = true;
    std::uint32_t bone_scales = 0;
    bool box = true;
    bool tail = true;
    std::array<float, 3> box_max{7, 20, 7}, box_min{-7, 0, -7};
    std::uint32_t flag = 0;
    std::string text;
    // Offset, rotation, scale (the plain versions store no scale).
    std::array<float, 9> transform{0, 0, 0, 0, 0, 0, 1, 1, 1};
};
Result<std::vector<std::uint8_t>> vcf_file(const VcfSpec& spec, const data::DataKeys& keys);

void add_sample_vehicle_items(std::vector<rules::ItemData>& items);
Result<void> write_sample_vehicle(const std::filesystem::path& root, const data::DataKeys& keys);

}  // namespace vanto::sample
