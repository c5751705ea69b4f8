#pragma once
// The sample client's Destiny Box pieces: the HUD button and its lock, the
// box icons and the pickup banners (the heal banner left out, so its pickup
// shows no banner), each a picture of its own.
#include <filesystem>
#include <vector>

#include "platform/error.hpp"
#include "sample/sample_touch.hpp"

namespace vanto::sample {

std::vector<TouchControl> destiny_box_controls();
Result<void> write_sample_destiny_box_textures(const std::filesystem::path& root);

}  // namespace vanto::sample
