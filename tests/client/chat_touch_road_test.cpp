// The touch chat panel, the quick chats, the bubbles over the speakers and the
// focused field's input-method area, through the program's own road: taps,
// keys and typed text go through the window events, the lines reach the
// loopback peer and come back from it.
#include <gtest/gtest.h>

#include <SDL2/SDL_scancode.h>

#include <chrono>
#include <fstream>
#include <string>

#include "chat/chat.hpp"
#include "chat/chat_layout.hpp"
#include "chat/focused_field.hpp"
#include "chat/head_chat.hpp"
#include "chat/quick_chat.hpp"
#include "client/frame_road.hpp"
#include "game/name_plates.hpp"
#include "hud/card_dialogs.hpp"
#include "hud/hud.hpp"
#include "ui/window_layouts.hpp"
#include "support/chat_messages.hpp"
#include "support/world_messages.hpp"

namespace vanto::client {
namespace chat_touch_road_test {

using namespace std::chrono_literals;

constexpr std::uint32_t kTouchChatType = 2992;
constexpr std::uint32_t kTouchMiraId = 9;

class ChatTouchRoad : public FrameRoad {
protected:
    void macros(std::string_view text) {
        std::ofstream out(dir.path() / "vanto_chatmacro.txt", std::ios::binary);
        out << text;
    }
    std::size_t chats() { return received(kTouchChatType); }
    bool wait_chats(std::size_t n) { return redraw_until([&] { return chats() >= n; }); }
    std::string last_chat_text() {
        const auto all = peer.received_of(test::PeerRole::game, kTouchChatType);
        if (all.empty()) return {};
        std::string out;
        for (std::size_t i = 46; i < all.back().size() && all.back()[i] != 0; ++i) out += char(all.back()[i]);
        return out;
    }
    std::uint32_t W() const { return interface_size()[0]; }
    std::uint32_t H() const { return interface_size()[1]; }
    chat::ChatScreen screen() const { return chat::ChatScreen{W(), H(), std::nullopt, nullptr}; }
    chat::ChatFeature& feature() { return *state().services.find<chat::ChatFeature>(); }
    chat::ChatWindowLayout layout() { return chat::chat_window_layout(state(), screen()); }
    void touch_move(float x, float y) {
        send(platform::event::Touch{platform::TouchPhase::moved, x * scale(), y * scale(), touch_id});
        redraw();
    }
    void open_panel() {
        const auto bar = chat::chat_input_rect(state(), screen());
        tap(bar ? *bar : chat::chat_button_hit_rect(chat::chat_button_anchor(state(), screen())));
        ASSERT_TRUE(state().chat.open);
    }
    ui::UiRect tab_row(std::size_t row) {
        const ui::UiRect& c = layout().tab_column;
        const float h = std::floor(c.height / 7);
        return ui::xywh(c.left, c.top + static_cast<float>(row) * h, c.width, h);
    }
    ui::UiPoint quick_centre() { return chat::quick_chat_button_center(state(), screen()).centre; }
    ui::UiRect quick_row(std::size_t j) { return chat::quick_chat_layout(state(), screen()).items[j].rect; }
    void receive(const test::PeerBytes& m) {
        const std::size_t before = state().chat.lines.size();
        peer.send(test::PeerRole::game, m);
        ASSERT_TRUE(redraw_until([&] { return state().chat.lines.size() > before; }));
    }
    void mira_appears() {
        const math::Vec3 own = state().own_actor.position;
        peer.send(test::PeerRole::field,
                  test::world::player_appear({.id = kTouchMiraId, .map_id = peer.script.map_id, .name = "Mira",
                                              .position = {own.x + 12, own.y, own.z + 4}}));
        ASSERT_TRUE(redraw_until([&] { return state().player_map.contains(kTouchMiraId); }));
    }
    // The bubble commands of the last frame: its frame and its texts.
    struct Drawn {
        std::optional<ui::UiRect> frame;
        std::vector<std::pair<std::string, std::uint32_t>> texts;
        std::uint32_t fill = 0, border = 0;
    };
    Drawn bubble() {
        Drawn d;
        // The battlefield notify button shares the bubble's fill: its square is no bubble.
        const auto size = interface_size();
        const std::optional<ui::UiRect> notify = hud::hud_button_stack_rect(stage_frame()->hud_view(), size[0], size[1]);
        const auto on_notify = [&](const ui::ImageCmd& i) {
            return notify && i.corners[0].x == notify->left && i.corners[0].y == notify->top;
        };
        for (const ui::UiDrawCmd& cmd : list()) {
            // The first bubble's texts end at the next command that is no text.
            if (!d.texts.empty() && !std::holds_alternative<ui::TextCmd>(cmd)) break;
            if (const auto* i = std::get_if<ui::ImageCmd>(&cmd); i && i->name.view().empty() && !on_notify(*i)) {
                if ((i->colour & 0xFFFFFF) == 0x101418 && !d.frame) {
                    d.frame = ui::ltrb(i->corners[0].x, i->corners[0].y, i->corners[2].x, i->corners[2].y);
                    d.fill = i->colour;
                } else if ((i->colour & 0xFFFFFF) == 0xC8B486 && d.frame && !d.border) {
                    d.border = i->colour;
                }
            }
            if (const auto* t = std::get_if<ui::TextCmd>(&cmd); t && d.frame) {
                const std::uint32_t rgb = t->colour & 0xFFFFFF;
                if (rgb != 0x87CEFA && rgb != 0xFFFFFF && rgb != 0xADFF2F) continue;
                std::string_view v = t->text.view();
                if (!v.starts_with(ui::kUntranslatedMark)) continue;
                v.remove_prefix(ui::kUntranslatedMark.size());
                d.texts.emplace_back(std::string(v), t->colour);
            }
        }
        return d;
    }
    void at(platform::SteadyClock::time_point t) {
        client->shell->clock.set(t - 20ms);
        redraw();
    }
};

TEST_F(ChatTouchRoad, AMacroCellSendsItsLineAndAnEmptyCellEditsIt) {
    macros("Hello!\r\n");
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn(true, 1280, 720));
    ASSERT_NO_FATAL_FAILURE(open_panel());
    tap(tab_row(6));
    ASSERT_EQ(state().chat.selected_tab, 7);
    const std::size_t before = chats();
    tap(chat::touch_macro_grid_layout(layout()).slots[0]);
    ASSERT_TRUE(wait_chats(before + 1));
    for (int i = 0; i < 5; ++i) redraw();
    EXPECT_EQ(chats(), before + 1);
    EXPECT_EQ(last_chat_text(), "Hello!");
    EXPECT_EQ(state().chat.window_scroll, 0u);
    tap(chat::touch_macro_grid_layout(layout()).slots[5]);
    EXPECT_TRUE(state().settings.chat_macros.open);
    EXPECT_EQ(state().settings.chat_macros.editing, 5u);
    EXPECT_EQ(chats(), before + 1);
}

TEST_F(ChatTouchRoad, TheQuickButtonSendsByATapAndByAHoldAndSlide) {
    macros("Hello!\r\n   \r\n  Thanks!  \r\n");
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn(true, 1280, 720));
    const std::size_t before = chats();
    const math::Vec3 own = state().own_actor.position;
    // A tap opens the list for taps; a tap on a row sends it.
    const ui::UiPoint o = quick_centre();
    touch_down(o.x, o.y);
    touch_up(o.x, o.y);
    ASSERT_TRUE(feature().view().quick.list_open);
    EXPECT_FALSE(feature().view().quick.armed);
    ASSERT_EQ(chat::quick_chat_layout(state(), screen()).size(), 3u);
    tap(quick_row(1));
    ASSERT_TRUE(wait_chats(before + 1));
    EXPECT_EQ(last_chat_text(), "Thanks!");
    EXPECT_FALSE(feature().view().quick.list_open);
    // Held 0.18 s the list opens armed; lifting on a row sends it at once.
    touch_down(o.x, o.y);
    for (int i = 0; i < 10; ++i) redraw();
    ASSERT_TRUE(feature().view().quick.list_open);
    EXPECT_TRUE(feature().view().quick.armed);
    const ui::UiRect r = quick_row(0);
    touch_move(r.left + 20, r.top + r.height / 2);
    touch_up(r.left + 20, r.top + r.height / 2);
    ASSERT_TRUE(wait_chats(before + 2));
    EXPECT_EQ(last_chat_text(), "Hello!");
    EXPECT_FALSE(feature().view().quick.list_open);
    // None of it reached the world: the character stayed.
    EXPECT_FLOAT_EQ(state().own_actor.position.x, own.x);
    EXPECT_FLOAT_EQ(state().own_actor.position.z, own.z);
    // Opening the chat hides the button and closes the list.
    touch_down(o.x, o.y);
    touch_up(o.x, o.y);
    ASSERT_TRUE(feature().view().quick.list_open);
    ASSERT_NO_FATAL_FAILURE(open_panel());
    EXPECT_FALSE(feature().view().quick.list_open);
}

