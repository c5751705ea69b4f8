#pragma once
// The sample client's world-map files: the minimap description and picture of
// the sample field, and the generated-item files its monster names.
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "platform/error.hpp"

namespace vanto::sample {

inline constexpr std::string_view kSampleFieldMmp = "data/map/sample_field.mmp";
inline constexpr std::string_view kSampleFieldMinimap = "sample_field_map.tga";
// The icon sheet every sample item names (the world map's drop grid and popup draw it).
inline constexpr std::string_view kSampleItemIcons = "item_icon_sample.png";
// The wolf's files: one named quoted with a backslash, one by generation spec.
inline constexpr std::string_view kSampleWolfDrops = "\"genitem\\wolf_drops.genitem\"";
inline constexpr std::string_view kSampleWolfSpec = "wolf_spec.genitem";
inline constexpr std::uint32_t kSampleDropSpec = 12;

// The .mmp text of the sample field: a 256 x 256 picture over world x and z -200..200.
std::string_view sample_field_mmp();
std::string_view sample_wolf_drops_text();
std::string_view sample_wolf_spec_text();

Result<void> write_sample_worldmap(const std::filesystem::path& root);

}  // namespace vanto::sample
