#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "lobby/outer_stage.hpp"
#include "support/lent_stage.hpp"
#include "ui/control_tree.hpp"

// The outer pages follow a change of screen size and the toolkit's moves and
// layouts, through the lobby's re-layout of its page table.
namespace vanto::ui {
namespace page_relayout_test {

ControlCfg layout(float x, float y, float w, float h, std::uint16_t flags = ALIGN_TOP, std::string texture = {}) {
    ControlCfg c;
    c.rect = UiRect::from_xywh(x, y, w, h);
    c.flags = flags;
    c.texture = std::move(texture);
    c.texture_rect = UiRect::from_xywh(0.5f, 0.25f, 0.125f, 0.0625f);
    return c;
}

void expect_rect(const UiRect& r, float x, float y, float w, float h, std::string_view what) {
    EXPECT_FLOAT_EQ(r.left, x) << what;
    EXPECT_FLOAT_EQ(r.top, y) << what;
    EXPECT_FLOAT_EQ(r.width, w) << what;
    EXPECT_FLOAT_EQ(r.height, h) << what;
    EXPECT_FLOAT_EQ(r.right, x + w) << what;
    EXPECT_FLOAT_EQ(r.bottom, y + h) << what;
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