TEST_F(ChatTouchRoad, AQuickChatListPicture) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn(true, 1280, 720));
    const ui::UiPoint o = quick_centre();
    touch_down(o.x, o.y);
    touch_up(o.x, o.y);
    ASSERT_TRUE(feature().view().quick.list_open);
    expect_frame_picture("quick_chat_list_touch.png");
}

TEST_F(ChatTouchRoad, MirasLineRisesOverHerHeadAndFadesAtEightSeconds) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
    ASSERT_NO_FATAL_FAILURE(mira_appears());
    ASSERT_NO_FATAL_FAILURE(receive(test::chat::chat_line(2, "Mira", "Lovely day")));
    ASSERT_EQ(feature().bubbles().size(), 1u);
    const platform::SteadyClock::time_point said = feature().bubbles()[0].since;
    redraw();
    Drawn d = bubble();
    ASSERT_TRUE(d.frame);
    ASSERT_EQ(d.texts.size(), 2u);
    EXPECT_EQ(d.texts[0], (std::pair<std::string, std::uint32_t>{"Mira", 0xFF87CEFA}));
    EXPECT_EQ(d.texts[1].first, "Lovely day");
    const game::FieldPlayer& mira = state().player_map.at(kTouchMiraId);
    const auto s = window_point(game::name_plate_anchor(state(), mira));
    ASSERT_TRUE(s);
    EXPECT_FLOAT_EQ(d.frame->left, std::floor((*s)[0] - d.frame->width / 2));
    EXPECT_FLOAT_EQ(d.frame->top, std::floor((*s)[1] - d.frame->height - 32));
    at(said + 7750ms);
    d = bubble();
    ASSERT_TRUE(d.frame);
    EXPECT_EQ(d.texts.at(1).second >> 24, 127u);
    EXPECT_EQ(d.fill >> 24, 99u);
    EXPECT_EQ(d.border >> 24, 103u);
    at(said + 8000ms);
    EXPECT_TRUE(feature().bubbles().empty());
    EXPECT_FALSE(bubble().frame);
}

