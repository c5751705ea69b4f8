#include "outer_draw.hpp"

#include "lobby/outer_controls.hpp"
#include "ui/textbox.hpp"

namespace vanto::test {

namespace draw_detail {

void draw_image(const ui::ControlNode& n, ui::UiDrawList& list) {
    if (!n.visible || !n.has_texture) return;
    ui::push_sprite_quad(list, n.texture, n.placed_rect, n.texture_rect, n.colour);
}

}  // namespace draw_detail

void draw_outer_node(const lobby::OuterStage& stage, std::size_t node, ui::UiDrawList& list) {
    const ui::ControlNode& n = stage.tree.node(node);
    if (!n.visible) return;
    if (std::holds_alternative<ui::PlainControl>(n.kind)) {
        draw_detail::draw_image(n, list);
        return;
    }
    if (const auto* caret = std::get_if<ui::CaretPayload>(&n.kind); caret && !caret->phase) return;
    draw_detail::draw_image(n, list);
    for (std::size_t child : n.children) draw_outer_node(stage, child, list);
    if (std::holds_alternative<ui::TextBox>(n.kind)) ui::push_text_box_words(stage.tree, node, list);
    if (std::holds_alternative<ui::EditBox>(n.kind)) {
        const lobby::OuterEditBox& box = lobby::edit_box_of(stage, node);
        const std::string shown = lobby::edit_box_shown_text(stage, node);
        if (box.style && !shown.empty())
            list.push_back(ui::TextCmd{shown, *box.style, n.placed_rect.left + 1, n.placed_rect.top, box.text_colour});
    }
}

ui::UiDrawList draw_outer_pages(const lobby::OuterStage& stage) {
    ui::UiDrawList list;
    for (const auto* pages : {&stage.backdrop_pages, &stage.open_pages, &stage.overlay_pages})
        for (const lobby::OuterPage& p : *pages) draw_outer_node(stage, p.root, list);
    return list;
}

std::vector<std::string> drawn_texts(const ui::UiDrawList& list) {
    std::vector<std::string> texts;
    for (const ui::UiDrawCmd& cmd : list)
        if (const auto* text = std::get_if<ui::TextCmd>(&cmd)) texts.emplace_back(text->text);
    return texts;
}

}  // namespace vanto::test
