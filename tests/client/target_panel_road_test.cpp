// The target panel, its action grid, the name plates and the mount key in a
// running program: the field server brings a player and a monster into view,
// a click in the window selects the player, and the grid's clicks and the V
// key reach the loopback peer as the requests the servers read.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include <fmt/format.h>

#include "character/inspect.hpp"
#include "client/frame_road.hpp"
#include "client/picture_frames.hpp"
#include "client/game_screen.hpp"
#include "game/game_state.hpp"
#include "game/hostility_facts.hpp"
#include "game/player_menu.hpp"
#include "game/riding.hpp"
#include "game/world_input.hpp"
#include "hud/game_overlay.hpp"
#include "net/friend_wire.hpp"
#include "render/camera.hpp"
#include "game/name_plates.hpp"
#include "game/summons.hpp"
#include "game/trade_duel_feature.hpp"
#include "platform/gpu.hpp"
#include "sample/sample_summons.hpp"
#include "support/golden.hpp"
#include "support/motion_messages.hpp"
#include "support/party_messages.hpp"
#include "support/status_messages.hpp"
#include "support/summon_messages.hpp"
#include "support/world_messages.hpp"
#include "social/party.hpp"
#include "social/party_input.hpp"
#include "social/party_window.hpp"

namespace vanto::client {
namespace {

constexpr std::uint32_t kBobId = 0x501;
constexpr std::uint32_t kWolfId = 0x601;

std::uint32_t type_of(const test::PeerBytes& m) { return static_cast<std::uint32_t>(m[4] | m[5] << 8); }

class TargetPanelRoad : public FrameRoad {
protected:
    game::GameState* st = nullptr;
    std::uint32_t bob_club = 0;  // the club Bob's record names

    // In the game with Bob `distance` away from the own character, on the
    // ground where the window shows him clear of the panel and its grid, and
    // a wolf beside the own character.
    void enter(float distance = 50, std::uint32_t w = 1024, std::uint32_t h = 768, bool touch = false) {
        ASSERT_NO_FATAL_FAILURE(enter_game(touch, w, h));
        st = &state();
        const math::Vec3 own = st->own_actor.position;
        const ui::UiRect r = panel();
        const float sw = static_cast<float>(client->screen_size[0]), sh = static_cast<float>(client->screen_size[1]);
        std::optional<math::Vec3> at;
        // Ground offsets of whole 3-4-5 steps, so that the distance is exact.
        const float u = distance / 5;
        const std::array<std::array<float, 2>, 12> offsets{{{3, 4}, {-3, 4}, {4, 3}, {-4, 3}, {5, 0}, {-5, 0},
                                                            {0, 5}, {3, -4}, {-3, -4}, {4, -3}, {-4, -3}, {0, -5}}};
        for (const auto& o : offsets) {
            if (at) break;
            const math::Vec3 p{own.x + o[0] * u, own.y, own.z + o[1] * u};
            const auto shown = window_point({p.x, p.y + 10, p.z});
            if (!shown) continue;
            const float x = (*shown)[0] / scale(), y = (*shown)[1] / scale();
            const bool on_screen = x > 80 && y > 80 && x < sw / scale() - 80 && y < sh / scale() - 80;
            const bool under_panel = x > r.left - 60 && x < r.right + 20 && y < r.bottom + 12 + 3 * 48 + 30;
            if (on_screen && !under_panel) at = p;
        }
        ASSERT_TRUE(at.has_value());
        peer.send(test::PeerRole::field, test::world::player_appear({.id = kBobId, .map_id = peer.script.map_id,
                                                                     .club_id = bob_club, .name = "Bob",
                                                                     .position = {at->x, at->y, at->z}}));
        peer.send(test::PeerRole::field, test::world::creature_appear({.id = kWolfId, .map_id = peer.script.map_id,
                                                                       .class_id = 1,
                                                                       .position = {own.x - 9, own.y, own.z}}));
        ASSERT_TRUE(redraw_until([&] { return st->player_map.contains(kBobId) && st->creature_map.contains(kWolfId); }));
    }

