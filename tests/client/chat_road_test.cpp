// The chat line and the chat macros through the program's own road: keys and
// typed text go through the window events, the lines reach the loopback peer.
#include <gtest/gtest.h>

#include <SDL2/SDL_scancode.h>

#include <fstream>
#include <string>

#include "chat/chat.hpp"
#include "chat/chat_macro.hpp"
#include "client/frame_road.hpp"
#include "game/step.hpp"
#include "hud/hud_panels.hpp"

namespace vanto::client {
namespace chat_road_test {

constexpr std::uint32_t kChatType = 2992;

class ChatRoad : public FrameRoad {
protected:
    // The macros the program reads at the entry.
    void macros(std::string_view text) {
        std::ofstream out(dir.path() / "vanto_chatmacro.txt", std::ios::binary);
        out << text;
    }
    game::ChatMacroState& macro_state() { return state().settings.chat_macros; }
    void hold(int scancode) { send(platform::event::KeyboardInput{scancode, platform::ElementState::pressed, false}); }
    void let_go(int scancode) {
        send(platform::event::KeyboardInput{scancode, platform::ElementState::released, false});
    }
    std::size_t chats() { return received(kChatType); }
    std::string last_chat_text() {
        const auto all = peer.received_of(test::PeerRole::game, kChatType);
        if (all.empty()) return {};
        std::string out;
        for (std::size_t i = 46; i < all.back().size() && all.back()[i] != 0; ++i) out += char(all.back()[i]);
        return out;
    }
    std::uint32_t last_chat_kind() {
        const auto all = peer.received_of(test::PeerRole::game, kChatType);
        return all.empty() ? 0 : all.back()[8];
    }
    bool wait_chats(std::size_t n) { return redraw_until([&] { return chats() >= n; }, 50); }
    std::uint32_t W() const { return interface_size()[0]; }
    std::uint32_t H() const { return interface_size()[1]; }
};

TEST_F(ChatRoad, EnterTypesALineAndEnterSendsIt) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
    EXPECT_FALSE(game::text_entry_has_keyboard(state()));
    key(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(state().chat.editing);
    EXPECT_TRUE(game::text_entry_has_keyboard(state()));
    type("/s hello there");
    key(SDL_SCANCODE_RETURN);
    EXPECT_FALSE(state().chat.editing);
    EXPECT_FALSE(game::text_entry_has_keyboard(state()));
    ASSERT_TRUE(wait_chats(1));
    EXPECT_EQ(last_chat_text(), "hello there");
    EXPECT_EQ(last_chat_kind(), game::kNearbyChannel);
    ASSERT_FALSE(state().chat.lines.empty());
    EXPECT_EQ(state().chat.lines.back().text, "[" + state().own_actor.label + "]  hello there");
    // A refused line stays as the unsent text; Escape ends typing.
    key(SDL_SCANCODE_RETURN);
    type("#party?");
    key(SDL_SCANCODE_RETURN);
    EXPECT_EQ(state().chat.lines.back().text, "[System] You are not in a party.");
    EXPECT_EQ(state().chat.unsent_text, "#party?");
    key(SDL_SCANCODE_RETURN);
    key(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(state().chat.editing);
    EXPECT_EQ(state().chat.unsent_text, "#party?");
}

TEST_F(ChatRoad, AltAndADigitSendTheFirstMacroOfTheFrameOnNearby) {
    macros("Hello!\r\nsecond\r\nthird\r\n  hi  \r\n");
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
    const auto whisper_channel = [&] {
        key(SDL_SCANCODE_RETURN);
        type("/w");
        key(SDL_SCANCODE_RETURN);
        ASSERT_EQ(state().chat.channel, game::kWhisperChannel);
    };
    ASSERT_NO_FATAL_FAILURE(whisper_channel());
    hold(SDL_SCANCODE_LALT);
    hold(SDL_SCANCODE_1);
    hold(SDL_SCANCODE_3);
    redraw();
    let_go(SDL_SCANCODE_1);
    let_go(SDL_SCANCODE_3);
    ASSERT_TRUE(wait_chats(1));
    for (int i = 0; i < 5; ++i) redraw();
    EXPECT_EQ(chats(), 1u);
    EXPECT_EQ(last_chat_text(), "Hello!");
    EXPECT_EQ(last_chat_kind(), game::kNearbyChannel);
    EXPECT_EQ(state().chat.channel, game::kNearbyChannel);
    // Alt held alone: nothing more goes.
    redraw();
    let_go(SDL_SCANCODE_LALT);
    redraw();
    EXPECT_EQ(chats(), 1u);
    // A padded plain macro goes out bare on Nearby from the whisper channel.
    ASSERT_NO_FATAL_FAILURE(whisper_channel());
    hold(SDL_SCANCODE_RALT);
    key(SDL_SCANCODE_4);
    let_go(SDL_SCANCODE_RALT);
    ASSERT_TRUE(wait_chats(2));
    EXPECT_EQ(last_chat_text(), "hi");
    EXPECT_EQ(last_chat_kind(), game::kNearbyChannel);
}

TEST_F(ChatRoad, AltHeldKeepsTheDigitsFromTheQuickSlots) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
    // The digit with Alt reaches no later step: the working copy the quick
    // slots read has it up.
    bool digit_seen = false;
    stage_frame()->frame().set_input_handler(hud::InputSlot::quick_slot_keys, [&](hud::FramePass& pass, const ui::FrameInput&) {
        digit_seen = digit_seen || ui::key_pressed(pass.working, 2);
        return false;
    });
    hold(SDL_SCANCODE_LALT);
    key(SDL_SCANCODE_1);
    let_go(SDL_SCANCODE_LALT);
    redraw();
    EXPECT_FALSE(digit_seen);
    key(SDL_SCANCODE_1);
    EXPECT_TRUE(digit_seen);
}

TEST_F(ChatRoad, AltAndADigitSendWhileTypingButJDoesNotOpenTheWindow) {
    macros("one\r\ntwo\r\n");
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
    key(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(state().chat.editing);
    hold(SDL_SCANCODE_LALT);
    key(SDL_SCANCODE_2);
    let_go(SDL_SCANCODE_LALT);
    ASSERT_TRUE(wait_chats(1));
    EXPECT_EQ(last_chat_text(), "two");
    key(SDL_SCANCODE_J);
    EXPECT_FALSE(macro_state().open);
    key(SDL_SCANCODE_ESCAPE);
    ASSERT_FALSE(state().chat.editing);
    key(SDL_SCANCODE_J);
    EXPECT_TRUE(macro_state().open);
    // The window takes the frame's keys: Escape closes it.
    key(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(macro_state().open);
}

TEST_F(ChatRoad, TheGameMenusMacroEntryOpensTheWindowAndARowIsEditedByKeys) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
    hud::GameMenuState& menu = stage_frame()->find<hud::GameMenu>()->state();
    click(hud::menu_button_rect(stage_frame()->hud_view(), W(), H()));
    ASSERT_TRUE(menu.open);
    std::size_t cell = 0;
    for (std::size_t i = 0; i < hud::kMenuEntryCount; ++i)
        if (hud::kMenuEntries[i].action == hud::MenuAction::macro) cell = i;
    click(hud::menu_cell_rect(W(), H(), cell, menu.scroll));
    ASSERT_TRUE(macro_state().open);
    EXPECT_EQ(macro_state().edit[0], "Hello!");
    const chat::ChatMacroLayout l = chat::chat_macro_window_layout(W(), H(), false);
    click(chat::macro_edit_box(l, 3));
    ASSERT_EQ(macro_state().editing, 3u);
    EXPECT_TRUE(game::text_entry_has_keyboard(state()));
    type(" and more");
    key(SDL_SCANCODE_RETURN);
    EXPECT_EQ(macro_state().editing, 4u);
    click(l.ok_button);
    EXPECT_FALSE(macro_state().open);
    EXPECT_EQ(macro_state().live[3], "Thanks! and more");
    std::ifstream in(dir.path() / "vanto_chatmacro.txt", std::ios::binary);
    std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(file, "Hello!\r\n/p Party up?\r\n@Mira hi\r\nThanks! and more\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
}

TEST_F(ChatRoad, MacroWindowPictures) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
    key(SDL_SCANCODE_J);
    ASSERT_TRUE(macro_state().open);
    const chat::ChatMacroLayout l = chat::chat_macro_window_layout(W(), H(), false);
    click(chat::macro_edit_box(l, 1));
    type(" now");
    send(platform::event::CursorMoved{(l.ok_button.left + 20) * scale(), (l.ok_button.top + 10) * scale()});
    redraw();
    EXPECT_EQ(macro_state().last_pointer[0], l.ok_button.left + 20);
    expect_frame_picture("chat_macro_window_pointer.png");
}

TEST_F(ChatRoad, MacroWindowPictureTouch) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn(true, 1280, 720));
    hud::GameMenuState& menu = stage_frame()->find<hud::GameMenu>()->state();
    tap(hud::menu_button_rect(stage_frame()->hud_view(), W(), H()));
    ASSERT_TRUE(menu.open);
    std::size_t cell = 0;
    for (std::size_t i = 0; i < hud::kMenuEntryCount; ++i)
        if (hud::kMenuEntries[i].action == hud::MenuAction::macro) cell = i;
    tap(hud::menu_cell_rect(W(), H(), cell, menu.scroll));
    ASSERT_TRUE(macro_state().open);
    expect_frame_picture("chat_macro_window_touch.png");
}

}  // namespace chat_road_test
}  // namespace vanto::client
