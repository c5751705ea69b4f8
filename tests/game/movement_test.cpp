// Movement: the own speed factor, own moves and the server's moves,
// placements, corrections, motions, points, revives and deaths. The field
// events are built from docs/protocol.md's layouts, go through the network
// layer's decoders by type (with their least sizes) and through
// dispatch_game_event into a stage built from a join record.
#include "game/movement.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "game/characters.hpp"
#include "game/dispatch.hpp"
#include "game/game_fixture.hpp"
#include "game/replies.hpp"
#include "game/tick.hpp"
#include "game/world_events.hpp"
#include "land/navi.hpp"
#include "net/session.hpp"
#include "net/world_wire.hpp"
#include "sample/sample_maps.hpp"
#include "support/motion_messages.hpp"
#include "support/result.hpp"
#include "support/serial_writer.hpp"
#include "support/world_messages.hpp"

namespace vanto::game {
namespace movement_test {

using test::PeerBytes;
namespace w = test::world;
namespace m = test::motion;
using test_fixture::kListedMap;

constexpr std::uint32_t kWolf = 1;  // sample monster class

std::uint64_t buff_entry(std::uint32_t kind, float value) {
    return std::uint64_t{kind} | (std::uint64_t{std::bit_cast<std::uint32_t>(value)} << 32);
}

// Flat squares (x0, z0, x1, z1) at height 0, two cells each; separate
// squares share no edge, so no path joins them.
land::NavigationMesh square_mesh(const std::vector<std::array<float, 4>>& squares) {
    std::vector<std::array<float, 3>> v;
    std::vector<std::array<std::uint32_t, 3>> t;
    for (const auto& q : squares) {
        const auto b = static_cast<std::uint32_t>(v.size());
        v.insert(v.end(), {{q[0], 0, q[1]}, {q[2], 0, q[1]}, {q[2], 0, q[3]}, {q[0], 0, q[3]}});
        t.push_back({b, b + 3, b + 2});
        t.push_back({b, b + 2, b + 1});
    }
    const sample::NavSection section = sample::navmesh_section_from_triangles(v, t);
    test::SerialWriter wr("LAND.MAN", 0x115);
    wr.bytes(sample::navmesh_section_bytes(section));
    auto file = test::open_written(wr);
    auto mesh = land::read_navigation_mesh_section(file);
    EXPECT_TRUE(mesh && *mesh) << test::error_of(mesh);
    return mesh && *mesh ? std::move(**mesh) : land::NavigationMesh{};
}

land::LoadedMap map_with_mesh() {
    land::LoadedMap map = land::fresh_loaded_map("test map");
    map.navigation_mesh = square_mesh({{-100, -100, 100, 100}, {300, 300, 400, 400}});
    return map;
}

class Movement : public ::testing::Test {
protected:
    net::NetSession session = net::make_session({});
    std::unique_ptr<GameState> state;
    GameEvents table;
    // A demo session logs each message it would send.
    test_fixture::LogCapture log{"debug"};

