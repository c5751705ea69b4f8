// Strikes: a swing from the field server starts the attacker's clip with a
// pending blow, and the tick plays each blow when the clip passes its event:
// the target flinches, the weapon shows its strike effect or launches its
// missile. Through the game screen's frame over the loopback peer.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "combat_stage.hpp"
#include "effect/play.hpp"
#include "game/attack.hpp"
#include "game/strike.hpp"
#include "net/combat_wire.hpp"
#include "skin/anim.hpp"
#include "sample/sample_game.hpp"
#include "support/combat_messages.hpp"
#include "support/motion_messages.hpp"
#include "support/sample_client_root.hpp"

namespace vanto::game {
namespace strike_test {

using combat_stage::ClipSpec;
using combat_stage::model_of;
namespace cm = test::combat;

// Stands in for the skills feature: every strike point asked for is at a
// place of its own, and every hit effect is noted.
struct FakeSkills : StrikeSkills {
    struct Ask {
        std::uint64_t slot;
        math::Vec3 point;
    };
    struct Hit {
        std::uint32_t id;
        std::string name;
        math::Vec3 direction;
    };
    std::vector<Ask> asks;
    std::vector<Hit> hits;
    std::optional<math::Vec3> find_strike_point(const FieldPlayer&, std::uint64_t slot, math::Vec3) override {
        const math::Vec3 p{100.0f + static_cast<float>(asks.size()), 7.0f, -3.0f};
        asks.push_back({slot, p});
        return p;
    }
    void play_target_hit_effect(GameState&, std::uint32_t id, std::uint16_t, std::string_view name,
                                math::Vec3 direction) override {
        hits.push_back({id, std::string(name), direction});
    }
};

constexpr std::uint32_t kClassFourItem = 0x00050004;
constexpr std::uint32_t kBullets = 0x00060004;

// The sample tables with strike effects named by weapon type, a hit effect,
// an item of weapon class 4 and bullets (ammunition kind 57).
std::shared_ptr<const rules::GameLogicData> strike_logic() {
    auto logic = std::make_shared<rules::GameLogicData>(test::shared_sample_client_root().logic());
    auto& names = logic->constants.strike_effects;
    for (auto& n : names) n = "spark.egp";
    names[1] = "slash.egp";
    names[3] = "fire.egp";
    names[7] = "beam.egp";
    logic->constants.hit_effect = "smoke.egp";
    rules::ItemData four;
    four.id = kClassFourItem;
    four.item_type = rules::kGearItemType;
    four.weapon_class = 4;
    logic->items.insert(four.id, four);
    rules::ItemData bullets;
    bullets.id = kBullets;
    bullets.item_type = rules::kBulletItemType;
    bullets.ammo_kind = kAmmoBullet;
    bullets.strike_effect = "fireball.egp";
    logic->items.insert(bullets.id, bullets);
    return logic;
}

net::CharacterLook look_with(std::vector<std::pair<std::size_t, std::uint32_t>> items) {
    net::CharacterLook look;
    look.worn.assign(13, {});
    for (auto [slot, item] : items) look.worn[slot].item_id = item;
    return look;
}

class Strikes : public combat_stage::CombatStage {
protected:
    FakeSkills skills;
    void offer_fakes(GameState& state) override { state.services.offer<StrikeSkills>(&skills, "test"); }

