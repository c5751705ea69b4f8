#pragma once
// The outer-screen state: the control tree of the pre-game pages and the
// tables that tie page ids to their root nodes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "lobby/page_helpers.hpp"
#include "ui/control_tree.hpp"

namespace vanto::lobby {

struct OuterPage {
    std::uint32_t id = 0;
    std::size_t root = 0;
};

struct OuterStage {
    ui::UiTree tree;
    std::vector<OuterPage> pages;       // every page built, in building order
    std::vector<OuterPage> open_pages;  // most recently opened last
    OuterForms forms;                   // what the page helpers keep
    OuterServices* services = nullptr;  // not owned; the page helpers need it
};

// Places every page again after the interface screen changed size, in page-table order.
void relayout_outer_pages(OuterStage& stage);

// Node creators of the page builders; none of them configures or attaches the node.
std::size_t new_window_node(OuterStage& stage, std::uint8_t page_kind);
std::size_t new_edit_box_node(OuterStage& stage);
// Configures the new edit manager under `parent` (layout flags 4); the caller attaches it.
std::size_t new_edit_manager_node(OuterStage& stage, std::size_t parent, std::string_view control_id,
                                  std::uint32_t numeric_id);

}  // namespace vanto::lobby
