#include <gtest/gtest.h>

#include "platform/log.hpp"
#include "platform/panic.hpp"
#include "support/ui_rects.hpp"
#include "ui/control_tree.hpp"
#include "ui/textbox.hpp"

namespace vanto::ui {
namespace control_tree_test {

using test::expect_rect;

ControlCfg layout(float x, float y, float w, float h, std::uint16_t flags = ALIGN_TOP, std::string texture = {}) {
    return test::control_layout(x, y, w, h, flags, std::move(texture));
}

UiTree tree_of(std::uint16_t w, std::uint16_t h) {
    UiTree tree;
    tree.screen_width = w;
    tree.screen_height = h;
    return tree;
}

TEST(ControlTreePlace, ByFlagsAndScreenSize) {
    struct Case {
        const char* name;
        std::uint16_t screen_w, screen_h, flags;
        UiRect design;
        float x, y, w, h;
    } cases[] = {
        {"design screen, right", 800, 600, ALIGN_RIGHT, UiRect::from_xywh(700, 10, 50, 20), 700, 10, 50, 20},
        {"design screen, bottom", 800, 600, ALIGN_BOTTOM, UiRect::from_xywh(7, 500, 50, 20), 7, 500, 50, 20},
        {"design screen, sizes", 800, 600, SIZE_X | SIZE_Y, UiRect::from_xywh(7, 5, 50, 20), 7, 5, 50, 20},
        {"design screen, centred", 800, 600, ALIGN_CENTER_X | ALIGN_CENTER_Y, UiRect::from_xywh(3, 9, 200, 100), 300, 250, 200, 100},
        {"1024, right", 1024, 768, ALIGN_RIGHT, UiRect::from_xywh(700, 0, 50, 20), 924, 0, 50, 20},
        {"1024, centred", 1024, 768, ALIGN_CENTER_X, UiRect::from_xywh(0, 0, 200, 20), 412, 0, 200, 20},
        {"1024, wider", 1024, 768, SIZE_X, UiRect::from_xywh(10, 0, 100, 20), 10, 0, 324, 20},
        {"1024, bottom and taller", 1024, 768, ALIGN_BOTTOM | SIZE_Y, UiRect::from_xywh(0, 500, 10, 20), 0, 668, 10, 188},
        {"1024, centred then stretched", 1024, 768, ALIGN_CENTER_X | SIZE_X, UiRect::from_xywh(0, 0, 200, 20), 412, 0, 424, 20},
        {"1600, scaled x", 1600, 1200, SCALE_X, UiRect::from_xywh(100, 5, 200, 20), 300, 5, 200, 20},
        {"1600, scaled y", 1600, 1200, SCALE_Y, UiRect::from_xywh(0, 100, 20, 200), 0, 300, 20, 200},
        {"1600, proportion has no effect on screen", 1600, 1200, PROPORTION_X | PROPORTION_Y, UiRect::from_xywh(1, 2, 3, 4), 1, 2, 3, 4},
    };
    for (const auto& c : cases) {
        UiTree tree = tree_of(c.screen_w, c.screen_h);
        const std::size_t n = tree.append(PlainControl{});
        tree.node(n).layout_flags = c.flags;
        expect_rect(place_on_screen(tree, n, c.design), c.x, c.y, c.w, c.h, c.name);
    }
}

TEST(ControlTreePlace, KeptInsideTheScreen) {
    struct Case {
        const char* name;
        UiRect rect;
        float x, y, w, h;
    } cases[] = {
        {"past the right edge", UiRect::from_xywh(930, 0, 100, 10), 924, 0, 100, 10},
        {"wider than the screen", UiRect::from_xywh(50, 0, 1100, 10), 0, 0, 1100, 10},
        {"left of the screen", UiRect::from_xywh(-5, -7, 10, 10), 0, 0, 10, 10},
        {"below the bottom", UiRect::from_xywh(0, 760, 10, 10), 0, 758, 10, 10},
        {"taller than the screen", UiRect::from_xywh(0, 20, 10, 800), 0, 0, 10, 800},
    };
    for (const auto& c : cases) {
        UiTree tree = tree_of(1024, 768);
        const std::size_t n = tree.append(PlainControl{});
        set_placed_rect(tree, n, c.rect);
        expect_rect(tree.node(n).placed_rect, c.x, c.y, c.w, c.h, c.name);
    }
}

TEST(ControlTreeConfigure, FromTheConfiguration) {
    UiTree tree = tree_of(1024, 768);
    tree.config["PAGE"] = layout(1000, 10, 100, 50, ALIGN_TOP, "page.tga");
    tree.config["CHILD"] = layout(20, 5, 30, 10, ALIGN_RIGHT);
    const std::size_t page = tree.append(GroupControl{});
    configure_control(tree, page, std::nullopt, "PAGE", kKeepConfiguredFlags, 7);
    const ControlNode& p = tree.node(page);
    EXPECT_EQ(p.id, "PAGE");
    EXPECT_EQ(p.texture, "page.tga");
    EXPECT_TRUE(p.has_texture);
    EXPECT_EQ(p.numeric_id, 7u);
    EXPECT_EQ(p.layout_flags, ALIGN_TOP);
    expect_rect(p.design_rect, 1000, 10, 100, 50, "design");
    expect_rect(p.placed_rect, 924, 10, 100, 50, "placed, pushed inside");
    expect_rect(p.texture_rect, 0.5f, 0.25f, 0.125f, 0.0625f, "texture");

    // The child sits at its offset from where the parent really went.
    const std::size_t child = add_control(tree, page, "CHILD", 4, 3);
    ASSERT_EQ(tree.node(page).children, std::vector<std::size_t>{child});
    EXPECT_EQ(tree.node(child).parent, page);
    EXPECT_EQ(tree.node(child).layout_flags, 4);  // the override replaces the configured flags
    EXPECT_FALSE(tree.node(child).has_texture);
    expect_rect(tree.node(child).placed_rect, 944, 15, 30, 10, "child");
}

TEST(ControlTreeConfigure, MissingIdKeepsDefaultsButParent) {
    UiTree tree;
    const std::size_t root = tree.append(GroupControl{});
    const std::size_t n = tree.append(PlainControl{});
    log::Capture cap(log::Level::warn);
    configure_control(tree, n, root, "NOPE", kKeepConfiguredFlags, 9);
    EXPECT_EQ(tree.node(n).parent, root);
    EXPECT_EQ(tree.node(n).numeric_id, 0u);
    EXPECT_TRUE(tree.node(n).id.empty());
    expect_rect(tree.node(n).placed_rect, 0, 0, 0, 0, "placed");
    expect_rect(tree.node(n).design_rect, 0, 0, 0, 0, "design");
    std::size_t warnings = 0;
    for (const auto& line : cap.lines()) warnings += line.find("[INTERFACE] NOPE not found") != std::string::npos;
    EXPECT_EQ(warnings, 1u);
}

TEST(ControlTreeResize, ChildrenFollowTheirFlags) {
    const UiRect O = UiRect::from_xywh(0, 0, 100, 80);
    const UiRect N = UiRect::from_xywh(0, 0, 150, 120);
    struct Case {
        const char* name;
        std::uint16_t flags;
        UiRect design;
        float x, y, w, h;
    } cases[] = {
        {"nothing", ALIGN_TOP, UiRect::from_xywh(10, 10, 40, 20), 10, 10, 40, 20},
        {"proportion x", PROPORTION_X, UiRect::from_xywh(10, 10, 40, 20), 10, 10, 60, 20},
        {"proportion y", PROPORTION_Y, UiRect::from_xywh(10, 10, 40, 20), 10, 10, 40, 30},
        {"size", SIZE_X | SIZE_Y, UiRect::from_xywh(10, 10, 40, 20), 10, 10, 90, 60},
        {"right and bottom", ALIGN_RIGHT | ALIGN_BOTTOM, UiRect::from_xywh(50, 30, 40, 20), 100, 70, 40, 20},
        // Centred in the parent's new size.
        {"centred", ALIGN_CENTER_X | ALIGN_CENTER_Y, UiRect::from_xywh(0, 0, 40, 20), 55, 50, 40, 20},
        {"centred and proportional", ALIGN_CENTER_X | PROPORTION_X, UiRect::from_xywh(0, 0, 40, 20), 45, 0, 60, 20},
    };
    for (const auto& c : cases) {
        UiTree tree;
        const std::size_t n = tree.append(PlainControl{});
        tree.node(n).layout_flags = c.flags;
        tree.node(n).design_rect = c.design;
        tree.node(n).placed_rect = UiRect::from_xywh(1, 2, 3, 4);
        resize_with_parent(tree, n, O, N);
        expect_rect(tree.node(n).design_rect, c.x, c.y, c.w, c.h, c.name);
        expect_rect(tree.node(n).placed_rect, 1, 2, 3, 4, c.name);  // only the design changes
    }
}

TEST(ControlTreeResize, GrandchildrenUseTheChildsOldAndNewRect) {
    UiTree tree;
    const std::size_t n = tree.append(GroupControl{});
    tree.node(n).layout_flags = SIZE_X;
    tree.node(n).design_rect = UiRect::from_xywh(0, 0, 100, 10);
    const std::size_t g = tree.append(PlainControl{});
    tree.node(n).children.push_back(g);
    tree.node(g).layout_flags = PROPORTION_X;
    tree.node(g).design_rect = UiRect::from_xywh(0, 0, 50, 10);
    resize_with_parent(tree, n, UiRect::from_xywh(0, 0, 200, 10), UiRect::from_xywh(0, 0, 300, 10));
    EXPECT_FLOAT_EQ(tree.node(n).design_rect.width, 200);
    EXPECT_FLOAT_EQ(tree.node(g).design_rect.width, 100);  // 50 x 200 / 100
}

TEST(ControlTreeDump, LinesAndIndent) {
    UiTree tree;
    tree.config["ROOT"] = layout(1, 2, 3, 4, ALIGN_TOP, "root.tga");
    tree.config["LEAF"] = layout(0.25f, 0, 10, 5);
    const std::size_t root = tree.append(GroupControl{});
    configure_control(tree, root, std::nullopt, "ROOT", kKeepConfiguredFlags, 12);
    const std::size_t mid = tree.append(WindowPayload{});
    tree.node(root).children.push_back(mid);
    tree.node(mid).visible = false;
    const std::size_t leaf = add_control(tree, mid, "LEAF", kKeepConfiguredFlags, 0);
    const std::string dump = format_control_tree(tree, root, 0);
    EXPECT_EQ(dump,
              "#0 wnd=12 'ROOT' vis=true rend=true g=(1.0,2.0 3.0x4.0) l=(1.0,2.0 3.0x4.0) tex='root.tga' kind=group\n"
              "  #1 wnd=0 '' vis=false rend=true g=(0.0,0.0 0.0x0.0) l=(0.0,0.0 0.0x0.0) tex='' kind=window\n"
              "    #2 wnd=0 'LEAF' vis=true rend=false g=(0.2,0.0 10.0x5.0) l=(0.2,0.0 10.0x5.0) tex='' kind=plain\n");
    EXPECT_EQ(format_control_line(tree, leaf, 2).substr(0, 5), "    #");
    const ControlKind kinds[] = {PlainControl{}, GroupControl{}, TextBox{}, ButtonPayload{}, EditBox{},
                                 CaretPayload{}, EditManager{}, WindowPayload{}, PassKeyboardControl{}};
    std::string names;
    for (const auto& k : kinds) names += std::string(kind_name(k)) + " ";
    EXPECT_EQ(names, "plain group text button edit caret editman window passkb ");
}

TEST(ControlTreeNodes, OutOfRangeIndexIsABrokenInvariant) {
    UiTree tree;
    EXPECT_THROW(tree.node(0), PanicUnwind);
    EXPECT_THROW(add_control(tree, 3, "X", 4, 0), PanicUnwind);
    EXPECT_TRUE(tree.nodes.empty());
}

}  // namespace control_tree_test
}  // namespace vanto::ui