    // Clicks the actor where the window shows its box's middle.
    void click_actor(const game::FieldPlayer& a) {
        ASSERT_TRUE(a.model.has_value());
        const auto shown = window_point_of(a);
        ASSERT_TRUE(shown.has_value());
        const float x = std::round((*shown)[0]) / scale(), y = std::round((*shown)[1]) / scale();
        if (st->settings.touch_layout) {
            touch_down(x, y);
            touch_up(x, y);
        } else {
            click_at(x, y);
        }
    }
    void select_bob() {
        ASSERT_NO_FATAL_FAILURE(click_actor(st->player_map.at(kBobId)));
        ASSERT_EQ(st->input.selected_target.id, kBobId);
        ASSERT_EQ(st->input.selected_target.kind, game::kKindPlayer);
        ASSERT_EQ(st->status.inspect.open, 0);  // Bob stands clear of the panel
    }

    // Bob's record moved 60 across and `along` ahead of the own character
    // (as his next position update would say), off the screen.
    void place_bob(float along) {
        const math::Vec3 own = st->own_actor.position;
        st->player_map.at(kBobId).position = {own.x + 60, own.y, own.z + along};
    }

    hud::HudView view() {
        auto* screen = dynamic_cast<StageScreen*>(controller().game());
        return screen && screen->stage_frame() ? screen->stage_frame()->hud_view() : hud::HudView{};
    }
    ui::UiRect panel() { return hud::target_panel_rect(view(), interface_size()[0], interface_size()[1]); }

    std::vector<hud::PlayerMenuEntry> entries() {
        const hud::HudView view = this->view();
        const auto size = interface_size();
        std::vector<hud::PlayerMenuEntry> out;
        game::player_menu_entries(*st, {.view = &view, .width = size[0], .height = size[1]}, out);
        return out;
    }
    ui::UiRect entry(std::string_view label) {
        for (const auto& e : entries())
            if (e.label == label) return e.rect;
        ADD_FAILURE() << "no entry " << label;
        return {};
    }
    // A click near the entry's left end (the quest tracker may cover the
    // right end of the grid's last columns).
    void press(const ui::UiRect& r) { click_at(r.left + 8, r.top + r.height / 2); }
    // The client's messages of `type`, once `count` arrived; with 0, after five frames.
    std::vector<test::PeerBytes> on(test::PeerRole role, std::uint32_t type, std::size_t count = 0) {
        if (count > 0) peer_got(type, count, role);
        for (int i = 0; i < 5; ++i) redraw();
        std::vector<test::PeerBytes> out;
        for (const auto& m : peer.received(role))
            if (m.size() >= 8 && type_of(m) == type) out.push_back(m);
        return out;
    }
    std::string last_notice() {
        const auto& n = st->player_state.notices.history;
        return n.empty() ? std::string() : n.back().text;
    }
    bool last_alert() {
        const auto& n = st->player_state.notices.history;
        return !n.empty() && n.back().alert;
    }
    bool drawn_text(std::string_view needle) {
        return std::any_of(list().begin(), list().end(), [&](const ui::UiDrawCmd& c) {
            const auto* t = std::get_if<ui::TextCmd>(&c);
            return t && t->text.find(needle) != std::string::npos;
        });
    }
};

// A stun the server gives the largest finite seconds (0x7F7FFFFF, the most a
// status add carries): the panel's pill and icon show its whole hours at the
// largest u64 instead of an undefined number.
TEST_F(TargetPanelRoad, AStatusOfTheLargestFiniteSecondsShowsTheMostHours) {
    ASSERT_NO_FATAL_FAILURE(enter());
    constexpr std::uint32_t kStun = 2;
    peer.send(test::PeerRole::field, test::motion::status_add(game::kKindMonster, kWolfId, kStun, 0x7F7FFFFFu));
    ASSERT_TRUE(redraw_until([&] { return !st->creature_map.at(kWolfId).statuses.empty(); }));
    ASSERT_NO_FATAL_FAILURE(click_actor(st->creature_map.at(kWolfId)));
    ASSERT_EQ(st->input.selected_target.id, kWolfId);
    redraw();
    EXPECT_TRUE(drawn_text("STUNNED  18446744073709551615h"));
}

// A click on Bob opens his panel with the six fixed entries; Trade twice
// within 3 s sends one 12-byte trade request on the field connection and
// says the second time that it was already sent.
TEST_F(TargetPanelRoad, TradeTwiceSendsOnceAndSaysSo) {
    ASSERT_NO_FATAL_FAILURE(enter());
    ASSERT_NO_FATAL_FAILURE(select_bob());
    place_bob(80);  // exactly 100 units away
    redraw();
    EXPECT_TRUE(drawn_text("PLAYER"));
    EXPECT_TRUE(drawn_text("Click for player details / equipment"));
    const auto e = entries();
    ASSERT_EQ(e.size(), 6u);
    EXPECT_EQ(e[0].label, "Trade");
    press(entry("Trade"));
    auto trades = on(test::PeerRole::field, game::kTradeRequestType, 1);
    ASSERT_EQ(trades.size(), 1u);
    EXPECT_EQ(trades[0].size(), game::kTradeRequestSize);
    EXPECT_EQ(trades[0][8] | trades[0][9] << 8, static_cast<int>(kBobId));
    EXPECT_EQ(last_notice(), "Trade request sent to Bob");
    press(entry("Trade"));
    EXPECT_EQ(on(test::PeerRole::field, game::kTradeRequestType, 1).size(), 1u);
    EXPECT_EQ(last_notice(), "Trade request already sent to Bob");
}

// Party goes as one 20-byte invite on the agent connection; Friend as one
// 42-byte friend request with the name there too.
TEST_F(TargetPanelRoad, PartyAndFriendGoOnTheAgentConnection) {
    ASSERT_NO_FATAL_FAILURE(enter());
    ASSERT_NO_FATAL_FAILURE(select_bob());
    press(entry("Party"));
    const auto invites = on(test::PeerRole::game, game::kPartyInviteType, 1);
    ASSERT_EQ(invites.size(), 1u);
    EXPECT_EQ(invites[0].size(), game::kPartyInviteSize);
    EXPECT_TRUE(on(test::PeerRole::field, game::kPartyInviteType).empty());
    press(entry("Friend"));
    const auto friends = on(test::PeerRole::game, net::kFriendAddType, 1);
    ASSERT_EQ(friends.size(), 1u);
    ASSERT_EQ(friends[0].size(), net::kFriendAddSize);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&friends[0][8]), 3), "Bob");
    EXPECT_EQ(friends[0][11], 0);
    EXPECT_EQ(last_notice(), "Friend request sent to Bob");
}

