// The chat line and the chat macros through the program's own road: keys and
// typed text go through the window events, the lines reach the loopback peer.
#include <gtest/gtest.h>

#include <SDL2/SDL_scancode.h>

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "chat/chat.hpp"
#include "chat/chat_layout.hpp"
#include "chat/chat_macro.hpp"
#include "chat/chat_window.hpp"
#include "sample/sample_tooltip.hpp"
#include "support/chat_messages.hpp"
#include "support/friend_messages.hpp"
#include "support/world_messages.hpp"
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
    bool wait_chats(std::size_t n) { return redraw_until([&] { return chats() >= n; }); }
    std::uint32_t W() const { return interface_size()[0]; }
    std::uint32_t H() const { return interface_size()[1]; }
    chat::ChatFeature& feature() { return *state().services.find<chat::ChatFeature>(); }
    chat::ChatWindowLayout layout() {
        return chat::chat_window_layout(state(), chat::ChatScreen{W(), H(), std::nullopt, nullptr});
    }
    // Lines from the server, waited for in the log.
    void receive(const std::vector<test::PeerBytes>& messages) {
        const std::size_t before = state().chat.lines.size();
        for (const auto& m : messages) peer.send(test::PeerRole::game, m);
        ASSERT_TRUE(redraw_until([&] { return state().chat.lines.size() >= before + messages.size(); }));
    }
    // The row of the list that shows the log line whose text has `part`.
    std::optional<ui::UiRect> row_of(std::string_view part) {
        const chat::ChatWindowLayout l = layout();
        for (const chat::ChatRow& r : chat::layout_chat_rows(state(), *client->fonts, l.message_list, l.row_height,
                                                             12, false))
            if (state().chat.lines[r.line].text.find(part) != std::string::npos) return r.rect;
        return std::nullopt;
    }
    void wheel(float x, float y, int notches) {
        send(platform::event::CursorMoved{x * scale(), y * scale()});
        send(platform::event::MouseWheel{0.0f, static_cast<float>(notches)});
        redraw();
    }
    std::string last_line() { return state().chat.lines.empty() ? std::string() : state().chat.lines.back().text; }
};

