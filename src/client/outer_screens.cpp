#include "client/outer_screens.hpp"

#include <variant>

#include "net/session.hpp"
#include "ui/dispatch.hpp"

namespace vanto::client {

void build_outer_screens(OuterScreens& outer) {
    lobby::OuterStage& s = *outer.stage;
    s.register_enabled = outer.settings.feature_register;
    s.save_id = outer.settings.save_user_id;
    s.saved_user_id = outer.settings.saved_user_id;
    lobby::build_outer_pages(s);
}

ui::UiDrawList update_outer_screens(OuterScreens& outer, const FrameInput& input) {
    lobby::OuterStage& s = *outer.stage;
    s.tree.input = input;
    net::poll_network(s.net);
    // Input goes to the page on top; the pages below it only keep their state.
    if (!s.open_pages.empty()) ui::handle_ui_input(s.tree, s.open_pages.back().root, true);
    ui::release_key_latch(s.tree.key_latch, input);
    return draw_outer_screens(outer);
}

ui::UiDrawList draw_outer_screens(const OuterScreens& outer) {
    ui::UiDrawList list;
    const lobby::OuterStage& s = *outer.stage;
    for (const auto* pages : {&s.backdrop_pages, &s.open_pages, &s.overlay_pages}) {
        for (const lobby::OuterPage& p : *pages) ui::draw_control_tree(s.tree, p.root, list);
    }
    return list;
}

bool outer_page_shown(const OuterScreens& outer, std::uint32_t kind) {
    return lobby::outer_page_visible(*outer.stage, kind);
}

}  // namespace vanto::client