TEST_F(ChatTouchRoad, ABubbleWaitsForItsSpeakerAndASecondLineRestartsIt) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
    ASSERT_NO_FATAL_FAILURE(mira_appears());
    ASSERT_NO_FATAL_FAILURE(receive(test::chat::chat_line(2, "Mira", "first")));
    const platform::SteadyClock::time_point said = feature().bubbles().at(0).since;
    peer.send(test::PeerRole::field, test::world::leave_view({{0, static_cast<std::uint16_t>(kTouchMiraId)}}));
    ASSERT_TRUE(redraw_until([&] { return !state().player_map.contains(kTouchMiraId); }));
    redraw();
    EXPECT_FALSE(bubble().frame);
    ASSERT_NO_FATAL_FAILURE(mira_appears());
    redraw();
    ASSERT_TRUE(bubble().frame);
    // A second line replaces the first and its eight seconds start again.
    at(said + 5s);
    ASSERT_NO_FATAL_FAILURE(receive(test::chat::chat_line(2, "Mira", "second")));
    ASSERT_EQ(feature().bubbles().size(), 1u);
    at(said + 9s);
    const Drawn d = bubble();
    ASSERT_TRUE(d.frame);
    EXPECT_EQ(d.texts.at(1).first, "second");
    EXPECT_EQ(d.texts.at(1).second >> 24, 255u);
}

