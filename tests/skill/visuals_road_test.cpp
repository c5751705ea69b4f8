// Skill and status visuals through the game screen over the loopback peer:
// the join's buff wears its aura, a right click with Power Strike selected
// plays its flare, sparks and cast skin at every strike, and the server's
// stun shows on the wolf until it ends. The sample client's own tables,
// groups, effect skins and models are used throughout.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "client/game_screen.hpp"
#include "effect/play.hpp"
#include "game/characters.hpp"
#include "game/game_fixture.hpp"
#include "game/game_road.hpp"
#include "game/auto_hunt.hpp"
#include "game/game_state.hpp"
#include "render/camera.hpp"
#include "sample/sample_visuals.hpp"
#include "skill/game_skill.hpp"
#include "skill/skill.hpp"
#include "skill/skill_points.hpp"
#include "skill/skill_tray.hpp"
#include "net/wire.hpp"
#include "support/motion_messages.hpp"
#include "support/visual_messages.hpp"
#include "support/world_messages.hpp"

namespace vanto::skill {
namespace visuals_road_test {

using test::PeerRole;

constexpr std::int32_t kW = 1024;
constexpr std::int32_t kH = 768;
constexpr std::uint32_t kOwn = 77;
constexpr std::uint32_t kWolf = 601;

ui::FrameInput idle(float dt) {
    ui::FrameInput in;
    in.keys.fill(ui::kKeyUp);
    in.frame_time = dt;
    return in;
}

class VisualsRoad : public game::test_road::GameRoad {
protected:
    std::unique_ptr<client::StageScreen> screen;
    game::GameState* st = nullptr;