TEST_F(ChatRoad, EnterTypesALineAndEnterSendsIt) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
    EXPECT_FALSE(game::text_entry_has_keyboard(state()));
    key(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(state().chat.editing);
    EXPECT_TRUE(state().chat.open);
    EXPECT_TRUE(game::text_entry_has_keyboard(state()));
    type("/s hello there");
    key(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(wait_chats(1));
    EXPECT_EQ(last_chat_text(), "hello there");
    EXPECT_EQ(last_chat_kind(), game::kNearbyChannel);
    ASSERT_FALSE(state().chat.lines.empty());
    EXPECT_EQ(state().chat.lines.back().text, "[" + state().own_actor.label + "]  hello there");
    // The window stays open and typing goes on with an empty line.
    EXPECT_TRUE(state().chat.editing);
    EXPECT_TRUE(stage->tree.editing.characters.empty());
    // A refused line stays in the input and typing goes on; Escape closes
    // the chat and keeps it as the unsent text.
    type("#party?");
    key(SDL_SCANCODE_RETURN);
    EXPECT_EQ(state().chat.lines.back().text, "[System] You are not in a party.");
    EXPECT_TRUE(state().chat.editing);
    EXPECT_EQ(ui::to_utf8(stage->tree.editing.characters), "#party?");
    key(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(state().chat.editing);
    EXPECT_FALSE(state().chat.open);
    EXPECT_EQ(state().chat.unsent_text, "#party?");
}

TEST_F(ChatRoad, AltAndADigitSendTheFirstMacroOfTheFrameOnNearby) {
    macros("Hello!\r\nsecond\r\nthird\r\n  hi  \r\n");
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
    const auto whisper_channel = [&] {
        if (!state().chat.editing) key(SDL_SCANCODE_RETURN);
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

TEST_F(ChatRoad, TheGameMenusChatEntryOpensTheWindowWithoutTyping) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
    ASSERT_NO_FATAL_FAILURE(receive({test::chat::chat_line(3, "Kell", "one"), test::chat::chat_line(3, "Kell", "two")}));
    EXPECT_EQ(state().chat.unread, 2u);
    hud::GameMenuState& menu = stage_frame()->find<hud::GameMenu>()->state();
    click(hud::menu_button_rect(stage_frame()->hud_view(), W(), H()));
    ASSERT_TRUE(menu.open);
    std::size_t cell = 0;
    for (std::size_t i = 0; i < hud::kMenuEntryCount; ++i)
        if (hud::kMenuEntries[i].action == hud::MenuAction::chat) cell = i;
    click(hud::menu_cell_rect(W(), H(), cell, menu.scroll));
    EXPECT_TRUE(state().chat.open);
    EXPECT_FALSE(state().chat.editing);
    EXPECT_EQ(state().chat.unread, 0u);
    // The party finder's button steps aside while the window is open.
    EXPECT_FALSE(hud::party_finder_button_rect(stage_frame()->hud_view(), W(), H()));
    // A click on the input box starts typing; a line of spaces closes the chat.
    click(layout().input_box);
    ASSERT_TRUE(state().chat.editing);
    type("   ");
    key(SDL_SCANCODE_RETURN);
    EXPECT_FALSE(state().chat.open);
    EXPECT_EQ(chats(), 0u);
}

TEST_F(ChatRoad, TheChatButtonOpensTheWindowTypingAndTheWheelScrollsThreeLinesANotch) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
    std::vector<test::PeerBytes> lines;
    for (int i = 0; i < 12; ++i) lines.push_back(test::chat::chat_line(3, "Kell", "line " + std::to_string(i)));
    ASSERT_NO_FATAL_FAILURE(receive(lines));
    const hud::RoundButton b = chat::chat_button_anchor(state(), chat::ChatScreen{W(), H(), std::nullopt, nullptr});
    click_at(b.centre.x, b.centre.y);
    ASSERT_TRUE(state().chat.open);
    EXPECT_TRUE(state().chat.editing);
    const chat::ChatWindowLayout l = layout();
    const float x = l.message_list.left + 20, y = l.message_list.top + 20;
    wheel(x, y, 1);
    EXPECT_EQ(state().chat.window_scroll, 3u);
    wheel(x, y, -2);
    EXPECT_EQ(state().chat.window_scroll, 0u);
    for (int i = 0; i < 5; ++i) wheel(x, y, 1);
    EXPECT_EQ(state().chat.window_scroll, 11u);  // the tab's lines less one
    // The Party tab holds the twelve lines too; the System tab none.
    click(ui::xywh(l.tab_row.left + 5 * l.tab_row.width / 6, l.tab_row.top, l.tab_row.width / 6 - 2, l.tab_row.height));
    EXPECT_EQ(state().chat.selected_tab, 5);
    wheel(x, y, 1);
    EXPECT_EQ(state().chat.window_scroll, 0u);
}

TEST_F(ChatRoad, AClickOnANameOpensItsMenuAndFriendAndPartyAnswerInTheLog) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
    peer.send(test::PeerRole::game, test::friends::friend_entry("Kell", test::friends::kBlocked, 10, true, 0));
    ASSERT_NO_FATAL_FAILURE(receive({test::chat::chat_line(3, "Kell", "hello"), test::chat::chat_line(3, "Bo", "hey")}));
    key(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(state().chat.open);
    const auto kell = row_of("Kell  hello");
    ASSERT_TRUE(kell);
    click(*kell);
    ASSERT_TRUE(feature().view().popup);
    ASSERT_TRUE(std::holds_alternative<chat::popup::NameMenu>(*feature().view().popup));
    EXPECT_EQ(std::get<chat::popup::NameMenu>(*feature().view().popup).name, "Kell");
    const chat::NameMenuLayout menu = chat::name_menu_layout(layout());
    const std::size_t friend_adds = received(2943, test::PeerRole::game);
    click(menu.buttons[1]);  // Friend on the blocked Kell
    EXPECT_FALSE(feature().view().popup);
    EXPECT_EQ(last_line(), "[System] Kell is already on your friend list.");
    EXPECT_EQ(state().chat.lines.back().colour, game::kSystemLineColour);
    // Friend on Bo sends the request.
    click(*row_of("Bo  hey"));
    ASSERT_TRUE(feature().view().popup);
    click(menu.buttons[1]);
    ASSERT_TRUE(redraw_until([&] { return received(2943, test::PeerRole::game) > friend_adds; }));
    EXPECT_EQ(received(2943, test::PeerRole::game), friend_adds + 1);
    for (const test::PeerBytes& m : peer.received_of(test::PeerRole::game, 2943)) EXPECT_EQ(m.size(), 42u);
    EXPECT_EQ(last_line(), "[System] Friend request sent to Bo.");
    // Party on a player who is not in the field.
    click(*row_of("Bo  hey"));
    click(menu.buttons[2]);
    EXPECT_EQ(last_line(), "[System] Bo is not nearby.");
    EXPECT_EQ(state().chat.lines.back().colour, game::kSystemAlertColour);
    EXPECT_TRUE(state().chat.open);
    // A press that moves 7 pixels scrolls and opens nothing.
    const ui::UiRect r = *row_of("Bo  hey");
    send(platform::event::CursorMoved{(r.left + 10) * scale(), (r.top + 5) * scale()});
    redraw();
    send(platform::event::MouseInput{platform::MouseButton::left, platform::ElementState::pressed});
    redraw();
    send(platform::event::CursorMoved{(r.left + 10) * scale(), (r.top + 12) * scale()});
    redraw();
    send(platform::event::MouseInput{platform::MouseButton::left, platform::ElementState::released});
    redraw();
    EXPECT_FALSE(feature().view().popup);
}

// A known linked item's tooltip taller than a low screen allows is held at
// y 4 from the top, not pushed above it.
// With the log full, a line arriving between the press on a name and its
// release pushes every line down by one: the tap still opens the menu of the
// line that was pressed, and a tap whose line left the log opens nothing.
TEST_F(ChatRoad, ATapKeepsThePressedLineWhenAFullLogTakesALineMeanwhile) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
    std::vector<test::PeerBytes> lines;
    for (std::size_t i = 0; i < game::kChatLogLines; ++i)
        lines.push_back(test::chat::chat_line(3, fmt::format("P{}", i), "hello"));
    ASSERT_NO_FATAL_FAILURE(receive(lines));
    ASSERT_EQ(state().chat.lines.size(), game::kChatLogLines);
    key(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(state().chat.open);
    const auto newest = row_of("P159  hello");
    ASSERT_TRUE(newest);
    move_to(newest->left + newest->width / 2, newest->top + newest->height / 2);
    button(platform::ElementState::pressed);
    peer.send(test::PeerRole::game, test::chat::chat_line(3, "Zed", "late"));
    ASSERT_TRUE(redraw_until([&] { return last_line().find("Zed") != std::string::npos; }));
    ASSERT_EQ(state().chat.lines.size(), game::kChatLogLines);
    button(platform::ElementState::released);
    ASSERT_TRUE(feature().view().popup);
    ASSERT_TRUE(std::holds_alternative<chat::popup::NameMenu>(*feature().view().popup));
    EXPECT_EQ(std::get<chat::popup::NameMenu>(*feature().view().popup).name, "P159");
    key(SDL_SCANCODE_ESCAPE);
    ASSERT_FALSE(feature().view().popup);

    // The oldest line shown is pressed, and enough lines arrive to push it out.
    ASSERT_TRUE(state().chat.open);
    const chat::ChatWindowLayout l = layout();
    wheel(l.message_list.left + 20, l.message_list.top + 20, 400);
    const auto rows = chat::layout_chat_rows(state(), *client->fonts, l.message_list, l.row_height, 12, false);
    ASSERT_FALSE(rows.empty());
    const auto top = std::min_element(rows.begin(), rows.end(),
                                      [](const chat::ChatRow& a, const chat::ChatRow& b) { return a.line < b.line; });
    move_to(top->rect.left + top->rect.width / 2, top->rect.top + top->rect.height / 2);
    button(platform::ElementState::pressed);
    const std::string last = fmt::format("Q{}", top->line);
    for (std::size_t i = 0; i <= top->line; ++i)
        peer.send(test::PeerRole::game, test::chat::chat_line(3, fmt::format("Q{}", i), "later"));
    ASSERT_TRUE(redraw_until([&] { return last_line().find(last + "  later") != std::string::npos; }));
    button(platform::ElementState::released);
    EXPECT_FALSE(feature().view().popup);
}

TEST_F(ChatRoad, ATallLinkedTooltipOnALowScreenSitsAtTheTop) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
    send(platform::event::Resized{1024, 260});
    redraw();
    ASSERT_NO_FATAL_FAILURE(
        receive({test::chat::chat_line(2, "Mira", "see <Tempest Blade>",
                                       test::chat::LinkSpec{.item_id = sample::kSampleTooltipSword})}));
    key(SDL_SCANCODE_RETURN);
    const auto row = row_of("see <Tempest Blade>");
    ASSERT_TRUE(row);
    click(*row);
    ASSERT_TRUE(feature().view().popup);
    ASSERT_TRUE(std::holds_alternative<chat::popup::ItemLink>(*feature().view().popup));
    redraw();
    const ui::ImageCmd* panel = nullptr;
    for (const ui::UiDrawCmd& cmd : list())
        if (const auto* i = std::get_if<ui::ImageCmd>(&cmd); i && i->colour == 0xE80C0F14u) panel = i;
    ASSERT_NE(panel, nullptr);
    EXPECT_FLOAT_EQ(panel->corners[0].y, 4.0f);
    EXPECT_GT(panel->corners[2].y - panel->corners[0].y, 260.0f - 8.0f);  // taller than the room below y 4
}

TEST_F(ChatRoad, ALinkedLineOpensTheLinkPopupAndEscapeClosesThePopupFirst) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
    ASSERT_NO_FATAL_FAILURE(
        receive({test::chat::chat_line(2, "Mira", "see <Sword>", test::chat::LinkSpec{.item_id = 0xFFFFF})}));
    key(SDL_SCANCODE_RETURN);
    const auto row = row_of("see <Sword>");
    ASSERT_TRUE(row);
    click(*row);
    ASSERT_TRUE(feature().view().popup);
    ASSERT_TRUE(std::holds_alternative<chat::popup::ItemLink>(*feature().view().popup));
    EXPECT_EQ(std::get<chat::popup::ItemLink>(*feature().view().popup).link.text, "Sword");
    redraw();
    bool fallback = false;
    for (const ui::UiDrawCmd& cmd : list())
        if (const auto* t = std::get_if<ui::TextCmd>(&cmd))
            fallback = fallback || t->text.contains("<Sword>  (item not in this client's data)");
    EXPECT_TRUE(fallback);
    // Enter does nothing over a popup; Escape closes only the popup.
    const bool editing = state().chat.editing;
    key(SDL_SCANCODE_RETURN);
    EXPECT_TRUE(feature().view().popup);
    EXPECT_EQ(state().chat.editing, editing);
    key(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(feature().view().popup);
    EXPECT_TRUE(state().chat.open);
    key(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(state().chat.open);
}

TEST_F(ChatRoad, TheWhisperTabWithoutATargetOpensThePickerAndThePlayerMenusWhisperTypesToTheName) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
    key(SDL_SCANCODE_RETURN);
    key(SDL_SCANCODE_ESCAPE);
    click(chat::chat_button_hit_rect(chat::chat_button_anchor(state(), chat::ChatScreen{W(), H(), std::nullopt, nullptr})));
    ASSERT_TRUE(state().chat.open);
    key(SDL_SCANCODE_ESCAPE);  // typing ends with the window
    hud::GameMenuState& menu = stage_frame()->find<hud::GameMenu>()->state();
    click(hud::menu_button_rect(stage_frame()->hud_view(), W(), H()));
    std::size_t cell = 0;
    for (std::size_t i = 0; i < hud::kMenuEntryCount; ++i)
        if (hud::kMenuEntries[i].action == hud::MenuAction::chat) cell = i;
    click(hud::menu_cell_rect(W(), H(), cell, menu.scroll));
    ASSERT_TRUE(state().chat.open);
    ASSERT_FALSE(state().chat.editing);
    const chat::ChatWindowLayout l = layout();
    const float pitch = l.tab_row.width / 6;
    click(ui::xywh(l.tab_row.left + 3 * pitch, l.tab_row.top, pitch - 2, l.tab_row.height));
    ASSERT_TRUE(feature().view().popup);
    EXPECT_TRUE(std::holds_alternative<chat::popup::WhisperTargets>(*feature().view().popup));
    EXPECT_FALSE(state().chat.editing);
    key(SDL_SCANCODE_ESCAPE);
    // The channel list: Whisper behaves as the tab; the others set their channel and start typing.
    const auto channels = chat::channel_picker_layout(l);
    click(l.channel_button);
    click(channels[2]);
    ASSERT_TRUE(feature().view().popup);
    EXPECT_TRUE(std::holds_alternative<chat::popup::WhisperTargets>(*feature().view().popup));
    EXPECT_FALSE(state().chat.editing);
    key(SDL_SCANCODE_ESCAPE);
    const std::pair<std::size_t, std::uint32_t> picks[] = {{0, 2}, {1, 3}, {3, 5}, {4, 7}, {5, 8}, {6, 6}};
    for (const auto& [entry, channel] : picks) {
        click(l.channel_button);
        ASSERT_TRUE(feature().view().popup);
        click(channels[entry]);
        EXPECT_FALSE(feature().view().popup);
        EXPECT_EQ(state().chat.channel, channel);
        EXPECT_TRUE(state().chat.editing);
    }
    key(SDL_SCANCODE_ESCAPE);
    // The player menu's whisper source opens the chat typing to the name.
    auto* whispers = state().services.find<game::Whispers>();
    ASSERT_NE(whispers, nullptr);
    whispers->whisper(state(), "Ann");
    redraw();
    EXPECT_TRUE(state().chat.open);
    EXPECT_TRUE(state().chat.editing);
    EXPECT_EQ(state().chat.channel, game::kWhisperChannel);
    EXPECT_EQ(state().chat.whisper_target, "Ann");
    type("psst");
    key(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(wait_chats(1));
    EXPECT_EQ(last_chat_kind(), game::kWhisperChannel);
}

TEST_F(ChatRoad, EquipOnANearbyPlayerInspectsHerAndAHiddenOneIsNotNearby) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
    const math::Vec3 own = state().own_actor.position;
    peer.send(test::PeerRole::field, test::world::player_appear({.id = 9, .map_id = peer.script.map_id, .name = "Mira",
                                                                 .position = {own.x + 10, own.y, own.z}}));
    peer.send(test::PeerRole::field, test::world::player_appear({.id = 10, .map_id = peer.script.map_id, .name = "Bo",
                                                                 .position = {own.x + 20, own.y, own.z}}));
    peer.send(test::PeerRole::field, test::world::state_word(10, 0x3000));
    ASSERT_TRUE(redraw_until([&] {
        const auto bo = state().player_map.find(10);
        return state().player_map.contains(9) && bo != state().player_map.end() && bo->second.hidden != 0;
    }));
    ASSERT_NO_FATAL_FAILURE(receive({test::chat::chat_line(3, "Mira", "ready"), test::chat::chat_line(3, "Bo", "here")}));
    key(SDL_SCANCODE_RETURN);
    const chat::NameMenuLayout menu = chat::name_menu_layout(layout());
    for (std::size_t k : {2u, 3u, 4u, 5u}) {
        click(*row_of("Bo  here"));
        ASSERT_TRUE(feature().view().popup) << k;
        click(menu.buttons[k]);
        EXPECT_EQ(last_line(), "[System] Bo is not nearby.") << k;
    }
    const std::size_t asks = received(4577, test::PeerRole::field);
    click(*row_of("Mira  ready"));
    ASSERT_TRUE(feature().view().popup);
    click(menu.buttons[5]);
    EXPECT_FALSE(state().chat.open);
    EXPECT_EQ(state().input.selected_target.id, 9u);
    ASSERT_TRUE(redraw_until([&] { return received(4577, test::PeerRole::field) > asks; }));
    for (int i = 0; i < 5; ++i) redraw();
    const auto sent = peer.received_of(test::PeerRole::field, 4577);
    ASSERT_EQ(sent.size(), asks + 1);
    EXPECT_EQ(sent.back().size(), 12u);
    EXPECT_EQ(sent.back()[8], 9);
    EXPECT_NE(state().status.inspect.open, 0);
    EXPECT_EQ(state().status.inspect.id, 9u);
    EXPECT_EQ(state().status.inspect.name, "Mira");
}

TEST_F(ChatRoad, TouchEnterDoesNothingClosedAndATapOnTheBarOpensWithoutTyping) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn(true, 1280, 720));
    key(SDL_SCANCODE_RETURN);
    EXPECT_FALSE(state().chat.open);
    const chat::ChatScreen screen{W(), H(), std::nullopt, nullptr};
    const auto bar = chat::chat_input_rect(state(), screen);
    tap(bar ? *bar : chat::chat_button_hit_rect(chat::chat_button_anchor(state(), screen)));
    ASSERT_TRUE(state().chat.open);
    EXPECT_FALSE(state().chat.editing);
    // A tap on the input starts typing through the screen's own keyboard
    // button; a blank line only ends it.
    EXPECT_FALSE(controller().game()->look().own_keyboard_button);
    tap(layout().input_box);
    ASSERT_TRUE(state().chat.editing);
    EXPECT_TRUE(controller().game()->look().own_keyboard_button);
    type("  ");
    key(SDL_SCANCODE_RETURN);
    EXPECT_TRUE(state().chat.open);
    EXPECT_FALSE(state().chat.editing);
    // A sent line ends typing too.
    tap(layout().input_box);
    ASSERT_TRUE(state().chat.editing);
    type("hi");
    key(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(wait_chats(1));
    EXPECT_EQ(last_chat_text(), "hi");
    EXPECT_FALSE(state().chat.editing);
    EXPECT_TRUE(state().chat.open);
}