    // A target that can flinch.
    FieldPlayer& target(std::uint32_t id, math::Vec3 at = {0, 0, 30}) {
        return place_creature(id, kKindMonster, 100, model_of({{0, 0}, {kClipHitReaction, 0, 0, 2400}}), at);
    }
    // Effects started at a point the fake handed out.
    std::vector<const effect::EffectInstance*> effects_at(math::Vec3 p) const {
        std::vector<const effect::EffectInstance*> out;
        for (const auto& i : st->effects.instances)
            if (i.world.m[3][0] == p.x && i.world.m[3][1] == p.y && i.world.m[3][2] == p.z) out.push_back(&i);
        return out;
    }
    const effect::EffectGroup* group(std::string_view name) const {
        auto it = st->effects.group_cache.find(std::string(name));
        return it == st->effects.group_cache.end() ? nullptr : it->second.get();
    }
};

constexpr float kTick = 1.0f / 4800.0f;

TEST_F(Strikes, EventsPassedInOneFrameLandInClipOrderAndEndTheStrike) {
    ASSERT_NO_FATAL_FAILURE(enter(strike_logic()));
    FieldPlayer& rival = place_player(501, model_of({{0, 0}, {4, 0, 4, 4800, {{4, 0, 5}, {5, 0, 10}}}}), {0, 0, 0});
    FieldPlayer& wolf = target(9);
    deliver({cm::attack(3037, 501, kKindMonster, 9, 0)});
    ASSERT_TRUE(rival.pending_strike.present);
    EXPECT_TRUE(skills.asks.empty());
    frame(8 * kTick);  // the clip runs from 4 to 12
    ASSERT_EQ(skills.asks.size(), 2u);
    EXPECT_EQ(skills.asks[0].slot, 4u);
    EXPECT_EQ(skills.asks[1].slot, 5u);
    EXPECT_FALSE(rival.pending_strike.present);
    EXPECT_TRUE(wolf.model->overlay_slot.present);
    ASSERT_EQ(skills.hits.size(), 2u);
    EXPECT_EQ(skills.hits[0].name, "smoke.egp");
    EXPECT_EQ(skills.hits[0].id, 9u);
    for (int i = 0; i < 5; ++i) frame(400 * kTick);
    EXPECT_EQ(skills.asks.size(), 2u);
}

TEST_F(Strikes, AClipStartedBeforeTheEventDropsTheBlow) {
    ASSERT_NO_FATAL_FAILURE(enter());
    FieldPlayer& rival =
        place_player(501, model_of({{0, 0}, {4, 0, 4, 4800, {{4, 0, 500}}}, {5, 0, 0, 4800}}), {0, 0, 0});
    FieldPlayer& wolf = target(9);
    deliver({cm::attack(3037, 501, kKindMonster, 9, 0)});
    ASSERT_TRUE(rival.pending_strike.present);
    frame(100 * kTick);
    deliver({test::motion::actor_motion(0, 501, 4)});  // the rival's skill motion: another clip
    frame(1000 * kTick);
    EXPECT_FALSE(rival.pending_strike.present);
    EXPECT_TRUE(skills.asks.empty());
    EXPECT_FALSE(wolf.model->overlay_slot.present);
}

TEST_F(Strikes, AMonstersBlowMakesItsTargetFlinchWithoutAStrikeEffect) {
    ASSERT_NO_FATAL_FAILURE(enter());
    st->own_actor.model = model_of({{0, 0}, {kClipHitReaction, 0, 0, 2400}});
    place_creature(9, kKindMonster, 100, model_of({{0, 0}, {4, 0, 0, 4800, {{4, 0, 100}}}}), {0, 0, 10});
    const std::size_t effects = st->effects.instances.size();
    deliver({cm::attack(3504, 9, kKindPlayer, kOwn, 0)});
    frame(200 * kTick);
    EXPECT_TRUE(st->own_actor.model->overlay_slot.present);
    EXPECT_TRUE(skills.asks.empty());
    EXPECT_TRUE(skills.hits.empty());
    EXPECT_EQ(st->effects.instances.size(), effects);
}

TEST_F(Strikes, TheWeaponTypeChoosesTheStrikeEffect) {
    ASSERT_NO_FATAL_FAILURE(enter(strike_logic()));
    target(9);
    // A class-1 main weapon (weapon type 3) whatever the event's slot; without
    // one, the class-4 item at the event's entry (weapon type 1).
    FieldPlayer& dancer = place_player(
        501, model_of({{0, 0}, {4, 16, 0, 4800, {{0, 0, 10}, {2, 0, 20}, {9, 0, 30}}}}), {0, 0, 0});
    dancer.look = look_with({{5, sample::kSampleDancerBlade}, {2, kClassFourItem}});
    FieldPlayer& plain = place_player(502, model_of({{0, 0}, {4, 0, 0, 4800, {{1, 0, 10}}}}), {5, 0, 0});
    plain.look = look_with({{1, kClassFourItem}});
    deliver({cm::attack(3037, 501, kKindMonster, 9, 0), cm::attack(3037, 502, kKindMonster, 9, 0)});
    frame(50 * kTick);
    ASSERT_EQ(skills.asks.size(), 4u);
    ASSERT_NE(group("fire.egp"), nullptr);
    ASSERT_NE(group("slash.egp"), nullptr);
    for (const auto& ask : skills.asks) {
        const auto at = effects_at(ask.point);
        ASSERT_EQ(at.size(), 1u) << "slot " << ask.slot;
        SCOPED_TRACE(ask.slot);
        EXPECT_EQ(at[0]->group.get(), group(ask.slot == 1 ? "slash.egp" : "fire.egp"));
    }
    EXPECT_EQ(skills.hits.size(), 4u);
}

TEST_F(Strikes, SlotsSevenAndEightFlinchAndSwingTheWeaponButShowNothing) {
    ASSERT_NO_FATAL_FAILURE(enter(strike_logic()));
    FieldPlayer& wolf = target(9);
    skin::SkinnedModel model = model_of({{0, 0}, {4, 0, 0, 4800, {{7, 0, 10}, {8, 0, 20}}}});
    model.attachments[7].model = std::make_unique<skin::SkinnedModel>(model_of({{0, 0}, {1, 0, 0, 2400}}));
    FieldPlayer& rival = place_player(501, std::move(model), {0, 0, 0});
    const std::size_t effects = st->effects.instances.size();
    deliver({cm::attack(3037, 501, kKindMonster, 9, 0)});
    frame(50 * kTick);
    EXPECT_TRUE(wolf.model->overlay_slot.present);
    ASSERT_NE(rival.model->attachments[7].model->current_clip(), nullptr);
    EXPECT_EQ(rival.model->attachments[7].model->current_clip()->kind, 1u);
    EXPECT_EQ(st->effects.instances.size(), effects);
    EXPECT_TRUE(skills.hits.empty());
}

TEST_F(Strikes, ABowLaunchesItsArrowsButNotBullets) {
    ASSERT_NO_FATAL_FAILURE(enter(strike_logic()));
    target(9);
    const std::vector<ClipSpec> bow_clips{{0, 0}, {4, 6, 0, 4800, {{4, 0, 10}}}};  // the bow's stance
    FieldPlayer& archer = place_player(501, model_of(bow_clips), {0, 0, 0});
    archer.look = look_with({{5, sample::kSampleBow}, {6, kBullets}});
    deliver({cm::attack(3037, 501, kKindMonster, 9, 0)});
    frame(50 * kTick);
    ASSERT_EQ(skills.asks.size(), 1u);
    EXPECT_TRUE(effects_at(skills.asks[0].point).empty());
    EXPECT_TRUE(st->combat.projectiles.empty());

    archer.look = look_with({{5, sample::kSampleBow}, {6, sample::kSampleArrows}});
    deliver({cm::attack(3037, 501, kKindMonster, 9, 0)});
    frame(50 * kTick);
    ASSERT_EQ(skills.asks.size(), 2u);
    const auto flying = effects_at(skills.asks[1].point);
    ASSERT_EQ(flying.size(), 1u);
    EXPECT_EQ(flying[0]->group.get(), group("fireball.egp"));
    EXPECT_EQ(flying[0]->end_spawns, std::vector<std::string>{"beam.egp"});  // weapon type 7
    const auto& p = st->combat.projectiles;
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].effect_name, "power_shock08.egp");
    EXPECT_EQ(p[1].effect_name, "smoke.egp");
    for (const Projectile& m : p) {
        EXPECT_EQ(m.flying_effect, flying[0]->id);
        EXPECT_EQ(m.target_id, 9u);
        EXPECT_EQ(m.direction.z, 1.0f);
    }
    EXPECT_TRUE(skills.hits.empty());
}

