#include "client/client_helpers.hpp"

#include <algorithm>
#include <cmath>

namespace vanto::client {

bool node_contains_cursor(const ui::UiTree& tree, float ui_scale, std::uint32_t cursor_x, std::uint32_t cursor_y,
                          std::size_t node) {
    const auto& r = tree.node(node).placed_rect;  // panics outside the arena
    const float scale = std::max(ui_scale, 1.0f);
    const float x = static_cast<float>(cursor_x) / scale;
    const float y = static_cast<float>(cursor_y) / scale;
    return r.left <= x && x <= r.right && r.top <= y && y <= r.bottom;
}

std::array<std::uint32_t, 2> interface_screen_size(std::uint32_t width, std::uint32_t height, float ui_scale) {
    if (!(ui_scale > 1.0f)) return {width, height};
    auto side = [&](std::uint32_t v) {
        const double s = std::round(static_cast<double>(v) / ui_scale);
        if (!(s >= 1.0)) return 1u;
        return s >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(s);
    };
    return {side(width), side(height)};
}

}  // namespace vanto::client