// P opens the party window through the frame's input; the item rule chosen
// there without a party is the preferred one, and the player menu's Party on
// Bob carries it: one 20-byte 3352 {Bob, 2, 0} on the agent connection.
TEST_F(TargetPanelRoad, ThePartyWindowsPreferredRulesGoWithTheInvitation) {
    ASSERT_NO_FATAL_FAILURE(enter());
    social::PartyBook* book = st->services.find<social::PartyBook>();
    ASSERT_NE(book, nullptr);
    key(SDL_SCANCODE_P);
    redraw();
    ASSERT_TRUE(book->state().gate.open);
    const auto size = interface_size();
    const social::PartyWindowFrame f = social::party_window_frame(book->state(), false, size[0], size[1]);
    const ui::UiConfig builtin;  // the sample places the combos where the built-in table does
    click(social::place_design(social::party_control_rect(builtin, "PARTY_INFO_ITEM_COMBO_OPEN"), f.x, f.y, f.scale));
    ASSERT_EQ(book->state().open_drop_down, 0u);
    const ui::UiRect rows = social::party_combo_list_rect(builtin, f, false);
    click_at(rows.left + 10, rows.top + 2.5f * social::kComboRowUnits * f.scale);  // "Leader"
    EXPECT_EQ(book->state().preferred, (social::PartyRules{2, 0}));
    EXPECT_FALSE(book->state().open_drop_down);
    key(SDL_SCANCODE_P);
    redraw();
    ASSERT_FALSE(book->state().gate.open);
    ASSERT_NO_FATAL_FAILURE(select_bob());
    press(entry("Party"));
    const auto invites = on(test::PeerRole::game, game::kPartyInviteType, 1);
    ASSERT_EQ(invites.size(), 1u);
    ASSERT_EQ(invites[0].size(), 20u);
    const auto u32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(invites[0][at] | invites[0][at + 1] << 8 | invites[0][at + 2] << 16 |
                                          std::uint32_t(invites[0][at + 3]) << 24);
    };
    EXPECT_EQ(u32(8), kBobId);
    EXPECT_EQ(u32(12), 2u);
    EXPECT_EQ(u32(16), 0u);
}

