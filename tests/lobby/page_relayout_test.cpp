#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "lobby/outer_stage.hpp"
#include "support/lent_stage.hpp"
#include "support/ui_rects.hpp"
#include "ui/control_tree.hpp"

// The outer pages follow a change of screen size and the toolkit's moves and
// layouts, through the lobby's re-layout of its page table.
namespace vanto::ui {
namespace page_relayout_test {

using test::expect_rect;

ControlCfg layout(float x, float y, float w, float h, std::uint16_t flags = ALIGN_TOP, std::string texture = {}) {
    return test::control_layout(x, y, w, h, flags, std::move(texture));
}

TEST(ControlTreeLayout, MovingAndRealigning) {
    test::LentStage stage;
    UiTree& tree = stage.tree;
    tree.config["PAGE"] = layout(600, 500, 200, 100, ALIGN_RIGHT | ALIGN_BOTTOM);
    tree.config["ITEM"] = layout(10, 20, 30, 40);
    const std::size_t page = tree.append(GroupControl{});
    configure_control(tree, page, std::nullopt, "PAGE", kKeepConfiguredFlags, 0);
    const std::size_t item = add_control(tree, page, "ITEM", kKeepConfiguredFlags, 0);
    stage.page_table.push_back({1, page});
    expect_rect(tree.node(item).placed_rect, 610, 520, 30, 40, "800 x 600");

    tree.screen_width = 1024;
    tree.screen_height = 768;
    lobby::realign_outer_pages(stage);
    expect_rect(tree.node(page).placed_rect, 824, 668, 200, 100, "page on 1024 x 768");
    expect_rect(tree.node(item).placed_rect, 834, 688, 30, 40, "item follows");

    set_control_position(tree, page, 1000, 10, true);
    expect_rect(tree.node(page).placed_rect, 824, 10, 200, 100, "moved, kept on screen");
    expect_rect(tree.node(item).placed_rect, 834, 30, 30, 40, "item moved");
    set_control_position(tree, page, 1000, 10, false);
    expect_rect(tree.node(item).placed_rect, 1010, 30, 30, 40, "item moved off screen");

    layout_children(tree, page, UiRect::from_xywh(5, 6, 50, 60));
    expect_rect(tree.node(page).placed_rect, 5, 6, 50, 60, "laid out");
    expect_rect(tree.node(item).placed_rect, 15, 26, 30, 40, "item laid out");
}

}  // namespace page_relayout_test
}  // namespace vanto::ui
