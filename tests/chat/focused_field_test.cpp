// Which text field the input method follows: the chat line first, then the
// friends add box, then the edited macro row.
#include "chat/focused_field.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "chat/chat_macro.hpp"
#include "club/club_feature.hpp"
#include "club/club_layout.hpp"
#include "game/club_text_field.hpp"
#include "game/game_state.hpp"
#include "hud/hud.hpp"
#include "social/social.hpp"
#include "ui/edit_state.hpp"
#include "ui/keypad_layout.hpp"
#include "ui/window_layouts.hpp"

namespace vanto::chat {
namespace {

struct FieldFriends final : social::FriendAddBox {
    bool focused = false;
    bool add_box_focused() const override { return focused; }
    ui::UiRect add_box_rect(std::uint32_t, std::uint32_t) const override { return ui::xywh(100, 200, 300, 40); }
};

struct FocusedField : ::testing::Test {
    std::unique_ptr<game::GameState> owned = std::make_unique<game::GameState>();
    game::GameState& state = *owned;
    FieldFriends friends;
    ui::EditState edit;
    ChatScreen screen{1280, 720, std::nullopt, nullptr};
    hud::HudView view;

    FocusedField() { state.services.offer<social::FriendAddBox>(&friends, "social"); }
    std::optional<ui::UiRect> field() { return focused_text_field_rect(state, screen, view); }
};

TEST_F(FocusedField, TheCandidatesAnswerInTheirOrder) {
    struct Case {
        const char* what;
        bool chat, friends, macro, touch;
        int expect;  // 0 none, 1 chat, 2 friends, 3 macro
    };
    const Case cases[] = {
        {"nothing", false, false, false, false, 0},
        {"chat over friends", true, true, false, false, 1},
        {"chat over the macro row", true, false, true, false, 1},
        {"friends", false, true, false, false, 2},
        {"friends over the macro row", false, true, true, false, 2},
        {"the macro row", false, false, true, false, 3},
        {"the touch chat", true, false, false, true, 1},
        {"the touch macro row", false, false, true, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        state.settings.touch_layout = c.touch;
        state.chat.open = c.chat;
        state.chat.editing = c.chat;
        friends.focused = c.friends;
        state.settings.chat_macros.open = c.macro;
        state.settings.chat_macros.editing.reset();
        if (c.macro) state.settings.chat_macros.editing = 4;
        const auto got = field();
        switch (c.expect) {
            case 0: EXPECT_FALSE(got); break;
            case 1: {
                ASSERT_TRUE(got);
                const auto want = chat_panel_rect(state, screen, view);
                ASSERT_TRUE(want);
                EXPECT_FLOAT_EQ(got->left, want->left);
                EXPECT_FLOAT_EQ(got->top, want->top);
                break;
            }
            case 2:
                ASSERT_TRUE(got);
                EXPECT_FLOAT_EQ(got->top, 200);
                break;
            case 3: {
                ASSERT_TRUE(got);
                const ui::UiRect want = macro_edit_box(chat_macro_window_layout(1280, 720, c.touch), 4);
                EXPECT_FLOAT_EQ(got->left, want.left);
                EXPECT_FLOAT_EQ(got->top, want.top);
                EXPECT_FLOAT_EQ(got->width, want.width);
                break;
            }
        }
    }
}

TEST_F(FocusedField, AnOpenMacroWindowWithNoRowEditedIsNoField) {
    state.settings.chat_macros.open = true;
    EXPECT_FALSE(field());
}

struct FieldLockerKeypad final : ui::LockerKeypadField {
    bool open = false;
    bool keypad_open() const override { return open; }
};

// The locker's keypad answers after the chat line, the friends box and the
// macro row, and only in the pointer layout, with the value field of the
// pointer layout's keypad.
TEST_F(FocusedField, TheLockerKeypadAnswersInThePointerLayoutOnly) {
    FieldLockerKeypad keypad;
    state.services.offer<ui::LockerKeypadField>(&keypad, "commerce");
    const ui::UiRect value = ui::locker_amount_dialog_layout(1280, 720, false).value_field;
    struct Case {
        const char* what;
        bool open, touch, chat, friends;
        bool keypad;  // the answer is the keypad's value field
    };
    const Case cases[] = {
        {"closed", false, false, false, false, false},
        {"open", true, false, false, false, true},
        {"open on the touch layout", true, true, false, false, false},
        {"the chat line first", true, false, true, false, false},
        {"the friends box first", true, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        keypad.open = c.open;
        state.settings.touch_layout = c.touch;
        state.chat.open = state.chat.editing = c.chat;
        friends.focused = c.friends;
        const auto got = field();
        const bool is_keypad = got && got->left == value.left && got->top == value.top &&
                               got->width == value.width && got->height == value.height;
        EXPECT_EQ(is_keypad, c.keypad);
        if (!c.keypad && !c.chat && !c.friends) EXPECT_FALSE(got);
    }
}

// The club's boxes answer by the club's focus value: the window's notice, the
// create-club name dialog (295 x 110) or the question's text box (280 x 130),
// both near the top in the touch layout; any other value is no club box. The
// chat line and the friends box come first.
TEST_F(FocusedField, TheClubsFocusedBoxAnswersByItsFocusValue) {
    club::ClubFeature club;
    state.services.offer<game::ClubTextField>(&club, "club");
    club::ClubState& c = club.state();
    struct Case {
        const char* what;
        std::uint8_t focus;
        int expect;  // 0 none, 1 the window's notice, 2 the name dialog's box, 3 the question's box
    };
    const Case cases[] = {
        {"the notice", club::kFocusNotice, 1},     {"the club name", club::kFocusClubName, 2},
        {"the question", club::kFocusQuestion, 3}, {"an unknown value", 3, 0},
        {"no focus", club::kNoTextFocus, 0},
    };
    for (const bool touch : {false, true}) {
        state.settings.touch_layout = touch;
        for (const Case& k : cases) {
            SCOPED_TRACE(::testing::Message() << k.what << (touch ? " touch" : " pointer"));
            c.text_focus = k.focus;
            std::optional<ui::UiRect> want;
            switch (k.expect) {
                case 1: want = club::club_window_layout(state, c, 1280, 720).list_area; break;
                case 2: want = ui::compute_modal_dialog_rect(1280, 720, touch, 295, 110, touch).input; break;
                case 3: want = ui::compute_modal_dialog_rect(1280, 720, touch, 280, 130, touch).input; break;
                default: break;
            }
            const auto got = field();
            ASSERT_EQ(got.has_value(), want.has_value());
            if (!want) continue;
            EXPECT_FLOAT_EQ(got->left, want->left);
            EXPECT_FLOAT_EQ(got->top, want->top);
            EXPECT_FLOAT_EQ(got->width, want->width);
            EXPECT_FLOAT_EQ(got->height, want->height);
        }
    }
    // The chat line and then the friends box win over a focused club box.
    state.settings.touch_layout = false;
    c.text_focus = club::kFocusQuestion;
    friends.focused = true;
    ASSERT_TRUE(field());
    EXPECT_FLOAT_EQ(field()->top, 200);
    state.chat.open = state.chat.editing = true;
    EXPECT_EQ(field()->top, chat_panel_rect(state, screen, view)->top);
}

}  // namespace
}  // namespace vanto::chat
