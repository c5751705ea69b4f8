#pragma once
// The ground and stone textures of the sample worlds (the field, the login
// and the character-select worlds name them): our own small patterns, so the
// worlds behind the pre-game pages show their ground and markers.
#include <filesystem>
#include <string_view>

#include "platform/error.hpp"

namespace vanto::sample {

inline constexpr std::string_view kSampleGrassTexture = "sample_grass.tga";
inline constexpr std::string_view kSampleStoneTexture = "sample_stone.tga";

// Writes them under <root>/textures.
Result<void> write_sample_world_textures(const std::filesystem::path& root);

}  // namespace vanto::sample