    void SetUp() override {
        session.demo = true;
        build(land::fresh_loaded_map("test map"));
    }
    void build(land::LoadedMap map) {
        state = test_fixture::build_stage(test_fixture::join_on(kListedMap), std::move(map));
        register_stage_rows(table);
        register_world_events(table);
        register_movement_events(table);
        state->events = &table;
    }
    std::vector<net::Event> decode(const std::vector<PeerBytes>& messages) {
        for (const PeerBytes& b : messages) session.decoders.decode(session, b);
        return net::take_events(session);
    }
    void feed(const std::vector<PeerBytes>& messages) {
        for (net::Event& e : decode(messages)) dispatch_game_event(*state, std::move(e));
    }
    FieldPlayer& own() { return state->own_actor; }
    rules::GameLogicData& logic() {
        if (!edited_) {
            edited_ = std::make_shared<rules::GameLogicData>(*state->logic);
            state->logic = edited_;
        }
        return *edited_;
    }
    // An equipment item with the given add-on block entries.
    void add_item(std::uint32_t id, std::uint32_t weapon_class, std::vector<std::pair<std::size_t, float>> speed = {},
                  std::uint8_t flag_byte = 0) {
        rules::ItemData item;
        item.is_equipment = 1;
        item.weapon_class = weapon_class;
        item.flag_byte = flag_byte;
        for (auto [slot, value] : speed) item.addon_block[slot] = {kAddonMoveSpeed, value};
        logic().items.insert(id, item);
    }
    void wear(std::size_t slot, std::uint32_t item, std::uint32_t costume = net::kNoItem) {
        state->inventory.equip_slots[slot].item_id = item;
        state->inventory.equip_slots[slot].costume_id = costume;
    }
    void learn_passive(std::uint32_t id, std::uint32_t right, float speed) {
        rules::SkillData skill;
        skill.passive = 1;
        skill.right_weapon = right;
        rules::SkillEffect impact;
        impact.kind = kImpactMoveSpeed;
        impact.values.fill(speed);
        skill.effects.push_back(impact);
        state->player_state.skills.insert(id, skill);
        state->player_state.learned[id] = 1;
    }
    int sent(std::uint32_t type) { return log.count("msg " + std::to_string(type) + " not sent"); }

private:
    std::shared_ptr<rules::GameLogicData> edited_;
};

// --- Rounding and the speed factor ---------------------------------------------------

TEST(UpwardRounding, TakesTheNextF32AboveWhenTheNearestLiesBelow) {
    const float up = std::numeric_limits<float>::infinity();
    const float one_up = std::nextafter(1.0f, up);
    struct Case {
        float got, want;
    } cases[] = {
        {add_up(1.0f, 1e-8f), one_up},                                       // 1.0000001, not 1.0
        {add_up(1.0f, 1.0f), 2.0f},                                          // exact stays
        {add_up(-1.0f, 1e-8f), std::nextafter(-1.0f, up)},                   // one unit closer to 0
        {add_up(0.0f, 0.0f), 0.0f},
        {mul_up(one_up, one_up), std::nextafter(std::nextafter(one_up, up), up)},
        {add_up(std::numeric_limits<float>::max(), std::numeric_limits<float>::max()), up},
        {add_up(up, -1.0f), up},
        {div_up(1.0f, 4.0f), 0.25f},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].got, cases[i].want) << i;
    EXPECT_TRUE(std::isnan(add_up(std::numeric_limits<float>::quiet_NaN(), 1.0f)));
}

TEST(SumTaggedOffsets, SplitsFlatAndScaled) {
    using Block = std::array<rules::ItemAddonF, 6>;
    Block none{};
    Block two{};
    two[0] = {kAddonMoveSpeed, 0.1f};
    two[3] = {kAddonMoveSpeed, 0.3f};
    Block scaled{};
    scaled[5] = {kAddonMoveSpeed, 2.0f};
    Block other_kind{};
    other_kind[5] = {9, 2.0f};
    struct Case {
        Block block;
        float a, b, c, flat, scaled;
    } cases[] = {
        {none, 0, 0.5f, 0.5f, 0, 0},            // nothing of kind 5: b and c do not count either
        {two, 0, 0, 0, 0.4f, 0},                // each slot once
        {two, 0, 1.0f, 0, 1.4f, 0},
        {scaled, 0, 0, 0.25f, 0, 2.25f},        // no option: v
        {scaled, 50, 0, 0, 0, 3.0f},            // (100 + 50) x 2 x 0.01
        {other_kind, 50, 0, 1.0f, 0, 0},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const SpeedOffsets o = sum_tagged_offsets(cases[i].block, cases[i].a, cases[i].b, cases[i].c);
        EXPECT_NEAR(o.flat, cases[i].flat, 1e-6) << i;
        EXPECT_NEAR(o.scaled, cases[i].scaled, 1e-6) << i;
    }
}

TEST_F(Movement, SpeedFactorIsOneWithNothingAndZeroWhileHeld) {
    EXPECT_EQ(own_speed_factor(*state), 1.0f);
    state->player_state.own_buffs[13].values = {buff_entry(kBuffHeld, 1.0f)};  // below 14: not a buff of the list
    EXPECT_EQ(own_speed_factor(*state), 1.0f);
    state->player_state.own_buffs[14].values = {buff_entry(kBuffHeld, 1.0f)};
    EXPECT_EQ(own_speed_factor(*state), 0.0f);
    EXPECT_TRUE(own_character_immobilized(*state));
}

TEST_F(Movement, PassiveSkillsFollowTheActiveWeaponPair) {
    add_item(500, 10);
    add_item(501, 12);
    learn_passive(900, 13, 0.5f);
    struct Case {
        std::uint32_t slot5, slot11;
        std::uint8_t weapon_set;
        float want;
    } cases[] = {
        {500, net::kNoItem, 0, 1.5f},  // class 10 satisfies 13
        {501, net::kNoItem, 0, 1.0f},  // class 12 does not
        {501, 500, 1, 1.5f},           // the alternate pair: slot 11 is checked
        {500, 501, 1, 1.0f},
    };
    for (const Case& c : cases) {
        wear(5, c.slot5);
        wear(11, c.slot11);
        own().weapon_set = c.weapon_set;
        EXPECT_FLOAT_EQ(own_speed_factor(*state), c.want) << c.slot5 << " " << int(c.weapon_set);
    }
    own().weapon_set = 0;
    wear(5, 500);
    own().mounted = 1;  // mounted: passive skills count nothing
    EXPECT_FLOAT_EQ(own_speed_factor(*state), 1.0f);
}

TEST_F(Movement, TheVehicleSlotCountsOnlyWhileMountedButItsCostumeAlways) {
    add_item(600, 0, {{0, 0.2f}});          // the vehicle
    add_item(601, 0);                       // a vehicle part counting for speed
    logic().items.insert(601, [&] {
        rules::ItemData part = *rules::find_item_data(logic().items, 601);
        part.vehicle_part_flags = kPartCountsForSpeed;
        part.vehicle_part_addons[0] = {kAddonMoveSpeed, 0.1f};
        return part;
    }());
    add_item(602, 0, {{1, 0.05f}}, 0x10);   // a costume
    wear(kVehicleSlot, 600, 602);
    own().vehicle_item_override = 600;
    own().vehicle_parts[0].item_id = 601;
    EXPECT_NEAR(own_speed_factor(*state), 1.05f, 1e-6);  // not mounted: the costume only
    own().mounted = 1;
    const SpeedOffsets parts = vehicle_parts_speed_bonus(*state, own());
    EXPECT_NEAR(parts.flat, 0.1f, 1e-7);
    EXPECT_NEAR(own_speed_factor(*state), 1.0f + 0.1f + 0.2f + 0.05f, 1e-6);
    own().vehicle_item_override = 0x12345;  // an unknown vehicle: the worn one counts
    EXPECT_NEAR(vehicle_parts_speed_bonus(*state, own()).flat, 0.1f, 1e-7);
    wear(kVehicleSlot, 0x12346, 602);  // neither known: no part bonus
    EXPECT_EQ(vehicle_parts_speed_bonus(*state, own()).flat, 0.0f);
}

struct DoubledOptions : RandomOptionValues {
    float random_option_display_value(std::uint8_t, std::int16_t value) const override { return value * 2.0f; }
};

TEST_F(Movement, AScaledSpeedAddOnTakesTheOption17Value) {
    add_item(700, 0, {{5, 2.0f}});
    wear(3, 700);
    own().speeds = {5.0f, 10.0f};
    EXPECT_NEAR(own_speed_factor(*state), 1.2f, 1e-6);  // v / run speed
    state->inventory.equip_slots[3].options[1] = {kOptionSpeedScale, 25};
    DoubledOptions doubled;
    state->services.offer<RandomOptionValues>(&doubled, "test");
    EXPECT_NEAR(own_speed_factor(*state), 1.3f, 1e-6);  // (100 + 50) x 2 x 0.01 / 10
}

TEST_F(Movement, AreasBoosterQuestAndBonusAddToTheFactor) {
    state->server_areas = {{{}, kAreaSpeed, 0.25f}, {{}, 2, 5.0f}};
    own().quest_effect_kind = 9;
    own().quest_effect_value = 10;
    own().bonus_flags = 1;
    own().bonus_speed = 20;
    EXPECT_NEAR(own_speed_factor(*state), 1.0f + 0.25f + 0.1f + 0.2f, 1e-6);
}

TEST_F(Movement, OtherPlayersTickAtTheFactorOfTheirOwnRecord) {
    add_item(800, 0, {{0, 0.2f}});  // flat 0.2
    add_item(801, 0, {{5, 2.0f}});  // scaled 2.0
    struct Case {
        const char* what;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> worn;  // slot = index
        std::uint8_t weapon_set;
        std::uint8_t mounted;
        std::vector<skin::ActorStatus> statuses;
        std::vector<std::pair<std::uint16_t, float>> speed_buffs;  // (slot, value)
        std::vector<ActorArea> areas;
        float want;
    };
    const auto none = std::pair<std::uint32_t, std::uint32_t>{net::kNoItem, net::kNoItem};
    const auto flat = std::pair<std::uint32_t, std::uint32_t>{800, 800};
    const auto scaled = std::pair<std::uint32_t, std::uint32_t>{801, 801};
    std::vector<std::pair<std::uint32_t, std::uint32_t>> in_slot11(12, none), in_slot13(14, none);
    in_slot11[11] = flat;
    in_slot13[13] = flat;
    const Case cases[] = {
        {"nothing", {}, 0, 0, {}, {}, {}, 1.0f},
        {"held, then a kind-1 status", {}, 0, 0, {{2, 0}, {1, 0.5f}}, {}, {}, 0.5f},
        {"a buff below slot 14 counts nothing", {}, 0, 0, {}, {{13, 0.5f}, {14, 0.25f}}, {}, 1.25f},
        {"speed areas only", {}, 0, 0, {}, {}, {{{}, kAreaSpeed, 0.1f}, {{}, 2, 5.0f}}, 1.1f},
        {"a worn flat add-on", {none, none, none, flat}, 0, 0, {}, {}, {}, 1.2f},
        {"the idle pair counts nothing", in_slot11, 0, 0, {}, {}, {}, 1.0f},
        {"the alternate pair in hand", in_slot11, 1, 0, {}, {}, {}, 1.2f},
        {"the vehicle slot while not mounted", in_slot13, 0, 0, {}, {}, {}, 1.0f},
        {"a scaled add-on over the run speed", {none, none, none, scaled}, 0, 0, {}, {}, {}, 1.0f + 2.0f / 20.0f},
    };
    std::uint32_t id = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++id;
        feed({w::player_appear(
            {.id = id, .map_id = kListedMap, .worn = c.worn, .mounted = c.mounted, .weapon_set = c.weapon_set})});
        ASSERT_TRUE(state->player_map.contains(id));
        FieldPlayer& p = state->player_map.at(id);
        p.speeds = {10.0f, 20.0f};
        p.statuses = c.statuses;
        for (const auto& [slot, value] : c.speed_buffs) p.buffs[slot].effects = {{kImpactMoveSpeed, value}};
        p.areas = c.areas;
        tick_game_state(*state, session, 0.0f, 640, 360);
        EXPECT_NEAR(p.speed_factor, c.want, 1e-6);
    }
    // A held player on a path stays where it is; a free one walks at its factor.
    FieldPlayer& held = state->player_map.at(41);
    held.statuses = {{2, 0}};
    held.position = {0, 0, 0};
    held.path = {{100, 0, 0}};
    FieldPlayer& free = state->player_map.at(43);
    free.position = {0, 0, 0};
    free.path = {{100, 0, 0}};
    free.running = true;
    tick_game_state(*state, session, 0.5f, 640, 360);
    EXPECT_EQ(held.position.x, 0.0f);
    EXPECT_NEAR(free.position.x, 20.0f * 1.25f * 0.5f, 1e-3);
}

