// The inspect window in the running program against the loopback peer:
// opened by the chat's name menu on Mira, its requests at the peer's field
// connection, the peer's profile filling it, and its clicks, wheel and drags
// through the frame's input.
#include <gtest/gtest.h>

#include <SDL2/SDL_scancode.h>

#include <algorithm>

#include <fmt/format.h>
#include <string>
#include <vector>

#include "character/inspect.hpp"
#include "character/inspect_window.hpp"
#include "chat/chat.hpp"
#include "chat/chat_layout.hpp"
#include "chat/chat_window.hpp"
#include "client/frame_road.hpp"
#include "client/picture_frames.hpp"
#include "game/previews.hpp"
#include "hud/hud_panels.hpp"
#include "net/wire.hpp"
#include "sample/sample_character.hpp"
#include "support/chat_messages.hpp"
#include "support/status_messages.hpp"
#include "support/world_messages.hpp"

namespace vanto::client {
namespace inspect_window_road_test {

constexpr std::uint32_t kMira = 9;
constexpr std::size_t kUpper = 1, kRightHand = 5;
constexpr std::uint32_t kUnknownItem = 0x00630063;
// A name that fills the long layout's 36-byte field.
constexpr std::string_view kLongName = "Mira of the Long Road and Far Hills";

test::status::InfoSpec mira_profile() {
    test::status::InfoSpec p;
    p.id = kMira;
    p.character_number = kMira;
    p.name = "Mira";
    p.level = 24;
    p.club = "Wayfarers";
    p.items[kRightHand] = sample::kSampleCharacterSword;
    p.grades[kRightHand] = 7;
    p.items[kUpper] = kUnknownItem;
    p.hp = 900;
    p.attack_min = 40;
    p.attack_max = 55;
    p.resistances = {3, -5, 0, 0, 1};
    return p;
}

class InspectRoad : public PictureFrames<FrameRoad> {
protected:
    // The lobby's pages want a large window: the game is entered at 1024 x 768
    // and the window sized after.
    void enter(std::uint32_t w = 1024, std::uint32_t h = 768) {
        ASSERT_NO_FATAL_FAILURE(enter_game_drawn(false, 1024, 768));
        if (w != 1024 || h != 768) {
            send(platform::event::Resized{static_cast<int>(w), static_cast<int>(h)});
            redraw();
        }
        const math::Vec3 own = state().own_actor.position;
        peer.send(test::PeerRole::field, test::world::player_appear({.id = kMira, .map_id = peer.script.map_id,
                                                                     .name = "Mira",
                                                                     .position = {own.x + 10, own.y, own.z}}));
        ASSERT_TRUE(redraw_until([&] { return state().player_map.contains(kMira); }));
        const std::size_t before = state().chat.lines.size();
        peer.send(test::PeerRole::game, test::chat::chat_line(3, "Mira", "ready"));
        ASSERT_TRUE(redraw_until([&] { return state().chat.lines.size() > before; }));
    }
    chat::ChatWindowLayout chat_layout() {
        const auto size = interface_size();
        return chat::chat_window_layout(state(), chat::ChatScreen{size[0], size[1], std::nullopt, nullptr});
    }
    // "Equip" in the name menu of Mira's chat line.
    void equip_on_mira() {
        key(SDL_SCANCODE_RETURN);
        const chat::ChatWindowLayout l = chat_layout();
        std::optional<ui::UiRect> row;
        for (const chat::ChatRow& r :
             chat::layout_chat_rows(state(), *client->fonts, l.message_list, l.row_height, 12, false))
            if (state().chat.lines[r.line].text.find("Mira  ready") != std::string::npos) row = r.rect;
        ASSERT_TRUE(row.has_value());
        click(*row);
        ASSERT_TRUE(state().services.find<chat::ChatFeature>()->view().popup);
        click(chat::name_menu_layout(l).buttons[5]);
        ASSERT_NE(state().status.inspect.open, 0);
    }
    // The peer answers the n-th request with `reply`.
    void answer(std::size_t n, const test::PeerBytes& reply) {
        ASSERT_EQ(peer_got(4577, n).size(), n);
        peer.send(test::PeerRole::field, reply);
    }
    // Opened on Mira with the peer's profile shown.
    void open_with_profile(std::uint32_t w = 1024, std::uint32_t h = 768) {
        ASSERT_NO_FATAL_FAILURE(enter(w, h));
        ASSERT_NO_FATAL_FAILURE(equip_on_mira());
        ASSERT_NO_FATAL_FAILURE(answer(1, test::status::character_info(mira_profile(), 1892)));
        ASSERT_TRUE(redraw_until([&] { return state().status.inspect.record != nullptr; }));
        redraw();
    }
    character::InspectWindowFeature& feature() {
        auto* f = dynamic_cast<character::InspectWindowFeature*>(state().services.find<game::InspectPreviewView>());
        EXPECT_NE(f, nullptr);
        return *f;
    }
    character::InspectView& view() { return feature().view(); }
    character::InspectLayout layout() {
        const auto size = interface_size();
        return character::inspect_layout(static_cast<float>(size[0]), static_cast<float>(size[1]),
                                         character::shown_profile(state().status.inspect) != nullptr, view().tab);
    }
    ui::UiRect slot_rect(std::uint64_t slot) {
        character::SlotPlaces places;
        character::layout_inspect_slots(state(), layout(), view().equipment_scroll, places);
        const auto it = std::ranges::find_if(places, [slot](const character::SlotPlace& p) { return p.slot == slot; });
        return it == places.end() ? ui::UiRect{} : it->rect;
    }
    void wheel_at(float x, float y, int notches) {
        send(platform::event::CursorMoved{x * scale(), y * scale()});
        send(platform::event::MouseWheel{0.0f, static_cast<float>(notches)});
        redraw();
    }
    std::size_t asks() { return peer.received_of(test::PeerRole::field, 4577).size(); }
};

// "Equip" sends one 12-byte 4577 with Mira's id and opens the small panel on
// "Loading equipment…"; the peer's 1892-byte profile turns it into the full
// panel in the frame it arrives, titled with the 36-byte name.
TEST_F(InspectRoad, EquipOpensOnLoadingAndTheProfileFillsTheWindow) {
    ASSERT_NO_FATAL_FAILURE(enter());
    ASSERT_NO_FATAL_FAILURE(equip_on_mira());
    const auto sent = peer_got(4577, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].size(), 12u);
    EXPECT_EQ(net::get_u32(sent[0], 8), kMira);
    EXPECT_TRUE(shows("Loading equipment…"));
    EXPECT_TRUE(shows("Waiting for the server to confirm this player's equipment and stats."));
    EXPECT_TRUE(shows("Mira"));
    // Before the profile, the level of the player in view.
    EXPECT_TRUE(shows(fmt::format("Lv.{}", state().player_map.at(kMira).level)));
    test::status::InfoSpec p = mira_profile();
    std::string full(kLongName);
    full += "X";  // 36 bytes, no room for a zero
    p.name = full;
    peer.send(test::PeerRole::field, test::status::character_info(p, 1892));
    ASSERT_TRUE(redraw_until([&] { return state().status.inspect.record != nullptr; }));
    EXPECT_FALSE(shows("Loading equipment…"));
    EXPECT_TRUE(shows(full));
    EXPECT_TRUE(shows("Lv.24"));
    EXPECT_TRUE(shows("Status"));
    EXPECT_TRUE(shows("Club: Wayfarers"));
    EXPECT_TRUE(shows("Badge: None"));
    EXPECT_TRUE(shows("40 ~ 55"));
    EXPECT_TRUE(shows("-5"));
    EXPECT_TRUE(shows("Too far away to show the model") || state().status.inspect.figure.model);
}

// Result 1 asks again 5 s later (by the window's clock, which runs from the
// request); the profile that answers that fills the window.
TEST_F(InspectRoad, AskLaterAsksAgainFiveSecondsOn) {
    test::status::InfoSpec later = mira_profile();
    later.result = 1;
    ASSERT_NO_FATAL_FAILURE(enter());
    ASSERT_NO_FATAL_FAILURE(equip_on_mira());
    ASSERT_NO_FATAL_FAILURE(answer(1, test::status::character_info(later, 1892)));
    const game::InspectPreview& in = state().status.inspect;
    ASSERT_TRUE(redraw_until([&] { return in.retry == 1; }));
    const float answered_at = in.clock;
    EXPECT_TRUE(shows("Loading equipment…"));
    ASSERT_TRUE(redraw_within(std::chrono::milliseconds(6000), [&] { return in.tries == 2; }));
    EXPECT_NEAR(in.sent_at - answered_at, 5.0f, 0.03f);
    ASSERT_NO_FATAL_FAILURE(answer(2, test::status::character_info(mira_profile(), 1892)));
    ASSERT_TRUE(redraw_until([&] { return in.record != nullptr; }));
    EXPECT_TRUE(shows("Status"));
}

// A silent peer gets two requests 6 s apart; 6 s after the second the window
// says "Equipment unavailable", and nothing more is sent.
TEST_F(InspectRoad, ASilentPeerIsAskedTwiceThenTheWindowGivesUp) {
    ASSERT_NO_FATAL_FAILURE(enter());
    ASSERT_NO_FATAL_FAILURE(equip_on_mira());
    ASSERT_EQ(peer_got(4577, 1).size(), 1u);
    const game::InspectPreview& in = state().status.inspect;
    ASSERT_TRUE(redraw_within(std::chrono::milliseconds(7000), [&] { return in.tries == 2; }));
    EXPECT_NEAR(in.sent_at, 6.0f, 0.03f);
    EXPECT_EQ(peer_got(4577, 2).size(), 2u);
    EXPECT_TRUE(shows("Loading equipment…"));
    ASSERT_TRUE(redraw_within(std::chrono::milliseconds(7000), [&] { return shows("Equipment unavailable"); }));
    EXPECT_NEAR(in.clock - in.sent_at, 6.0f, 0.03f);
    EXPECT_TRUE(shows("The server could not provide", true));  // the message's first wrapped line
    redraw_for(std::chrono::milliseconds(7000));
    EXPECT_EQ(asks(), 2u);
}

// A change of Mira's look drops her figure at once and asks again with the
// attempts counted from 1; a second profile with the same equipment keeps
// the figure; once she leaves view the profile stays, the figure's box says
// she is too far away.
TEST_F(InspectRoad, ALookChangeAsksAgainAndLeavingViewKeepsTheProfile) {
    ASSERT_NO_FATAL_FAILURE(open_with_profile());
    const game::InspectPreview& in = state().status.inspect;
    ASSERT_EQ(asks(), 1u);
    const math::Vec3 at = state().player_map.at(kMira).position;
    peer.send(test::PeerRole::field,
              test::world::player_appear({.id = kMira, .map_id = peer.script.map_id, .name = "Mira",
                                          .position = {at.x, at.y, at.z},
                                          .worn = {{sample::kSampleCharacterSword, sample::kSampleCharacterSword}}}));
    ASSERT_TRUE(redraw_until([&] { return asks() == 2; }));
    EXPECT_EQ(in.tries, 1u);
    EXPECT_NE(in.record, nullptr);  // the old profile shows until the new one comes
    ASSERT_NO_FATAL_FAILURE(answer(2, test::status::character_info(mira_profile(), 1892)));
    ASSERT_TRUE(redraw_until([&] { return in.status == game::kInspectNothingSent; }));
    const bool had_figure = in.figure.model.has_value();
    const auto* figure = had_figure ? &*in.figure.model : nullptr;
    peer.send(test::PeerRole::field, test::status::character_info(mira_profile(), 1892));
    redraw_for(std::chrono::milliseconds(200));
    EXPECT_EQ(in.figure.model.has_value(), had_figure);
    if (had_figure) EXPECT_EQ(&*in.figure.model, figure) << "the same equipment keeps the figure";
    peer.send(test::PeerRole::field, test::world::leave_view({{0, static_cast<std::uint16_t>(kMira)}}));
    ASSERT_TRUE(redraw_until([&] { return !state().player_map.contains(kMira); }));
    redraw();
    EXPECT_TRUE(shows("Status"));
    EXPECT_TRUE(shows("Club: Wayfarers"));
    EXPECT_TRUE(shows("Too far away to show the model"));
    EXPECT_FALSE(in.figure.model.has_value());
}

// The header's lines: with neither a profile nor Mira in view the level
// reads "Lv.0"; the profile's school shows beside the classes only when its
// index is below the school list's length; with no club from the profile
// nor from the player in view the club line reads "Club: None".
TEST_F(InspectRoad, TheHeaderLinesFollowTheProfileAndThePlayerInView) {
    ASSERT_NO_FATAL_FAILURE(enter());
    ASSERT_NO_FATAL_FAILURE(equip_on_mira());
    ASSERT_EQ(peer_got(4577, 1).size(), 1u);
    peer.send(test::PeerRole::field, test::world::leave_view({{0, static_cast<std::uint16_t>(kMira)}}));
    ASSERT_TRUE(redraw_until([&] { return !state().player_map.contains(kMira); }));
    redraw();
    EXPECT_TRUE(shows("Loading equipment…"));
    EXPECT_TRUE(shows("Lv.0"));
    ASSERT_NE(state().logic, nullptr);
    const auto& schools = state().logic->constants.school_names;
    ASSERT_FALSE(schools.empty());
    struct Case {
        std::uint16_t school;
        std::string line;
    };
    const Case cases[]{{0, "Brawler  ·  " + schools[0]},
                       {static_cast<std::uint16_t>(schools.size()), "Brawler"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.school);
        test::status::InfoSpec p = mira_profile();
        p.club = "";
        p.school = c.school;
        peer.send(test::PeerRole::field, test::status::character_info(p, 1892));
        ASSERT_TRUE(redraw_until([&] {
            return state().status.inspect.record && state().status.inspect.record->school == c.school;
        }));
        redraw();
        EXPECT_TRUE(shows(c.line));
        EXPECT_TRUE(shows("Lv.24"));
        EXPECT_TRUE(shows("Club: None"));
    }
}

// A private profile keeps the small panel with its notice.
TEST_F(InspectRoad, APrivateProfileSaysSo) {
    test::status::InfoSpec p = mira_profile();
    p.private_flag = 1;
    ASSERT_NO_FATAL_FAILURE(enter());
    ASSERT_NO_FATAL_FAILURE(equip_on_mira());
    ASSERT_NO_FATAL_FAILURE(answer(1, test::status::character_info(p, 1892)));
    ASSERT_TRUE(redraw_until([&] { return shows("Private profile"); }));
    EXPECT_TRUE(shows("This user has set their equipment and stats to Private."));
    EXPECT_FALSE(shows("Status"));
    EXPECT_FALSE(layout().full);
}

// At 1024 x 768 the full panel is 780 x 640 at (122, 64), PC layout, an
// equipment column of 425.6, the close box at (856, 68) 42 x 42. The stats
// column scrolls 40 a notch up to 62, the equipment column not at all; a
// press in a column released over the close box keeps the window, a click
// on the close box closes it.
TEST_F(InspectRoad, ThePcLayoutScrollsItsStatsAndClosesByTheCloseBox) {
    ASSERT_NO_FATAL_FAILURE(open_with_profile());
    const character::InspectLayout L = layout();
    EXPECT_TRUE(L.full);
    EXPECT_FALSE(L.compact);
    EXPECT_FLOAT_EQ(L.x, 122);
    EXPECT_FLOAT_EQ(L.y, 64);
    EXPECT_FLOAT_EQ(L.w, 780);
    EXPECT_FLOAT_EQ(L.h, 640);
    EXPECT_FLOAT_EQ(L.mw, 425.6f);
    EXPECT_FLOAT_EQ(L.close.left, 856);
    EXPECT_FLOAT_EQ(L.close.top, 68);
    EXPECT_FLOAT_EQ(L.close.width, 42);
    const float sx = L.stats_column.left + 40, sy = L.stats_column.top + 100;
    wheel_at(sx, sy, -1);
    EXPECT_FLOAT_EQ(view().stats_scroll, 40);
    wheel_at(sx, sy, -1);
    EXPECT_FLOAT_EQ(view().stats_scroll, 62);
    wheel_at(sx, sy, 1);
    EXPECT_FLOAT_EQ(view().stats_scroll, 22);
    wheel_at(L.equipment_column.left + 20, L.equipment_column.bottom - 20, -3);
    EXPECT_FLOAT_EQ(view().equipment_scroll, 0);
    // Pressed in the stats column, released over the close box.
    move_to(sx, sy);
    button(platform::ElementState::pressed);
    move_to(L.close.left + 20, L.close.top + 20);
    button(platform::ElementState::released);
    EXPECT_NE(state().status.inspect.open, 0);
    click(L.close);
    EXPECT_EQ(state().status.inspect.open, 0);
    EXPECT_FALSE(shows("Status"));
}

// A drag of 100 pixels to the right over the figure turns it by -1.2 rad,
// which the stage's picture of the figure takes over.
TEST_F(InspectRoad, DraggingTheFigureTurnsIt) {
    ASSERT_NO_FATAL_FAILURE(open_with_profile());
    const ui::UiRect box = character::inspect_preview_box(layout(), 0);
    drag_at(box.left + box.width / 2 - 50, box.top + 40, 100, 0, 5);
    EXPECT_NEAR(view().yaw, -1.2f, 1e-4f);
    EXPECT_EQ(feature().inspect_preview_yaw(state()), view().yaw);
    EXPECT_FALSE(view().selected_slot.has_value());
}

// A click on the sword's slot opens its tooltip; with it open the next click
// anywhere (even outside the panel) only closes it, a drag does not; a click
// on an empty slot selects nothing; the slot whose item the table lacks
// still selects.
TEST_F(InspectRoad, ASlotOpensItsTooltipAndTheNextClickOnlyClosesIt) {
    ASSERT_NO_FATAL_FAILURE(open_with_profile());
    const std::size_t before = list().size();
    click(slot_rect(kRightHand));
    ASSERT_EQ(view().selected_slot, kRightHand);
    redraw();
    EXPECT_GT(list().size(), before);  // the tooltip's panel and lines
    EXPECT_TRUE(shows("+7"));
    // A drag in the stats column keeps it.
    const character::InspectLayout L = layout();
    drag_at(L.stats_column.left + 30, L.stats_column.top + 200, 0, -30, 4);
    EXPECT_EQ(view().selected_slot, kRightHand);
    // A click outside the panel closes the tooltip, not the window.
    click_at(10, 10);
    EXPECT_FALSE(view().selected_slot.has_value());
    EXPECT_NE(state().status.inspect.open, 0);
    click(slot_rect(0));  // the head: empty
    EXPECT_FALSE(view().selected_slot.has_value());
    // The upper slot's item is not in the item table: the slot shows the
    // placeholder of "@field-hud.png" and no item icon, and still opens.
    const ui::UiRect upper = slot_rect(kUpper);
    std::vector<std::string> drawn;
    for (const ui::UiDrawCmd& c : list())
        if (const auto* m = std::get_if<ui::ImageCmd>(&c);
            m && m->corners[0].x > upper.left && m->corners[0].y > upper.top && m->corners[2].x < upper.right &&
            m->corners[2].y < upper.bottom)
            drawn.emplace_back(m->name.view());
    EXPECT_EQ(std::ranges::count(drawn, "@field-hud.png"), 1) << ::testing::PrintToString(drawn);
    EXPECT_EQ(std::ranges::count_if(drawn, [](const std::string& n) { return n.starts_with("@inventory-icons"); }), 0)
        << ::testing::PrintToString(drawn);
    click(slot_rect(kUpper));
    EXPECT_EQ(view().selected_slot, kUpper);
    // Escape closes the tooltip, then the window.
    key(SDL_SCANCODE_ESCAPE);
    redraw();
    EXPECT_FALSE(view().selected_slot.has_value());
    EXPECT_NE(state().status.inspect.open, 0);
    key(SDL_SCANCODE_ESCAPE);
    redraw();
    EXPECT_EQ(state().status.inspect.open, 0);
}

// No click on the open window reaches what lies under it: a click outside the
// panel over the game menu's button closes the window and leaves the menu shut.
TEST_F(InspectRoad, AClickOnTheOpenWindowReachesNothingUnderIt) {
    ASSERT_NO_FATAL_FAILURE(open_with_profile());
    auto* menu = stage_frame()->find<hud::GameMenu>();
    ASSERT_NE(menu, nullptr);
    const auto size = interface_size();
    const ui::UiRect button = hud::menu_button_rect(stage_frame()->hud_view(), size[0], size[1]);
    const ui::UiRect panel = layout().panel;
    const float bx = button.left + button.width / 2, by = button.top + button.height / 2;
    ASSERT_FALSE(bx >= panel.left && bx <= panel.right && by >= panel.top && by <= panel.bottom)
        << "the menu button lies under the panel";
    click(button);
    EXPECT_EQ(state().status.inspect.open, 0);
    EXPECT_FALSE(menu->state().open);
    click(button);
    EXPECT_TRUE(menu->state().open);
}

// At 640 x 480 the full panel is 624 x 464 in the compact layout: on the
// Equipment tab the stats are neither drawn nor scrolled; the Stats tab
// shows them.
TEST_F(InspectRoad, TheCompactLayoutShowsOneTabAtATime) {
    ASSERT_NO_FATAL_FAILURE(open_with_profile(640, 480));
    const character::InspectLayout L = layout();
    EXPECT_TRUE(L.compact);
    EXPECT_FLOAT_EQ(L.w, 624);
    EXPECT_FLOAT_EQ(L.h, 464);
    EXPECT_TRUE(shows("Equipment"));
    EXPECT_FALSE(shows("Status"));
    wheel_at(L.stats_column.left + 100, L.stats_column.top + 100, -2);
    EXPECT_FLOAT_EQ(view().stats_scroll, 0);
    click(L.stats_tab);
    EXPECT_EQ(view().tab, 1u);
    redraw();
    EXPECT_TRUE(shows("Status"));
    EXPECT_FALSE(shows("Tap an item for details  ·  drag the model to turn it"));
    wheel_at(L.stats_column.left + 100, L.stats_column.top + 100, -1);
    EXPECT_FLOAT_EQ(view().stats_scroll, 40);
    click(L.equipment_tab);
    EXPECT_EQ(view().tab, 0u);
}

// The pictures of the window, looked at: the PC layout with the sword's
// tooltip, the compact layout on both tabs, the small panel's three notices.
TEST_F(InspectRoad, GoldenPcLayoutWithATooltip) {
    draw_on_gl();  // the picture shows the figure the stage renders
    ASSERT_NO_FATAL_FAILURE(open_with_profile());
    click(slot_rect(kRightHand));
    ASSERT_EQ(view().selected_slot, kRightHand);
    move_to(10, 10);
    ASSERT_NO_FATAL_FAILURE(expect_frame_picture("inspect_pc_1024x768.png"));
}

TEST_F(InspectRoad, GoldenCompactTabs) {
    draw_on_gl();  // the picture shows the figure the stage renders
    ASSERT_NO_FATAL_FAILURE(open_with_profile(640, 480));
    move_to(2, 2);
    ASSERT_NO_FATAL_FAILURE(expect_frame_picture("inspect_compact_equipment_640x480.png"));
    click(layout().stats_tab);
    move_to(2, 2);
    ASSERT_NO_FATAL_FAILURE(expect_frame_picture("inspect_compact_stats_640x480.png"));
}

TEST_F(InspectRoad, GoldenNotices) {
    ASSERT_NO_FATAL_FAILURE(enter());
    ASSERT_NO_FATAL_FAILURE(equip_on_mira());
    move_to(2, 2);
    ASSERT_NO_FATAL_FAILURE(expect_frame_picture("inspect_loading_1024x768.png"));
    ASSERT_TRUE(redraw_within(std::chrono::milliseconds(13000), [&] { return shows("Equipment unavailable"); }));
    ASSERT_NO_FATAL_FAILURE(expect_frame_picture("inspect_unavailable_1024x768.png"));
    test::status::InfoSpec p = mira_profile();
    p.private_flag = 1;
    peer.send(test::PeerRole::field, test::status::character_info(p, 1892));
    ASSERT_TRUE(redraw_until([&] { return shows("Private profile"); }));
    ASSERT_NO_FATAL_FAILURE(expect_frame_picture("inspect_private_1024x768.png"));
}

}  // namespace inspect_window_road_test
}  // namespace vanto::client
