#include "lobby/outer_stage.hpp"

namespace vanto::lobby {

void relayout_outer_pages(OuterStage& stage) {
    for (const OuterPage& page : stage.pages) ui::apply_alignment(stage.tree, page.root);
}

std::size_t new_window_node(OuterStage& stage, std::uint8_t page_kind) {
    ui::WindowPayload payload;
    payload.page_kind = page_kind;
    return stage.tree.append(payload);
}

std::size_t new_edit_box_node(OuterStage& stage) { return stage.tree.append(ui::EditBox{}); }

std::size_t new_edit_manager_node(OuterStage& stage, std::size_t parent, std::string_view control_id,
                                  std::uint32_t numeric_id) {
    const std::size_t node = stage.tree.append(ui::EditManager{});
    ui::configure_control(stage.tree, node, parent, control_id, ui::ALIGN_TOP, numeric_id);
    return node;
}

}  // namespace vanto::lobby