TEST_F(Movement, PlayersTakeTheirClassSpeedsElseTheDefaultsElseTheFallback) {
    // Class index 1 has speeds of its own; the others take the defaults.
    auto& records = logic().classes.records;
    if (records.size() < 3) records.resize(3);
    records[1].has_speeds = true;
    records[1].walk_speed = 11;
    records[1].run_speed = 33;
    records[2].has_speeds = false;
    struct Case {
        std::uint32_t class_bits;
        float default_walk, default_run;
        std::array<float, 2> want;
    } cases[] = {
        {1u << 1, 0, 0, {11, 33}},
        {1u << 2, 9, 27, {9, 27}},
        {1u << 2, 0, 0, {kFallbackWalkSpeed, kFallbackRunSpeed}},
    };
    std::uint32_t id = 60;
    for (const Case& c : cases) {
        logic().constants.default_walk_speed = c.default_walk;
        logic().constants.default_run_speed = c.default_run;
        feed({w::player_appear({.id = ++id, .map_id = kListedMap, .class_bits = c.class_bits})});
        ASSERT_TRUE(state->player_map.contains(id));
        EXPECT_EQ(state->player_map.at(id).speeds, c.want) << c.class_bits << " " << c.default_walk;
    }
    // The own character of a stage built with neither walks at the fallback too.
    EXPECT_EQ(own().speeds, (std::array<float, 2>{kFallbackWalkSpeed, kFallbackRunSpeed}));
}