// The invitation waits for its answer from the moment the 3352 goes: the
// answer (3353) ends the wait, and so does the party's information (3363)
// when Bob accepts the next one (past the menu's 3-second repeat guard).
TEST_F(TargetPanelRoad, AnInvitationWaitsUntilItsAnswerOrTheParty) {
    ASSERT_NO_FATAL_FAILURE(enter());
    social::PartyBook* book = st->services.find<social::PartyBook>();
    ASSERT_NE(book, nullptr);
    EXPECT_FALSE(book->state().invite_pending);
    ASSERT_NO_FATAL_FAILURE(select_bob());
    press(entry("Party"));
    ASSERT_EQ(on(test::PeerRole::game, game::kPartyInviteType, 1).size(), 1u);
    EXPECT_TRUE(book->state().invite_pending);
    peer.send(test::PeerRole::game, test::party::party_invite_answer(kBobId, 1));
    ASSERT_TRUE(redraw_until([&] { return !book->state().invite_pending; }));
    EXPECT_EQ(last_notice(), "'Bob' declined the invitation to party.");

    redraw_for(std::chrono::milliseconds(3100));
    press(entry("Party"));
    ASSERT_EQ(on(test::PeerRole::game, game::kPartyInviteType, 2).size(), 2u);
    EXPECT_TRUE(book->state().invite_pending);
    peer.send(test::PeerRole::game,
              test::party::party_info(77, st->own_id, 0, 0,
                                      {test::party::PeerPartyMember{st->own_id, "Own"},
                                       test::party::PeerPartyMember{kBobId, "Bob"}}));
    ASSERT_TRUE(redraw_until([&] { return book->state().in_party(); }));
    EXPECT_FALSE(book->state().invite_pending);
}

// Farther than 100 units a trade is refused with an alert and nothing goes.
TEST_F(TargetPanelRoad, ATradeTooFarIsRefused) {
    ASSERT_NO_FATAL_FAILURE(enter());
    ASSERT_NO_FATAL_FAILURE(select_bob());
    place_bob(80.5f);
    press(entry("Trade"));
    EXPECT_TRUE(on(test::PeerRole::field, game::kTradeRequestType).empty());
    EXPECT_EQ(last_notice(), game::kTradeTooFarText);
    EXPECT_TRUE(last_alert());
}

// Without the agent connection (and not in demo mode) the actions are refused.
TEST_F(TargetPanelRoad, WithoutTheAgentConnectionActionsAreRefused) {
    ASSERT_NO_FATAL_FAILURE(enter());
    ASSERT_NO_FATAL_FAILURE(select_bob());
    const ui::UiRect trade = entry("Trade");
    net::close_agent_connection(client->shell->net);
    press(trade);
    EXPECT_EQ(last_notice(), game::kActionsUnavailableText);
    EXPECT_TRUE(last_alert());
    EXPECT_TRUE(on(test::PeerRole::field, game::kTradeRequestType).empty());
}

// An enemy (everyone outside the party while the region is a PvP zone and
// the server's free PK is on) gets no grid, an "ENEMY" pill, and a click on
// the panel opens no inspect window.
TEST_F(TargetPanelRoad, AnEnemyGetsNoMenuAndNoInspect) {
    ASSERT_NO_FATAL_FAILURE(enter());
    peer.send(test::PeerRole::field, test::world::region_land(15, 1, peer.script.map_id, 0.0f));
    peer.send(test::PeerRole::field, test::status::free_pk(1, 0));
    ASSERT_TRUE(redraw_until([&] { return st->region_pvp_flag == 1 && st->status.free_pk == 1; }));
    ASSERT_NO_FATAL_FAILURE(select_bob());
    redraw();
    EXPECT_TRUE(entries().empty());
    EXPECT_TRUE(drawn_text("ENEMY"));
    const ui::UiRect r = panel();
    click_at(r.left + r.width / 2, r.top + 10);
    EXPECT_EQ(st->status.inspect.open, 0);
}

