// The own summons step of the game tick: own summons follow their owner,
// walk to their attack target and report their moves (4405) and stops (4407)
// to the loopback peer, paced as the field server expects.
#include <gtest/gtest.h>

#include <bit>

#include "game/movement.hpp"
#include "game/own_summons.hpp"
#include "summon_stage.hpp"

namespace vanto::game {
namespace own_summons_test {

using summon_stage::SummonStage;
namespace sm = test::summon;

float f32_at(const test::PeerBytes& m, std::size_t at) { return std::bit_cast<float>(net::get_u32(m, at)); }

class OwnSummons : public SummonStage {
protected:
    void enter_at_origin() {
        ASSERT_NO_FATAL_FAILURE(enter());
        st->own_actor.position = {0, 0, 0};
    }
    // The moves (or stops) reported for one summon.
    std::vector<test::PeerBytes> reports(std::uint32_t type, std::uint32_t id) {
        std::vector<test::PeerBytes> out;
        for (auto& m : field_of(type))
            if (net::get_u32(m, 8) == id) out.push_back(std::move(m));
        return out;
    }
};

TEST_F(OwnSummons, ASummonFollowsOnlyPastItsOwnersDistance) {
    ASSERT_NO_FATAL_FAILURE(enter_at_origin());
    struct Case {
        bool owner_walking;
        float distance;
        bool follows;
    };
    const Case cases[] = {
        {false, 40.0f, false},
        {false, 40.01f, true},
        {true, 30.0f, false},
        {true, 30.01f, true},
    };
    std::uint32_t id = 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "walking " << c.owner_walking << " at " << c.distance);
        st->own_actor.position = {0, 0, 0};
        own_summon(id, {c.distance, 0, 0});
        if (c.owner_walking) order_move_to(*st, s, {-200, 0, 0});  // away from the summon
        frame(0.0f);
        const auto moves = reports(net::summon_msg::kMoveRequest, id);
        EXPECT_EQ(moves.size(), c.follows ? 1u : 0u);
        EXPECT_EQ(entry(id)->state_bits, c.follows ? kSummonFollowing : kSummonIdle);
        stop_local_move(*st, s);
        remove_summon(*st, id++);
    }
}

TEST_F(OwnSummons, AFollowingSummonReportsItsGoalThenItsStop) {
    ASSERT_NO_FATAL_FAILURE(enter_at_origin());
    own_summon(70, {0, 0, 50});
    frame(0.0f);
    const auto moves = reports(net::summon_msg::kMoveRequest, 70);
    ASSERT_EQ(moves.size(), 1u);
    const test::PeerBytes& m = moves[0];
    ASSERT_EQ(m.size(), net::summon_msg::kMoveRequestSize);
    const float want[] = {0, 0, 50, 0, 0, 20};  // from where it stands to 20 units from the owner
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(f32_at(m, 12 + 4 * i), want[i]) << i;
    // Not forced: it runs as its owner does.
    EXPECT_EQ(net::get_u32(m, 36), (std::uint32_t{st->own_actor.running} << 4) | kSummonFollowing);
    // It walks there and stops once, with its position and the idle state.
    frames(40, 0.25f);
    EXPECT_EQ(reports(net::summon_msg::kMoveRequest, 70).size(), 1u);
    const auto stops = reports(net::summon_msg::kStopRequest, 70);
    ASSERT_EQ(stops.size(), 1u);
    ASSERT_EQ(stops[0].size(), net::summon_msg::kStopRequestSize);
    EXPECT_EQ(net::get_u32(stops[0], 12), net::summon_msg::kStopState);
    EXPECT_EQ(f32_at(stops[0], 24), actor(70)->position.z);
    EXPECT_NEAR(actor(70)->position.z, 20.0f, 0.01f);
    EXPECT_EQ(stops[0][28], 0);
    EXPECT_EQ(entry(70)->state_bits, kSummonIdle);
}