TEST_F(ChatRoad, EnterReopensWithTheUnsentTextAndALineGoesOutWithTheOwnName) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
    key(SDL_SCANCODE_RETURN);
    type("half");
    key(SDL_SCANCODE_ESCAPE);
    ASSERT_EQ(state().chat.unsent_text, "half");
    key(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(state().chat.editing);
    EXPECT_EQ(ui::to_utf8(stage->tree.editing.characters), "half");
    EXPECT_EQ(stage->tree.editing.caret, 4u);
    type(" hi");
    key(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(wait_chats(1));
    for (int i = 0; i < 5; ++i) redraw();
    const auto sent = peer.received_of(test::PeerRole::game, kChatType);
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].size(), 336u);
    EXPECT_EQ(sent[0][8], game::kNearbyChannel);
    std::string name;
    for (std::size_t i = 12; i < 46 && sent[0][i] != 0; ++i) name += char(sent[0][i]);
    EXPECT_EQ(name, state().own_actor.label);
    EXPECT_EQ(last_chat_text(), "half hi");
    EXPECT_EQ(last_line(), "[" + state().own_actor.label + "]  half hi");
    EXPECT_TRUE(stage->tree.editing.characters.empty());
    EXPECT_TRUE(state().chat.editing);
}

TEST_F(ChatRoad, WhisperFromTheNameMenuWhileTypingKeepsWhatIsTyped) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
    ASSERT_NO_FATAL_FAILURE(receive({test::chat::chat_line(3, "Kell", "hello")}));
    key(SDL_SCANCODE_RETURN);
    type("old");
    key(SDL_SCANCODE_ESCAPE);
    key(SDL_SCANCODE_RETURN);
    type(" new");
    ASSERT_EQ(state().chat.unsent_text, "old");
    ASSERT_EQ(state().chat.channel, game::kNearbyChannel);
    const auto kell = row_of("Kell  hello");
    ASSERT_TRUE(kell);
    click(*kell);
    ASSERT_TRUE(feature().view().popup);
    click(chat::name_menu_layout(layout()).buttons[0]);
    EXPECT_FALSE(feature().view().popup);
    EXPECT_TRUE(state().chat.unsent_text.empty());
    EXPECT_TRUE(state().chat.editing);
    EXPECT_EQ(ui::to_utf8(stage->tree.editing.characters), "old new");
    EXPECT_EQ(state().chat.channel, game::kWhisperChannel);
    EXPECT_EQ(state().chat.whisper_target, "Kell");
}