TEST_F(Movement, TheTickWalksTheOwnCharacterAtItsFactorAndStopsItWhenHeld) {
    own().position = {0, 0, 0};
    own().speeds = {10.0f, 20.0f};
    own().running = true;
    own().path = {{100, 0, 0}};
    state->server_areas = {{{}, kAreaSpeed, 1.0f}};
    state->move_target.active = 1;
    tick_game_state(*state, session, 0.5f, 640, 360);
    EXPECT_EQ(own().speed_factor, 2.0f);
    EXPECT_NEAR(own().position.x, 20.0f, 1e-3);
    state->player_state.own_buffs[14].values = {buff_entry(kBuffHeld, 1.0f)};
    tick_game_state(*state, session, 0.5f, 640, 360);
    EXPECT_NEAR(own().position.x, 20.0f, 1e-3);
    EXPECT_TRUE(own().path.empty());
    EXPECT_EQ(state->move_target.active, 0u);
}

// --- Moves of others -------------------------------------------------------------------

TEST_F(Movement, APlayerMoveJumpsOnlyPast200Units) {
    feed({w::player_appear({.id = 9, .map_id = kListedMap, .position = {0, 0, 0}})});
    feed({m::player_move(9, 1, {150, 0, 0}, {10, 0, 10})});
    FieldPlayer& p = state->player_map.at(9);
    EXPECT_EQ(p.position.x, 0.0f);
    ASSERT_EQ(p.path.size(), 1u);
    EXPECT_EQ(p.path.back().z, 10.0f);
    EXPECT_EQ(p.running, 1u);
    feed({m::player_move(9, 0, {250, 0, 0}, {260, 0, 0})});
    EXPECT_EQ(p.position.x, 250.0f);
    EXPECT_EQ(p.running, 0u);
}