    void enter(const test::visuals::SkillJoin& lists = {}) {
        auto record = join(kOwn, game::test_fixture::kListedMap, "Ann", test::visuals::skill_join_parts(lists));
        ASSERT_NE(record, nullptr);
        record->class_bits = 1;  // a brawler: the male model, the sword in its piece slot 4
        auto state = game::test_fixture::build_stage(std::move(record));
        st = state.get();
        st->own_actor.position = {10, 0, 20};
        screen = std::make_unique<client::StageScreen>(std::move(state), &s);
        screen->set_view_size(kW, kH);
        test::pump(s, peer, 5);
    }
    void frame(const ui::FrameInput& in) {
        peer.step();
        screen->input(in);
        screen->update();
        peer.step();
    }
    void frames(int n, float dt) {
        for (int i = 0; i < n; ++i) frame(idle(dt));
    }
    void deliver(const std::vector<test::PeerBytes>& messages) {
        game::test_road::deliver_on_field(peer, *screen, messages);
    }
    VisualState& visuals() { return skill_feature(*st)->state().visuals; }
    const effect::EffectInstance* instance(std::uint64_t id) const {
        return effect::find_instance(st->effects.instances, id);
    }
    std::vector<const effect::EffectInstance*> running(std::string_view name) const {
        std::vector<const effect::EffectInstance*> out;
        for (const auto& i : st->effects.instances)
            if (i.group && i.group->name == name) out.push_back(&i);
        return out;
    }
    game::FieldPlayer& wolf_at(math::Vec3 at) {
        deliver({test::world::creature_appear(
            {.id = kWolf, .map_id = game::test_fixture::kListedMap, .class_id = 1, .position = {at.x, at.y, at.z}})});
        EXPECT_TRUE(st->creature_map.contains(kWolf));
        return st->creature_map.at(kWolf);
    }
    std::array<std::int32_t, 2> pixel_of(const game::FieldPlayer& a) const {
        const auto& rec = *a.model->character;
        const float sc = a.model->scale;
        const math::Vec3 p{a.position.x + (rec.box_min[0] + rec.box_max[0]) * 0.5f * sc,
                           a.position.y + (rec.box_min[1] + rec.box_max[1]) * 0.5f * sc,
                           a.position.z + (rec.box_min[2] + rec.box_max[2]) * 0.5f * sc};
        const math::Mat4 m = render::camera_view_projection(game::game_camera_inputs(*st), kW, kH);
        const math::Vec4 c = math::transform({p.x, p.y, p.z, 1.0f}, m);
        return {static_cast<std::int32_t>(std::lround(kW * (0.5f + 0.5f * c.x / c.w))),
                static_cast<std::int32_t>(std::lround(kH * (0.5f - 0.5f * c.y / c.w)))};
    }
};

TEST_F(VisualsRoad, TheJoinsGuardWearsItsAuraWhichFollowsTheCharacter) {
    ASSERT_NO_FATAL_FAILURE(enter());
    frames(2, 0.05f);
    const std::string key = fmt::format("buff/14/{}/0", sample::kSampleGuard);
    const auto& ids = visuals().own_keyed.ids;
    ASSERT_TRUE(ids.contains(key));
    const effect::EffectInstance* aura = instance(ids.at(key));
    ASSERT_NE(aura, nullptr);
    EXPECT_EQ(aura->group->name, sample::kSampleGuardAura);
    ASSERT_TRUE(st->own_actor.model);
    EXPECT_TRUE(st->own_actor.model->effect_skins.contains(key));
    EXPECT_EQ(visuals().buff_icons[1], std::vector<std::uint32_t>{sample::kSampleGuard});
    // The server places the character elsewhere: the aura goes with it.
    deliver({test::motion::placement(0, kOwn, {40, 0, 60})});
    frames(1, 0.05f);
    aura = instance(ids.at(key));
    ASSERT_NE(aura, nullptr);
    ASSERT_TRUE(aura->target);
    const math::Vec3 at = st->own_actor.position + st->own_actor.display_offset;
    EXPECT_NEAR(aura->target->x, at.x, 1e-3f);
    EXPECT_NEAR(aura->target->z, at.z, 1e-3f);
    EXPECT_NEAR(at.x, 40.0f, 1e-3f);
}

TEST_F(VisualsRoad, ARightClickWithStrikeSelectedFlaresSparksAndFlashesAtEachStrike) {
    ASSERT_NO_FATAL_FAILURE(enter());
    game::FieldPlayer& wolf = wolf_at({10, 0, 27});
    ASSERT_TRUE(wolf.model);
    ASSERT_TRUE(skill::select_skill_slot(*st, s, 0));
    ASSERT_EQ(st->player_state.selected_skill, sample::kSampleStrike);
    frames(1, 0.05f);
    ui::FrameInput click = idle(0.02f);
    click.cursor = pixel_of(wolf);
    click.right = ui::kButtonPressed | ui::kButtonReleased;
    frame(click);
    std::size_t slashes = 0;
    for (int i = 0; i < 400 && running(sample::kSampleHitSpark).empty(); ++i) frame(idle(0.02f));
    const auto sparks = running(sample::kSampleHitSpark);
    ASSERT_FALSE(sparks.empty()) << "no strike played";
    slashes = running("slash.egp").size();
    EXPECT_GE(slashes, 1u);
    // The flare at the sword's strike point, the sparks at the wolf's ARROW01.
    const math::Vec3 flare{running("slash.egp").back()->world.m[3][0], running("slash.egp").back()->world.m[3][1],
                           running("slash.egp").back()->world.m[3][2]};
    const auto strike = strike_bone_point(*st->own_actor.model, 4, flare);
    ASSERT_TRUE(strike);
    EXPECT_LT(math::length(flare - *strike), 2.0f);
    const auto arrow = find_arrow_point(*wolf.model, {});
    ASSERT_TRUE(arrow);
    const math::Vec3 spark{sparks[0]->world.m[3][0], sparks[0]->world.m[3][1], sparks[0]->world.m[3][2]};
    EXPECT_LT(math::length(spark - *arrow), 2.0f);
    EXPECT_TRUE(wolf.model->effect_skins.contains(fmt::format("cast/{}", sample::kSampleHitSkin)));
}

TEST_F(VisualsRoad, TheServersStunShowsOnTheWolfUntilItEnds) {
    ASSERT_NO_FATAL_FAILURE(enter());
    game::FieldPlayer& wolf = wolf_at({40, 0, -20});
    const auto stun = [](float seconds) {
        return test::motion::status_add(game::kKindMonster, kWolf, 2, std::bit_cast<std::uint32_t>(seconds));
    };
    const std::string key = "public/blow/2";
    struct Ending {
        const char* what;
        bool by_message;
    };
    for (const Ending e : {Ending{"the server frees it", true}, Ending{"its time runs out", false}}) {
        SCOPED_TRACE(e.what);
        deliver({stun(5.0f)});
        frames(1, 0.05f);
        ASSERT_TRUE(wolf.model);
        EXPECT_TRUE(wolf.model->effect_skins.contains(key));
        const auto& keyed = visuals().actor_keyed.at(actor_word(kWolf, game::kKindMonster));
        ASSERT_TRUE(keyed.ids.contains(key));
        const effect::EffectInstance* stars = instance(keyed.ids.at(key));
        ASSERT_NE(stars, nullptr);
        EXPECT_EQ(stars->group->name, sample::kSampleStunEffect);
        if (e.by_message) deliver({test::motion::status_remove(game::kKindMonster, kWolf, 2)});
        else frames(11, 0.5f);
        frames(1, 0.05f);
        EXPECT_FALSE(wolf.model->effect_skins.contains(key));
        EXPECT_TRUE(running(sample::kSampleStunEffect).empty());
        EXPECT_TRUE(wolf.statuses.empty());
    }
}

// The automatic hunt's buff goes through the tray's selection: Guard has run
// out, so the hunt selects its slot (a 10-byte 3322 for slot 6) and uses it on
// the own character (a 3303 naming it).
TEST_F(VisualsRoad, TheHuntsDueBuffIsSelectedOnTheTrayAndUsedOnTheOwnCharacter) {
    ASSERT_NO_FATAL_FAILURE(enter({.guard_seconds = 0.0f}));
    frames(12, 0.05f);  // past the landing handshake; the spent Guard leaves
    ASSERT_TRUE(st->player_state.own_buffs.empty());
    st->settings.auto_hunt.settings.buffs[0] = sample::kSampleGuard;
    const std::size_t seen = peer.received(PeerRole::field).size();
    game::start_auto_hunt(*st);
    frames(10, game::kHuntThinkInterval);
    test::pump(s, peer, 10);
    const auto& all = peer.received(PeerRole::field);
    std::vector<test::PeerBytes> sent(all.begin() + static_cast<std::ptrdiff_t>(seen), all.end());
    std::size_t select = sent.size(), use = sent.size();
    for (std::size_t i = 0; i < sent.size(); ++i) {
        const std::uint32_t type = net::get_u32(sent[i], 4);
        if (type == 3322 && select == sent.size()) select = i;
        if (type == 3303 && use == sent.size()) use = i;
    }
    ASSERT_LT(select, sent.size());
    EXPECT_EQ(sent[select].size(), 10u);
    EXPECT_EQ(net::get_u16(sent[select], 8), 6u);
    ASSERT_LT(use, sent.size());
    EXPECT_LT(select, use);
    // One target entry after the head: kind 0, the own id's low 16 bits.
    ASSERT_EQ(sent[use].size(), kSkillUseHeadSize + kSkillUseEntrySize);
    EXPECT_EQ(net::get_u16(sent[use], kSkillUseHeadSize), game::kKindPlayer);
    EXPECT_EQ(net::get_u16(sent[use], kSkillUseHeadSize + 2), kOwn);
}

}  // namespace visuals_road_test
}  // namespace vanto::skill
