#pragma once
// The sample client's pieces for the death screen, the kill feed's panel and
// the map-move dialog: class portraits and school icons (some left out, so
// their tags show), the interface controls, the game texts and a rosary.
#include <filesystem>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/error.hpp"
#include "rules/items.hpp"

namespace vanto::sample {

// The rosary of the sample item table (kind 11).
inline constexpr std::uint32_t kSampleRosary = 0x00000007;  // 7/0

// A control of the interface configuration, on the 800 x 600 design screen.
struct TouchControl {
    std::string_view id;
    float x, y, w, h;
    std::string_view texture;
};
std::vector<TouchControl> touch_controls();
std::vector<std::pair<std::string_view, std::vector<std::string_view>>> touch_in_texts();
void add_sample_touch_items(std::vector<rules::ItemData>& items);
// The portraits, school icons and versus picture in the texture folder.
Result<void> write_sample_touch_textures(const std::filesystem::path& root);

}  // namespace vanto::sample