TEST_F(Movement, MoveActionPlacementAndCorrectionWithANonFinitePointChangeNothing) {
    feed({w::player_appear({.id = 9, .map_id = kListedMap, .position = {1, 2, 3}})});
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const math::Vec3 own_before = own().position;
    feed({m::player_move(9, 0, {nan, 0, 0}, {5, 0, 5}), m::player_move(9, 0, {0, 0, 0}, {5, inf, 5}),
          m::placement(0, 9, {0, nan, 0}), m::placement(0, state->own_id, {inf, 0, 0}),
          m::correction(1, 9, {0, 0, nan}), m::correction(0, state->own_id, {nan, 0, 0}),
          m::action_at_point({.kind = 0, .id = 9, .point = {nan, 0, 0}, .c = 7})});
    const FieldPlayer& p = state->player_map.at(9);
    EXPECT_EQ(p.position.x, 1.0f);
    EXPECT_TRUE(p.path.empty());
    EXPECT_NE(p.move_state, 7u);
    EXPECT_EQ(own().position.x, own_before.x);
    EXPECT_EQ(state->position_correction.x, 0.0f);
}

TEST_F(Movement, ACreatureInTheCellItStandsInIsNotCorrected) {
    build(map_with_mesh());
    feed({w::creature_appear({.id = 5, .map_id = kListedMap, .class_id = kWolf, .position = {-50, 0, 50}})});
    ASSERT_TRUE(state->creature_map.contains(5));
    FieldPlayer& c = state->creature_map.at(5);
    const auto cell = land::find_nav_cell(*state->map.navigation_mesh, -50, 0, 50);
    ASSERT_TRUE(cell);
    feed({m::creature_move(5, 1, {-40, 0, 60}, {-10, 0, 80}, static_cast<std::uint32_t>(*cell), 0)});
    EXPECT_EQ(c.position.x, -50.0f);  // same cell: walks from where it is
    EXPECT_FALSE(c.path.empty());
    EXPECT_EQ(c.running, 1u);
    feed({m::creature_move(5, 0, {-40, 0, 60}, {-10, 0, 80}, static_cast<std::uint32_t>(*cell) + 1, 1)});
    EXPECT_EQ(c.position.x, -50.0f);  // the no-correction byte
    feed({m::creature_move(5, 0, {-40, 0, 60}, {-10, 0, 80}, static_cast<std::uint32_t>(*cell) + 1, 0)});
    EXPECT_EQ(c.position.x, -40.0f);  // another cell: jumps to the current point
    feed({m::creature_move(77777, 0, {1, 0, 1}, {2, 0, 2}, 0, 0)});  // unknown: ignored
}

// --- Own moves -----------------------------------------------------------------------------

TEST_F(Movement, OwnMovesSendOneRequestOrNothing) {
    build(map_with_mesh());
    own().position = {0, 0, 0};
    math::Vec3 p{20, 5, 30};
    request_move_to_point(*state, session, p);
    EXPECT_EQ(p.y, 0.0f);  // snapped onto the mesh
    EXPECT_EQ(state->move_target.active, 1u);
    EXPECT_EQ(sent(kMoveRequestType), 1);

    // Dead: nothing sent, move_target as it was.
    own().dead = 1;
    state->move_target = {1, {7, 7, 7}};
    math::Vec3 q{-20, 0, -30};
    request_move_to_point(*state, session, q);
    EXPECT_EQ(sent(kMoveRequestType), 1);
    EXPECT_EQ(state->move_target.active, 1u);
    EXPECT_EQ(state->move_target.point.x, 7.0f);
    own().dead = 0;

    // A failed path search clears the flag and sends nothing.
    own().path.clear();
    own().position = {350, 0, 350};  // on the island: no path to the main square
    math::Vec3 r{10, 0, 10};
    request_move_to_point(*state, session, r);
    EXPECT_EQ(state->move_target.active, 0u);
    EXPECT_EQ(sent(kMoveRequestType), 1);
}

TEST_F(Movement, StepTowardsKeepsAWalkAlreadyHeadingThere) {
    build(map_with_mesh());
    own().position = {0, 0, 0};
    math::Vec3 p{30, 0, 0};
    request_move_to_point(*state, session, p);
    ASSERT_EQ(sent(kMoveRequestType), 1);
    EXPECT_TRUE(step_towards(*state, session, {31, 0, 0}, 5.0f, 2.0f));
    EXPECT_EQ(sent(kMoveRequestType), 1);  // no new request
}