TEST_F(OwnSummons, AtExactlyReachTheSummonStaysAndWithinHalfReachItStops) {
    ASSERT_NO_FATAL_FAILURE(enter_at_origin());
    // Reach: the wolf's radius 8 + the target's 4 + 4 = 16.
    own_summon(71, {0, 0, 5});
    place_creature(901, kKindMonster, 50, std::nullopt, {16, 0, 5});
    deliver({sm::attack(4413, 71, kKindMonster, 901, 0, 0)});
    frames(12, 0.25f);
    EXPECT_TRUE(reports(net::summon_msg::kMoveRequest, 71).empty());
    EXPECT_TRUE(reports(net::summon_msg::kStopRequest, 71).empty());
    EXPECT_EQ(actor(71)->position, (math::Vec3{0, 0, 5}));

    // Further away it walks to half the reach less one short of the target, then stops once.
    own_summon(72, {0, 0, -5});
    place_creature(902, kKindMonster, 50, std::nullopt, {30, 0, -5});
    deliver({sm::attack(4413, 72, kKindMonster, 902, 0, 0)});
    frames(20, 0.25f);
    const auto moves = reports(net::summon_msg::kMoveRequest, 72);
    ASSERT_GE(moves.size(), 1u);
    EXPECT_EQ(f32_at(moves[0], 24), 23.0f);  // 30 - (16 / 2 - 1)
    EXPECT_EQ(net::get_u32(moves[0], 36), kSummonToTarget | kSummonRunning);
    const auto stops = reports(net::summon_msg::kStopRequest, 72);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].size(), 29u);
    EXPECT_EQ(entry(72)->state_bits, kSummonIdle);
    EXPECT_LE(30.0f - actor(72)->position.x, 9.0f);
}

TEST_F(OwnSummons, MovesToAnAttackTargetAreResentAtMostEveryHalfSecond) {
    ASSERT_NO_FATAL_FAILURE(enter_at_origin());
    own_summon(73, {0, 0, 0});
    place_creature(903, kKindMonster, 50, std::nullopt, {2000, 0, 0});
    deliver({sm::attack(4413, 73, kKindMonster, 903, 0, 0)});
    std::size_t before = 0;
    for (int i = 0; i < 100 && before == 0; ++i) {
        frame(0.2f);
        before = reports(net::summon_msg::kMoveRequest, 73).size();
    }
    ASSERT_EQ(before, 1u);
    ASSERT_FALSE(actor(73)->path.empty());
    frames(9, 0.2f);  // 1.8 s of walking: one move each 0.6 s
    EXPECT_EQ(reports(net::summon_msg::kMoveRequest, 73).size(), before + 3);
}

TEST_F(OwnSummons, AnOrderWhoseTargetDiedEndsAndTheSummonFollows) {
    ASSERT_NO_FATAL_FAILURE(enter_at_origin());
    own_summon(74, {0, 0, 10});
    FieldPlayer& target = place_creature(904, kKindMonster, 50, std::nullopt, {0, 0, 20});  // within reach
    deliver({sm::attack(4413, 74, kKindMonster, 904, 0, 0)});
    ASSERT_EQ(entry(74)->attack_order, 1u);
    EXPECT_TRUE(reports(net::summon_msg::kMoveRequest, 74).empty());
    target.dead = 1;
    st->own_actor.position = {0, 0, -100};
    frame(0.0f);
    EXPECT_EQ(entry(74)->attack_order, 0u);
    // Once its attack motion is over it follows the owner.
    std::vector<test::PeerBytes> moves;
    for (int i = 0; i < 40 && moves.empty(); ++i) {
        frame(0.25f);
        moves = reports(net::summon_msg::kMoveRequest, 74);
    }
    EXPECT_EQ(entry(74)->state_bits, kSummonFollowing);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(f32_at(moves[0], 32), -80.0f);
}

TEST_F(OwnSummons, NothingGoesOutOffline) {
    ASSERT_NO_FATAL_FAILURE(enter_at_origin());
    own_summon(75, {0, 0, 5});
    st->offline = true;
    st->own_actor.position = {0, 0, -100};
    frame(0.0f);
    EXPECT_TRUE(reports(net::summon_msg::kMoveRequest, 75).empty());
    EXPECT_FALSE(actor(75)->path.empty());  // it still walks
}