TEST_F(ChatRoad, TouchWheelStepsOneLineAndATapWhileTypingOnlyEndsTyping) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn(true, 1280, 720));
    std::vector<test::PeerBytes> lines;
    for (int i = 0; i < 4; ++i) lines.push_back(test::chat::chat_line(3, "Kell", "line " + std::to_string(i)));
    ASSERT_NO_FATAL_FAILURE(receive(lines));
    const chat::ChatScreen screen{W(), H(), std::nullopt, nullptr};
    const auto bar = chat::chat_input_rect(state(), screen);
    tap(bar ? *bar : chat::chat_button_hit_rect(chat::chat_button_anchor(state(), screen)));
    ASSERT_TRUE(state().chat.open);
    const chat::ChatWindowLayout l = layout();
    const float x = l.message_list.left + 30, y = l.message_list.top + 30;
    wheel(x, y, 1);
    EXPECT_EQ(state().chat.window_scroll, 1u);
    for (int i = 0; i < 9; ++i) wheel(x, y, 1);
    EXPECT_EQ(state().chat.window_scroll, game::count_tab_lines(state().chat) - 1);  // the tab's lines less one
    for (int i = 0; i < 9; ++i) wheel(x, y, -1);
    EXPECT_EQ(state().chat.window_scroll, 0u);
    // A tap on a line while typing ends typing and opens nothing.
    // The newest row of the selected tab that names a sender.
    const auto row_of_touch = [&](std::string_view) -> std::optional<ui::UiRect> {
        const chat::TouchChatRows rows = chat::layout_touch_chat_rows(state(), *client->fonts, layout().message_list);
        for (const chat::TouchChatRow& r : rows.rows)
            if (state().chat.lines[r.line].sender && !state().chat.lines[r.line].link) return r.rect;
        return std::nullopt;
    };
    tap(layout().input_box);
    ASSERT_TRUE(state().chat.editing);
    const auto row = row_of_touch("line 3");
    ASSERT_TRUE(row);
    tap(*row);
    EXPECT_FALSE(state().chat.editing);
    EXPECT_TRUE(state().chat.open);
    EXPECT_FALSE(feature().view().popup);
    // Not typing, the same tap opens the name menu.
    tap(*row_of_touch("line 3"));
    ASSERT_TRUE(feature().view().popup);
    EXPECT_TRUE(std::holds_alternative<chat::popup::NameMenu>(*feature().view().popup));
}

