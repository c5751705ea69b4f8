// The field-event dispatcher: messages built from the documented layouts go
// through the network layer's decoders by type (with their least sizes) and
// then through dispatch_game_event into a state built from a join record.
#include "game/dispatch.hpp"

#include <gtest/gtest.h>

#include "game/game_fixture.hpp"
#include "effect/play.hpp"
#include "game/game_state.hpp"
#include "game/replies.hpp"
#include "game/world_events.hpp"
#include "net/session.hpp"
#include "net/world_wire.hpp"
#include "support/world_messages.hpp"

namespace vanto::game {
namespace {

using test::PeerBytes;
namespace w = test::world;
using test_fixture::kListedMap;

class Dispatch : public ::testing::Test {
protected:
    net::NetSession session = net::make_session({});
    std::unique_ptr<GameState> state = test_fixture::build_stage(test_fixture::join_on(kListedMap));
    GameEvents table;

    void SetUp() override {
        register_stage_rows(table);
        register_world_events(table);
        state->events = &table;
    }
    // The events the network layer makes of these messages, in order.
    std::vector<net::Event> decode(const std::vector<PeerBytes>& messages) {
        for (const PeerBytes& m : messages) session.decoders.decode(session, m);
        return net::take_events(session);
    }
    void feed(const std::vector<PeerBytes>& messages) {
        for (net::Event& e : decode(messages)) dispatch_game_event(*state, std::move(e));
    }
    PeerBytes appear(std::uint32_t id) { return w::player_appear({.id = id, .map_id = kListedMap, .name = "P" + std::to_string(id)}); }
};

TEST_F(Dispatch, RecordsNameTheirVariant) {
    const auto events = decode({w::badge_added(1), w::player_appear({.id = 5, .map_id = kListedMap}),
                                w::state_word(5, 0), w::action_motion(5, 2), w::leave_view({{0, 5}})});
    ASSERT_EQ(events.size(), 5u);
    const int want[] = {13, 48, 74, 33, 77};
    for (std::size_t i = 0; i < events.size(); ++i) EXPECT_EQ(events[i].kind()->variant, want[i]) << i;
}

// Every code and record kind has one row: the game core's own parts hold no
// row twice (the pet rename 1077 is the replies' alone), and a second row
// for a held code or kind is refused, the first conflict naming both owners.
TEST(GameEventRows, ASecondRowIsRefusedNamingBothOwners) {
    const std::shared_ptr<GameEvents> core = make_game_events();
    EXPECT_EQ(core->owners.take_conflict(), "");
    const GameEvents::RawEntry* pet_renamed = core->raw_row(1077);
    ASSERT_NE(pet_renamed, nullptr);
    const RawRow replies_row = pet_renamed->row;

    core->owners.set_owner("pet names");
    core->raw(1077, 25, +[](GameState&, const net::RawGameMessage&, RawSubject) {});
    EXPECT_EQ(core->owners.take_conflict(), "the raw row of message code 1077 of \"pet names\" is held by \"replies\"");
    EXPECT_EQ(core->raw_row(1077)->row, replies_row);
    EXPECT_EQ(core->owners.take_conflict(), "");  // taken once

    core->owners.set_owner("badges");
    core->rows.on<net::BadgeAdded>(+[](GameState&, net::BadgeAdded&) {});
    core->owners.set_owner("more badges");
    core->rows.on<net::BadgeAdded>(+[](GameState&, net::BadgeAdded&) {});
    const std::string conflict = core->owners.take_conflict();
    EXPECT_NE(conflict.find("of \"badges\" is held by \"stage rows\""), std::string::npos) << conflict;
    EXPECT_EQ(conflict.find("more badges"), std::string::npos) << conflict;  // the first conflict is kept
}

// An event about a player not seen yet is held and handled right after that
// player's appearance, in arrival order.
TEST_F(Dispatch, HeldEventsFollowTheAppearance) {
    feed({w::points(9, 40, 90, 3), w::weapon_set(9, 1), w::points(9, 41, 91, 4)});
    EXPECT_FALSE(state->player_map.contains(9));
    ASSERT_TRUE(state->deferred_actor_events.contains(9));
    EXPECT_EQ(state->deferred_actor_events.at(9).size(), 3u);
    feed({appear(9)});
    ASSERT_TRUE(state->player_map.contains(9));
    const FieldPlayer& p = state->player_map.at(9);
    EXPECT_EQ(p.points, 41u);  // the later update came last
    EXPECT_EQ(p.max_points, 91u);
    EXPECT_EQ(p.event_byte, 4u);
    EXPECT_EQ(p.weapon_set, 1u);
    EXPECT_FALSE(state->deferred_actor_events.contains(9));
}

TEST_F(Dispatch, TheGateHoldsAtMost128EventsFor256Ids) {
    for (std::uint32_t i = 0; i < kMaxDeferredPerId + 1; ++i) feed({w::points(9, i, 500, 0)});
    ASSERT_EQ(state->deferred_actor_events.at(9).size(), kMaxDeferredPerId);
    for (std::uint32_t id = 1000; id < 1000 + kMaxDeferredIds - 1; ++id) feed({w::points(id, 1, 1, 0)});
    EXPECT_EQ(state->deferred_actor_events.size(), kMaxDeferredIds);
    feed({w::points(5000, 1, 1, 0)});
    EXPECT_FALSE(state->deferred_actor_events.contains(5000));
    // A held id still takes events while 256 are held.
    feed({w::points(1000, 2, 2, 0)});
    EXPECT_EQ(state->deferred_actor_events.at(1000).size(), 2u);
    feed({appear(9)});
    EXPECT_EQ(state->player_map.at(9).points, kMaxDeferredPerId - 1);  // the 129th was dropped
}

// The own character and known players pass the gate; ungated updates of an
// unknown player change nothing and are not held.
TEST_F(Dispatch, TheGateLetsKnownPlayersThrough) {
    feed({w::points(state->own_id, 5, 6, 0), w::state_word(12, 1)});
    EXPECT_TRUE(state->deferred_actor_events.empty());
    feed({appear(12), w::state_word(12, 1 | 4 | (1u << 24) | (1u << 12))});
    const FieldPlayer& p = state->player_map.at(12);
    EXPECT_EQ(p.running, 1u);
    EXPECT_EQ(p.run_mode, 1u);
    EXPECT_EQ(p.booster, 1u);
    EXPECT_EQ(p.hidden, 1u);
}

TEST_F(Dispatch, ALeavingPlayerDropsItsHeldEvents) {
    feed({w::points(9, 1, 1, 0), w::leave_view({{0, 9}})});
    EXPECT_FALSE(state->deferred_actor_events.contains(9));
    feed({appear(9)});
    EXPECT_EQ(state->player_map.at(9).points, 100u);  // as it appeared
}

// 3412 needs 16 bytes: shorter ones never become events; a known player plays
// the action, an unknown one is ignored.
TEST_F(Dispatch, RawActionMotion) {
    EXPECT_TRUE(decode({w::action_motion(9, 2, 15)}).empty());
    feed({appear(9)});
    state->player_map.at(9).dead = 1;
    feed({w::action_motion(9, 2, 15)});
    EXPECT_EQ(state->player_map.at(9).dead, 1u);
    feed({w::action_motion(9, 2, 16), w::action_motion(10, 2, 16)});
    EXPECT_EQ(state->player_map.at(9).dead, 0u);
}

TEST_F(Dispatch, RawBoosterCodes) {
    feed({appear(9), appear(0)});
    struct Case {
        PeerBytes message;
        std::uint32_t player;
        std::uint8_t left;
    };
    const Case cases[] = {
        {w::booster_off(9, 1), 9, 1},    // a byte other than 0 keeps it
        {w::booster_off(9, 0), 9, 0},
        {w::booster_clear(9), 9, 0},
        {w::booster_clear(9, 8), 0, 0},  // shorter than 12 bytes: player 0
    };
    for (const Case& c : cases) {
        state->player_map.at(c.player).booster = 1;
        feed({c.message});
        EXPECT_EQ(state->player_map.at(c.player).booster, c.left) << c.player;
    }
}

// The raw step runs the one row of a code for every message of at least its
// size, the rename rows as every other, and a code no row holds changes nothing.
TEST_F(Dispatch, EveryRawRowRunsForItsCode) {
    register_reply_events(table);
    feed({appear(9)});
    state->pets[9] = GameState::PetRecord{{}, "Nine", 8};
    state->player_map.at(9).booster = 1;
    feed({test::PeerMessage(3969, 25).u32(8, 9).text(12, "Ninja"), w::booster_clear(9),
          test::PeerMessage(3890, 16).u32(8, 9)});  // 998: no row holds it
    EXPECT_EQ(state->pets.at(9).name, "Ninja");
    EXPECT_EQ(state->player_map.at(9).booster, 0u);
}

// Variant 101: a failed result goes to the locker's pre-check first; a
// success skips it; both reach the row that handles the record.
TEST_F(Dispatch, RequestResultsPassTheLockerPreCheck) {
    static std::vector<std::uint32_t> reached;
    reached.clear();
    std::vector<std::uint32_t> checked;
    table.hand_offs.locker_precheck = [&](GameState&, std::uint32_t type, std::uint32_t result) {
        checked.push_back(type * 10 + result);
    };
    table.rows.on<net::RequestResult>([](GameState&, net::RequestResult& r) { reached.push_back(r.type); });
    feed({w::request_result(300, 1), w::request_result(301, 7)});
    EXPECT_EQ(checked, (std::vector<std::uint32_t>{3017}));
    EXPECT_EQ(reached, (std::vector<std::uint32_t>{300, 301}));
}

// Variant 5 of kind 15 for the own map sets the PvP flag and the commission
// before the Zurodiv hand-off sees the record; another kind only reaches it.
TEST_F(Dispatch, RegionLandOwnerPart) {
    std::vector<std::pair<std::uint8_t, float>> seen;
    table.hand_offs.zurodiv_feedback = [&](GameState& g, const ZurodivMessage& z) {
        ASSERT_NE(z.land, nullptr);
        seen.emplace_back(g.region_pvp_flag, g.commission_rate);
    };
    std::uint32_t owner = 0;
    table.hand_offs.region_owner_club = [&](GameState&, std::uint32_t club, std::uint32_t, const std::string& name) {
        owner = club;
        EXPECT_EQ(name, "Owners");
    };
    feed({w::region_land(3, 1, kListedMap, 0.5f)});
    EXPECT_EQ(state->region_pvp_flag, 0u);
    feed({w::region_land(15, 1, kListedMap, 0.25f)});
    EXPECT_EQ(state->region_pvp_flag, 1u);
    EXPECT_FLOAT_EQ(state->commission_rate, 0.25f);
    EXPECT_EQ(owner, 555u);
    feed({w::region_land(15, 0, kListedMap + 1, 0.75f)});  // another map: the flag stays
    EXPECT_EQ(state->region_pvp_flag, 1u);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1], std::make_pair(std::uint8_t{1}, 0.25f));
    EXPECT_EQ(seen[2], std::make_pair(std::uint8_t{1}, 0.75f));
}

