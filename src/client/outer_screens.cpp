#include "client/outer_screens.hpp"

#include "lobby/lobby_events.hpp"
#include "client/client_helpers.hpp"
#include "lobby/outer_controls.hpp"
#include "lobby/page_hooks.hpp"
#include "lobby/touch_login.hpp"
#include "ui/textbox.hpp"
#include "ui/widgets.hpp"

namespace vanto::client {

void build_outer_screens(OuterScreens& outer) {
    lobby::OuterStage& s = *outer.stage;
    s.login.register_enabled = outer.settings.feature_register;
    s.account.enabled = outer.settings.feature_account_service;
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

void run_outer_pages(OuterScreens& outer, const ui::FrameInput& input) {
    lobby::OuterStage& s = *outer.stage;
    s.tree.input = input;
    lobby::handle_lobby_stage(s);
    lobby::update_lobby_scenes(outer.scenes, outer.world, s, outer.world_sources, input.frame_time);
}

ui::UiDrawList update_outer_screens(OuterScreens& outer, const ui::FrameInput& input) {
    run_outer_pages(outer, input);
    ui::UiDrawList list;
    draw_outer_screens(outer, list);
    return list;
}

void draw_outer_screens(const OuterScreens& outer, ui::UiDrawList& list) {
    const lobby::OuterStage& s = *outer.stage;
    for (const auto* pages : {&s.backdrop_pages, &s.open_pages, &s.overlay_pages}) {
        for (const lobby::OuterPage& p : *pages) ui::draw_control_tree(s.tree, p.root, list);
    }
}

ScreenRequests take_outer_requests(OuterScreens& outer) {
    lobby::OuterStage& s = *outer.stage;
    ScreenRequests r;
    r.quit = std::exchange(s.layers.quit_requested, false);
    r.fullscreen_toggle = std::exchange(s.layers.fullscreen_requested, false);
    r.edit_box_focused = std::exchange(s.tree.edit_box_focused, false);
    r.text_changed_by_program = std::exchange(s.tree.text_changed_by_program, false);
    return r;
}

bool outer_page_shown(const OuterScreens& outer, std::uint32_t kind) {
    return lobby::outer_page_visible(*outer.stage, kind);
}

void OuterScreen::input(const ui::FrameInput& input) { outer_.stage->tree.input = input; }

void OuterScreen::update() {
    if (fonts_ && options_) ui::apply_font_style(*fonts_, options_->ui_font, outer_.stage->tree);
    lobby::OuterStage& s = *outer_.stage;
    lobby::handle_lobby_stage(s);
    lobby::update_lobby_scenes(outer_.scenes, outer_.world, s, outer_.world_sources, s.tree.input.frame_time);
}

void OuterScreen::draw(ui::UiDrawList& list) { draw_outer_screens(outer_, list); }

std::optional<TextFocus> OuterScreen::text_focus() const {
    const auto& tree = outer_.stage->tree;
    const auto box = tree.focused_box;
    if (!box) return std::nullopt;
    // The box counts only on a shown page: it and every control above it visible.
    TextFocus focus{true};
    for (std::optional<std::size_t> n = *box; n; n = tree.node(*n).parent)
        if (!tree.node(*n).visible) focus.shown = false;
    return focus;
}

bool OuterScreen::text_focus_hit(float scale, std::array<std::int32_t, 2> cursor) const {
    const auto& tree = outer_.stage->tree;
    const auto box = tree.focused_box;
    // (-1, -1) is no cursor at all.
    if (!box || cursor[0] < 0 || cursor[1] < 0) return false;
    return node_contains_cursor(tree, scale, static_cast<std::uint32_t>(cursor[0]),
                                    static_cast<std::uint32_t>(cursor[1]), *box);
}

void OuterScreen::sync_text_focus() { lobby::sync_focused_edit_box(*outer_.stage); }

}  // namespace vanto::client