TEST_F(ChatRoad, OpenWindowPicture) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
    ASSERT_NO_FATAL_FAILURE(receive({test::chat::chat_line(3, "Kell", "party up at the gate?"),
                                     test::chat::chat_line(2, "Mira", "see <Sword>", test::chat::LinkSpec{}),
                                     test::chat::system_text("The server restarts soon.")}));
    key(SDL_SCANCODE_RETURN);
    type("hello");
    expect_frame_picture("chat_window_pointer.png");
}

TEST_F(ChatRoad, ClosedOverlayPicture) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
    ASSERT_NO_FATAL_FAILURE(receive({test::chat::chat_line(3, "Kell", "party up at the gate?"),
                                     test::chat::chat_line(2, "Mira", "see <Sword>", test::chat::LinkSpec{})}));
    expect_frame_picture("chat_closed_overlay.png");
}

// The open window on the All tab with older lines above three newer ones, the
// Whisper channel without a target, then each popup over it.
TEST_F(ChatRoad, AllTabAndPopupPictures) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
    peer.send(test::PeerRole::game, test::friends::friend_entry("Ann", 1, 20, true, 0));
    peer.send(test::PeerRole::game, test::friends::friend_entry("Cy", 1, 12, false, 0));
    peer.send(test::PeerRole::game, test::friends::friend_entry("Kell", test::friends::kBlocked, 10, true, 0));
    std::vector<test::PeerBytes> lines;
    for (int i = 0; i < 6; ++i) lines.push_back(test::chat::chat_line(2, "Ann", "nearby line " + std::to_string(i)));
    lines.push_back(test::chat::system_text("The server restarts soon."));
    lines.push_back(test::chat::chat_line(3, "Kell", "party up at the gate?"));
    lines.push_back(test::chat::chat_line(2, "Mira", "see <Sword>", test::chat::LinkSpec{.item_id = 0xFFFFF}));
    for (int i = 0; i < 3; ++i) lines.push_back(test::chat::chat_line(2, "Ann", "newer line " + std::to_string(i)));
    ASSERT_NO_FATAL_FAILURE(receive(lines));
    key(SDL_SCANCODE_RETURN);
    const chat::ChatWindowLayout l = layout();
    const float pitch = l.tab_row.width / 6;
    click(ui::xywh(l.tab_row.left + 3 * pitch, l.tab_row.top, pitch - 2, l.tab_row.height));
    ASSERT_TRUE(feature().view().popup);
    key(SDL_SCANCODE_ESCAPE);
    click(ui::xywh(l.tab_row.left, l.tab_row.top, pitch - 2, l.tab_row.height));
    ASSERT_EQ(state().chat.selected_tab, 0);
    ASSERT_EQ(state().chat.channel, game::kWhisperChannel);
    ASSERT_FALSE(state().chat.whisper_target);
    wheel(l.message_list.left + 200, l.message_list.top + 20, 1);
    ASSERT_EQ(state().chat.window_scroll, 3u);
    ASSERT_TRUE(shows("\xE2\x96\xBC 3 newer"));
    expect_frame_picture("chat_window_all_tab_1024x768.png");

    click(*row_of("party up at the gate?"));
    ASSERT_TRUE(feature().view().popup);
    ASSERT_TRUE(std::holds_alternative<chat::popup::NameMenu>(*feature().view().popup));
    expect_frame_picture("chat_name_menu_1024x768.png");
    key(SDL_SCANCODE_ESCAPE);

    click(l.channel_button);
    ASSERT_TRUE(feature().view().popup);
    ASSERT_TRUE(std::holds_alternative<chat::popup::ChannelList>(*feature().view().popup));
    expect_frame_picture("chat_channel_list_1024x768.png");
    key(SDL_SCANCODE_ESCAPE);

    click(*row_of("see <Sword>"));
    ASSERT_TRUE(feature().view().popup);
    ASSERT_TRUE(std::holds_alternative<chat::popup::ItemLink>(*feature().view().popup));
    expect_frame_picture("chat_link_fallback_1024x768.png");
    key(SDL_SCANCODE_ESCAPE);

    // A whisper from the offline friend Cy makes her a recent name; the
    // online friend Ann follows her, the blocked Kell is not offered.
    ASSERT_NO_FATAL_FAILURE(receive({test::chat::chat_line(4, "Cy", "psst")}));
    ASSERT_EQ(chat::whisper_target_candidates(state()), (std::vector<std::string>{"Cy", "Ann"}));
    click(chat::whisper_target_box(l).box);
    ASSERT_TRUE(feature().view().popup);
    ASSERT_TRUE(std::holds_alternative<chat::popup::WhisperTargets>(*feature().view().popup));
    expect_frame_picture("chat_whisper_picker_1024x768.png");
}