// A follow-up event is handled after its record, through the whole order.
TEST_F(Dispatch, FollowUpsComeAfterTheirRecord) {
    std::vector<std::size_t> badges_when_seen;
    table.hand_offs.zurodiv_feedback = [&](GameState& g, const ZurodivMessage&) {
        badges_when_seen.push_back(g.own_info->badges.size());
    };
    auto events = decode({w::region_land(15, 0, kListedMap, 0)});
    ASSERT_EQ(events.size(), 1u);
    auto followed = decode({w::badge_added(44)});
    events[0].get_if<net::RegionLand>()->follow_up = std::make_unique<net::Event>(std::move(followed[0]));
    dispatch_game_event(*state, std::move(events[0]));
    EXPECT_EQ(badges_when_seen, (std::vector<std::size_t>{0}));
    EXPECT_EQ(state->own_info->badges, (std::vector<std::uint32_t>{44}));
}

TEST_F(Dispatch, OwnRecordUpdates) {
    feed({w::badge_added(30), w::badge_added(10), w::badge_added(30), w::contribution(0x1'0000'0002ull),
          w::activity(77), w::destiny_box(0)});
    EXPECT_EQ(state->own_info->badges, (std::vector<std::uint32_t>{10, 30}));
    EXPECT_EQ(state->own_info->contribution_points, 0x1'0000'0002ull);
    EXPECT_EQ(state->own_info->activity_points, 77u);
    EXPECT_EQ(state->destiny_box_pickup, 0u);
}

