#pragma once
// The pictures the sample characters and the game world's weather are drawn
// with: the class pieces (body, legs), the faces, the hair, the sample sword
// and the bar it carries, the weapon-level flow, and the rain streak; and the
// field's tree crowns and wood. Small generated pictures, the same on every run.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/error.hpp"

namespace vanto::sample {

// A generated picture, RGBA rows top to bottom.
struct SamplePicture {
    int width = 0, height = 0;
    int channels = 3;  // written with alpha (4) only where the picture is see-through
    std::vector<std::uint8_t> rgba;
    // The pixel at column x, row y.
    const std::uint8_t* at(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

// The pictures by file name (under textures/): "sample_head.tga",
// "sample_hair.tga", "sample_body.tga", "sample_legs.tga", "sample_sword.tga",
// "bar.tga", "level_flow.tga", "rain.tga", "sample_leaves.tga", "sample_wood.tga". The model boxes take u across and
// v up the box, so row 0 is the bottom of a piece.
std::vector<std::pair<std::string_view, SamplePicture>> sample_model_pictures();

Result<void> write_sample_model_textures(const std::filesystem::path& root);

}  // namespace vanto::sample