// The club Bob's record names is kept: once the server marks that club
// hostile in a PvP region he is an enemy; a later record of his without a
// club makes him a friend again, and free PK off leaves the rest friendly.
TEST_F(TargetPanelRoad, APlayerOfAHostileClubIsAnEnemyInAPvpRegion) {
    bob_club = 77;
    ASSERT_NO_FATAL_FAILURE(enter());
    ASSERT_NO_FATAL_FAILURE(select_bob());
    peer.send(test::PeerRole::field, test::world::region_land(15, 1, peer.script.map_id, 0.0f));
    ASSERT_TRUE(redraw_until([&] { return st->region_pvp_flag == 1; }));
    redraw();
    EXPECT_FALSE(entries().empty()) << "no club is hostile yet";
    EXPECT_FALSE(drawn_text("ENEMY"));

    peer.send(test::PeerRole::field, test::status::hostile_club_added(77, 0, 0, "Wolves"));
    ASSERT_TRUE(redraw_until([&] { return st->hostile_clubs.contains(77); }));
    redraw();
    EXPECT_TRUE(entries().empty());
    EXPECT_TRUE(drawn_text("ENEMY"));

    const math::Vec3 at = st->player_map.at(kBobId).position;
    peer.send(test::PeerRole::field, test::world::player_appear({.id = kBobId, .map_id = peer.script.map_id,
                                                                 .name = "Bob", .position = {at.x, at.y, at.z}}));
    ASSERT_TRUE(redraw_until([&] { return !entries().empty(); })) << "Bob left his club";
    redraw();
    EXPECT_FALSE(drawn_text("ENEMY"));
}

// Equipment opens the inspect window on Bob. The open window is modal: a
// second click on the entry under its panel does not reach the menu, and the
// window's close box closes it.
TEST_F(TargetPanelRoad, EquipmentTogglesTheInspectWindow) {
    ASSERT_NO_FATAL_FAILURE(enter());
    ASSERT_NO_FATAL_FAILURE(select_bob());
    press(entry("Equipment"));
    EXPECT_EQ(st->status.inspect.open, 1);
    EXPECT_EQ(st->status.inspect.id, kBobId);
    const ui::UiRect e = entry("Equipment");
    const auto size = interface_size();
    const character::InspectLayout L = character::inspect_layout(static_cast<float>(size[0]),
                                                                 static_cast<float>(size[1]), false, 0);
    const float ex = e.left + 8, ey = e.top + e.height / 2;
    if (ex >= L.panel.left && ex <= L.panel.right && ey >= L.panel.top && ey <= L.panel.bottom) {
        press(e);
        EXPECT_EQ(st->status.inspect.open, 1);
    }
    click(L.close);
    EXPECT_EQ(st->status.inspect.open, 0);
}

// "Equipment" sends one 12-byte 4577 with Bob's id and opens the window on
// "Loading equipment…"; the peer's 1892-byte profile fills it in the frame
// it arrives, titled with the 36-byte name.
TEST_F(TargetPanelRoad, EquipmentAsksForTheProfileThatFillsTheInspectWindow) {
    ASSERT_NO_FATAL_FAILURE(enter());
    ASSERT_NO_FATAL_FAILURE(select_bob());
    press(entry("Equipment"));
    const auto asks = on(test::PeerRole::field, 4577, 1);
    ASSERT_EQ(asks.size(), 1u);
    EXPECT_EQ(asks[0].size(), 12u);
    EXPECT_EQ(asks[0][8] | asks[0][9] << 8, static_cast<int>(kBobId));
    EXPECT_TRUE(drawn_text("Loading equipment…"));
    const std::string name = "Bob of the Western Marches, Rider!!X";  // 36 bytes, no room for a zero
    const test::status::InfoSpec profile{.id = kBobId, .name = name, .level = 31};
    peer.send(test::PeerRole::field, test::status::character_info(profile, 1892));
    ASSERT_TRUE(redraw_until([&] { return st->status.inspect.record != nullptr; }));
    EXPECT_FALSE(drawn_text("Loading equipment…"));
    EXPECT_TRUE(drawn_text(name));
    EXPECT_TRUE(drawn_text("Lv.31"));
    EXPECT_TRUE(drawn_text("Status"));
}