// A record no feature handles is released with one debug line per variant.
TEST_F(Dispatch, UnhandledRecordsAreReleasedWithOneLinePerVariant) {
    GameEvents bare;
    state->events = &bare;
    test_fixture::LogCapture log("debug");
    feed({w::badge_added(1), w::badge_added(2), w::activity(3)});
    EXPECT_TRUE(state->own_info->badges.empty());
    EXPECT_EQ(log.count("game event variant 13 has no handler"), 1);
    EXPECT_EQ(log.count("game event variant 15 has no handler"), 1);
}

// -- Appearing, changing, leaving --------------------------------------------------

// A known mounted player: a refresh too short to carry the vehicle keeps the
// known one; a full one takes the received vehicle.
TEST_F(Dispatch, ARefreshKeepsWhatItIsTooShortToCarry) {
    feed({w::player_appear({.id = 9, .map_id = kListedMap, .mounted = 1, .vehicle_item = 0x500,
                            .vehicle_part0_item = 0x501})});
    ASSERT_EQ(state->player_map.at(9).mounted, 1u);
    struct Case {
        std::size_t length;
        std::uint8_t mounted;
        std::uint32_t vehicle_item;
        std::uint32_t part0;
    };
    for (const Case& c : {Case{1300, 1, 0x500, 0x501}, Case{1700, 0, 0x600, 0x601}}) {
        feed({w::player_appear({.id = 9, .map_id = kListedMap, .refresh = 1, .length = c.length, .mounted = 0,
                                .vehicle_item = 0x600, .vehicle_part0_item = 0x601})});
        const FieldPlayer& p = state->player_map.at(9);
        EXPECT_EQ(p.mounted, c.mounted) << c.length;
        EXPECT_EQ(p.vehicle_item_override, c.vehicle_item) << c.length;
        EXPECT_EQ(p.vehicle_parts[0].item_id, c.part0) << c.length;
    }
}

