#include <gtest/gtest.h>

#include "controls_fixture.hpp"
#include "ui/textbox.hpp"

namespace vanto::ui {
namespace dispatch_test {

using test::ControlsTest;

class DispatchTest : public ControlsTest {
protected:
    std::size_t make_button(std::uint8_t behaviour, std::uint8_t hotkey = 0) {
        cfg("BTN", 100, 100, 50, 20, "btn.png");
        cfg("BTN_F", 0, 0, 50, 20, "btn_f.png");
        const std::size_t b = add_button_control(tree, root, "BTN", "BTN_F", 7, behaviour);
        button_payload(tree, b).hotkey1 = hotkey;
        return b;
    }
};

TEST_F(DispatchTest, EdgesCountAsInside) {
    cfg("P", 10, 10, 20, 20);
    const std::size_t p = add_control(tree, root, "P", ALIGN_TOP, 0);
    struct Case {
        std::int32_t x, y;
        std::uint32_t where;
    } cases[] = {{10, 10, kFlagInside}, {30, 30, kFlagInside}, {30, 10, kFlagInside}, {31, 30, kFlagOutside},
                 {30, 31, kFlagOutside}, {9, 20, kFlagOutside}};
    for (const auto& c : cases) {
        point(c.x, c.y);
        frame();
        EXPECT_EQ(tree.node(p).input_flags & (kFlagInside | kFlagOutside), c.where) << c.x << "," << c.y;
    }
}

TEST_F(DispatchTest, PointerFlagsCarryTheThreeButtonsAndTheWheel) {
    tree.input.left = kButtonPressed;
    tree.input.right = kButtonReleased;
    tree.input.middle = kButtonUp;
    tree.input.wheel = -kWheelNotch;
    tree.input.cursor = {900, 900};
    EXPECT_EQ(pointer_flags(tree, root), 0x02u | 0x1000u | kFlagOutside | kFlagWheel);
}

TEST_F(DispatchTest, HeldHotkeyFiresInItsFirstFrameOnly) {
    const std::size_t b = make_button(1, 28);
    std::vector<bool> fired;
    for (std::uint8_t state : {kKeyPressed, kKeyHeld, kKeyHeld}) {
        tree.input.keys[28] = state;
        frame();
        fired.push_back((tree.node(b).input_flags & kFlagHotkey) != 0);
        EXPECT_EQ((tree.node(root).input_flags & kFlagHotkey) != 0, fired.back()) << "passed up to the parent";
    }
    EXPECT_EQ(fired, (std::vector<bool>{true, false, false}));

    // Pressed again while its latch entry is kept: nothing.
    tree.input.keys[28] = kKeyTapped;
    frame();
    EXPECT_FALSE(tree.node(b).input_flags & kFlagHotkey);
    // Once the key is up the latch lets go, and the next press fires.
    tree.input.keys[28] = kKeyUp;
    release_key_latch(tree.key_latch, tree.input);
    tree.input.keys[28] = kKeyPressed;
    frame();
    EXPECT_TRUE(tree.node(b).input_flags & kFlagHotkey);
}

TEST_F(DispatchTest, KeyLatch) {
    FrameInput in;
    std::vector<KeyLatch> latch;
    EXPECT_FALSE(key_pressed_once(latch, in, 0));
    in.keys[0] = kKeyPressed;
    EXPECT_FALSE(key_pressed_once(latch, in, 0));
    in.keys[1] = kKeyHeld;
    EXPECT_FALSE(key_pressed_once(latch, in, 1));
    in.keys[1] = kKeyTapped;
    EXPECT_TRUE(key_pressed_once(latch, in, 1));
    EXPECT_FALSE(key_pressed_once(latch, in, 1));
    ASSERT_EQ(latch.size(), 1u);
    EXPECT_EQ(latch[0].scan_code, 1);
    EXPECT_EQ(latch[0].state, 2);
}

TEST_F(DispatchTest, AHeldButtonIsOnOnlyWhileHeldOverIt) {
    const std::size_t b = make_button(1);
    const std::size_t image = *button_payload(tree, b).state_image;
    struct Step {
        std::int32_t x;
        std::uint8_t left;
        bool on;
    } steps[] = {{110, kButtonUp, false},       {110, kButtonPressed, true},
                 {110, kButtonHeld, true},      {300, kButtonHeld, false},
                 {110, kButtonHeld | kButtonMoved, true}, {110, kButtonReleased, false}};
    for (const auto& s : steps) {
        point(s.x, 105, s.left);
        frame();
        EXPECT_EQ(button_payload(tree, b).state, s.on) << s.x << " " << int(s.left);
        EXPECT_EQ(tree.node(image).visible, s.on);
    }
    EXPECT_EQ(tree.node(b).input_flags & (kFlagInside | kFlagReleased), kFlagInside | kFlagReleased);
}

TEST_F(DispatchTest, AnInactivePageTakesNoButtonActivations) {
    const std::size_t held = make_button(1, 28);
    const std::size_t hover = make_button(2);
    const std::size_t toggled = make_button(4);
    button_set_state(tree, toggled, true);
    tree.node(root).input_active = false;
    point(110, 105, kButtonPressed);
    tree.input.keys[28] = kKeyPressed;
    frame();
    EXPECT_FALSE(button_payload(tree, held).state);
    EXPECT_FALSE(button_payload(tree, hover).state);
    EXPECT_EQ(tree.node(toggled).colour, 0xFFFFFFFFu);
    EXPECT_FALSE(tree.node(held).input_flags & kFlagHotkey);
    EXPECT_TRUE(tree.key_latch.empty());
    // The pointer is still recorded.
    EXPECT_TRUE(tree.node(held).input_flags & kFlagInside);

    // An inactive dispatch acts on nothing either.
    tree.node(root).input_active = true;
    frame(false);
    EXPECT_FALSE(button_payload(tree, hover).state);

    frame(true);
    EXPECT_TRUE(button_payload(tree, held).state);
    EXPECT_TRUE(button_payload(tree, hover).state);
    EXPECT_EQ(tree.node(toggled).colour, 0u);
    EXPECT_TRUE(tree.node(held).input_flags & kFlagHotkey);
}

TEST_F(DispatchTest, PlainNodesKeepTheirChildrenOutOfDispatchAndDrawing) {
    cfg("P", 0, 0, 100, 100, "p.png");
    cfg("BTN", 10, 10, 20, 20, "btn.png");
    cfg("BTN_F", 0, 0, 20, 20);
    const std::size_t p = add_control(tree, root, "P", ALIGN_TOP, 0);
    const std::size_t b = add_button_control(tree, p, "BTN", "BTN_F", 1, 2);
    point(15, 15);
    frame();
    EXPECT_FALSE(button_payload(tree, b).state);
    EXPECT_EQ(tree.node(b).input_flags, 0u);
    UiDrawList list;
    draw_control_tree(tree, root, list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(std::get<ImageCmd>(list[0]).name, "p.png");
}

TEST_F(DispatchTest, DrawingFollowsTheTree) {
    cfg("A", 10, 20, 30, 40, "a.png");
    cfg("B", 1, 1, 5, 5, "b.png");
    cfg("C", 2, 2, 5, 5);  // no texture: not drawn
    const std::size_t group = tree.append(GroupControl{});
    configure_control(tree, group, root, "A", ALIGN_TOP, 0);
    tree.node(root).children.push_back(group);
    tree.node(group).colour = 0x80FF0000;
    const std::size_t b = add_control(tree, group, "B", ALIGN_TOP, 0);
    add_control(tree, group, "C", ALIGN_TOP, 0);
    const std::size_t hidden = add_control(tree, group, "B", ALIGN_TOP, 0);
    tree.node(hidden).visible = false;

    UiDrawList list;
    draw_control_tree(tree, root, list);
    ASSERT_EQ(list.size(), 2u);
    const auto& a = std::get<ImageCmd>(list[0]);
    EXPECT_EQ(a.name, "a.png");
    EXPECT_EQ(a.colour, 0x80FF0000u);
    EXPECT_EQ(a.corners[0], (UiPoint{10, 20}));
    EXPECT_EQ(a.corners[1], (UiPoint{40, 20}));
    EXPECT_EQ(a.corners[2], (UiPoint{40, 60}));
    EXPECT_EQ(a.corners[3], (UiPoint{10, 60}));
    EXPECT_EQ(a.uv[2], (UiPoint{1, 1}));
    EXPECT_EQ(std::get<ImageCmd>(list[1]).name, "b.png");
    (void)b;

    list.clear();
    tree.node(group).visible = false;
    draw_control_tree(tree, root, list);
    EXPECT_TRUE(list.empty());
}

TEST_F(DispatchTest, AnEditBoxDrawsItsTextOverItsCaret) {
    const std::size_t manager = make_form(1);
    edit_manager_focus(tree, manager, 1);
    type("hi");
    tree.input.frame_time = 0.4f;
    frame();
    UiDrawList list;
    draw_control_tree(tree, root, list);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(std::get<ImageCmd>(list[0]).name, "box.png");
    EXPECT_EQ(std::get<ImageCmd>(list[1]).name, "caret.png");
    const auto& text = std::get<TextCmd>(list[2]);
    EXPECT_EQ(text.text, mark_untranslated("hi"));
    EXPECT_EQ(text.style, style);
    EXPECT_FLOAT_EQ(text.x, tree.node(boxes[0]).placed_rect.left);
    EXPECT_EQ(text.colour, 0xFFD3D3D3u);
    // The caret stands after the text.
    EXPECT_FLOAT_EQ(std::get<ImageCmd>(list[1]).corners[0].x, text.x + 12);
}

TEST_F(DispatchTest, TypingReachesTheFocusedBox) {
    const std::size_t manager = make_form(2);
    edit_manager_focus(tree, manager, 2);
    type("ab");
    ui::apply_edit_key(tree.editing, kKeyLeft);
    tree.editing.composition = "x";
    frame();
    EXPECT_EQ(box(1).text, "ab");
    EXPECT_EQ(box(1).shown_text, "axb");
    EXPECT_EQ(box(1).caret_position, 1u);
    EXPECT_EQ(box(0).text, "");
}

TEST_F(DispatchTest, ANinthCharacterIsRefusedByABoxOfEight) {
    const std::size_t manager = make_form(1, 200, 8);
    edit_manager_focus(tree, manager, 1);
    for (char c : std::string("abcdefgh")) type(std::string(1, c));
    EXPECT_EQ(box(0).text, "abcdefgh");
    type("i");
    EXPECT_EQ(box(0).text, "abcdefgh");
    EXPECT_EQ(box(0).shown_text, "abcdefgh");
    EXPECT_EQ(to_utf8(tree.editing.characters), "abcdefgh");
    EXPECT_EQ(tree.editing.caret, 8u);
}

TEST_F(DispatchTest, CtrlAndAltCombinationsChangeNothingButAltGrTypes) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> held;
        std::string text;
    } cases[] = {
        {"Ctrl+V", {kKeyLeftCtrl}, "ab"},
        {"right Ctrl+V", {kKeyRightCtrl}, "ab"},
        {"Alt+letter", {kKeyLeftAlt}, "ab"},
        {"AltGr (Ctrl with right Alt)", {kKeyLeftCtrl, kKeyRightAlt}, "abv"},
        {"no modifier", {}, "abv"},
    };
    for (const auto& c : cases) {
        tree.input.keys = {};
        const std::size_t manager = make_form(1);
        const std::size_t b = boxes.back();
        edit_box_set_text(tree, b, "ab");
        edit_manager_blur(tree, manager);
        edit_manager_focus(tree, manager, 1);
        for (std::uint8_t k : c.held) tree.input.keys[k] = kKeyHeld;
        type("v");
        EXPECT_EQ(edit_box_payload(tree, b).text, c.text) << c.name;
        EXPECT_EQ(to_utf8(tree.editing.characters), c.text) << c.name;
        edit_manager_blur(tree, manager);
        tree.node(root).children.clear();
    }
}

TEST_F(DispatchTest, APasswordBoxShowsOneStarPerCharacter) {
    const std::size_t manager = make_form(2);
    box(0).password = true;
    edit_box_set_text(tree, boxes[0], "abc");
    edit_box_set_text(tree, boxes[1], "xyz");
    frame();
    EXPECT_EQ(box(0).shown_text, "***");
    EXPECT_EQ(box(0).visible_text, "***");
    EXPECT_EQ(box(1).shown_text, "xyz");
    edit_manager_focus(tree, manager, 1);
    type("\xED\x95\x9C");
    EXPECT_EQ(box(0).shown_text, "****");
    EXPECT_EQ(box(0).text, "abc\xED\x95\x9C");
}

TEST_F(DispatchTest, ABoxWhoseBufferWasTakenLosesTheFocus) {
    const std::size_t manager = make_form(1);
    edit_manager_focus(tree, manager, 1);
    tree.editing.active = false;
    frame();
    EXPECT_FALSE(box(0).focused);
    EXPECT_FALSE(tree.node(*box(0).caret).visible);
}

TEST_F(DispatchTest, PressingABoxOfAManagerFocusesIt) {
    const std::size_t manager = make_form(3);
    edit_manager_focus(tree, manager, 1);
    const UiRect third = tree.node(boxes[2]).placed_rect;
    point(static_cast<std::int32_t>(third.left + 3), static_cast<std::int32_t>(third.top + 3), kButtonPressed);
    frame();
    EXPECT_TRUE(box(2).focused);
    EXPECT_FALSE(box(0).focused);
    EXPECT_EQ(edit_manager_payload(tree, manager).tab_counter, 3u);
    EXPECT_EQ(edit_manager_payload(tree, manager).focused, boxes[2]);
}

struct RecordingHooks : UiPageHooks {
    std::vector<std::pair<std::size_t, std::size_t>> actions;
    std::vector<std::size_t> windows;
    void child_action(UiTree&, std::size_t container, std::size_t child) override {
        actions.emplace_back(container, child);
    }
    void outer_input(UiTree&, std::uint8_t, std::size_t window) override { windows.push_back(window); }
    void hide_hover_markers(UiTree&, std::size_t) override {}
};

TEST_F(DispatchTest, AWindowIsDraggedByItsTitle) {
    RecordingHooks hooks;
    tree.hooks = &hooks;
    cfg("WIN", 100, 100, 200, 150, "win.png");
    cfg("TITLE", 0, 0, 200, 20);
    WindowPayload payload;
    payload.page_kind = 3;
    const std::size_t window = tree.append(payload);
    configure_control(tree, window, root, "WIN", ALIGN_TOP, 0);
    tree.node(root).children.push_back(window);
    const std::size_t title = add_control(tree, window, "TITLE", ALIGN_TOP, 1);

    point(110, 105, kButtonPressed);
    frame();
    EXPECT_TRUE(tree.node(window).dragging);
    point(160, 145, kButtonHeld);
    frame();
    EXPECT_FLOAT_EQ(tree.node(window).placed_rect.left, 150);
    EXPECT_FLOAT_EQ(tree.node(window).placed_rect.top, 140);
    EXPECT_FLOAT_EQ(tree.node(title).placed_rect.left, 150);
    // Kept on the screen.
    point(790, 595, kButtonHeld);
    frame();
    EXPECT_FLOAT_EQ(tree.node(window).placed_rect.right, 800);
    EXPECT_FLOAT_EQ(tree.node(window).placed_rect.bottom, 600);
    point(790, 595, kButtonReleased);
    frame();
    EXPECT_FALSE(tree.node(window).dragging);
    point(100, 100);
    frame();
    EXPECT_FLOAT_EQ(tree.node(window).placed_rect.right, 800);

    // The page code saw the title's events and the window's own step.
    ASSERT_FALSE(hooks.actions.empty());
    EXPECT_EQ(hooks.actions.front(), (std::pair{window, title}));
    EXPECT_EQ(hooks.windows.size(), 5u);
}

TEST_F(DispatchTest, PageBitsOfAChildPassUp) {
    cfg("P", 0, 0, 10, 10);
    const std::size_t group = tree.append(GroupControl{});
    configure_control(tree, group, root, "P", ALIGN_TOP, 0);
    tree.node(root).children.push_back(group);
    const std::size_t child = tree.append(GroupControl{});
    configure_control(tree, child, group, "P", ALIGN_TOP, 0);
    tree.node(group).children.push_back(child);

    // The page code marks the group while it handles the group's child; the
    // root takes the mark from the group's flags.
    struct MarkingHooks : RecordingHooks {
        void child_action(UiTree& tree, std::size_t container, std::size_t c) override {
            if (container != 0) tree.node(container).input_flags |= 0x81000001;
            RecordingHooks::child_action(tree, container, c);
        }
    } hooks;
    tree.hooks = &hooks;
    point(5, 5);
    frame();
    EXPECT_EQ(tree.node(root).input_flags & kPageBitsMask, 0x81000001u);
    EXPECT_EQ(hooks.actions.front(), (std::pair{group, child}));
    // Without the mark nothing passes.
    tree.hooks = nullptr;
    frame();
    EXPECT_EQ(tree.node(root).input_flags & kPageBitsMask, 0u);
}

}  // namespace dispatch_test
}  // namespace vanto::ui