// The close box drops the target; the panel is gone the next frame.
TEST_F(TargetPanelRoad, TheCloseBoxDropsTheTarget) {
    ASSERT_NO_FATAL_FAILURE(enter());
    ASSERT_NO_FATAL_FAILURE(select_bob());
    click(hud::target_close_rect(panel(), false));
    EXPECT_EQ(st->input.selected_target.flags & 1u, 0u);
    redraw();
    EXPECT_FALSE(drawn_text("PLAYER"));
}

// V with the pointer over an entry does nothing; elsewhere it is the mount
// toggle: with an empty vehicle slot it says so.
// During a duel the wolf is no target; the fight start (3409) runs the fight
// and the duel's result (3411) ends it, after which the wolf can be attacked.
TEST_F(TargetPanelRoad, AfterTheDuelsFightAndResultTheWolfCanBeAttackedAgain) {
    ASSERT_NO_FATAL_FAILURE(enter());
    const math::Vec3 own = st->own_actor.position;
    const auto attacks = [&] { return on(test::PeerRole::field, 3036).size(); };
    const auto attack_the_wolf = [&] {
        for (int i = 0; i < 2; ++i) ASSERT_NO_FATAL_FAILURE(click_actor(st->creature_map.at(kWolfId)));
    };
    peer.send(test::PeerRole::field, test::summon::duel_start(1, kBobId, {own.x, own.y, own.z}, 1));
    ASSERT_TRUE(redraw_until([&] { return st->in_duel; }));
    ASSERT_NO_FATAL_FAILURE(attack_the_wolf());
    EXPECT_EQ(attacks(), 0u);

    peer.send(test::PeerRole::field, test::PeerMessage(3409, 8));
    ASSERT_TRUE(redraw_until([&] { return st->tick.duel && st->tick.duel->fight_running; }));
    const game::TradeDuelFeature* trade_duel = st->services.find<game::TradeDuelFeature>();
    ASSERT_NE(trade_duel, nullptr);
    ASSERT_TRUE(trade_duel->countdown().count_sound.has_value());
    EXPECT_EQ(trade_duel->countdown().count_sound->name, "CONFT_NUMBER_COUNT0");
    EXPECT_TRUE(st->in_duel);

    peer.send(test::PeerRole::field, test::PeerMessage(3411, 12).u32(8, 2));
    ASSERT_TRUE(redraw_until([&] { return !st->in_duel; }));
    EXPECT_FALSE(st->tick.duel.has_value());
    ASSERT_NO_FATAL_FAILURE(attack_the_wolf());
    const auto sent = on(test::PeerRole::field, 3036, 1);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent[0][12] | sent[0][13] << 8, static_cast<int>(kWolfId));
}

// A jump on the same map (a teleport, a revive) ends the selection with the
// rest of the own character's actions.
TEST_F(TargetPanelRoad, ATeleportOnTheSameMapDropsTheSelectedTarget) {
    ASSERT_NO_FATAL_FAILURE(enter());
    ASSERT_NO_FATAL_FAILURE(select_bob());
    const math::Vec3 own = st->own_actor.position;
    const auto& p = st->player_state.points;
    peer.send(test::PeerRole::field,
              test::motion::own_reposition(st->map_id, {own.x + 20, own.y, own.z}, {p[0], p[2], p[4]}));
    ASSERT_TRUE(redraw_until([&] { return st->own_actor.position.x == own.x + 20; }));
    EXPECT_EQ(st->input.selected_target.id, 0u);
    EXPECT_EQ(st->input.selected_target.flags, 0u);
}

TEST_F(TargetPanelRoad, TheMountKeyIsTheMenusUnlessThePointerIsOnAnEntry) {
    ASSERT_NO_FATAL_FAILURE(enter());
    ASSERT_NO_FATAL_FAILURE(select_bob());
    st->inventory.equip_slots[game::kMountVehicleSlot].item_id = net::kNoItem;
    const ui::UiRect trade = entry("Trade");
    send(platform::event::CursorMoved{(trade.left + 5) * scale(), (trade.top + 5) * scale()});
    redraw();
    const std::size_t before = st->player_state.notices.history.size();
    key(SDL_SCANCODE_V);
    redraw();
    EXPECT_EQ(st->player_state.notices.history.size(), before);
    send(platform::event::CursorMoved{5 * scale(), 400 * scale()});
    redraw();
    key(SDL_SCANCODE_V);
    redraw();
    EXPECT_EQ(last_notice(), game::kMountSlotEmptyText);
}

