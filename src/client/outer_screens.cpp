#include "client/outer_screens.hpp"

#include <algorithm>

namespace vanto::client {

void build_outer_screens(OuterScreens& outer) {
    outer.stage.tree.screen_width = outer.width;
    outer.stage.tree.screen_height = outer.height;
}

ui::UiDrawList update_outer_screens(OuterScreens& outer, const FrameInput& input) {
    outer.stage.tree.input = input;
    net::poll_network(outer.net);
    return {};
}

bool outer_page_shown(const OuterScreens& outer, std::uint32_t kind) {
    for (const lobby::OuterPage& p : outer.stage.pages) {
        if (p.id == kind) return p.root < outer.stage.tree.nodes.size() && outer.stage.tree.node(p.root).visible;
    }
    return false;
}

}  // namespace vanto::client