TEST_F(Movement, StepTowardsRejectsFarMeshPointsAndPointsAtTheOwnPosition) {
    build(map_with_mesh());
    own().position = {0, 0, 0};
    // Every candidate lies off the mesh edge at x = 100 and snaps back more than t from P.
    EXPECT_FALSE(step_towards(*state, session, {130, 0, 0}, 5.0f, 2.0f));
    EXPECT_EQ(sent(kMoveRequestType), 0);
    // P at the own position with d = 0: the only candidate is within 0.5 of it.
    EXPECT_FALSE(step_towards(*state, session, {0.2f, 0, 0}, 0.0f, 2.0f));
    EXPECT_EQ(sent(kMoveRequestType), 0);
    // Reachable: a request to a point d from P.
    EXPECT_TRUE(step_towards(*state, session, {40, 0, 0}, 5.0f, 6.0f));
    EXPECT_EQ(sent(kMoveRequestType), 1);
    EXPECT_NEAR(state->move_target.point.x, 35.0f, 0.01f);
}

// --- Corrections ----------------------------------------------------------------------------

TEST_F(Movement, ACloseCorrectionWhileWalkingToAClickIsWorkedOff) {
    own().position = {0, 0, 0};
    math::Vec3 p{80, 0, 0};
    request_move_to_point(*state, session, p);
    ASSERT_EQ(state->move_target.active, 1u);
    feed({m::correction(0, state->own_id, {-30, -5, 0})});
    EXPECT_EQ(own().position.x, -30.0f);
    EXPECT_EQ(state->position_correction.x, 30.0f);  // drawn where it was
    EXPECT_EQ(state->position_correction.y, 5.0f);
    EXPECT_EQ(state->deferred_move.active, 1u);
    EXPECT_EQ(state->deferred_move.point.x, 80.0f);
    EXPECT_EQ(state->move_target.active, 0u);
    EXPECT_EQ(log.count("SERVER_POSITION 'Ann' (0.00, 0.00, 0.00) -> (-30.00, -5.00, 0.00) mounted=0 run="), 1);
    EXPECT_EQ(log.count("movement_factor=1.000"), 1);
}

TEST_F(Movement, AFarCorrectionSnapsAndStopsEveryAction) {
    own().position = {0, 0, 0};
    math::Vec3 p{80, 0, 0};
    request_move_to_point(*state, session, p);
    state->attack_target = {3, kKindMonster, 0.0f, kAttackUnderWay};
    state->pending_action.state = 1;
    feed({m::correction(0, state->own_id, {50, 0, 0})});
    EXPECT_EQ(own().position.x, 50.0f);
    EXPECT_TRUE(own().path.empty());
    EXPECT_EQ(state->move_target.active, 0u);
    EXPECT_EQ(state->deferred_move.active, 0u);
    EXPECT_EQ(state->pending_action.state, 2u);
    EXPECT_EQ(state->attack_target.state, kAttackChosen);
    EXPECT_EQ(state->attack_target.swing_timer, 99.0f);
    // Past 80 units the correction is dropped too.
    feed({m::correction(0, state->own_id, {150, 0, 0})});
    EXPECT_EQ(state->position_correction.x, 0.0f);
    EXPECT_EQ(own().position.x, 150.0f);
}

TEST_F(Movement, StandingStillEvenOneUnitSnaps) {
    own().position = {0, 0, 0};
    state->pending_action.state = 1;
    feed({m::correction(0, state->own_id, {1, 0, 0})});
    EXPECT_EQ(own().position.x, 1.0f);
    EXPECT_EQ(state->pending_action.state, 2u);  // the snap path
    EXPECT_EQ(state->deferred_move.active, 0u);
}

// --- Motions and points -----------------------------------------------------------------------

TEST_F(Movement, ActionZeroStandsADeadPlayerButNotADeadMonster) {
    feed({w::player_appear({.id = 9, .map_id = kListedMap}),
          w::creature_appear({.id = 5, .map_id = kListedMap, .class_id = kWolf})});
    ASSERT_TRUE(state->creature_map.contains(5));
    ASSERT_EQ(state->creature_map.at(5).actor_kind, kKindMonster);
    state->attack_target = {5, kKindMonster, 0, kAttackUnderWay};
    feed({m::actor_motion(0, 9, 10), m::actor_motion(2, 5, 11)});
    EXPECT_EQ(state->player_map.at(9).dead, 1u);
    EXPECT_EQ(state->player_map.at(9).dying, 1u);
    EXPECT_EQ(state->creature_map.at(5).dead, 1u);
    EXPECT_EQ(state->attack_target.state, kAttackIdle);  // the fallen target is let go
    feed({m::actor_motion(0, 9, 0), m::actor_motion(2, 5, 0)});
    EXPECT_EQ(state->player_map.at(9).dead, 0u);
    EXPECT_EQ(state->creature_map.at(5).dead, 1u);
}