TEST_F(Dispatch, PlayerRecordsForAnotherMapOrTheOwnIdAreDropped) {
    test_fixture::LogCapture log("warn");
    feed({w::points(9, 1, 1, 0), w::player_appear({.id = 9, .map_id = kListedMap + 1, .name = "Far"}),
          w::player_appear({.id = state->own_id, .map_id = kListedMap, .name = "Me"})});
    EXPECT_TRUE(state->player_map.empty());
    EXPECT_EQ(log.count("DROP_PC ignored: Far id 9"), 1);
    EXPECT_EQ(log.count("DROP_PC ignored: Me id 77"), 1);
    EXPECT_TRUE(state->deferred_actor_events.contains(9));  // held events stay
}

// A list that does not fit its message drops the record with a warning
// naming the player.
TEST_F(Dispatch, APlayerRecordWhoseListsDoNotFitIsDropped) {
    test_fixture::LogCapture log("warn");
    PeerBytes m = w::player_appear({.id = 9, .map_id = kListedMap, .name = "Long", .length = 1636,
                                    .buffs = {{14, 1}}});
    m[1620] = 200;  // 200 buffs claimed
    feed({m});
    EXPECT_FALSE(state->player_map.contains(9));
    EXPECT_EQ(log.count("player record 'Long' id 9"), 1);
}

// The same class keeps a creature's attached effects; another class stops them.
TEST_F(Dispatch, ReappearingCreaturesAndTheirEffects) {
    const auto effect_running = [&](std::uint64_t id) {
        return effect::find_instance(state->effects.instances, id) != nullptr;
    };
    feed({w::creature_appear({.id = 30, .map_id = kListedMap, .class_id = 1})});
    ASSERT_TRUE(state->creature_map.contains(30));
    for (std::uint64_t id : {501u, 502u}) state->effects.instances.emplace_back().id = id;
    state->creature_map.at(30).attached_effects = {501};
    feed({w::creature_appear({.id = 30, .map_id = kListedMap, .class_id = 1})});
    EXPECT_EQ(state->creature_map.at(30).attached_effects, (std::vector<std::uint64_t>{501}));
    EXPECT_TRUE(effect_running(501));
    feed({w::creature_appear({.id = 30, .map_id = kListedMap, .class_id = 2})});
    EXPECT_TRUE(state->creature_map.at(30).attached_effects.empty());
    EXPECT_FALSE(effect_running(501));
    EXPECT_TRUE(effect_running(502));
    // Another map, or a class the table lacks, makes no record.
    feed({w::creature_appear({.id = 31, .map_id = kListedMap + 1, .class_id = 1}),
          w::creature_appear({.id = 32, .map_id = kListedMap, .class_id = 999})});
    EXPECT_FALSE(state->creature_map.contains(31));
    EXPECT_FALSE(state->creature_map.contains(32));
}

// A monster leaving the view while it is the attack target makes the attack
// idle; a player leaving does not.
TEST_F(Dispatch, LeavingTheAttackTarget) {
    feed({appear(9), w::creature_appear({.id = 30, .map_id = kListedMap, .class_id = 1})});
    state->attack_target = {9, kKindPlayer, 0, kAttackUnderWay};
    feed({w::leave_view({{0, 9}})});
    EXPECT_FALSE(state->player_map.contains(9));
    EXPECT_EQ(state->attack_target.state, kAttackUnderWay);
    state->attack_target = {30, kKindMonster, 0, kAttackUnderWay};
    feed({w::leave_view({{2, 30}})});
    EXPECT_FALSE(state->creature_map.contains(30));
    EXPECT_EQ(state->attack_target.state, kAttackIdle);
}

}  // namespace
}  // namespace vanto::game
