#include "client/outer_screens.hpp"

#include "lobby/lobby_events.hpp"
#include "lobby/page_hooks.hpp"

namespace vanto::client {

void build_outer_screens(OuterScreens& outer) {
    lobby::OuterStage& s = *outer.stage;
    s.login.register_enabled = outer.settings.feature_register;
    s.login.save_id = outer.settings.save_user_id;
    s.login.saved_user_id = outer.settings.saved_user_id;
    s.login.version_file = outer.client_version;
    // The full-screen button is offered on the desktop; a touch device runs
    // full screen already.
    s.layers.fullscreen_switch_a = 1;
    s.layers.fullscreen_switch_b = outer.touch ? 0 : 1;
    if (!outer.services) outer.services = std::make_unique<lobby::PageCodeServices>();
    s.services = outer.services.get();
    lobby::build_outer_pages(s);
    lobby::install_outer_page_hooks(s);
}

ui::UiDrawList update_outer_screens(OuterScreens& outer, const ui::FrameInput& input) {
    lobby::OuterStage& s = *outer.stage;
    s.tree.input = input;
    lobby::handle_lobby_stage(s);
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

OuterRequests take_outer_requests(OuterScreens& outer) {
    lobby::OuterStage& s = *outer.stage;
    OuterRequests r;
    r.quit = std::exchange(s.layers.quit_requested, false);
    r.fullscreen_toggle = std::exchange(s.layers.fullscreen_requested, false);
    r.edit_box_focused = std::exchange(s.tree.edit_box_focused, false);
    r.text_changed_by_program = std::exchange(s.tree.text_changed_by_program, false);
    return r;
}

bool outer_page_shown(const OuterScreens& outer, std::uint32_t kind) {
    return lobby::outer_page_visible(*outer.stage, kind);
}

}  // namespace vanto::client