TEST_F(Movement, StatusEntriesKeepToKinds1To8AndPositiveFiniteValues) {
    const std::uint32_t own_id = state->own_id;
    const std::uint32_t one = std::bit_cast<std::uint32_t>(1.5f);
    feed({m::status_add(0, own_id, 3, one), m::status_add(0, own_id, 9, one), m::status_add(0, own_id, 4, 0),
          m::status_add(0, own_id, 5, 0x7F800000u), m::status_add(0, own_id, 3, std::bit_cast<std::uint32_t>(2.5f))});
    ASSERT_EQ(own().statuses.size(), 1u);
    EXPECT_EQ(own().statuses[0].type, 3u);
    EXPECT_EQ(own().statuses[0].value, 2.5f);
    feed({m::status_remove(0, own_id, 3)});
    EXPECT_TRUE(own().statuses.empty());
    // Status kind 2 holds the own character.
    feed({m::status_add(0, own_id, 2, one)});
    EXPECT_TRUE(own_character_immobilized(*state));
    // A player not seen yet: held by the gate.
    feed({m::status_add(0, 9, 3, one)});
    EXPECT_TRUE(state->deferred_actor_events.contains(9));
}

struct CountingWindows : GameWindows {
    int closed = 0, reset = 0;
    void close_game_windows(GameState&) override { ++closed; }
    void reset_death_screen(GameState&) override { ++reset; }
};

TEST_F(Movement, OwnPointsAtZeroMarkTheOwnCharacterDeadOnce) {
    CountingWindows windows;
    state->services.join<GameWindows>(&windows, "test");
    feed({m::own_points(1, {{{5, 6}, {0, 100}, {7, 8}, {9, 10}}}, 3)});
    EXPECT_EQ(own().dead, 1u);
    EXPECT_EQ(own().event_byte, 3u);
    EXPECT_EQ(state->player_state.points[6], 5u);  // CP taken with flag bit 0
    EXPECT_EQ(state->player_state.points[1], 100u);
    EXPECT_EQ(state->player_state.points[3], 8u);
    feed({m::own_points(0, {{{1, 1}, {0, 100}, {7, 8}, {9, 10}}}, 2)});
    EXPECT_EQ(own().event_byte, 3u);  // 2 keeps it
    EXPECT_EQ(state->player_state.points[6], 5u);
    EXPECT_EQ(windows.closed, 1);  // a second death report closes nothing again
    feed({w::points(state->own_id, 0, 100, 4)});
    EXPECT_EQ(windows.closed, 1);
    EXPECT_EQ(own().event_byte, 4u);
}

TEST_F(Movement, KilledInPkAddsAnAlertLine) {
    platform::Clock clock;  // the stage's, held far from the process clock
    clock.set(platform::SteadyClock::time_point(std::chrono::hours(3)));
    state->clock = &clock;
    state->player_state.points[0] = 0;
    state->player_state.points[1] = 100;
    feed({m::killed_in_pk("Bob")});
    EXPECT_EQ(own().dead, 1u);
    ASSERT_FALSE(state->chat.lines.empty());
    EXPECT_NE(state->chat.lines.back().text.find("Defeated by character 'Bob' in PK."), std::string::npos);
    EXPECT_EQ(state->chat.lines.back().arrived, clock.now());
    state->clock = &platform::system_clock();
}

TEST_F(Movement, TimedMotionNeedsTheRunModeOrTheSharedFlag) {
    feed({w::player_appear({.id = 9, .map_id = kListedMap})});
    FieldPlayer& p = state->player_map.at(9);
    p.run_mode = 0;
    p.shared_flag = 0;
    feed({m::timed_motion(9, 4)});
    EXPECT_FALSE(p.clip_request.present);
    p.shared_flag = 1;
    feed({m::timed_motion(9, 4)});
    EXPECT_TRUE(p.clip_request.present);
    EXPECT_EQ(p.clip_request.kind, 10u);
    EXPECT_EQ(p.clip_request.sub_kind, 4u);
}

TEST_F(Movement, ActionAtAPointSetsTheActionRecordOnTheGround) {
    build(map_with_mesh());
    state->move_target = {1, {1, 0, 1}};
    feed({m::action_at_point({.kind = 0, .id = state->own_id, .point = {10, 40, 10}, .f = 2.5f, .w = 6, .a = 1, .b = 0, .c = 3})});
    EXPECT_EQ(own().move_target.y, 0.0f);  // on the ground
    EXPECT_EQ(own().move_speed, 2.5f);
    EXPECT_EQ(own().move_sub_kind, 6u);
    EXPECT_EQ(own().move_run, 1u);
    EXPECT_EQ(own().move_state, 3u);
    EXPECT_EQ(state->move_target.active, 0u);
}

// --- Reposition and death --------------------------------------------------------------------

