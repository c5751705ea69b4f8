// Attack results from the field server, through the session's decoders, the
// dispatcher's rows and the game screen's frame: hit points, damage numbers,
// hit reactions, the shock effect, summons, the own cast's result counter
// and the swings of other players and monsters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "audio/named_sound.hpp"
#include "effect/draw_collect.hpp"
#include "effect/effect_sound.hpp"
#include "effect/effect_update.hpp"
#include "effect/play.hpp"
#include "game/attack.hpp"
#include "game/dispatch.hpp"
#include "game/sound_listener.hpp"
#include "net/combat_wire.hpp"
#include "combat_stage.hpp"
#include "support/combat_messages.hpp"

namespace vanto::game {
namespace attack_test {

using combat_stage::ClipSpec;
using combat_stage::model_of;
namespace cm = test::combat;

class AttackResults : public combat_stage::CombatStage {};

TEST_F(AttackResults, HitsLowerPointsButNeverRaiseThemOrGoBelowZero) {
    ASSERT_NO_FATAL_FAILURE(enter());
    FieldPlayer& wolf = place_creature(9, kKindMonster, 50);
    struct Case {
        test::PeerBytes message;
        std::uint32_t points;
    };
    const Case cases[] = {
        {cm::damage(3043, 2, 9, 7, 0), 43},
        {cm::damage(3044, 2, 9, -5, 0), 43},      // a negative damage heals nothing
        {cm::damage(4416, 2, 9, 0, 0), 43},
        {cm::damage_with_points(2, 9, 3, 45, 0), 45},  // the server's figure stands
        {cm::damage(3043, 2, 9, 80, 0), 0},
        {cm::damage_with_points(2, 9, 0, 12, 0), 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(net::get_u32(c.message, 4));
        deliver({c.message});
        EXPECT_EQ(wolf.points, c.points);
    }
    ASSERT_TRUE(wolf.last_hit.has_value());
    EXPECT_EQ(st->damage_numbers.entries.size(), std::size(cases));
}

TEST_F(AttackResults, OwnPointsWaitForTheirMaximumUnlessSetOutright) {
    ASSERT_NO_FATAL_FAILURE(enter());
    auto& points = st->player_state.points;
    points[0] = 40;
    points[1] = 0;
    deliver({cm::damage(3044, 0, kOwn, 15, 0)});
    EXPECT_EQ(points[0], 40u);
    deliver({cm::damage_with_points(0, kOwn, 15, 25, 0)});
    EXPECT_EQ(points[0], 25u);
    points[1] = 100;
    deliver({cm::damage(3044, 0, kOwn, 15, 0)});
    EXPECT_EQ(points[0], 10u);
    // Another player's points are the server's to report.
    FieldPlayer& other = place_player(501, std::nullopt);
    other.points = 60;
    deliver({cm::damage(3044, 0, 501, 15, 0)});
    EXPECT_EQ(other.points, 60u);
}

TEST_F(AttackResults, AMissShowsZeroMarkedByWhoWasMissed) {
    ASSERT_NO_FATAL_FAILURE(enter());
    st->own_actor.position = {1, 2, 3};
    st->own_actor.model.reset();  // the number then starts 20 above
    place_creature(9, kKindMonster, 50, std::nullopt, {10, 0, 10});
    deliver({cm::miss(3505, 0, kOwn), cm::miss(4415, 2, 9), cm::miss(3042, 2, 404)});
    const auto& n = st->damage_numbers.entries;
    ASSERT_EQ(n.size(), 2u);
    EXPECT_EQ(n[0].amount, 0);
    EXPECT_EQ(n[0].flags, 0u);
    EXPECT_EQ(n[0].red, 0);
    EXPECT_EQ(n[0].world.y, 2.0f + kNumberHeightNoModel);
    EXPECT_EQ(n[1].amount, 0);
    EXPECT_EQ(n[1].red, 1);
    EXPECT_EQ(n[1].world.x, 10.0f);
}

TEST_F(AttackResults, AnInterruptingHitMakesAMonsterReactButNotAnNpc) {
    ASSERT_NO_FATAL_FAILURE(enter());
    const std::vector<ClipSpec> clips{{0, 0}, {5, 0}};
    FieldPlayer& wolf = place_creature(9, kKindMonster, 2, model_of(clips));
    FieldPlayer& guard = place_creature(10, kKindNpc, 2, model_of(clips));
    deliver({cm::damage(3043, 2, 9, 5, kHitInterrupts), cm::damage(3043, 1, 10, 5, kHitInterrupts)});
    EXPECT_EQ(wolf.points, 0u);
    ASSERT_NE(wolf.model->current_clip(), nullptr);
    EXPECT_EQ(wolf.model->current_clip()->kind, 5u);
    EXPECT_EQ(guard.points, 0u);
    ASSERT_NE(guard.model->current_clip(), nullptr);
    EXPECT_EQ(guard.model->current_clip()->kind, 0u);
}

TEST_F(AttackResults, AShockHitStartsItsEffectOverATargetWithoutAModel) {
    ASSERT_NO_FATAL_FAILURE(enter());
    place_creature(9, kKindMonster, 50, std::nullopt, {4, 1, -6});
    deliver({cm::damage(3043, 2, 9, 3, kHitShock)});
    const auto& n = st->damage_numbers.entries;
    ASSERT_EQ(n.size(), 1u);
    EXPECT_EQ(n[0].world.y, 1.0f + 20.0f);
    EXPECT_EQ(n[0].flags, kHitShock);
    const effect::EffectInstance* shock = nullptr;
    for (const auto& i : st->effects.instances)
        if (i.world.m[3][0] == 4.0f && i.world.m[3][2] == -6.0f) shock = &i;
    ASSERT_NE(shock, nullptr) << "the shock effect did not start";
    EXPECT_EQ(shock->world.m[3][1], 1.0f + kShockHeight);
    EXPECT_EQ(st->effects.group_cache.count("power_shock08.egp"), 1u);
}

TEST_F(AttackResults, TheNumberStartsAtTheModelsHeightWithinItsBounds) {
    ASSERT_NO_FATAL_FAILURE(enter());
    struct Case {
        float height, scale, extra, want;
    };
    const Case cases[] = {{20, 1, 0, 20}, {10, 1.5f, 2, 30}, {20, 3, 0, 40}, {20, 1, 0.1f, 5}, {20, 1, -2, 20}};
    std::vector<test::PeerBytes> hits;
    for (std::uint32_t i = 0; i < std::size(cases); ++i) {
        skin::SkinnedModel m = model_of({{0, 0}});
        auto record = std::make_shared<skin::CharacterRecord>();
        record->height = cases[i].height;
        m.character = record;
        m.scale = cases[i].scale;
        place_creature(20 + i, kKindMonster, 50, std::move(m)).model_scale = cases[i].extra;
        hits.push_back(cm::damage(3043, 2, 20 + i, 1, 0));
    }
    deliver(hits);
    const auto& n = st->damage_numbers.entries;
    ASSERT_EQ(n.size(), std::size(cases));
    for (std::size_t i = 0; i < n.size(); ++i) EXPECT_FLOAT_EQ(n[i].world.y, cases[i].want) << i;
}

// The shock effect of a hit is one the world draws and hears: the game's
// effect store gives its triangles to the effect draw list, and its sound cue
// reaches the sound output against the listener the tick places over the own
// character.
struct SoundLog final : audio::SoundOutput {
    std::vector<std::string> files;
    void play_sound(std::uint64_t, std::string_view file, std::uint8_t, bool, float, float) override {
        files.emplace_back(file);
    }
};

TEST_F(AttackResults, AShockHitIsDrawnAndHeard) {
    ASSERT_NO_FATAL_FAILURE(enter());
    auto sounds = std::make_shared<SoundLog>();
    audio::set_sound_output(sounds);
    audio::clear_listener();
    st->own_actor.position = {0, 0, 0};
    place_creature(9, kKindMonster, 50, std::nullopt, {0, 0, 12});
    frame(1.0f / 30);  // the tick places the listener
    deliver({cm::damage(3043, 2, 9, 3, kHitShock)});
    const auto heard = [&] {
        return std::find(sounds->files.begin(), sounds->files.end(), "shock.wav") != sounds->files.end();
    };
    for (int i = 0; i < 30 && !heard(); ++i) frame(1.0f / 30);
    EXPECT_TRUE(heard());
    const auto listener = audio::shared_sound_listener().get();
    ASSERT_TRUE(listener.has_value());
    EXPECT_EQ(listener->position[1], st->own_actor.position.y + kListenerHeight);

    const math::Vec3 eye{0, 20, -40};
    effect::EffectBatchList list;
    effect::EffectDrawScratch scratch;
    effect::collect_effect_draws(st->effects, effect::effect_view_from(math::look_at_matrix(eye, {0, 10, 12}, {0, 1, 0}), eye),
                                 list, scratch);
    EXPECT_FALSE(list.batches.empty());
    EXPECT_FALSE(list.vertices.empty());
    audio::set_sound_output(nullptr);
    audio::clear_listener();
}

// Every call of the sound interface, answering "playing" for what it started
// and has not stopped, as a mixer does.
struct CueLog final : audio::SoundOutput {
    struct Play {
        std::uint64_t key = 0;
        std::string file;
        float volume = 0, pan = 0;
    };
    std::vector<Play> plays;
    std::vector<std::uint64_t> stops;
    std::set<std::uint64_t> playing;
    void play_sound(std::uint64_t key, std::string_view file, std::uint8_t, bool, float volume, float pan) override {
        plays.push_back({key, std::string(file), volume, pan});
        playing.insert(key);
    }
    void stop_sound_by_id(std::uint64_t key) override {
        stops.push_back(key);
        playing.erase(key);
    }
    bool sound_playing(std::uint64_t key) const override { return playing.count(key) != 0; }
};

// The shock of a hit, frame by frame as the world scene collects it: its
// billboard and its burst's sparks in the effect list around the monster, its
// cue heard under the instance's cue key at full volume (radius 100) and
// panned by the listener the tick placed, and silent once the effect is gone.
TEST_F(AttackResults, AShockHitsBurstShowsAndItsCueFollowsTheEffect) {
    ASSERT_NO_FATAL_FAILURE(enter());
    auto sounds = std::make_shared<CueLog>();
    audio::set_sound_output(sounds);
    audio::clear_listener();
    st->own_actor.position = {0, 0, 0};
    place_creature(9, kKindMonster, 50, std::nullopt, {14, 0, 9});  // off to one side
    frame(1.0f / 30);  // the tick places the listener
    deliver({cm::damage(3043, 2, 9, 3, kHitShock)});
    std::uint64_t id = 0;
    math::Vec3 at{};
    for (const auto& i : st->effects.instances) {
        if (i.world.m[3][0] == 14.0f && i.world.m[3][2] == 9.0f) {
            id = i.id;
            at = effect::effect_position(i);
        }
    }
    ASSERT_NE(id, 0u) << "the shock effect did not start";

    const math::Vec3 eye{0, 20, -40};
    const auto view = effect::effect_view_from(math::look_at_matrix(eye, at, {0, 1, 0}), eye);
    effect::EffectBatchList list;
    effect::EffectDrawScratch scratch;
    bool billboard = false, sparks = false;
    const auto near_effect = [&](const effect::EffectBatch& b) {
        for (std::uint32_t v = b.first_vertex; v < b.first_vertex + b.vertex_count; ++v) {
            const auto& p = list.vertices[v].position;
            if (math::length(math::Vec3{p[0], p[1], p[2]} - at) > 10) return false;
        }
        return true;
    };
    for (int i = 0; i < 12; ++i) {
        frame(1.0f / 30);
        effect::collect_effect_draws(st->effects, view, list, scratch);
        for (const auto& b : list.batches) {
            if (b.texture != "fx_spark.tga" || b.vertex_count == 0) continue;
            EXPECT_EQ(b.vertex_count % 6, 0u);
            EXPECT_TRUE(near_effect(b));
            // The billboard is late; the burst's particle quads are not.
            if (b.extra_flag == 1) billboard = true;
            if (b.extra_flag == 0 && b.two_sided_flag == 1) sparks = true;
        }
    }
    EXPECT_TRUE(billboard);
    EXPECT_TRUE(sparks);

    const auto heard = std::find_if(sounds->plays.begin(), sounds->plays.end(),
                                    [](const CueLog::Play& p) { return p.file == "shock.wav"; });
    ASSERT_NE(heard, sounds->plays.end());
    const CueLog::Play shock = *heard;  // the log grows in the frames below
    bool cue_key = false;
    for (std::uint64_t node = 0; node < 8; ++node) cue_key = cue_key || shock.key == effect::effect_cue_key(id, node);
    EXPECT_TRUE(cue_key) << "not the instance's cue key";
    EXPECT_EQ(shock.volume, 1.0f);
    const auto listener = audio::shared_sound_listener().get();
    ASSERT_TRUE(listener.has_value());
    const effect::SoundPlacement placed =
        effect::place_sound(at, 100, {listener->position[0], listener->position[1], listener->position[2]},
                            {listener->forward[0], listener->forward[1], listener->forward[2]});
    EXPECT_NE(shock.pan, 0.0f);
    EXPECT_EQ(shock.pan, static_cast<float>(placed.pan));

    // Once the instance has gone its voice is stopped and not started again.
    const auto running = [&] {
        return std::any_of(st->effects.instances.begin(), st->effects.instances.end(),
                           [&](const effect::EffectInstance& i) { return i.id == id; });
    };
    for (int i = 0; i < 300 && running(); ++i) frame(1.0f / 30);
    ASSERT_FALSE(running());
    frame(1.0f / 30);
    EXPECT_NE(std::find(sounds->stops.begin(), sounds->stops.end(), shock.key), sounds->stops.end());
    EXPECT_EQ(sounds->playing.count(shock.key), 0u);
    audio::set_sound_output(nullptr);
    audio::clear_listener();
}

// A summon is kept under its own key: a hit on it must not reach the monster
// that has the same plain id, whether or not the id carries the top bit.
TEST_F(AttackResults, AHitOnASummonLeavesTheMonsterWithTheSameIdAlone) {
    ASSERT_NO_FATAL_FAILURE(enter());
    FieldPlayer& monster = place_creature(9, kKindMonster, 30);
    FieldPlayer& summon = place_creature(9 | kSummonKeyBit, kKindSummon, 30);
    deliver({cm::damage(4416, kKindSummon, 9, 4, 0)});
    EXPECT_EQ(summon.points, 26u);
    EXPECT_EQ(monster.points, 30u);
    EXPECT_TRUE(summon.last_hit.has_value());
    EXPECT_FALSE(monster.last_hit.has_value());
    deliver({cm::damage(4416, kKindSummon, 9 | kSummonKeyBit, 4, 0)});
    EXPECT_EQ(summon.points, 22u);
    deliver({cm::damage(4416, kKindMonster, 9, 1, 0)});
    EXPECT_EQ(monster.points, 29u);
    EXPECT_EQ(summon.points, 22u);
}

TEST_F(AttackResults, TheOwnCastCountsItsResultsOnlyWhileItWaits) {
    ASSERT_NO_FATAL_FAILURE(enter());
    place_creature(9, kKindMonster, 30);
    deliver({cm::damage(3043, 2, 9, 0, 0), cm::miss(3041, 2, 9)});
    EXPECT_FALSE(st->combat.hit_wait.has_value());
    st->combat.hit_wait = HitWait{3, 5, 1};
    deliver({cm::damage(3043, 2, 9, 0, 0)});  // nothing landed: every result is in
    EXPECT_EQ(st->combat.hit_wait->received, 5u);
    deliver({cm::miss(3041, 2, 9), cm::miss(3042, 2, 9), cm::damage(3044, 2, 9, 0, 0),
             cm::damage(3043, 2, 9, 4, 0)});
    EXPECT_EQ(st->combat.hit_wait->received, 6u);
}

TEST_F(AttackResults, SwingsTurnTheAttackerAndStartItsAttackClip) {
    ASSERT_NO_FATAL_FAILURE(enter());
    st->own_actor.position = {0, 0, 0};
    const std::vector<ClipSpec> clips{{0, 0}, {4, 0, 0, 4800, {{4, 0, 2400}}}, {4, 0, 0, 4800, {{4, 0, 1200}}}};
    FieldPlayer& wolf = place_creature(9, kKindMonster, 30, model_of(clips), {0, 0, 20});
    wolf.path = {{5, 0, 5}};
    FieldPlayer& rival = place_player(501, model_of(clips), {30, 0, 0});
    place_creature(12, kKindMonster, 30, std::nullopt, {30, 0, 0.005f});

    deliver({cm::attack(3504, 9, 0, kOwn, 1), cm::attack(3037, 501, 2, 12, 0), cm::attack(3504, 404, 0, kOwn, 0)});
    EXPECT_TRUE(wolf.path.empty());
    EXPECT_NEAR(wolf.facing.z, -1.0f, 1e-6f);
    ASSERT_NE(wolf.model->current_clip(), nullptr);
    EXPECT_EQ(wolf.model->current_slot.clip, 2u);  // attack motion 1 of two
    EXPECT_TRUE(wolf.pending_strike.present);
    EXPECT_EQ(wolf.pending_strike.target_id, kOwn);
    EXPECT_EQ(wolf.pending_strike.target_kind, kKindPlayer);
    EXPECT_EQ(wolf.pending_strike.sequence, wolf.model->clip_start_count);
    // The rival's target stands 0.005 away: it keeps its facing, yet swings.
    EXPECT_EQ(rival.facing.z, 1.0f);
    EXPECT_EQ(rival.model->current_slot.clip, 1u);
    EXPECT_TRUE(rival.pending_strike.present);
    EXPECT_EQ(rival.pending_strike.target_id, 12u);
}

}  // namespace attack_test
}  // namespace vanto::game