// The whole road: the peer's result makes the summon, the owner walks away
// through its own move order, and the peer reads where the summon goes.
TEST_F(OwnSummons, TheOwnersWalkMakesThePeerReadTheSummonsMove) {
    ASSERT_NO_FATAL_FAILURE(enter_at_origin());
    own_summon(76, {0, 0, 0});
    order_move_to(*st, s, {45, 0, 0});
    std::vector<test::PeerBytes> moves;
    for (int i = 0; i < 200 && moves.empty(); ++i) {
        frame(0.05f);
        moves = reports(net::summon_msg::kMoveRequest, 76);
    }
    ASSERT_EQ(moves.size(), 1u);
    const test::PeerBytes& m = moves[0];
    ASSERT_EQ(m.size(), 40u);
    EXPECT_EQ(net::get_u32(m, 4), 4405u);
    EXPECT_EQ(net::get_u32(m, 8), 76u);
    EXPECT_EQ(f32_at(m, 12), 0.0f);
    EXPECT_EQ(f32_at(m, 20), 0.0f);
    // The goal lies on the line to the summon, 20 units short of the owner.
    const math::Vec3 owner = st->own_actor.position;
    EXPECT_GT(owner.x, 30.0f);
    EXPECT_NEAR(f32_at(m, 24), owner.x - 20.0f, 1e-3f);
    EXPECT_NEAR(f32_at(m, 32), 0.0f, 1e-3f);
    // Not forced: it runs as its owner does.
    EXPECT_EQ(net::get_u32(m, 36), (std::uint32_t{st->own_actor.running} << 4) | 2u);
}

// A forced move runs (flags 0x110) and is remembered; an absent creature
// sends nothing, moved or stopped.
TEST_F(OwnSummons, ForcedMovesRunAndAbsentCreaturesSendNothing) {
    enter_on(sloped_field(), effect_logic());
    st->own_actor.position = {0, sloped_ground(0), 0};
    own_summon(77, {0, sloped_ground(0), 0});
    const std::size_t before = reports(net::summon_msg::kMoveRequest, 77).size();
    move_own_summon(*st, s, 77, {30, sloped_ground(30), 0}, true);
    test::pump(s, peer, 5);
    const auto moves = reports(net::summon_msg::kMoveRequest, 77);
    ASSERT_EQ(moves.size(), before + 1);
    EXPECT_EQ(net::get_u32(moves.back(), 36), 0x110u);
    EXPECT_EQ(actor(77)->running, 1);
    EXPECT_EQ(st->summon_map.at(77).last_move_flags, 0x110u);
    const std::size_t stops = reports(net::summon_msg::kStopRequest, 78).size();
    move_own_summon(*st, s, 78, {30, 0, 0}, true);
    stop_own_summon(*st, s, 78);
    test::pump(s, peer, 5);
    EXPECT_TRUE(reports(net::summon_msg::kMoveRequest, 78).empty());
    EXPECT_EQ(reports(net::summon_msg::kStopRequest, 78).size(), stops);
}

// A field of two flat islands that no cell joins: around the origin, and
// from 500 to 700 on both axes.
land::LoadedMap two_islands() {
    const std::vector<std::array<float, 3>> v{{-100, 0, -100}, {100, 0, -100}, {100, 0, 100}, {-100, 0, 100},
                                              {500, 0, 500},   {700, 0, 500},   {700, 0, 700}, {500, 0, 700}};
    const std::vector<std::array<std::uint32_t, 3>> t{{0, 3, 2}, {0, 2, 1}, {4, 7, 6}, {4, 6, 5}};
    test::SerialWriter wr("LAND.MAN", 0x115);
    wr.bytes(sample::navmesh_section_bytes(sample::navmesh_section_from_triangles(v, t)));
    auto file = test::open_written(wr);
    auto mesh = land::read_navigation_mesh_section(file);
    EXPECT_TRUE(mesh && *mesh);
    land::LoadedMap map = land::fresh_loaded_map("two islands");
    if (mesh && *mesh) map.navigation_mesh = std::move(**mesh);
    return map;
}

// A goal no path reaches (on an island no cell joins) sends nothing
// and leaves the last move's flags as they were.
TEST_F(OwnSummons, AGoalWithoutAPathSendsNothingAndKeepsTheLastFlags) {
    enter_on(two_islands(), effect_logic());
    st->own_actor.position = {0, 0, 0};
    own_summon(77, {0, 0, 0});
    move_own_summon(*st, s, 77, {30, 0, 0}, true);
    test::pump(s, peer, 5);
    const std::size_t before = reports(net::summon_msg::kMoveRequest, 77).size();
    ASSERT_EQ(st->summon_map.at(77).last_move_flags, 0x110u);
    move_own_summon(*st, s, 77, {600, 0, 600}, false);  // the other island
    test::pump(s, peer, 5);
    EXPECT_EQ(reports(net::summon_msg::kMoveRequest, 77).size(), before);
    EXPECT_EQ(st->summon_map.at(77).last_move_flags, 0x110u);
    EXPECT_TRUE(actor(77)->path.empty());
}

}  // namespace own_summons_test
}  // namespace vanto::game
