#include <gtest/gtest.h>

#include <functional>

#include "controls_fixture.hpp"
#include "support/freed_memory.hpp"
#include "platform/log.hpp"
#include "platform/panic.hpp"
#include "ui/textbox.hpp"

namespace vanto::ui {
namespace widgets_test {

using test::ControlsTest;

std::vector<std::string> child_ids(const UiTree& tree, std::size_t node) {
    std::vector<std::string> ids;
    for (std::size_t c : tree.node(node).children) ids.push_back(tree.node(c).id);
    return ids;
}

class TextButtonTest : public ControlsTest {
protected:
    void configure_button(std::uint32_t n) {
        const auto id = [n](const char* base) { return std::string(base) + std::to_string(n); };
        cfg(id("BASIC_TEXT_BUTTON"), 0, 0, 80, 20);
        cfg(id("BASIC_TEXT_BUTTON_IMAGE"), 0, 0, 80, 20);
        for (const char* piece : {"LEFT", "CENTER", "RIGHT", "LEFT_F", "CENTER_F", "RIGHT_F"})
            cfg(std::string("BASIC_TEXT_BUTTON_IMAGE_") + piece + std::to_string(n), 0, 0, 10, 20, "b.png");
        cfg(id("BASIC_TEXT_BUTTON_IMAGE_TEXTBOX"), 5, 4, 70, 12);
        cfg("TARGET", 100, 200, 120, 20);
    }
};

TEST_F(TextButtonTest, SizeIndexPicksTheNumberOfEveryId) {
    for (const auto& [index, n] : {std::pair{std::size_t{2}, 161u}, std::pair{std::size_t{5}, 191u}}) {
        configure_button(n);
        const std::string s = std::to_string(n);
        log::Capture cap(log::Level::debug);
        const std::size_t b = build_text_button(tree, root, index, 21, "TARGET", "OK");
        EXPECT_FALSE(cap.contains("not found")) << n;
        EXPECT_EQ(tree.node(b).id, "BASIC_TEXT_BUTTON" + s);
        EXPECT_EQ(tree.node(b).numeric_id, 21u);
        const ButtonPayload& p = button_payload(tree, b);
        ASSERT_TRUE(p.text_button());
        EXPECT_EQ(p.behaviour, 1);
        EXPECT_TRUE(p.press_shift);
        EXPECT_EQ(child_ids(tree, *p.normal_group),
                  (std::vector<std::string>{"BASIC_TEXT_BUTTON_IMAGE_LEFT" + s, "BASIC_TEXT_BUTTON_IMAGE_CENTER" + s,
                                            "BASIC_TEXT_BUTTON_IMAGE_RIGHT" + s}));
        EXPECT_EQ(child_ids(tree, *p.pressed_group),
                  (std::vector<std::string>{"BASIC_TEXT_BUTTON_IMAGE_LEFT_F" + s, "BASIC_TEXT_BUTTON_IMAGE_CENTER_F" + s,
                                            "BASIC_TEXT_BUTTON_IMAGE_RIGHT_F" + s}));
        EXPECT_EQ(tree.node(*p.caption).id, "BASIC_TEXT_BUTTON_IMAGE_TEXTBOX" + s);
        EXPECT_EQ(tree.node(*p.caption_anchor).id, "BASIC_TEXT_BUTTON_IMAGE_TEXTBOX" + s);
        EXPECT_EQ(text_box_text(tree, *p.caption), "OK");
        // Brought to the target's place, stretched to its width.
        const UiRect& d = tree.node(b).design_rect;
        EXPECT_FLOAT_EQ(d.left, 100);
        EXPECT_FLOAT_EQ(d.top, 200);
        EXPECT_FLOAT_EQ(d.width, 120);
        EXPECT_EQ(tree.node(root).children.back(), b);
    }
}

TEST_F(TextButtonTest, HeldDownShowsThePressedLookOnePixelOff) {
    configure_button(14);
    const std::size_t b = build_text_button(tree, root, 0, 5, "TARGET", "Go");
    apply_alignment(tree, root);
    const ButtonPayload p = button_payload(tree, b);
    const UiRect rest = tree.node(*p.pressed_group).placed_rect;
    const UiRect caption_rest = tree.node(*p.caption).placed_rect;

    point(110, 205, kButtonHeld);
    frame();
    EXPECT_TRUE(button_payload(tree, b).state);
    EXPECT_FALSE(tree.node(*p.normal_group).visible);
    EXPECT_TRUE(tree.node(*p.pressed_group).visible);
    EXPECT_FLOAT_EQ(tree.node(*p.pressed_group).placed_rect.left, rest.left + 1);
    EXPECT_FLOAT_EQ(tree.node(*p.pressed_group).placed_rect.top, rest.top + 1);
    EXPECT_FLOAT_EQ(tree.node(*p.caption).placed_rect.left, caption_rest.left + 1);
    EXPECT_TRUE(text_box_of(tree, *p.caption).highlight_on);

    frame();  // still held: no second shift
    EXPECT_FLOAT_EQ(tree.node(*p.pressed_group).placed_rect.left, rest.left + 1);

    point(110, 205, kButtonReleased);
    frame();
    EXPECT_FALSE(button_payload(tree, b).state);
    EXPECT_TRUE(tree.node(*p.normal_group).visible);
    EXPECT_FALSE(tree.node(*p.pressed_group).visible);
    EXPECT_FLOAT_EQ(tree.node(*p.pressed_group).placed_rect.left, rest.left);
    EXPECT_FLOAT_EQ(tree.node(*p.caption).placed_rect.top, caption_rest.top);
    // The page sees the click.
    EXPECT_EQ(tree.node(b).input_flags & 0x50u, 0x50u);
}

TEST_F(ControlsTest, SetTextCutsToTheMaximumAndLeavesTheSameTextAlone) {
    make_form(1);
    edit_box_set_text(tree, boxes[0], std::string(300, 'x'));
    EXPECT_EQ(box(0).text, std::string(256, 'x'));
    EXPECT_EQ(box(0).caret_position, 256u);

    edit_box_set_text(tree, boxes[0], "hello");
    box(0).caret_position = 2;
    box(0).scroll_start = 1;
    edit_box_set_text(tree, boxes[0], "hello");
    EXPECT_EQ(box(0).caret_position, 2u);
    EXPECT_EQ(box(0).scroll_start, 1u);

    // Characters, not bytes.
    box(0).max_length = 2;
    edit_box_set_text(tree, boxes[0], "\xED\x95\x9C\xEA\xB8\x80\xEA\xB8\x80");
    EXPECT_EQ(box(0).text, "\xED\x95\x9C\xEA\xB8\x80");
}

TEST_F(ControlsTest, FocusLoadsTheBufferAndBlurEmptiesIt) {
    const std::size_t manager = make_form(2);
    edit_box_set_text(tree, boxes[1], "abc");
    box(1).caret_position = 1;
    edit_manager_focus(tree, manager, 2);
    EXPECT_TRUE(box(1).focused);
    EXPECT_TRUE(tree.editing.active);
    EXPECT_EQ(to_utf8(tree.editing.characters), "abc");
    EXPECT_EQ(tree.editing.caret, 1u);
    EXPECT_TRUE(tree.node(*box(1).caret).visible);
    EXPECT_EQ(edit_manager_payload(tree, manager).tab_counter, 2u);

    // The buffer is owned: another box cannot take it without a blur.
    focus_edit_box(tree, boxes[0]);
    EXPECT_FALSE(box(0).focused);

    edit_manager_blur(tree, manager);
    EXPECT_FALSE(box(1).focused);
    EXPECT_FALSE(tree.editing.active);
    EXPECT_TRUE(tree.editing.characters.empty());
    EXPECT_FALSE(tree.node(*box(1).caret).visible);
    EXPECT_EQ(edit_manager_payload(tree, manager).focused, boxes[1]);
}

// Setting a box's text (a password, say) leaves no copy of the old or the new
// text in memory given back, whether the text changed or not.
TEST_F(ControlsTest, SettingATextLeavesNoCopyBehind) {
    if (!test::FreedMemoryScan::available()) GTEST_SKIP() << "needs the address sanitizer's allocator hooks";
    const std::size_t manager = make_form(2);
    edit_manager_focus(tree, manager, 1);
    // Longer than a string's inline buffer, so every copy is a heap block.
    static const std::string first = "first-secret-password-1", second = "second-secret-password-2";
    static const std::string first32 = test::utf32_bytes(U"first-secret-password-1");
    static const std::string second32 = test::utf32_bytes(U"second-secret-password-2");
    edit_box_set_text(tree, boxes[0], first);
    {
        const std::vector<std::string> patterns{first, first32};
        test::FreedMemoryScan scan(patterns);
        edit_box_set_text(tree, boxes[0], first);   // unchanged
        edit_box_set_text(tree, boxes[0], second);  // replaces the first
        EXPECT_EQ(scan.hits(), 0);
    }
    {
        const std::vector<std::string> patterns{second, second32};
        test::FreedMemoryScan scan(patterns);
        edit_box_set_text(tree, boxes[1], second);  // not focused
        edit_box_set_text(tree, boxes[1], "");
        edit_box_empty(tree, boxes[0]);
        EXPECT_EQ(scan.hits(), 0);
    }
}

// Emptying a box that does not own the typing buffer leaves the focused
// box's typing alone.
TEST_F(ControlsTest, EmptyingAnotherBoxKeepsTheTyping) {
    const std::size_t manager = make_form(2);
    edit_manager_focus(tree, manager, 1);
    insert_typed_chars(tree.editing, {U'x', U'y'});
    edit_box_set_text(tree, boxes[1], "old");
    edit_box_empty(tree, boxes[1]);
    EXPECT_EQ(to_utf8(tree.editing.characters), "xy");
    EXPECT_EQ(tree.editing.caret, 2u);
    EXPECT_EQ(edit_box_payload(tree, boxes[1]).text, "");
    edit_box_empty(tree, boxes[0]);
    EXPECT_TRUE(tree.editing.characters.empty());
}

// The frame's two one-frame edit flags: a box gained the focus, and the
// program (not the typing) changed the focused box's text; and the focused box
// the tree keeps through every focus change (-1: none).
TEST_F(ControlsTest, EditFlagsMarkFocusAndProgramText) {
    const std::size_t manager = make_form(2);
    struct Step {
        const char* what;
        std::function<void()> run;
        bool focused, program_text;
        int focused_box;
    };
    const std::vector<Step> steps = {
        {"text of an unfocused box", [&] { edit_box_set_text(tree, boxes[0], "abc"); }, false, false, -1},
        {"focus", [&] { edit_manager_focus(tree, manager, 1); }, true, false, 0},
        {"focus held already", [&] { focus_edit_box(tree, boxes[0]); }, false, false, 0},
        {"another box cannot take it", [&] { focus_edit_box(tree, boxes[1]); }, false, false, 0},
        {"blur of a box without the focus", [&] { edit_box_blur(tree, boxes[1]); }, false, false, 0},
        {"text of the focused box", [&] { edit_box_set_text(tree, boxes[0], "abcd"); }, false, true, 0},
        {"the same text again", [&] { edit_box_set_text(tree, boxes[0], "abcd"); }, false, false, 0},
        {"typing", [&] { insert_typed_chars(tree.editing, {U'e'}); }, false, false, 0},
        {"emptied while focused", [&] { edit_box_empty(tree, boxes[0]); }, false, true, 0},
        {"emptied unfocused", [&] { edit_box_empty(tree, boxes[1]); }, false, false, 0},
        {"next field", [&] { edit_manager_next_field(tree, manager); }, true, false, 1},
        {"blur", [&] { edit_manager_blur(tree, manager); }, false, false, -1},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.what);
        tree.edit_box_focused = false;
        tree.text_changed_by_program = false;
        st.run();
        EXPECT_EQ(tree.edit_box_focused, st.focused);
        EXPECT_EQ(tree.text_changed_by_program, st.program_text);
        const std::optional<std::size_t> want =
            st.focused_box < 0 ? std::nullopt : std::optional(boxes[static_cast<std::size_t>(st.focused_box)]);
        EXPECT_EQ(tree.focused_box, want);
    }
}

TEST_F(ControlsTest, NextFieldSkipsHiddenBoxes) {
    const std::size_t manager = make_form(3);
    edit_manager_focus(tree, manager, 1);
    tree.node(boxes[1]).visible = false;
    edit_manager_next_field(tree, manager);
    EXPECT_TRUE(box(2).focused);
    EXPECT_FALSE(box(0).focused);
    EXPECT_EQ(edit_manager_payload(tree, manager).focused, boxes[2]);
    // From the last field it wraps to the first.
    edit_manager_next_field(tree, manager);
    EXPECT_TRUE(box(0).focused);
}

TEST_F(ControlsTest, NextFieldWithOneBoxOnlyCounts) {
    const std::size_t manager = make_form(1);
    edit_manager_focus(tree, manager, 1);
    edit_manager_next_field(tree, manager);
    EXPECT_EQ(edit_manager_payload(tree, manager).tab_counter, 2u);
    EXPECT_TRUE(box(0).focused);
}

TEST_F(ControlsTest, ViewScrollsToKeepTheCaretInSight) {
    make_form(1, 102);  // 100 px for the text: 16 characters of 6 px
    const std::string text = "abcdefghijklmnopqrst";  // 20 characters, 120 px
    struct Case {
        const char* name;
        std::size_t start_before, caret;
        std::size_t start, visible_chars;
        float caret_offset;
    } cases[] = {
        {"caret at the end", 0, 20, 4, 16, 96},
        {"caret near the end scrolls further", 0, 18, 4, 16, 84},
        {"caret back at 3 scrolls home", 4, 3, 0, 16, 18},
        {"caret before the start, past 6", 15, 10, 3, 16, 42},
        {"fits: nothing moves", 0, 10, 0, 16, 60},
    };
    for (const auto& c : cases) {
        box(0).shown_text = text;
        box(0).scroll_start = c.start_before;
        box(0).caret_position = c.caret;
        update_edit_box_view(tree, boxes[0]);
        EXPECT_EQ(box(0).scroll_start, c.start) << c.name;
        EXPECT_EQ(char_count(box(0).visible_text), c.visible_chars) << c.name;
        EXPECT_EQ(box(0).visible_text, text.substr(c.start, c.visible_chars)) << c.name;
        EXPECT_FLOAT_EQ(box(0).caret_offset, c.caret_offset) << c.name;
    }
}

TEST_F(ControlsTest, CaretFollowsTheTextByAlignment) {
    make_form(1, 102);
    const UiRect placed = tree.node(boxes[0]).placed_rect;
    for (const auto& [alignment, x] : {std::pair{0u, placed.left}, std::pair{1u, placed.left + (102 - 18) * 0.5f},
                                       std::pair{2u, placed.right - 18}}) {
        box(0).alignment = alignment;
        box(0).shown_text = "abc";
        box(0).caret_position = 3;
        update_edit_box_view(tree, boxes[0]);
        place_edit_caret(tree, boxes[0]);
        EXPECT_FLOAT_EQ(box(0).text_x, x) << alignment;
        EXPECT_FLOAT_EQ(box(0).text_y, placed.top + 2) << alignment;
        EXPECT_FLOAT_EQ(tree.node(*box(0).caret).placed_rect.left, x + 18) << alignment;
        EXPECT_FLOAT_EQ(tree.node(*box(0).caret).placed_rect.width, 2) << alignment;
    }
}

TEST_F(ControlsTest, CommitKeepsTheOldTextWhenTheTypingIsTooLong) {
    const std::size_t manager = make_form(1, 102, 4);
    edit_box_set_text(tree, boxes[0], "abc");
    edit_manager_focus(tree, manager, 1);
    edit_state_set_text(tree.editing, "abcdef");
    commit_focused_edit_box(tree);
    EXPECT_EQ(box(0).text, "abc");
    EXPECT_FALSE(box(0).focused);
    EXPECT_FALSE(tree.editing.active);

    edit_manager_focus(tree, manager, 1);
    edit_state_set_text(tree.editing, "wxyz");
    tree.editing.composition = "q";
    commit_focused_edit_box(tree);
    EXPECT_EQ(box(0).text, "wxyz");
    EXPECT_TRUE(tree.editing.composition.empty());
}

TEST_F(ControlsTest, ShownTextOfAnAccountField) {
    const std::size_t manager = make_form(2);
    edit_box_set_text(tree, boxes[0], "stored");
    edit_box_set_text(tree, boxes[1], "pass");
    EXPECT_EQ(edit_box_shown_text(tree, manager, 2, true, true), "\xE2\x97\x8F\xE2\x97\x8F\xE2\x97\x8F\xE2\x97\x8F");
    edit_manager_focus(tree, manager, 1);
    tree.editing.characters.push_back('!');
    tree.editing.caret = 7;
    tree.editing.composition = "c";
    EXPECT_EQ(edit_box_shown_text(tree, manager, 1, false, true), "stored!c");
    EXPECT_EQ(edit_box_shown_text(tree, manager, 1, false, false), "stored");
    EXPECT_EQ(edit_box_shown_text(tree, manager, 9, false, true), "");
}

TEST_F(ControlsTest, CaretBlinksFromThreeToSixTenths) {
    const std::size_t manager = make_form(1);
    edit_manager_focus(tree, manager, 1);
    tree.input.frame_time = 0.25f;
    const std::size_t caret = *box(0).caret;
    std::vector<bool> drawn;
    for (int i = 0; i < 6; ++i) {
        frame();
        UiDrawList list;
        draw_control_tree(tree, root, list);
        drawn.push_back(std::any_of(list.begin(), list.end(), [](const UiDrawCmd& c) {
            const auto* image = std::get_if<ImageCmd>(&c);
            return image && image->name == "caret.png";
        }));
    }
    // Timer 0.25, 0.5, 0.75 (reset to 0), 0.25, 0.5, 0.75.
    EXPECT_EQ(drawn, (std::vector<bool>{false, true, false, false, true, false}));
    EXPECT_FLOAT_EQ(std::get<CaretPayload>(tree.node(caret).kind).blink_timer, 0);
}

TEST_F(ControlsTest, WrongKindsEndTheProgram) {
    const std::size_t plain = tree.append(PlainControl{});
    auto message = [](auto&& call) {
        try {
            call();
        } catch (const PanicUnwind& p) {
            return p.message;
        }
        return std::string("no panic");
    };
    const auto quiet = set_panic_hook([](std::string_view, std::string_view) {});
    EXPECT_EQ(message([&] { button_set_state(tree, plain, true); }), "not a button");
    EXPECT_EQ(message([&] { edit_box_set_text(tree, plain, "x"); }), "not an edit box");
    EXPECT_EQ(message([&] { edit_manager_next_field(tree, plain); }), "not an edit manager");
    const std::string two[] = {"A", "B"};
    EXPECT_NE(message([&] { add_three_piece_bar(tree, root, two); }), "no panic");
    set_panic_hook(quiet);
}

std::vector<std::pair<std::string, std::uint16_t>> children_of(const UiTree& tree, std::size_t node) {
    std::vector<std::pair<std::string, std::uint16_t>> out;
    for (std::size_t c : tree.node(node).children) out.emplace_back(tree.node(c).id, tree.node(c).layout_flags);
    return out;
}

TEST_F(ControlsTest, OuterWindowFrame) {
    for (const char* id : {"OUTER_WINDOW_TITLE", "OUTER_WINDOW_TITLE_LEFT", "OUTER_WINDOW_TITLE_MID",
                           "OUTER_WINDOW_TITLE_RIGHT", "OUTER_WINDOW_TEXTBOX", "OUTER_WINDOW_BODY",
                           "OUTER_WINDOW_BODY_LEFT", "OUTER_WINDOW_BODY_UP", "OUTER_WINDOW_BODY_MAIN",
                           "OUTER_WINDOW_BODY_DOWN", "OUTER_WINDOW_BODY_RIGHT"})
        cfg(id, 0, 0, 100, 20);
    cfg("WIN", 0, 0, 100, 100);
    cfg("LOGIN_TARGET", 250, 150, 300, 200);
    WindowPayload payload;
    payload.page_kind = 5;
    const std::size_t window = tree.append(payload);
    configure_control(tree, window, std::nullopt, "WIN", ALIGN_TOP, 5);
    build_outer_window(tree, window, "LOGIN_TARGET", "LOGIN_PAGE");
    const auto& w = std::get<WindowPayload>(tree.node(window).kind);
    EXPECT_TRUE(w.framed);
    ASSERT_TRUE(w.title && w.title_text);
    EXPECT_EQ(tree.node(*w.title).numeric_id, 1u);
    EXPECT_EQ(text_box_text(tree, *w.title_text), "LOGIN_PAGE");
    EXPECT_EQ(text_box_of(tree, *w.title_text).paragraphs.at(0).colour, kTitleColour);
    EXPECT_EQ(children_of(tree, *w.title),
              (std::vector<std::pair<std::string, std::uint16_t>>{{"OUTER_WINDOW_TITLE_LEFT", 4},
                                                                  {"OUTER_WINDOW_TITLE_MID", 0x20},
                                                                  {"OUTER_WINDOW_TITLE_RIGHT", 1},
                                                                  {"OUTER_WINDOW_TEXTBOX", 0x20}}));
    const std::size_t body = tree.node(window).children.at(1);
    EXPECT_EQ(tree.node(body).numeric_id, 4u);
    EXPECT_EQ(children_of(tree, body),
              (std::vector<std::pair<std::string, std::uint16_t>>{{"OUTER_WINDOW_BODY_LEFT", 0x40},
                                                                  {"OUTER_WINDOW_BODY_UP", 0x20},
                                                                  {"OUTER_WINDOW_BODY_MAIN", 0x60},
                                                                  {"OUTER_WINDOW_BODY_DOWN", 0x28},
                                                                  {"OUTER_WINDOW_BODY_RIGHT", 0x41}}));
    const UiRect& d = tree.node(window).design_rect;
    EXPECT_FLOAT_EQ(d.left, 250);
    EXPECT_FLOAT_EQ(d.top, 150);

    // A missing target brings the composite to nothing.
    const std::size_t frame_node = tree.append(GroupControl{});
    configure_control(tree, frame_node, std::nullopt, "WIN", SIZE_X | SIZE_Y, 0);
    log::Capture cap(log::Level::warn);
    add_frame_controls(tree, frame_node, "OUTER_WINDOW_BODY_MAIN",
                       std::array<std::string_view, 4>{"L", "R", "T", "B"}, "NO_SUCH_TARGET");
    EXPECT_TRUE(cap.contains("[INTERFACE] L not found"));
    EXPECT_EQ(children_of(tree, frame_node).size(), 5u);
    EXPECT_EQ(tree.node(tree.node(frame_node).children[0]).layout_flags, 0x60);
    EXPECT_FLOAT_EQ(tree.node(frame_node).design_rect.width, 0);
    EXPECT_FLOAT_EQ(tree.node(frame_node).design_rect.height, 0);
}

TEST(ClubDialogTest, AnyFieldAwayFromRestMeansOpen) {
    EXPECT_FALSE(control_has_modal_state(ClubWindowState{}));
    ClubWindowState s;
    s.first = 0;
    EXPECT_TRUE(control_has_modal_state(s));
    s = {};
    s.node = 3;
    EXPECT_TRUE(control_has_modal_state(s));
    s = {};
    s.flag = 1;
    EXPECT_TRUE(control_has_modal_state(s));
    s = {};
    s.mode = 0;
    EXPECT_TRUE(control_has_modal_state(s));
    s = {};
    s.count = 1;
    EXPECT_TRUE(control_has_modal_state(s));
    s = {};
    s.second_flag = 1;
    EXPECT_TRUE(control_has_modal_state(s));
}

}  // namespace widgets_test
}  // namespace vanto::ui
