// The NPC conversation in a running program: a click on an NPC the field
// server brought into view walks the own character up to it and opens the
// service window; the window's own clicks and keys run its services, turn it
// to the travel page and send the trip, and the loopback peer reads and
// answers the requests.
#include <gtest/gtest.h>

#include <SDL2/SDL_scancode.h>

#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "client/frame_road.hpp"
#include "club/club_feature.hpp"
#include "game/world_input.hpp"
#include "net/npc_wire.hpp"
#include "quest/bus_travel.hpp"
#include "quest/npc_service_window.hpp"
#include "hud/key_input.hpp"
#include "quest/quest_feature.hpp"
#include "quest/quest_tracker.hpp"
#include "sample/sample_npc.hpp"
#include "sample/sample_quest.hpp"
#include "sample/sample_game.hpp"
#include "support/item_messages.hpp"
#include "support/motion_messages.hpp"
#include "support/status_messages.hpp"
#include "support/summon_messages.hpp"
#include "support/world_messages.hpp"
#include "hud/hud.hpp"
#include "support/draw_lists.hpp"
#include "workshop/workshop.hpp"
#include "workshop/workshop_entry.hpp"
#include "net/wire.hpp"
#include "rules/skills.hpp"

namespace vanto::client {
namespace {

constexpr std::uint32_t kNpcRoadArdelId = 0x701;

class NpcRoad : public FrameRoad {
protected:
    game::GameState* st = nullptr;
    quest::QuestFeature* npc = nullptr;

