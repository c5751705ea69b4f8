#include "client/outer_screens.hpp"

#include <variant>

#include "lobby/outer_controls.hpp"
#include "net/session.hpp"
#include "ui/textbox.hpp"

namespace vanto::client {
namespace outer_screens_detail {

void draw_image(const ui::ControlNode& n, ui::UiDrawList& list) {
    if (!n.visible || !n.has_texture || n.texture.empty()) return;
    ui::push_sprite_quad(list, n.texture, n.placed_rect, n.texture_rect, n.colour);
}

void draw_node(const lobby::OuterStage& stage, std::size_t node, ui::UiDrawList& list) {
    const ui::ControlNode& n = stage.tree.node(node);
    if (!n.visible) return;
    if (std::holds_alternative<ui::PlainControl>(n.kind)) {
        draw_image(n, list);
        return;
    }
    if (const auto* caret = std::get_if<ui::CaretPayload>(&n.kind); caret && !caret->phase) return;
    draw_image(n, list);
    for (std::size_t child : n.children) draw_node(stage, child, list);
    if (std::holds_alternative<ui::TextBox>(n.kind)) ui::push_text_box_words(stage.tree, node, list);
    if (std::holds_alternative<ui::EditBox>(n.kind)) {
        const lobby::OuterEditBox& box = lobby::edit_box_of(stage, node);
        const std::string shown = lobby::edit_box_shown_text(stage, node);
        if (box.style && !shown.empty()) {
            list.push_back(ui::TextCmd{shown, *box.style, n.placed_rect.left + 1, n.placed_rect.top, box.text_colour});
        }
    }
}

}  // namespace outer_screens_detail

void build_outer_screens(OuterScreens& outer) {
    lobby::OuterStage& s = *outer.stage;
    s.register_enabled = outer.settings.feature_register;
    s.save_id = outer.settings.save_user_id;
    s.saved_user_id = outer.settings.saved_user_id;
    lobby::build_outer_pages(s);
}

ui::UiDrawList update_outer_screens(OuterScreens& outer, const FrameInput& input) {
    outer.stage->tree.input = input;
    net::poll_network(outer.stage->net);
    return draw_outer_screens(outer);
}

ui::UiDrawList draw_outer_screens(const OuterScreens& outer) {
    ui::UiDrawList list;
    const lobby::OuterStage& s = *outer.stage;
    for (const auto* pages : {&s.backdrop_pages, &s.open_pages, &s.overlay_pages}) {
        for (const lobby::OuterPage& p : *pages) outer_screens_detail::draw_node(s, p.root, list);
    }
    return list;
}

bool outer_page_shown(const OuterScreens& outer, std::uint32_t kind) {
    return lobby::outer_page_visible(*outer.stage, kind);
}

}  // namespace vanto::client
