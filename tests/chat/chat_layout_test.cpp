// The chat's geometry: the window in both layouts, the touch bar, the chat
// button, the lines over the field and the typing box as placed; the touch
// rows' heads and the whisper candidates.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "chat/chat_layout.hpp"
#include "game/game_state.hpp"
#include "hud/hud_panel.hpp"
#include "ui/hud_layouts.hpp"

namespace vanto::chat {
namespace {

struct ChatGeometry : ::testing::Test {
    std::unique_ptr<game::GameState> owned = std::make_unique<game::GameState>();
    game::GameState& state = *owned;
    ChatScreen screen(std::uint32_t w, std::uint32_t h, std::optional<float> keyboard = std::nullopt) {
        return ChatScreen{w, h, keyboard, nullptr};
    }
};

TEST_F(ChatGeometry, PointerWindowFollowsTheScreen) {
    struct Case {
        std::uint32_t w, h;
        float width, height, top, list_height;
    };
    const Case cases[] = {
        {1920, 1080, 640, 498, 522, 358},
        {800, 600, 380, 328, 212, 188},
        {1024, 300, 430.08f, 235, 5, 95},
        {1024, 205, 430.08f, 140, 5, 1},
        {1024, 150, 430.08f, 85, 5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.h);
        const ChatWindowLayout l = chat_window_layout(state, screen(c.w, c.h));
        EXPECT_FLOAT_EQ(l.window.width, c.width);
        EXPECT_FLOAT_EQ(l.window.height, c.height);
        EXPECT_FLOAT_EQ(l.window.top, c.top);
        EXPECT_FLOAT_EQ(l.message_list.height, c.list_height);
        EXPECT_FLOAT_EQ(l.row_height, 19);
        EXPECT_FALSE(l.touch);
    }
    const ChatWindowLayout big = chat_window_layout(state, screen(1920, 1080));
    EXPECT_FLOAT_EQ(big.window.right, 652);
    EXPECT_FLOAT_EQ(big.input_box.top, 979);
    EXPECT_FLOAT_EQ(big.macro_bar.top, 951);
    EXPECT_FLOAT_EQ(big.input_box.left, 103);
    EXPECT_FLOAT_EQ(big.input_box.right, 583);
    EXPECT_FLOAT_EQ(big.send_button.left, 587);
    EXPECT_FLOAT_EQ(big.send_button.right, 645);
    const ChatWindowLayout small = chat_window_layout(state, screen(800, 600));
    EXPECT_FLOAT_EQ(small.input_box.right, 323);
    EXPECT_FLOAT_EQ(small.send_button.left, 327);
    EXPECT_FLOAT_EQ(small.send_button.right, 385);
    // The list ends 5 pixels above the macro bar.
    EXPECT_FLOAT_EQ(big.macro_bar.top - big.message_list.bottom, 5);
}

TEST_F(ChatGeometry, TouchPanelShrinksAboveTheKeyboardWhileTyping) {
    state.settings.touch_layout = true;
    const ChatWindowLayout l = chat_window_layout(state, screen(1280, 720));
    EXPECT_FLOAT_EQ(l.window.width, 614);
    EXPECT_FLOAT_EQ(l.window.height, 720);
    EXPECT_FLOAT_EQ(l.title_bar.height, 62);
    EXPECT_NEAR(l.tab_column.width, 147.36f, 0.001f);
    EXPECT_NEAR(l.channel_button.width, 98.24f, 0.001f);
    EXPECT_FLOAT_EQ(l.send_button.left, 537.5f);
    EXPECT_FLOAT_EQ(l.send_button.width, 62);
    EXPECT_FLOAT_EQ(l.row_height, 56);
    EXPECT_TRUE(l.touch);
    state.chat.editing = true;
    struct Case {
        std::uint32_t w, h;
        std::optional<float> keyboard;
        float height, header, input_height;
    };
    const Case cases[] = {
        {1280, 720, std::nullopt, 312, 62, 50},
        {1280, 720, 0.4f, 428, 62, 50},
        {1280, 720, 0.10f, 312, 62, 50},
        {800, 480, std::nullopt, 207, 40, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        const ChatWindowLayout t = chat_window_layout(state, screen(c.w, c.h, c.keyboard));
        EXPECT_FLOAT_EQ(t.window.height, c.height);
        EXPECT_FLOAT_EQ(t.title_bar.height, c.header);
        EXPECT_FLOAT_EQ(t.input_box.height, c.input_height);
        // The bottom margin: 9 in the large class, 5 in the small one.
        EXPECT_FLOAT_EQ(c.height - t.input_box.bottom, c.header == 40 ? 5 : 9);
    }
}

TEST_F(ChatGeometry, ChatButtonIgnoresTheHudLayoutInThePointerLayout) {
    settings::HudLayout moved;
    for (auto& e : moved.elements) e = {1, 0.5f, 0.5f, 2.0f};
    for (auto& e : moved.pc_panels) e = {1, 0.5f, 0.5f, 2.0f};
    for (const std::uint32_t h : {600u, 1080u}) {
        const hud::RoundButton b = chat_button_anchor(state, ChatScreen{1280, h, std::nullopt, &moved});
        EXPECT_FLOAT_EQ(b.centre.x, 33);
        EXPECT_FLOAT_EQ(b.centre.y, static_cast<float>(h) - 33);
        EXPECT_FLOAT_EQ(b.radius, 21);
    }
    EXPECT_FALSE(chat_input_rect(state, screen(1280, 720)));
}

TEST_F(ChatGeometry, TouchBarSpansTheQuickSlotsUnlessTheyWereMovedApart) {
    state.settings.touch_layout = true;
    const ui::WidePanelLayout dock = ui::compute_wide_panel_scale(1280, 720);
    ASSERT_EQ(dock.kind, 1);
    const auto standing = chat_input_rect(state, screen(1280, 720));
    ASSERT_TRUE(standing);
    const float s = dock.slot_size, c = dock.bar.height;
    EXPECT_FLOAT_EQ(standing->left, dock.first_slot.x - s / 2);
    EXPECT_FLOAT_EQ(standing->right, dock.first_slot.x + 5 * dock.pitch + s / 2);
    EXPECT_FLOAT_EQ(standing->top, dock.first_slot.y - s / 2 - 1.2f * c);
    EXPECT_FLOAT_EQ(standing->height, c);
    // Element 20 moved onto another row: the dock's own bar.
    settings::HudLayout moved;
    moved.elements[20] = {1, 0.5f, 0.2f, 1.0f};
    const auto bar = chat_input_rect(state, ChatScreen{1280, 720, std::nullopt, &moved});
    ASSERT_TRUE(bar);
    EXPECT_FLOAT_EQ(bar->left, dock.bar.left);
    EXPECT_FLOAT_EQ(bar->top, dock.bar.top);
    EXPECT_FLOAT_EQ(bar->width, dock.bar.width);
    EXPECT_FLOAT_EQ(bar->height, c);
    // The button sits on the bar.
    const hud::RoundButton b = chat_button_anchor(state, screen(1280, 720));
    EXPECT_FLOAT_EQ(b.radius, c / 2);
}

TEST_F(ChatGeometry, LinesOverTheFieldStopAtTheirTop) {
    struct Case {
        bool touch;
        std::uint8_t lines;
        float height_or_top;
        bool is_height;
    };
    const Case cases[] = {
        {false, 0, 1, true},      // no lines: one pixel
        {false, 255, 130, false}, // many lines: the top stops at 130
        {true, 0, 1, true},
        {true, 255, 0.3f * 720, false},  // above the touch bar: 0.3 H
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        state.settings.touch_layout = c.touch;
        state.settings.options->chat_lines = c.lines;
        const ui::UiRect a = chat_area_rect(state, screen(1280, 720));
        EXPECT_FLOAT_EQ(c.is_height ? a.height : a.top, c.height_or_top);
    }
    state.settings.touch_layout = false;
    state.settings.options->chat_lines = 6;
    const ui::UiRect a = chat_area_rect(state, screen(1280, 720));
    EXPECT_FLOAT_EQ(a.left, 12);
    EXPECT_FLOAT_EQ(a.width, 470);
    EXPECT_FLOAT_EQ(a.bottom, 720 - 33 - 21 - 8);
    EXPECT_FLOAT_EQ(a.height, 6 * 1.6f * 17);
}

TEST_F(ChatGeometry, TypingBoxIsNoneUntilTypingAndFollowsThePlacedChat) {
    hud::HudProviders providers;
    providers.chat_button_anchor = [&]() -> std::optional<hud::RoundButton> {
        return chat_button_anchor(state, screen(1280, 720));
    };
    hud::HudView view{.saved = &state.settings.hud_layout, .providers = &providers};
    state.chat.open = true;
    EXPECT_FALSE(chat_panel_rect(state, screen(1280, 720), view));
    state.chat.editing = true;
    const auto unplaced = chat_panel_rect(state, screen(1280, 720), view);
    ASSERT_TRUE(unplaced);
    const ui::UiRect input = chat_window_layout(state, screen(1280, 720)).input_box;
    EXPECT_FLOAT_EQ(unplaced->left, input.left);
    EXPECT_FLOAT_EQ(unplaced->top, input.top);
    // Element 26 placed at half its size in the middle of the screen.
    state.settings.hud_layout.pc_panels[hud::kChatElement - hud::kFirstHudPanel] = {1, 0.5f, 0.5f, 0.5f};
    const auto d = hud::default_hud_element_rect(view, hud::kChatElement, 1280, 720);
    ASSERT_TRUE(d);
    const ui::UiRect p = hud::layout_hud_panel(state.settings.hud_layout, hud::kChatElement, *d, 1280, 720, true);
    const auto placed = chat_panel_rect(state, screen(1280, 720), view);
    ASSERT_TRUE(placed);
    EXPECT_FLOAT_EQ(placed->width, input.width * 0.5f);
    EXPECT_FLOAT_EQ(placed->left, (input.left - d->left) * 0.5f + p.left);
    EXPECT_FLOAT_EQ(placed->top, (input.top - d->top) * 0.5f + p.top);
}

TEST(ChatRows, TouchHeadsSplitAtTheBracketedPrefix) {
    struct Case {
        std::string text;
        std::optional<std::string> head;
        std::string message;
    };
    const Case cases[] = {
        {"[Party] Ann  hi there", "[Party] Ann", "hi there"},
        {"[System] You are not in a party.", "[System]", "You are not in a party."},
        {"[Admin]:Server restart", "[Admin]", "Server restart"},
        {"no bracket  here", std::nullopt, "no bracket  here"},
        {"[unclosed text", std::nullopt, "[unclosed text"},
    };
    for (const Case& c : cases) {
        const auto [head, message] = split_touch_head(c.text);
        EXPECT_EQ(head, c.head) << c.text;
        EXPECT_EQ(message, c.message) << c.text;
    }
}

TEST(ChatRows, MenusAndPickersStandOverTheList) {
    game::GameState state;
    const ChatWindowLayout l = chat_window_layout(state, ChatScreen{1920, 1080, std::nullopt, nullptr});
    const NameMenuLayout m = name_menu_layout(l);
    EXPECT_FLOAT_EQ(m.menu.bottom, l.message_list.bottom);
    EXPECT_FLOAT_EQ(m.buttons[0].top - m.menu.top, 30);
    EXPECT_LT(m.buttons[5].right, l.message_list.right);
    const auto channels = channel_picker_layout(l);
    EXPECT_FLOAT_EQ(channels[0].bottom, l.channel_button.top - 6);
    EXPECT_LT(channels[6].top, channels[0].top);
    const MacroAreaLayout bar = macro_bar_layout(l);
    EXPECT_FLOAT_EQ(bar.button.right, l.macro_bar.right);
    EXPECT_LT(bar.slots[9].right, bar.button.left);
    const WhisperTargetBox box = whisper_target_box(l);
    EXPECT_FLOAT_EQ(box.box.width, 163.2f);
    EXPECT_FLOAT_EQ(box.text.right, l.input_box.right);
}

TEST(ChatLookups, CandidatesAreRecentNamesFirstAndNeverMoreThanEight) {
    game::GameState state;
    for (const char* n : {"Cy", "Bo", "Ann"}) game::set_whisper_target(state.chat, n);
    EXPECT_EQ(whisper_target_candidates(state), (std::vector<std::string>{"Ann", "Bo", "Cy"}));
    for (int i = 0; i < 12; ++i) game::set_whisper_target(state.chat, "N" + std::to_string(i));
    EXPECT_EQ(whisper_target_candidates(state).size(), kWhisperCandidates);
    EXPECT_EQ(whisper_target_candidates(state).front(), "N11");
}

TEST(ChatLookups, NearbyIsAnExactNameThatIsNotHidden) {
    game::GameState state;
    game::FieldPlayer mira;
    mira.label = "Mira";
    state.player_map.insert_or_assign(7u, std::move(mira));
    game::FieldPlayer bo;
    bo.label = "Bo";
    bo.hidden = 1;
    state.player_map.insert_or_assign(8u, std::move(bo));
    EXPECT_EQ(find_nearby_player_by_name(state, "Mira"), 7u);
    EXPECT_FALSE(find_nearby_player_by_name(state, "mira"));
    EXPECT_FALSE(find_nearby_player_by_name(state, "Bo"));
    EXPECT_FALSE(find_nearby_player_by_name(state, "Mir"));
}

}  // namespace
}  // namespace vanto::chat