    void enter(std::uint32_t width = 1024, std::uint32_t height = 768, bool touch = false) {
        ASSERT_NO_FATAL_FAILURE(enter_game_drawn(touch, width, height));
        st = &state();
        npc = st->services.find<quest::QuestFeature>();
        ASSERT_NE(npc, nullptr);
    }
    // Ardel in view `dx` units along x from the own character.
    const game::FieldPlayer& ardel_at(float dx) {
        const math::Vec3 own = st->own_actor.position;
        peer.send(test::PeerRole::field,
                  test::world::creature_appear({.id = kNpcRoadArdelId, .map_id = peer.script.map_id,
                                                .class_id = sample::kSampleArdelClass, .position = {own.x + dx, own.y, own.z}}));
        EXPECT_TRUE(redraw_until([&] {
            const auto it = st->creature_map.find(kNpcRoadArdelId);
            return it != st->creature_map.end() && std::abs(it->second.position.x - (own.x + dx)) < 0.01f &&
                   it->second.model.has_value();
        }));
        return st->creature_map.at(kNpcRoadArdelId);
    }
    void click_actor(const game::FieldPlayer& a) {
        const auto shown = window_point_of(a);
        ASSERT_TRUE(shown.has_value());
        click_at(std::round((*shown)[0]) / scale(), std::round((*shown)[1]) / scale());
    }
    bool open() const { return npc->window().window_open != 0; }
    quest::NpcTalkLayout talk() const {
        const auto size = interface_size();
        return quest::npc_talk_layout(size[0], size[1]);
    }
    // A bus ticket the field server puts into the bag at (3, 1).
    void give_ticket() {
        test::item::Item ticket;
        ticket.id = sample::kSampleBusTicket;
        peer.send(test::PeerRole::field, test::item::bag_put(3, 1, ticket));
        ASSERT_TRUE(redraw_until([&] { return quest::find_bus_ticket(*st) != nullptr; }));
    }
    // The talk page's TRAVEL tab.
    void click_travel_tab() {
        const quest::NpcTalkLayout l = talk();
        click_at(l.left + 14 + (l.pw - 28) * 0.75f, 74);
    }
    // Menu row j of the `m` rows the page shows.
    void click_row(std::uint64_t j, std::uint64_t m) {
        const quest::NpcTalkLayout l = talk();
        click_at(l.left + 40, l.bottom - 48 - static_cast<float>(m - j) * 44 + 22);
    }
    // The menu's next page (Ardel's last three entries).
    void next_page() {
        const quest::NpcTalkLayout l = talk();
        click_at(l.right - 30, l.bottom - 48 - 5 * 44 - 34 + 16);
        EXPECT_EQ(npc->window().menu_page, 1u);
    }
    // "Item rebuild" at Ardel: the workshop's window takes the frame.
    void open_workshop_at_ardel() {
        ASSERT_NO_FATAL_FAILURE(click_actor(ardel_at(20)));
        ASSERT_TRUE(open());
        next_page();
        click_row(0, 3);
        redraw();
        ASSERT_EQ(workshop().state().mode, workshop::WorkshopMode::ItemRebuild);
        ASSERT_EQ(stage_frame()->last_result().path, hud::ExclusivePath::workshop);
        ASSERT_TRUE(test::has_text(list(), "ITEM REBUILD"));
    }
    const workshop::Workshop& workshop() { return *st->services.find<workshop::Workshop>(); }
    bool hud_buttons_shown() {
        const auto [w, h] = interface_size();
        return hud::hud_button_stack_rect(stage_frame()->hud_view(), w, h).has_value() &&
               hud::party_finder_button_rect(stage_frame()->hud_view(), w, h).has_value();
    }
    // The workshop is closed and the frame is the game's again.
    void expect_workshop_closed() {
        redraw();
        EXPECT_EQ(workshop().state().mode, workshop::WorkshopMode::Closed);
        EXPECT_EQ(stage_frame()->hud_view().workshop_mode, hud::kWorkshopClosed);
        EXPECT_NE(stage_frame()->last_result().path, hud::ExclusivePath::workshop);
        EXPECT_FALSE(test::has_text(list(), "ITEM REBUILD"));
        EXPECT_TRUE(hud_buttons_shown());
    }
    std::vector<test::PeerBytes> sent(std::uint32_t type, test::PeerRole role = test::PeerRole::field) {
        peer.step();
        return peer.received_of(role, type);
    }
};

TEST_F(NpcRoad, AClickWalksUpToArdelAndTheWindowOpensWithinReach) {
    ASSERT_NO_FATAL_FAILURE(enter());
    const game::FieldPlayer& ardel = ardel_at(70);
    const std::size_t moves_before = sent(3034).size();
    ASSERT_NO_FATAL_FAILURE(click_actor(ardel));
    EXPECT_FALSE(open());
    EXPECT_FALSE(st->own_actor.path.empty());  // on the way
    ASSERT_TRUE(redraw_until([&] { return open(); }));
    const game::FieldPlayer& own = st->own_actor;
    const float limit = static_cast<float>(ardel.body_radius + own.body_radius + quest::kNpcTalkRange);
    const math::Vec3 d = ardel.position - own.position;
    const float horizontal = std::sqrt(d.x * d.x + d.z * d.z);
    EXPECT_TRUE(math::length(d) <= limit || (own.path.empty() && horizontal <= 1.6f * limit));
    EXPECT_EQ(npc->window().npc_name, "Ardel");
    EXPECT_EQ(npc->window().npc_id, kNpcRoadArdelId);
    // The opening stops the character where it stands: a move from its
    // position to the same position.
    const auto moves = sent(3034);
    ASSERT_GT(moves.size(), moves_before);
    const test::PeerBytes& stop = moves.back();
    ASSERT_EQ(stop.size(), 36u);
    EXPECT_TRUE(std::equal(stop.begin() + 12, stop.begin() + 24, stop.begin() + 24));
    EXPECT_FLOAT_EQ(std::bit_cast<float>(net::get_u32(stop, 12)), own.position.x);
    EXPECT_TRUE(own.path.empty());

    // Escape closes it; a click on the NPC in reach opens it again at once.
    key(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(open());
    ASSERT_NO_FATAL_FAILURE(click_actor(ardel));
    EXPECT_TRUE(open());
    // The close button, then "End conversation".
    click_at(talk().right - 27, 30);
    EXPECT_FALSE(open());
    ASSERT_NO_FATAL_FAILURE(click_actor(ardel));
    ASSERT_TRUE(open());
    click_at(talk().left + 100, talk().bottom - 20);
    EXPECT_FALSE(open());
}

TEST_F(NpcRoad, WalkingAwayBeyondFiftyClosesTheWindowWithinItStaysOpen) {
    ASSERT_NO_FATAL_FAILURE(enter());
    const game::FieldPlayer& ardel = ardel_at(25);
    ASSERT_NO_FATAL_FAILURE(click_actor(ardel));
    ASSERT_TRUE(open());
    const float radii = static_cast<float>(ardel.body_radius + st->own_actor.body_radius);
    ardel_at(radii + 45);
    redraw();
    EXPECT_TRUE(open());
    ardel_at(radii + 55);
    redraw();
    EXPECT_FALSE(open());
}

TEST_F(NpcRoad, TheMenuRunsTheHealerTheRespawnPointTheClubDialogAndTheWorkshop) {
    ASSERT_NO_FATAL_FAILURE(enter());
    ASSERT_NO_FATAL_FAILURE(click_actor(ardel_at(20)));
    ASSERT_TRUE(open());
    const quest::NpcServiceWindow& w = npc->window();
    // Ardel's menu: his two quest offers, respawn point, bus, healer; on the
    // next page rebuild, create club, upgrade club.
    ASSERT_EQ(w.services.size(), 8u);
    ASSERT_EQ(talk().rows, 5u);

    click_row(4, 5);  // "Restore health"
    const auto restores = sent(net::npc_msg::kRestoreHealth);
    ASSERT_EQ(restores.size(), 1u);
    ASSERT_EQ(restores[0].size(), 16u);
    EXPECT_EQ(net::get_u32(restores[0], 8), w.services[4].talk_index);
    EXPECT_EQ(net::get_u32(restores[0], 12), kNpcRoadArdelId);
    EXPECT_EQ(st->npc_service_line, "Restoring…");
    peer.send(test::PeerRole::field, test::summon::restoration(1, {100, 100, 50, 50, 40, 40}));
    ASSERT_TRUE(redraw_until([&] { return st->npc_service_line == "Restoration complete"; }));

    click_row(2, 5);  // "Set respawn point", on the agent connection
    const auto respawns = sent(net::npc_msg::kRespawnPoint, test::PeerRole::game);
    ASSERT_EQ(respawns.size(), 1u);
    ASSERT_EQ(respawns[0].size(), 12u);
    EXPECT_EQ(net::get_u32(respawns[0], 8), kNpcRoadArdelId);
    EXPECT_EQ(sent(net::npc_msg::kRespawnPoint).size(), 0u);
    EXPECT_EQ(st->npc_service_line, "Setting respawn point…");
    peer.send(test::PeerRole::game, test::status::respawn_point_result(1, 2, 1));
    ASSERT_TRUE(redraw_until([&] { return st->npc_service_line == "Respawn point updated"; }));

    // The next page holds the last three entries. "Create club" gives the
    // window up for the club's name dialog, kept for Ardel; Escape drops it.
    next_page();
    click_row(1, 3);
    EXPECT_FALSE(open());
    const club::ClubFeature* club = st->services.find<club::ClubFeature>();
    ASSERT_NE(club, nullptr);
    EXPECT_TRUE(club->state().create_dialog_open);
    EXPECT_EQ(club->state().create_dialog_npc, kNpcRoadArdelId);
    key(SDL_SCANCODE_ESCAPE);
    redraw();
    EXPECT_FALSE(club->state().create_dialog_open);

    // "Item rebuild" closes the window and opens the workshop on Ardel.
    ASSERT_NO_FATAL_FAILURE(click_actor(ardel_at(20)));
    ASSERT_TRUE(open());
    next_page();
    click_row(0, 3);
    EXPECT_FALSE(open());
    const workshop::Workshop* shop = st->services.find<workshop::Workshop>();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->state().mode, workshop::WorkshopMode::ItemRebuild);
    EXPECT_EQ(shop->state().npc_id, kNpcRoadArdelId);
    EXPECT_EQ(stage_frame()->hud_view().workshop_mode, 0u);
}

// The workshop opened at Ardel closes by Escape, its close control, the own
// death and a lost field connection; each time the HUD's buttons come back
// and the next "Item rebuild" opens it again.
TEST_F(NpcRoad, TheWorkshopOpenedAtArdelClosesEveryWayAndTheHudButtonsComeBack) {
    ASSERT_NO_FATAL_FAILURE(enter());
    EXPECT_TRUE(hud_buttons_shown());
    ASSERT_NO_FATAL_FAILURE(open_workshop_at_ardel());
    EXPECT_EQ(workshop().state().npc_id, kNpcRoadArdelId);
    EXPECT_FALSE(hud_buttons_shown());
    key(SDL_SCANCODE_ESCAPE);
    ASSERT_NO_FATAL_FAILURE(expect_workshop_closed());
    // Nothing was accepted: closing tells the server nothing.
    EXPECT_TRUE(sent(3917).empty());

    ASSERT_NO_FATAL_FAILURE(open_workshop_at_ardel());
    const auto [w, h] = interface_size();
    click(workshop::workshop_layout(w, h, false, false).close_button);
    ASSERT_NO_FATAL_FAILURE(expect_workshop_closed());

    ASSERT_NO_FATAL_FAILURE(open_workshop_at_ardel());
    peer.send(test::PeerRole::field, test::motion::actor_motion(0, st->own_id, 10));
    ASSERT_TRUE(redraw_until([&] { return st->own_actor.dead != 0; }));
    EXPECT_EQ(workshop().state().mode, workshop::WorkshopMode::Closed);
    EXPECT_EQ(stage_frame()->hud_view().workshop_mode, hud::kWorkshopClosed);
}

TEST_F(NpcRoad, ALostFieldConnectionClosesTheWorkshop) {
    ASSERT_NO_FATAL_FAILURE(enter());
    ASSERT_NO_FATAL_FAILURE(open_workshop_at_ardel());
    peer.close(test::PeerRole::field);
    ASSERT_TRUE(redraw_until([&] { return workshop().state().mode == workshop::WorkshopMode::Closed; }));
    EXPECT_EQ(stage_frame()->hud_view().workshop_mode, hud::kWorkshopClosed);
}

TEST_F(NpcRoad, TheTravelTabPicksADestinationAndTheTicketPaysForTheTrip) {
    ASSERT_NO_FATAL_FAILURE(enter());
    ASSERT_NO_FATAL_FAILURE(click_actor(ardel_at(20)));
    ASSERT_TRUE(open());
    const quest::NpcServiceWindow& w = npc->window();
    const quest::NpcTalkLayout l = talk();
    // Tabs TALK and TRAVEL share the row.
    const float tab_w = (l.pw - 28) / 2;
    click_at(l.left + 14 + tab_w * 1.5f, 74);
    ASSERT_EQ(w.page, quest::NpcWindowPage::TravelList);
    ASSERT_EQ(w.destinations.size(), 3u);
    const auto size = interface_size();
    const quest::NpcTravelLayout t = quest::npc_travel_layout(size[0], size[1]);
    ASSERT_TRUE(t.wide);
    const auto travel_button = [&] { click_at(t.left + 40, t.bottom - 38); };

    // Without a destination the button does nothing; with one but no ticket it says so.
    travel_button();
    EXPECT_EQ(sent(net::npc_msg::kTravelRequest).size(), 0u);
    click_at(t.left + 40, t.top + 116 + 27);
    ASSERT_EQ(w.page, quest::NpcWindowPage::TravelChosen);
    travel_button();
    EXPECT_EQ(st->npc_service_line, "You need a Bus Ticket to travel.");
    EXPECT_EQ(sent(net::npc_msg::kTravelRequest).size(), 0u);

    // A ticket arrives in the bag; the trip goes out, the peer stays silent,
    // and after 10 s of the shell's clock the window gives up.
    test::item::Item ticket;
    ticket.id = sample::kSampleBusTicket;
    peer.send(test::PeerRole::field, test::item::bag_put(3, 1, ticket));
    ASSERT_TRUE(redraw_until([&] { return quest::find_bus_ticket(*st) != nullptr; }));
    travel_button();
    auto trips = sent(net::npc_msg::kTravelRequest);
    ASSERT_EQ(trips.size(), 1u);
    ASSERT_EQ(trips[0].size(), 20u);
    EXPECT_EQ(trips[0][8] | trips[0][9] << 8, 3);
    EXPECT_EQ(trips[0][10] | trips[0][11] << 8, 1);
    EXPECT_EQ(net::get_u32(trips[0], 12), kNpcRoadArdelId);
    EXPECT_EQ(net::get_u32(trips[0], 16), w.destinations[w.chosen_destination].station_id);
    EXPECT_EQ(st->npc_service_line, "Travelling…");
    client->shell->clock.advance(std::chrono::milliseconds(9900));
    redraw();  // 20 ms more
    EXPECT_EQ(st->npc_service_line, "Travelling…");
    client->shell->clock.advance(std::chrono::milliseconds(100));
    redraw();
    EXPECT_EQ(st->npc_service_line, "Couldn't travel. Try again.");

    // A short answer changes nothing; code 9 refuses; code 1 closes the window.
    peer.travel_answer = 9;
    travel_button();
    ASSERT_TRUE(redraw_until([&] { return st->npc_service_line == "Travel is unavailable. Try again near the NPC."; }));
    peer.send(test::PeerRole::field, test::PeerMessage(3301, 12).u32(8, 1).cut(11));
    redraw();
    redraw();
    EXPECT_TRUE(open());
    peer.travel_answer = 1;
    travel_button();
    ASSERT_TRUE(redraw_until([&] { return !open(); }));
    EXPECT_EQ(st->npc_service_line, "Travel accepted.");
    EXPECT_EQ(sent(net::npc_msg::kTravelRequest).size(), 3u);
}

// On the touch layout a tap on Ardel walks up and opens the window as a
// click does; dying closes it.
TEST_F(NpcRoad, ATapOnArdelOpensTheWindowAndDyingClosesIt) {
    ASSERT_NO_FATAL_FAILURE(enter(1024, 768, true));
    const game::FieldPlayer& ardel = ardel_at(70);
    const auto shown = window_point_of(ardel);
    ASSERT_TRUE(shown.has_value());
    const float x = std::round((*shown)[0]) / scale(), y = std::round((*shown)[1]) / scale();
    touch_down(x, y);
    touch_up(x, y);
    ASSERT_TRUE(redraw_until([&] { return open(); }));
    EXPECT_EQ(npc->window().npc_id, kNpcRoadArdelId);
    peer.send(test::PeerRole::field, test::motion::actor_motion(0, st->own_id, 10));
    ASSERT_TRUE(redraw_until([&] { return st->own_actor.dead != 0; }));
    redraw();
    EXPECT_FALSE(open());
}

// An NPC admitted by the stopped character's horizontal reach but standing far
// above it is never talked to: the approach ends without a window.
TEST_F(NpcRoad, AnNpcFarAboveTheStoppedCharacterOpensNoWindow) {
    ASSERT_NO_FATAL_FAILURE(enter());
    const math::Vec3 own = st->own_actor.position;
    peer.send(test::PeerRole::field,
              test::world::creature_appear({.id = kNpcRoadArdelId, .map_id = peer.script.map_id,
                                            .class_id = sample::kSampleArdelClass,
                                            .position = {own.x + 10, own.y + 90, own.z}}));
    ASSERT_TRUE(redraw_until([&] {
        const auto it = st->creature_map.find(kNpcRoadArdelId);
        return it != st->creature_map.end() && it->second.model.has_value() &&
               std::abs(it->second.position.y - (own.y + 90)) < 0.01f;
    }));
    const game::FieldPlayer& ardel = st->creature_map.at(kNpcRoadArdelId);
    const float limit = static_cast<float>(ardel.body_radius + st->own_actor.body_radius);
    ASSERT_GT(math::length(ardel.position - own), limit + quest::kNpcLeaveRange);
    ASSERT_NO_FATAL_FAILURE(click_actor(ardel));
    ASSERT_EQ(st->input.interaction_target.id, kNpcRoadArdelId);  // the click reached him
    bool opened = open();
    EXPECT_TRUE(redraw_until([&] {
        opened = opened || open();
        return npc->window().approach_pending == 0 && st->own_actor.path.empty();
    }));
    for (int i = 0; i < 10; ++i) {
        redraw();
        opened = opened || open();
    }
    EXPECT_FALSE(opened);
    EXPECT_EQ(npc->window().approach_pending, 0);
}

// Escape steps back: the map picker closes first, then the travel page goes
// back to the talk page, then the window closes.
TEST_F(NpcRoad, EscapeLeavesThePickerThenTheTravelPageThenTheWindow) {
    ASSERT_NO_FATAL_FAILURE(enter(899, 640));
    ASSERT_NO_FATAL_FAILURE(click_actor(ardel_at(20)));
    ASSERT_TRUE(open());
    click_travel_tab();
    ASSERT_EQ(npc->window().page, quest::NpcWindowPage::TravelList);
    const auto size = interface_size();
    const quest::NpcTravelLayout t = quest::npc_travel_layout(size[0], size[1]);
    click_at((t.left + t.right) / 2, t.top + 80);  // the map field
    ASSERT_TRUE(npc->window().maps_view);
    key(SDL_SCANCODE_ESCAPE);
    redraw();
    EXPECT_FALSE(npc->window().maps_view);
    EXPECT_EQ(npc->window().page, quest::NpcWindowPage::TravelList);
    EXPECT_TRUE(open());
    key(SDL_SCANCODE_ESCAPE);
    redraw();
    EXPECT_EQ(npc->window().page, quest::NpcWindowPage::Talk);
    EXPECT_TRUE(open());
    key(SDL_SCANCODE_ESCAPE);
    redraw();
    EXPECT_FALSE(open());
}

// A trip the server never answers is given up after 10 s of the shell's clock
// even after the player went back to the talk page.
TEST_F(NpcRoad, AnUnansweredTripTimesOutOnTheTalkPageToo) {
    ASSERT_NO_FATAL_FAILURE(enter());
    ASSERT_NO_FATAL_FAILURE(give_ticket());
    ASSERT_NO_FATAL_FAILURE(click_actor(ardel_at(20)));
    ASSERT_TRUE(open());
    click_travel_tab();
    const auto size = interface_size();
    const quest::NpcTravelLayout t = quest::npc_travel_layout(size[0], size[1]);
    click_at(t.left + 40, t.top + 116 + 27);
    ASSERT_EQ(npc->window().page, quest::NpcWindowPage::TravelChosen);
    click_at(t.left + 40, t.bottom - 38);
    ASSERT_EQ(sent(net::npc_msg::kTravelRequest).size(), 1u);
    key(SDL_SCANCODE_ESCAPE);
    redraw();
    ASSERT_EQ(npc->window().page, quest::NpcWindowPage::Talk);
    client->shell->clock.advance(std::chrono::milliseconds(10000));
    redraw();
    EXPECT_EQ(st->npc_service_line, "Couldn't travel. Try again.");
    EXPECT_TRUE(open());
}

// The talk page at both sizes: the name, the greeting's two paragraphs, five
// of the six menu rows with both arrows, and a status line.
struct NpcTalkPictureCase {
    std::uint32_t w, h;
    const char* name;
};
class NpcTalkPictures : public NpcRoad, public ::testing::WithParamInterface<NpcTalkPictureCase> {};

TEST_P(NpcTalkPictures, ShowArdelsTalkPage) {
    const NpcTalkPictureCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(enter(c.w, c.h));
    ASSERT_NO_FATAL_FAILURE(click_actor(ardel_at(20)));
    ASSERT_TRUE(open());
    click_row(0, 5);  // "Set respawn point"
    ASSERT_NO_FATAL_FAILURE(expect_frame_picture(c.name));
}

INSTANTIATE_TEST_SUITE_P(Sizes, NpcTalkPictures,
                         ::testing::Values(NpcTalkPictureCase{1024, 768, "npc_talk_1024x768.png"},
                                           NpcTalkPictureCase{800, 600, "npc_talk_800x600.png"}),
                         [](const auto& info) { return std::to_string(info.param.w); });

// The narrow travel page (899 wide): the map switcher without a ticket, then
// the map list with its stop counts.
TEST_F(NpcRoad, NarrowTravelPagePictures) {
    ASSERT_NO_FATAL_FAILURE(enter(899, 640));
    ASSERT_NO_FATAL_FAILURE(click_actor(ardel_at(20)));
    ASSERT_TRUE(open());
    const quest::NpcTalkLayout l = talk();
    click_at(l.left + 14 + (l.pw - 28) * 0.75f, 74);  // TRAVEL
    ASSERT_EQ(npc->window().page, quest::NpcWindowPage::TravelList);
    ASSERT_NO_FATAL_FAILURE(expect_frame_picture("npc_travel_narrow_899x640.png"));
    const auto size = interface_size();
    const quest::NpcTravelLayout t = quest::npc_travel_layout(size[0], size[1]);
    ASSERT_FALSE(t.wide);
    click_at((t.left + t.right) / 2, t.top + 80);  // the map field
    ASSERT_TRUE(npc->window().maps_view);
    ASSERT_NO_FATAL_FAILURE(expect_frame_picture("npc_travel_maps_899x640.png"));
}

// The wide travel page (900 wide): the map list on the left, a ticket in the
// bag and no destination chosen yet.
TEST_F(NpcRoad, WideTravelPagePicture) {
    ASSERT_NO_FATAL_FAILURE(enter(900, 640));
    ASSERT_NO_FATAL_FAILURE(give_ticket());
    ASSERT_NO_FATAL_FAILURE(click_actor(ardel_at(20)));
    ASSERT_TRUE(open());
    click_travel_tab();
    ASSERT_EQ(npc->window().page, quest::NpcWindowPage::TravelList);
    ASSERT_TRUE(quest::npc_travel_layout(interface_size()[0], interface_size()[1]).wide);
    ASSERT_NO_FATAL_FAILURE(expect_frame_picture("npc_travel_wide_900x640.png"));
}

// A quest taken and finished by clicks against the peer's quest script:
// Ardel's offer, his step talk, then Complete in the quest window.
TEST_F(NpcRoad, LostLetterIsTakenAnsweredAndClaimedByClicks) {
    peer.quest_answer.emplace();
    ASSERT_NO_FATAL_FAILURE(enter());
    ASSERT_NO_FATAL_FAILURE(click_actor(ardel_at(20)));
    ASSERT_TRUE(open());
    const quest::NpcServiceWindow& w = npc->window();
    const auto row_of = [&](std::string_view name) {
        for (std::size_t i = 0; i < w.services.size(); ++i)
            if (w.services[i].name == name) return i;
        return w.services.size();
    };
    const std::size_t offer = row_of("New quest: Lost Letter");
    ASSERT_LT(offer, talk().rows);
    click_row(offer, std::min<std::uint64_t>(talk().rows, w.services.size()));
    ASSERT_EQ(sent(3538).size(), 1u);
    ASSERT_TRUE(redraw_until([&] { return st->quests.in_progress.contains(8); }));
    EXPECT_EQ(st->quests.tracked, 8u);

    ASSERT_TRUE(redraw_until([&] { return row_of("Quest: Hand the letter to Ardel") < w.services.size(); }));
    const std::size_t answer = row_of("Quest: Hand the letter to Ardel");
    ASSERT_LT(answer, talk().rows);
    click_row(answer, std::min<std::uint64_t>(talk().rows, w.services.size()));
    ASSERT_EQ(sent(3553).size(), 1u);
    EXPECT_FALSE(open());
    ASSERT_TRUE(redraw_until([&] { return st->quests.in_progress.at(8).step.talk_done; }));
    redraw();
    EXPECT_TRUE(shows("Lost Letter"));  // the window gone, the panel is back
    EXPECT_TRUE(shows("Open to claim the rewards"));

    key(SDL_SCANCODE_T);
    redraw();
    ASSERT_TRUE(npc->journal().open);
    const auto size = interface_size();
    const hud::QuestWindowLayout l = hud::quest_window_layout(size[0], size[1], false);
    ASSERT_EQ(npc->journal().selected, 8u);
    click_at(l.actions[3].left + l.actions[3].width / 2, l.actions[3].top + l.actions[3].height / 2);
    ASSERT_EQ(sent(3566).size(), 1u);
    ASSERT_TRUE(redraw_until([&] { return st->quests.finished.contains(8) && !st->quests.in_progress.contains(8); }));
    EXPECT_TRUE(st->quests.finished.at(8).completed);
    EXPECT_NE(st->quests.tracked, std::optional<std::uint32_t>{8});
}

// AUTO on the tracked Lost Letter: automatic questing walks up to Ardel,
// answers his step talk, claims the rewards and, once the peer has finished
// the quest, turns itself off without a notice.
TEST_F(NpcRoad, AutoQuestWalksToArdelAnswersAndClaimsLostLetter) {
    peer.quest_answer.emplace();
    peer.quest_answer->steps[8] = 0;
    ASSERT_NO_FATAL_FAILURE(enter());
    test::LoopbackPeer::QuestRecord r;
    r.quest_id = 8;
    r.level = true;
    peer.send(test::PeerRole::field, test::LoopbackPeer::quest_progress_message(3547, test::LoopbackPeer::quest_record(r)));
    ASSERT_TRUE(redraw_until([&] { return st->quests.in_progress.contains(8); }));
    ASSERT_EQ(st->quests.tracked, 8u);
    ardel_at(60);
    const auto size = interface_size();
    const auto panel = quest::quest_tracker_rect(st->quests, false, false, size[0], size[1]);
    ASSERT_TRUE(panel);
    const ui::UiRect autob = quest::quest_tracker_button(*panel);
    click_at(autob.left + 10, autob.top + 10);
    ASSERT_EQ(st->quests.auto_quest, 8u);
    ASSERT_TRUE(redraw_until([&] { return !sent(3553).empty(); })) << st->quests.status_text;
    ASSERT_TRUE(redraw_until([&] { return st->quests.finished.contains(8); })) << st->quests.status_text;
    EXPECT_EQ(sent(3553).size(), 1u);
    EXPECT_EQ(sent(3566).size(), 1u);
    EXPECT_FALSE(st->quests.auto_quest);
    EXPECT_TRUE(st->quests.status_text.empty());
    EXPECT_FALSE(st->auto_hunt.on);
    for (const auto& n : st->player_state.notices.on_screen) EXPECT_NE(n.text, "Auto quest OFF") << n.text;
}

// AUTO on Wolves (quest 7) against the peer's script of it: automatic
// hunting filtered to the Grey Wolf attacks the wolves and never the trader
// beside them, the third fallen wolf moves the quest to Ardel, whose step talk
// is answered once, the walk to the well brings the place message, and the
// claim ends the quest; automatic questing then turns itself off silently.
TEST_F(NpcRoad, AutoQuestHuntsTheWolvesAnswersArdelReachesTheWellAndClaimsWolves) {
    constexpr std::array<std::uint32_t, 3> kRoadWolves{0x811, 0x812, 0x813};
    constexpr std::uint32_t kRoadTrader = 0x820;
    peer.quest_answer.emplace();
    peer.quest_answer->steps[7] = 0;
    peer.quest_answer->wolves.assign(kRoadWolves.begin(), kRoadWolves.end());
    peer.attack_answer.emplace();
    ASSERT_NO_FATAL_FAILURE(enter());
    test::LoopbackPeer::QuestRecord r;
    r.quest_id = 7;
    r.level = true;
    peer.send(test::PeerRole::field, test::LoopbackPeer::quest_progress_message(3547, test::LoopbackPeer::quest_record(r)));
    ASSERT_TRUE(redraw_until([&] { return st->quests.in_progress.contains(7); }));
    ASSERT_EQ(st->quests.tracked, 7u);
    const math::Vec3 own = st->own_actor.position;
    for (std::size_t i = 0; i < kRoadWolves.size(); ++i)
        peer.send(test::PeerRole::field,
                  test::world::creature_appear({.id = kRoadWolves[i], .map_id = peer.script.map_id,
                                                .class_id = sample::kSampleGreyWolfCrow,
                                                .position = {own.x + 15.0f * float(i + 1), own.y, own.z + 10}}));
    peer.send(test::PeerRole::field,
              test::world::creature_appear({.id = kRoadTrader, .map_id = peer.script.map_id,
                                            .class_id = sample::kSampleTraderClass, .position = {own.x + 8, own.y, own.z}}));
    ardel_at(-40);
    ASSERT_TRUE(redraw_until([&] { return st->creature_map.contains(kRoadWolves[2]) && st->creature_map.contains(kRoadTrader); }));
    const auto size = interface_size();
    const auto panel = quest::quest_tracker_rect(st->quests, false, false, size[0], size[1]);
    ASSERT_TRUE(panel);
    const ui::UiRect autob = quest::quest_tracker_button(*panel);
    click_at(autob.left + 10, autob.top + 10);
    ASSERT_EQ(st->quests.auto_quest, 7u);
    ASSERT_TRUE(redraw_until([&] { return st->quests.in_progress.at(7).current_step == 1; }))
        << st->quests.status_text;
    // Swings name their target in words, skill uses their first target in half-words.
    const std::vector<test::PeerBytes> swings = sent(3036), skills = sent(3303);
    EXPECT_FALSE(swings.empty() && skills.empty());
    for (const test::PeerBytes& a : swings) {
        ASSERT_GE(a.size(), 16u);
        const std::uint32_t target = a[12] | a[13] << 8 | a[14] << 16 | std::uint32_t(a[15]) << 24;
        EXPECT_NE(std::ranges::find(kRoadWolves, target), kRoadWolves.end()) << target;
    }
    // The hunt starts with an empty setup, which Auto Make fills from the
    // tray: buffs land on the character itself and a skill around the caster
    // strikes whatever stands nearest, so only uses aimed at one target name a wolf.
    for (const test::PeerBytes& a : skills) {
        if (a.size() < 67 || (a[61] | a[62] << 8) == 0) continue;
        const std::uint32_t skill_id = net::get_u32(a, 8);
        const rules::SkillData* skill = rules::find_skill_data(st->player_state.skills, skill_id);
        if (!skill || skill->target_side != 1 || skill->target_mode != 1 || skill->target_area != 0) continue;
        const std::uint32_t target = a[65] | a[66] << 8;
        EXPECT_NE(std::ranges::find(kRoadWolves, target), kRoadWolves.end()) << target << " of skill " << skill_id;
    }
    ASSERT_TRUE(redraw_until([&] { return !sent(3553).empty(); })) << st->quests.status_text;
    ASSERT_TRUE(redraw_until([&] { return st->quests.finished.contains(7); })) << st->quests.status_text;
    EXPECT_EQ(sent(3553).size(), 1u);
    EXPECT_GE(sent(3566).size(), 1u);
    EXPECT_TRUE(st->quests.finished.at(7).completed);
    EXPECT_FALSE(st->quests.auto_quest);
    EXPECT_TRUE(st->quests.status_text.empty());
    EXPECT_FALSE(st->auto_hunt.on);
    EXPECT_FALSE(st->auto_hunt.class_filter);
    for (const auto& n : st->player_state.notices.on_screen) EXPECT_NE(n.text, "Auto quest OFF") << n.text;
}

}  // namespace
}  // namespace vanto::client
