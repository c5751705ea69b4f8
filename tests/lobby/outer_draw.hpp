#pragma once
// The outer pages as a draw list, the way the lobby draws them: the backdrop
// pages, the open pages from the bottom of the stack up, then the overlay
// pages, each node by the tree's drawing rules. Used by the page tests until
// the toolkit's own tree drawing takes over.
#include "lobby/outer_stage.hpp"
#include "ui/draw_list.hpp"

namespace vanto::test {

void draw_outer_node(const lobby::OuterStage& stage, std::size_t node, ui::UiDrawList& list);
ui::UiDrawList draw_outer_pages(const lobby::OuterStage& stage);
// The texts of a draw list, in order.
std::vector<std::string> drawn_texts(const ui::UiDrawList& list);

}  // namespace vanto::test
