// The duel start from the loopback peer: the record, the boundary ring, the
// countdown sound and the notice; the end of the duel visuals on the result
// and the lost connection; and the options a new challenge starts from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "audio/named_sound.hpp"
#include "game/duel.hpp"
#include "game/trade_duel_feature.hpp"
#include "summon_stage.hpp"

namespace vanto::game {
namespace duel_test {

using summon_stage::SummonStage;
namespace sm = test::summon;

struct SoundLog : audio::SoundOutput {
    std::vector<std::string> played;
    std::vector<std::uint64_t> stopped;
    void play_sound(std::uint64_t, std::string_view file, std::uint8_t, bool, float, float) override {
        played.emplace_back(file);
    }
    void stop_sound_by_id(std::uint64_t id) override { stopped.push_back(id); }
};

class Duel : public SummonStage {
protected:
    static constexpr std::uint32_t kBob = 300;
    std::shared_ptr<SoundLog> sounds = std::make_shared<SoundLog>();

    void enter_with_bob(std::shared_ptr<const rules::GameLogicData> logic = effect_logic()) {
        ASSERT_NO_FATAL_FAILURE(enter(std::move(logic)));
        place_player(kBob, std::nullopt, {5, 0, 5}).label = "Bob";
        audio::named_sound_table().register_named_sound(kDuelFirstCount, "count5.wav");
        audio::set_sound_output(sounds);
    }
    void TearDown() override { audio::set_sound_output(nullptr); }
    std::vector<std::uint64_t> markers() const { return st->tick.duel ? st->tick.duel->markers : std::vector<std::uint64_t>{}; }
};

TEST_F(Duel, AStartSetsUpTheDuelWithItsRingSoundAndNotice) {
    ASSERT_NO_FATAL_FAILURE(enter_with_bob());
    st->tick.trade.session.request_box = RequestBox{{}, kTradeRequestBox, 9, 0};
    st->tick.trade.window_waiting = 1;
    deliver({sm::duel_start(1, kBob, {100, 2, -50}, 1)});
    ASSERT_TRUE(st->tick.duel.has_value());
    const DuelRecord& d = *st->tick.duel;
    EXPECT_TRUE(st->in_duel);
    EXPECT_EQ(st->duel_opponent, kBob);
    EXPECT_EQ(d.opponent_name, "Bob");
    EXPECT_EQ(d.opponent_id, kBob);
    EXPECT_EQ(d.centre, (math::Vec3{100, 2, -50}));
    EXPECT_EQ(d.radius, 30.0f);
    EXPECT_EQ(d.countdown, kDuelCountdownStart);
    EXPECT_TRUE(d.ring_shown);
    // 24 markers around the centre, counter-clockwise seen from above.
    ASSERT_EQ(d.markers.size(), kDuelRingMarkers);
    for (std::size_t j = 0; j < kDuelRingMarkers; ++j) {
        const float a = static_cast<float>(j) * 6.2831855f / 24.0f;
        const effect::EffectInstance* e = effect::find_instance(st->effects.instances, d.markers[j]);
        ASSERT_NE(e, nullptr) << j;
        EXPECT_FLOAT_EQ(e->world.m[3][0], 100.0f + std::cos(a) * 30.0f) << j;
        EXPECT_FLOAT_EQ(e->world.m[3][1], 2.0f) << j;
        EXPECT_FLOAT_EQ(e->world.m[3][2], -50.0f - std::sin(a) * 30.0f) << j;
    }
    EXPECT_FALSE(st->tick.trade.session.request_box.has_value());
    EXPECT_EQ(st->tick.trade.window_waiting, 0);
    // The ring's markers are the sample fire, whose loop sounds play as well.
    std::vector<std::string> duel_sounds;
    std::ranges::copy_if(sounds->played, std::back_inserter(duel_sounds),
                         [](const std::string& s) { return s != "fire_loop.wav"; });
    EXPECT_EQ(duel_sounds, (std::vector<std::string>{"count5.wav"}));
    ASSERT_FALSE(sounds->stopped.empty());
    EXPECT_EQ(sounds->stopped.front(), audio::hash_name(kDuelFirstCount));  // a count still playing ends first
    const TradeDuelFeature* trade_duel = st->services.find<TradeDuelFeature>();
    ASSERT_NE(trade_duel, nullptr);
    ASSERT_TRUE(trade_duel->countdown().count_sound.has_value());
    EXPECT_EQ(trade_duel->countdown().count_sound->name, kDuelFirstCount);
    ASSERT_FALSE(st->player_state.notices.on_screen.empty());
    EXPECT_EQ(st->player_state.notices.on_screen.back().text, "Duel with Bob — prepare to fight");
    EXPECT_FALSE(st->player_state.notices.on_screen.back().alert);
}

TEST_F(Duel, MessagesThatChangeNothing) {
    ASSERT_NO_FATAL_FAILURE(enter_with_bob());
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        test::PeerBytes message;
    };
    const Case cases[] = {
        {"start code 0", sm::duel_start(0, kBob, {0, 0, 0}, 1)},
        {"start code 2", sm::duel_start(2, kBob, {0, 0, 0}, 1)},
        {"43 bytes", sm::duel_start(1, kBob, {0, 0, 0}, 1, 43)},
        {"opponent not in view", sm::duel_start(1, 301, {0, 0, 0}, 1)},
        {"x of 1e10", sm::duel_start(1, kBob, {1e10f, 0, 0}, 1)},
        {"y of -1e10", sm::duel_start(1, kBob, {0, -1e10f, 0}, 1)},
        {"infinite z", sm::duel_start(1, kBob, {0, 0, inf}, 1)},
        {"NaN x", sm::duel_start(1, kBob, {nan, 0, 0}, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        deliver({c.message});
        EXPECT_FALSE(st->tick.duel.has_value());
        EXPECT_FALSE(st->in_duel);
        EXPECT_TRUE(st->player_state.notices.on_screen.empty());
        EXPECT_TRUE(sounds->played.empty());
    }
    // Just inside the limit it is taken.
    deliver({sm::duel_start(1, kBob, {9.9e9f, 0, 0}, 0)});
    EXPECT_TRUE(st->in_duel);
}

TEST_F(Duel, WithoutTheRingFlagOrItsEffectNoMarkerIsPlaced) {
    auto logic = std::make_shared<rules::GameLogicData>(*effect_logic());
    logic->constants.confront_bound.clear();
    ASSERT_NO_FATAL_FAILURE(enter_with_bob(logic));
    deliver({sm::duel_start(1, kBob, {0, 0, 0}, 1)});
    EXPECT_TRUE(st->in_duel);
    EXPECT_TRUE(markers().empty());
    EXPECT_TRUE(st->tick.duel->ring_shown);
    st->logic = effect_logic();
    deliver({sm::duel_start(1, kBob, {0, 0, 0}, 0)});
    EXPECT_TRUE(markers().empty());
    EXPECT_FALSE(st->tick.duel->ring_shown);
    EXPECT_EQ(st->player_state.notices.on_screen.size(), 2u);
}

TEST_F(Duel, ASecondDuelStopsEveryMarkerOfTheFirst) {
    ASSERT_NO_FATAL_FAILURE(enter_with_bob());
    deliver({sm::duel_start(1, kBob, {0, 0, 0}, 1)});
    const auto first = markers();
    ASSERT_EQ(first.size(), kDuelRingMarkers);
    deliver({sm::duel_start(1, kBob, {50, 0, 50}, 1)});
    for (std::uint64_t id : first) EXPECT_FALSE(effect_running(id)) << id;
    const auto second = markers();
    ASSERT_EQ(second.size(), kDuelRingMarkers);
    for (std::uint64_t id : second) EXPECT_TRUE(effect_running(id)) << id;
}

TEST_F(Duel, TheResultAndALostConnectionEndTheDuel) {
    ASSERT_NO_FATAL_FAILURE(enter_with_bob());
    deliver({sm::duel_start(1, kBob, {0, 0, 0}, 1)});
    auto ring = markers();
    deliver({test::PeerMessage(3411, 12).u32(8, 1).bytes()});
    EXPECT_FALSE(st->tick.duel.has_value());
    EXPECT_FALSE(st->in_duel);
    for (std::uint64_t id : ring) EXPECT_FALSE(effect_running(id));

    deliver({sm::duel_start(1, kBob, {0, 0, 0}, 1)});
    ring = markers();
    ASSERT_EQ(ring.size(), kDuelRingMarkers);
    st->tick.trade.active = 1;
    peer.close(test::PeerRole::field);
    frames(5, 0.0f);
    EXPECT_FALSE(st->tick.duel.has_value());
    EXPECT_FALSE(st->in_duel);
    for (std::uint64_t id : ring) EXPECT_FALSE(effect_running(id));
    EXPECT_EQ(st->tick.trade.active, 0);
}

TEST_F(Duel, ClearingWithoutADuelStillClearsTheFlags) {
    ASSERT_NO_FATAL_FAILURE(enter_with_bob());
    st->in_duel = true;
    clear_duel_effects(*st);
    EXPECT_FALSE(st->in_duel);
    EXPECT_FALSE(st->tick.duel.has_value());
    // The fight flag lives in the record: a running fight ends with it.
    deliver({sm::duel_start(1, kBob, {0, 0, 0}, 0)});
    st->tick.duel->fight_running = true;
    clear_duel_effects(*st);
    EXPECT_FALSE(st->tick.duel.has_value());
    EXPECT_FALSE(st->in_duel);
}

// --- Duel options -----------------------------------------------------------------

struct OptionCase {
    const char* name;
    std::optional<DuelOptions> remembered;
    std::array<float, 8> states;          // as loaded
    std::array<std::uint16_t, 10> rcs;    // as loaded
    DuelOptions want;
};

class DuelOptionsTest : public ::testing::TestWithParam<OptionCase> {};

TEST_P(DuelOptionsTest, NormalizedAmongTheAllowedChoices) {
    const OptionCase& c = GetParam();
    GameState state;
    auto logic = std::make_shared<rules::GameLogicData>();
    logic->constants.conft_state_type = c.states;
    logic->constants.conft_rc_type = c.rcs;
    state.logic = logic;
    state.tick.trade.session.last_duel_options = c.remembered;
    const DuelOptions got = normalize_duel_options(state);
    EXPECT_EQ(got, c.want);
    EXPECT_EQ(state.tick.trade.session.last_duel_options, c.remembered);  // nothing changes
}

constexpr std::array<float, 8> kNoStates{};
constexpr std::array<std::uint16_t, 10> kNoRcs{};
DuelOptions remembered(std::uint16_t rc, float s1, float s2) { return DuelOptions{7, 0, rc, s1, s2, 0x1234, 0x5678}; }

INSTANTIATE_TEST_SUITE_P(
    Cases, DuelOptionsTest,
    ::testing::Values(
        OptionCase{"none remembered, default lists", std::nullopt, kNoStates, kNoRcs, {0, 1, 0, 1.0f, 1.0f, 0, 0}},
        OptionCase{"a loaded rc list without 0", std::nullopt, kNoStates, {5, 10, 15}, {0, 1, 5, 1.0f, 1.0f, 0, 0}},
        OptionCase{"allowed states stay", remembered(4, 1.5f, 4.0f), kNoStates, kNoRcs,
                   {7, 1, 4, 1.5f, 4.0f, 0x1234, 0x5678}},
        OptionCase{"a state not allowed becomes the first", remembered(4, 1.7f, 1.5f), kNoStates, kNoRcs,
                   {7, 1, 4, 1.0f, 1.5f, 0x1234, 0x5678}},
        OptionCase{"unlimited stays with the default list", remembered(0xFFFF, 1.0f, 1.0f), kNoStates, kNoRcs,
                   {7, 1, 0xFFFF, 1.0f, 1.0f, 0x1234, 0x5678}},
        OptionCase{"unlimited becomes the first of a list without it", remembered(0xFFFF, 1.0f, 1.0f), kNoStates,
                   {5, 10, 15}, {7, 1, 5, 1.0f, 1.0f, 0x1234, 0x5678}},
        OptionCase{"one loaded state replaces the whole default list", remembered(0, 1.2f, 2.0f), {2.0f}, kNoRcs,
                   {7, 1, 0, 2.0f, 2.0f, 0x1234, 0x5678}},
        OptionCase{"a loaded 0 before other entries is a choice", remembered(0, 1.0f, 1.0f), kNoStates, {0, 5, 10},
                   {7, 1, 0, 1.0f, 1.0f, 0x1234, 0x5678}},
        OptionCase{"negative loaded states are no list", remembered(0, 1.2f, 1.2f), {-1.0f, -2.0f}, kNoRcs,
                   {7, 1, 0, 1.2f, 1.2f, 0x1234, 0x5678}}),
    [](const ::testing::TestParamInfo<OptionCase>& i) {
        std::string n = i.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(DuelOptionBytes, TravelInTheirOrder) {
    const DuelOptions o{1, 1, 0xFFFF, 1.5f, 4.0f, 0x0102, 0x0304};
    const auto b = duel_options_bytes(o);
    EXPECT_EQ(b[0], 1);
    EXPECT_EQ(b[2], 0xFF);
    EXPECT_EQ(b[12], 0x02);
    EXPECT_EQ(b[15], 0x03);
    EXPECT_EQ(duel_options_from(b), o);
}

}  // namespace duel_test
}  // namespace vanto::game

namespace vanto::game {
namespace duel_ground_test {

using summon_stage::SummonStage;
namespace sm = test::summon;

// On a map with a navigation mesh the ring's markers and a summon stand on the ground.
class DuelOnGround : public SummonStage {};

TEST_F(DuelOnGround, MarkersAndSummonsStandOnTheMesh) {
    ASSERT_NO_FATAL_FAILURE(enter_on(sloped_field(), effect_logic()));
    ASSERT_TRUE(st->map.navigation_mesh.has_value());
    place_player(300, std::nullopt).label = "Bob";
    deliver({sm::duel_start(1, 300, {0, 50, 0}, 1)});
    ASSERT_TRUE(st->tick.duel.has_value());
    ASSERT_EQ(st->tick.duel->markers.size(), kDuelRingMarkers);
    for (std::uint64_t id : st->tick.duel->markers) {
        const effect::EffectInstance* e = effect::find_instance(st->effects.instances, id);
        ASSERT_NE(e, nullptr);
        EXPECT_NEAR(e->world.m[3][1], sloped_ground(e->world.m[3][0]), 1e-3f);
    }
    foreign_summon(80, {10, 50, 0});
    EXPECT_NEAR(actor(80)->position.y, sloped_ground(10), 1e-3f);
}

}  // namespace duel_ground_test
}  // namespace vanto::game
