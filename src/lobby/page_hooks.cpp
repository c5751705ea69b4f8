#include "lobby/page_hooks.hpp"

#include "lobby/page_commands.hpp"
#include "lobby/page_update.hpp"
#include "lobby/register_submit.hpp"

namespace vanto::lobby {

void OuterPageHooks::child_action(ui::UiTree&, std::size_t container, std::size_t child) {
    run_outer_command(stage_, container, child);
}

void OuterPageHooks::outer_input(ui::UiTree&, std::uint8_t page_kind, std::size_t window) {
    handle_outer_input(stage_, page_kind, window);
}

// The frames go; the focus nodes stay, as they carry the items' control ids
// and a hidden node is neither dispatched nor clicked.
void OuterPageHooks::hide_hover_markers(ui::UiTree& tree, std::size_t) {
    const CharacterCreate& c = stage_.create;
    for (const ChoiceItem& item : c.schools) tree.node(item.box).visible = false;
    for (const ChoiceItem& item : c.sexes) tree.node(item.box).visible = false;
    for (const ChoiceItem& item : c.classes) tree.node(item.box).visible = false;
}

void PageCodeServices::update_wait_server_page(OuterStage& stage) { update_wait_page(stage); }

void PageCodeServices::reset_character_preview(OuterStage& stage) {
    stage.create.preview = CharacterPreview{};
    stage.create.shown.scale.reset();
}

void PageCodeServices::run_outer_control_action(OuterStage& stage, std::size_t page_root, std::uint32_t numeric_id,
                                                std::uint32_t input_flags) {
    run_outer_action(stage, page_root, numeric_id, input_flags);
}

void install_outer_page_hooks(OuterStage& stage) {
    stage.page_hooks = std::make_unique<OuterPageHooks>(stage);
    stage.tree.hooks = stage.page_hooks.get();
}

}  // namespace vanto::lobby