TEST_F(ChatTouchRoad, TypingHandsTheChatLineToTheInputMethod) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
    key(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(state().chat.editing);
    window.ime_areas.clear();
    type("hi");
    redraw();
    ASSERT_FALSE(window.ime_areas.empty());
    const hud::HudView view = stage_frame()->hud_view();
    const auto field = chat::chat_panel_rect(state(), screen(), view);
    ASSERT_TRUE(field);
    const float m = scale();
    const std::array<int, 4> want{static_cast<int>(field->left * m), static_cast<int>(field->top * m),
                                  static_cast<int>(field->width * m), static_cast<int>(field->height * m)};
    EXPECT_EQ(window.ime_areas.back(), want);
    // Typing ended, no field is reported.
    key(SDL_SCANCODE_ESCAPE);
    redraw();
    window.ime_areas.clear();
    redraw();
    EXPECT_TRUE(window.ime_areas.empty());
}

TEST_F(ChatTouchRoad, TheRenameCardsNameFieldTakesTheInputMethodArea) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn(true, 1280, 720));
    hud::CardDialogs& cards = *stage_frame()->find<hud::CardDialogs>();
    cards.open_rename(1, 2, false);
    window.ime_areas.clear();
    redraw();
    redraw();
    ASSERT_TRUE(cards.name_entry_started());
    ASSERT_FALSE(window.ime_areas.empty());
    const ui::UiRect in = ui::compute_modal_dialog_rect(W(), H(), true, hud::kRenameDialogWidth,
                                                        hud::kRenameDialogHeight, true)
                              .input;
    const float m = scale();
    EXPECT_EQ(window.ime_areas.back(), (std::array<int, 4>{static_cast<int>(in.left * m), static_cast<int>(in.top * m),
                                                           static_cast<int>(in.width * m),
                                                           static_cast<int>(in.height * m)}));
}

TEST_F(ChatTouchRoad, TouchPanelPictures) {
    macros("Hello!\r\n/p Party up?\r\n@Mira hi\r\nThanks!\r\n");
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn(true, 1280, 720));
    ASSERT_NO_FATAL_FAILURE(receive(test::chat::chat_line(3, "Kell", "party up at the gate?")));
    ASSERT_NO_FATAL_FAILURE(receive(test::chat::chat_line(2, "Mira", "see <Sword>", test::chat::LinkSpec{})));
    for (int i = 0; i < 12; ++i)
        ASSERT_NO_FATAL_FAILURE(receive(test::chat::chat_line(2, "Bo", "line " + std::to_string(i))));
    ASSERT_NO_FATAL_FAILURE(open_panel());
    const ui::UiRect L = layout().message_list;
    send(platform::event::CursorMoved{(L.left + 40) * scale(), (L.top + 40) * scale()});
    send(platform::event::MouseWheel{0.0f, 2.0f});
    redraw();
    ASSERT_GT(state().chat.window_scroll, 0u);
    expect_frame_picture("chat_touch_panel_all.png");
    tap(tab_row(6));
    ASSERT_EQ(state().chat.selected_tab, 7);
    expect_frame_picture("chat_touch_panel_macro.png");
}

TEST_F(ChatTouchRoad, TouchPanelTypingPictureOnASmallScreen) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn(true, 800, 480));
    ASSERT_NO_FATAL_FAILURE(open_panel());
    tap(layout().input_box);
    ASSERT_TRUE(state().chat.editing);
    type("hello there");
    expect_frame_picture("chat_touch_panel_typing_800x480.png");
}

TEST_F(ChatTouchRoad, BubblesPicture) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
    ASSERT_NO_FATAL_FAILURE(mira_appears());
    const math::Vec3 own = state().own_actor.position;
    peer.send(test::PeerRole::field, test::world::player_appear({.id = 10, .map_id = peer.script.map_id, .name = "Kell",
                                                                 .position = {own.x - 30, own.y, own.z - 20}}));
    ASSERT_TRUE(redraw_until([&] { return state().player_map.contains(10); }));
    ASSERT_NO_FATAL_FAILURE(receive(test::chat::chat_line(2, "Mira", "Lovely day for a walk by the river, isn't it?")));
    ASSERT_NO_FATAL_FAILURE(receive(test::chat::chat_line(3, "Kell", "Party up at the gate?")));
    expect_frame_picture("chat_bubbles.png");
}

}  // namespace chat_touch_road_test
}  // namespace vanto::client
