#pragma once
// Connects the control tree's dispatch to the outer pages: the action of a
// control that reported input, a page window's per-frame update and keys, and
// the hover markers of the new-character choice.
#include <cstddef>
#include <cstdint>

#include "lobby/outer_stage.hpp"
#include "lobby/page_helpers.hpp"
#include "ui/dispatch.hpp"

namespace vanto::lobby {

class OuterPageHooks final : public ui::UiPageHooks {
public:
    explicit OuterPageHooks(OuterStage& stage) : stage_(stage) {}
    void child_action(ui::UiTree& tree, std::size_t container, std::size_t child) override;
    void outer_input(ui::UiTree& tree, std::uint8_t page_kind, std::size_t window) override;
    // The choice items' frames, shown again for the item the pointer is on.
    void hide_hover_markers(ui::UiTree& tree, std::size_t window) override;

private:
    OuterStage& stage_;
};

// Every service the page helpers ask of the outer screens' code: the wait
// page's update, a page acting on one of its own controls and the create
// preview.
class PageCodeServices : public OuterServices {
public:
    void update_wait_server_page(OuterStage& stage) override;
    // Rotation and turn rate at rest, the model at its own scale until the
    // next appearance refresh gives it the creation record's.
    void reset_character_preview(OuterStage& stage) override;
    void run_outer_control_action(OuterStage& stage, std::size_t page_root, std::uint32_t numeric_id,
                                  std::uint32_t input_flags) override;
};

// Makes the stage's control tree run the outer pages' code; the stage keeps
// the hooks (it never moves).
void install_outer_page_hooks(OuterStage& stage);

}  // namespace vanto::lobby