TEST_F(Strikes, ATargetOnTheAttackersSpotIsStruckAlongX) {
    ASSERT_NO_FATAL_FAILURE(enter(strike_logic()));
    target(9, {5, 0, 5});
    place_player(501, model_of({{0, 0}, {4, 0, 0, 4800, {{4, 0, 10}}}}), {5, 0, 5});
    place_player(502, model_of({{0, 0}, {4, 0, 0, 4800, {{4, 0, 10}}}}), {5, 0, 8});
    deliver({cm::attack(3037, 501, kKindMonster, 9, 0), cm::attack(3037, 502, kKindMonster, 9, 0)});
    frame(50 * kTick);
    ASSERT_EQ(skills.hits.size(), 2u);
    std::vector<math::Vec3> directions{skills.hits[0].direction, skills.hits[1].direction};
    std::sort(directions.begin(), directions.end(), [](auto a, auto b) { return a.x < b.x; });
    EXPECT_EQ(directions[0], (math::Vec3{0, 0, -1}));
    EXPECT_EQ(directions[1], (math::Vec3{1, 0, 0}));
}

// The weapon clips restart from their first tick even while they play: a
// strike slot of 4 or 5 restarts both weapon models, any other slot only its
// own; each restart counts one clip start. A model without an attack clip,
// an empty slot and a slot past the list are passed over.
TEST(RestartAttachmentClips, WeaponSlotsRestartBothAndOtherSlotsTheirOwn) {
    const auto weapon = [] {
        auto m = std::make_unique<skin::SkinnedModel>(model_of({{0, 0}, {1, 0, 480, 4800}, {1, 1, 0, 960}}));
        skin::make_clip_current(*m, 1);
        m->current_slot.time = 2000;  // halfway through
        m->current_slot.event_cursor = 3;
        return m;
    };
    struct Case {
        const char* name;
        std::uint64_t slot;
        std::vector<std::size_t> restarted;
    };
    const Case cases[] = {
        {"slot 5: both weapons", 5, {4, 5}},
        {"slot 4: both weapons", 4, {4, 5}},
        {"slot 3: only its own", 3, {3}},
        {"slot 7: an empty slot", 7, {}},
        {"slot 400: past the list", 400, {}},
    };
    skin::ModelLibrary library;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        skin::SkinnedModel model = model_of({{0, 0}});
        for (std::size_t s : {3u, 4u, 5u}) model.attachments[s].model = weapon();
        model.attachments[6].model = std::make_unique<skin::SkinnedModel>(model_of({{0, 0}}));  // no attack clip
        restart_attachment_clips(model, library, c.slot);
        for (std::size_t s : {3u, 4u, 5u}) {
            const skin::SkinnedModel& w = *model.attachments[s].model;
            const bool restarted = std::ranges::find(c.restarted, s) != c.restarted.end();
            EXPECT_EQ(w.clip_start_count, restarted ? 1u : 0u) << s;
            EXPECT_EQ(w.current_slot.clip, 1u) << s;
            EXPECT_EQ(w.current_slot.time, restarted ? 480.0f : 2000.0f) << s;
            EXPECT_EQ(w.current_slot.event_cursor, restarted ? 0u : 3u) << s;
        }
        const skin::SkinnedModel& bare = *model.attachments[6].model;
        EXPECT_EQ(bare.clip_start_count, 0u);
    }
}

}  // namespace strike_test
}  // namespace vanto::game