TEST_F(ChatRoad, TypingPictureAt800x600) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn(false, 800, 600));
    ASSERT_NO_FATAL_FAILURE(receive({test::chat::chat_line(3, "Kell", "party up at the gate?"),
                                     test::chat::chat_line(2, "Mira", "see <Sword>", test::chat::LinkSpec{})}));
    key(SDL_SCANCODE_RETURN);
    type("on my way");
    ASSERT_TRUE(state().chat.editing);
    expect_frame_picture("chat_window_typing_800x600.png");
}

TEST_F(ChatRoad, ClosedOverlayWithFortyTwoUnreadPicture) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
    std::vector<test::PeerBytes> lines;
    for (int i = 0; i < 41; ++i) lines.push_back(test::chat::chat_line(2, "Ann", "line " + std::to_string(i)));
    lines.push_back(test::chat::chat_line(2, "Mira", "see <Sword>", test::chat::LinkSpec{}));
    ASSERT_NO_FATAL_FAILURE(receive(lines));
    ASSERT_EQ(state().chat.unread, 42u);
    ASSERT_TRUE(shows("42"));
    expect_frame_picture("chat_closed_overlay_42_1024x768.png");
}

TEST_F(ChatRoad, TouchClosedChatPicture) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn(true, 1280, 720));
    ASSERT_NO_FATAL_FAILURE(receive({test::chat::chat_line(3, "Kell", "party up at the gate?"),
                                     test::chat::chat_line(2, "Mira", "see <Sword>", test::chat::LinkSpec{}),
                                     test::chat::chat_line(2, "Ann", "over here")}));
    ASSERT_EQ(state().chat.unread, 3u);
    ASSERT_TRUE(shows("3"));
    expect_frame_picture("chat_touch_closed_1280x720.png");
}

}  // namespace chat_road_test
}  // namespace vanto::client