// Mounting on a map that the map list lacks is allowed: a 12-byte mount
// request with the vehicle key goes on the field connection.
TEST_F(TargetPanelRoad, MountingOnAnUnlistedMapSendsTheVehicleKey) {
    ASSERT_NO_FATAL_FAILURE(enter());
    st->map_list.clear();
    st->inventory.equip_slots[game::kMountVehicleSlot].item_id = 0x3344;
    st->own_actor.mounted = 0;
    key(SDL_SCANCODE_V);
    const auto mounts = on(test::PeerRole::field, game::kMountRequestType, 1);
    ASSERT_EQ(mounts.size(), 1u);
    ASSERT_EQ(mounts[0].size(), game::kMountRequestSize);
    EXPECT_EQ(mounts[0][8] | mounts[0][9] << 8, 0x3344);
}

// With VANTO_TOUCH a finger's first tap on the wolf selects it and its panel
// shows; the second attacks it: the field server reads the attack request.
TEST_F(TargetPanelRoad, OnTheTouchLayoutTwoTapsOnTheWolfSelectThenAttack) {
    ASSERT_NO_FATAL_FAILURE(enter(50, 1280, 720, true));
    ASSERT_TRUE(st->settings.touch_layout);
    ASSERT_NO_FATAL_FAILURE(click_actor(st->creature_map.at(kWolfId)));
    EXPECT_EQ(st->input.selected_target.id, kWolfId);
    redraw();
    EXPECT_TRUE(drawn_text("MONSTER"));
    EXPECT_TRUE(on(test::PeerRole::field, 3036).empty());
    ASSERT_NO_FATAL_FAILURE(click_actor(st->creature_map.at(kWolfId)));
    const bool sent = !on(test::PeerRole::field, 3036, 1).empty();
    ASSERT_TRUE(sent);
    const auto attacks = on(test::PeerRole::field, 3036);
    EXPECT_EQ(attacks[0][12] | attacks[0][13] << 8, static_cast<int>(kWolfId));
}

// The plates of the own character, Bob and the wolf are drawn in the scene.
TEST_F(TargetPanelRoad, ThePlatesOfTheWorldAreDrawn) {
    ASSERT_NO_FATAL_FAILURE(enter());
    redraw();
    EXPECT_TRUE(drawn_text("Bob"));
    EXPECT_TRUE(drawn_text(st->own_actor.label));
    EXPECT_TRUE(drawn_text(st->creature_map.at(kWolfId).label));
}

// Pictures: the plates over the field (the own character with its party
// icon, GM tag, title and club line; a friendly and an enemy player, a
// monster, an NPC, Bob's summoned Spirit Ally, money and an item on the
// ground), then the panel of the friendly player with its grid and of the
// monster with a full icon row.
class TargetPanelPicture : public PictureFrames<TargetPanelRoad>, public ::testing::WithParamInterface<bool> {
protected:
    std::vector<std::uint32_t> party{1, kBobId};
    void SetUp() override {
        TargetPanelRoad::SetUp();
        draw_on_gl();
        if (ui::FontSystem probe; !ui::set_font_style(probe, 3)) GTEST_SKIP() << "the build has no built-in fonts";
    }

    // The owners of what the plates show beyond the game state and the
    // players' records: the party with Bob and the own title (the account
    // level is the GM tools', from the join answer).
    struct Owners final : game::PartyMembers, game::PlayerTitles {
        TargetPanelPicture& test;
        explicit Owners(TargetPanelPicture& t) : test(t) {}
        game::PartyFacts party_facts(const game::GameState&) const override {
            game::PartyFacts f;
            f.party_id = 3;
            f.master_id = test.st->own_id;
            f.members = test.party;
            return f;
        }
        std::string_view title(const game::GameState&, std::uint32_t id) const override {
            return id == test.st->own_id ? std::string_view("Pathfinder") : std::string_view();
        }
    } owners{*this};
    static constexpr std::uint32_t kRaiderId = 0x502;
};