TEST_F(Movement, AReviveKeepsTheHighBuffsAndClearsTheLanding) {
    own().dead = 1;
    state->landed = true;
    state->player_state.own_buffs[3] = {};
    state->player_state.own_buffs[14] = {};
    state->player_state.own_buffs[20] = {};
    feed({m::own_reposition(kListedMap, {5, 0, 6}, {50, 20, 30})});
    EXPECT_EQ(own().dead, 0u);
    EXPECT_FALSE(state->landed);
    EXPECT_FALSE(state->player_state.own_buffs.contains(3));
    EXPECT_TRUE(state->player_state.own_buffs.contains(14));
    EXPECT_TRUE(state->player_state.own_buffs.contains(20));
    EXPECT_EQ(state->player_state.points[0], 50u);
    EXPECT_EQ(state->player_state.points[2], 20u);
    EXPECT_EQ(state->player_state.points[4], 30u);
}

TEST_F(Movement, ASameMapUpdateWhileAliveMovesWithoutAnEffect) {
    own().path = {{1, 0, 1}};
    state->landed = true;
    state->player_state.own_buffs[3] = {};
    const std::size_t effects = state->effects.instances.size();
    feed({m::own_reposition(kListedMap, {5, 0, 6}, {50, 0, 0})});
    EXPECT_EQ(own().position.x, 5.0f);
    EXPECT_TRUE(own().path.empty());
    EXPECT_TRUE(state->landed);
    EXPECT_TRUE(state->player_state.own_buffs.contains(3));
    EXPECT_EQ(state->effects.instances.size(), effects);
    // A first point value of 0 is ignored as a whole.
    feed({m::own_reposition(kListedMap, {9, 0, 9}, {0, 1, 1})});
    EXPECT_EQ(own().position.x, 5.0f);
}

TEST_F(Movement, AnUpdateForAnotherMapWaitsForTheMapMove) {
    own().position = {1, 2, 3};
    feed({m::own_reposition(kListedMap + 1, {5, 0, 6}, {50, 20, 30})});
    EXPECT_EQ(state->pending_map_change.present, 1u);
    EXPECT_EQ(state->pending_map_change.map_id, kListedMap + 1);
    EXPECT_EQ(state->pending_map_change.position.x, 5.0f);
    EXPECT_EQ(own().position.x, 1.0f);
}

TEST_F(Movement, RenamingInMode1PrefersTheOwnPetWithThatId) {
    register_reply_events(table);  // the replies hold the one row of 3969 (1077)
    state->own_pet = GameState::PetRecord{{}, "Rex", 42};
    state->pets[42] = GameState::PetRecord{{}, "Other", 7};
    state->pets[9] = GameState::PetRecord{{}, "Nine", 8};
    feed({test::PeerMessage(3969, 25).u32(8, 42).text(12, "Fang")});
    EXPECT_EQ(state->own_pet->name, "Fang");
    EXPECT_EQ(state->own_pet->actor.label, "Fang");
    EXPECT_EQ(state->pets.at(42).name, "Other");
    feed({test::PeerMessage(3969, 25).u32(8, 9).text(12, "Ninja")});
    EXPECT_EQ(state->pets.at(9).name, "Ninja");
    EXPECT_EQ(rename_pet_record(*state, 0, 0, "Rexie"), std::optional<std::string>("Fang"));
    EXPECT_EQ(rename_pet_record(*state, 1, 1234, "Nobody"), std::nullopt);
    feed({test::PeerMessage(3969, 24).u32(8, 9).text(12, "Cut")});  // short: no event
    EXPECT_EQ(state->pets.at(9).name, "Ninja");
}

// --- Decoding -------------------------------------------------------------------------------------

TEST_F(Movement, ShortMessagesNeverBecomeEvents) {
    const std::vector<PeerBytes> whole{m::own_reposition(1, {}, {1, 1, 1}), m::killed_in_pk("x"), m::timed_motion(1, 1),
                                       m::status_add(0, 1, 1, 1), m::status_remove(0, 1, 1), m::correction(0, 1, {}),
                                       m::placement(0, 1, {}), m::action_at_point({}),
                                       m::creature_move(1, 0, {}, {}, 0, 0), m::player_move(1, 0, {}, {}),
                                       m::actor_motion(0, 1, 0), m::own_points(0, {}, 0)};
    const int variants[] = {16, 19, 28, 29, 30, 31, 32, 60, 78, 79, 80, 125};
    for (std::size_t i = 0; i < whole.size(); ++i) {
        const auto events = decode({whole[i]});
        ASSERT_EQ(events.size(), 1u) << i;
        EXPECT_EQ(events[0].kind()->variant, variants[i]);
        PeerBytes cut = whole[i];
        cut.pop_back();
        cut[0] = static_cast<std::uint8_t>(cut.size());
        EXPECT_TRUE(decode({cut}).empty()) << i;
    }
}

}  // namespace movement_test
}  // namespace vanto::game