TEST_P(TargetPanelPicture, PlatesAndPanels) {
    const bool touch = GetParam();
    const std::uint32_t w = touch ? 1280 : 1024, h = touch ? 720 : 768;
    std::optional<test::ScopedEnv> slots;
    if (touch) slots.emplace("VANTO_SLOTS", std::optional<std::string>("Mobile"));
    peer.script.join_user_level = 20;
    ASSERT_NO_FATAL_FAILURE(enter(40, w, h, touch));
    ASSERT_EQ(st->settings.touch_layout, touch);
    const std::string size = fmt::format("{}x{}", w, h);
    constexpr std::uint32_t kGuardId = 0x602;
    const math::Vec3 own = st->own_actor.position;
    party[0] = st->own_id;
    st->services.offer<game::PartyMembers>(&owners, "party");
    st->services.offer<game::PlayerTitles>(&owners, "titles");
    st->hostile_clubs.insert(55);
    st->region_pvp_flag = 1;
    peer.send(test::PeerRole::field, test::world::player_appear({.id = kRaiderId, .map_id = peer.script.map_id,
                                                                 .club_id = 55, .name = "Raider",
                                                                 .position = {own.x - 25, own.y, own.z + 35}}));
    peer.send(test::PeerRole::field, test::world::creature_appear({.id = kGuardId, .map_id = peer.script.map_id,
                                                                   .class_id = 2,
                                                                   .position = {own.x + 15, own.y, own.z + 30}}));
    ASSERT_TRUE(redraw_until([&] { return st->player_map.contains(kRaiderId) && st->creature_map.contains(kGuardId); }));
    // Bob's summon comes into view standing: the game keeps it as a creature of the summon kind.
    constexpr std::uint32_t kAllyId = 0x701;
    const std::array<float, 3> ally_at{own.x + 28, own.y, own.z - 14};
    peer.send(test::PeerRole::field,
              test::summon::in_view({.id = kAllyId, .class_id = sample::kSampleSummonClass, .owner_id = kBobId,
                                     .map_id = peer.script.map_id, .position = ally_at, .target = ally_at,
                                     .state_bits = game::kSummonIdle}));
    ASSERT_TRUE(redraw_until([&] { return st->creature_map.contains(kAllyId | game::kSummonKeyBit); }));
    ASSERT_EQ(st->creature_map.at(kAllyId | game::kSummonKeyBit).actor_kind, game::kKindSummon);
    // Drops the field server left on the ground.
    st->inventory.ground_money[0x7101] = game::GroundMoney{1234567, {own.x + 12, own.y, own.z - 8}};
    const auto& items = st->logic->items;
    if (items.size() > 0) st->inventory.ground_items[0x7102] = game::GroundItem{items.ids()[0], {own.x - 14, own.y, own.z - 6}};
    // A click in the window selects on the pointer layout, a finger's tap
    // (through the touch routing's world tap) on the touch layout.
    const auto select = [&](std::uint32_t id, std::uint16_t kind) {
        click_actor(kind == game::kKindPlayer ? st->player_map.at(id) : st->creature_map.at(id));
        ASSERT_EQ(st->input.selected_target.id, id);
    };
    ASSERT_NO_FATAL_FAILURE(select(kBobId, game::kKindPlayer));
    redraw_seen();
    EXPECT_TRUE(drawn_text("1,234,567"));
    EXPECT_TRUE(drawn_text("Raider"));
    EXPECT_TRUE(drawn_text("Spirit Ally"));
    expect_window_picture("plates_friendly_panel_" + size + ".png");

    // One status more than the row holds: the last place goes to "+2".
    const ui::UiRect r = panel();
    const float icon = touch ? 24.0f : 20.0f;
    const auto fit = static_cast<std::uint32_t>(std::floor((r.width + 3) / (icon + 3)));
    game::FieldPlayer& wolf = st->creature_map.at(kWolfId);
    for (std::uint32_t i = 0; i < fit + 1; ++i) wolf.statuses.push_back({i % 8 + 1, 4.0f + static_cast<float>(i)});
    ASSERT_NO_FATAL_FAILURE(select(kWolfId, game::kKindMonster));
    redraw_seen();
    EXPECT_TRUE(drawn_text("+2"));
    EXPECT_TRUE(drawn_text("STUNNED"));
    expect_window_picture("plates_monster_panel_" + size + ".png");
}
INSTANTIATE_TEST_SUITE_P(Layouts, TargetPanelPicture, ::testing::Values(false, true));

}  // namespace
}  // namespace vanto::client
