// The field server's skill results in a running program, logged in and joined
// through the window against the loopback peer: a wolf's Power Strike turns
// it to the character, plays its clip and flare, and its two strikes land as
// the shell's clock brings the clip to its strike marks; its hit lowers the
// own HP with one number; a Guard fills an own effect slot, whose icon the
// buff HUD's row draws, and its removal empties it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "audio/named_sound.hpp"
#include "client/frame_road.hpp"
#include "client/stage_hud.hpp"
#include "game/game_fixture.hpp"
#include "hud/buff_ui.hpp"
#include "sample/sample_info.hpp"
#include "sample/sample_tables.hpp"
#include "sample/sample_visuals.hpp"
#include "skill/skill.hpp"
#include "support/combat_messages.hpp"
#include "support/draw_lists.hpp"
#include "support/skill_messages.hpp"
#include "support/world_messages.hpp"

namespace vanto::client {
namespace {

namespace sm = test::skill_msgs;

TEST_F(FrameRoad, AWolfsPowerStrikeFromTheFieldServerPlaysAndLandsOnTheClock) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
    game::GameState& st = state();
    skill::SkillFeature* skills = skill::skill_feature(st);
    ASSERT_NE(skills, nullptr);
    const math::Vec3 own = st.own_actor.position;
    constexpr std::uint32_t kWolf = 0x6A1;
    peer.send(test::PeerRole::field, test::world::creature_appear({.id = kWolf, .map_id = peer.script.map_id,
                                                                   .class_id = 1, .position = {own.x + 9, own.y, own.z}}));
    ASSERT_TRUE(redraw_until([&] { return st.creature_map.contains(kWolf); }));
    game::FieldPlayer& wolf = st.creature_map.at(kWolf);
    ASSERT_TRUE(wolf.model.has_value());
    wolf.facing = {0, 0, 1};

    // 3305: the wolf uses Power Strike on the character.
    const auto flares = [&] {
        std::size_t n = 0;
        for (const auto& i : st.effects.instances) n += i.group && i.group->name == "slash.egp";
        return n;
    };
    const std::size_t flares_before = flares();
    const skill::StrikeQueue& queue = skills->state().strikes;
    const std::uint64_t landed = queue.landed;
    peer.send(test::PeerRole::field,
              sm::skill_used(game::kKindMonster, kWolf, sample::kSampleStrike, 0, {own.x, own.y, own.z},
                             {{game::kKindPlayer, static_cast<std::uint16_t>(st.own_id)}}));
    ASSERT_TRUE(redraw_until([&] { return !queue.pending.empty() || queue.landed > landed; }));
    const auto queued_at = client->shell->clock.now();
    EXPECT_EQ(queue.pending.size(), 2u);
    EXPECT_NEAR(wolf.facing.x, -1.0f, 1e-4f);  // turned to the character, west of it
    ASSERT_NE(wolf.model->current_clip(), nullptr);
    EXPECT_EQ(wolf.model->current_clip()->kind, sample::kSampleStrikeClipKind);
    EXPECT_EQ(wolf.model->current_clip()->sub_kind, sample::kSampleStrikeClipSubKind);

    // Each strike lands when the clip reaches its mark (0.3 s and 0.6 s),
    // within one 20-ms frame of the shell's clock.
    const auto seconds_since = [&] {
        return std::chrono::duration<double>(client->shell->clock.now() - queued_at).count();
    };
    for (const auto& [count, at] : {std::pair{1u, 0.3}, std::pair{2u, 0.6}}) {
        ASSERT_TRUE(redraw_until([&] { return queue.landed - landed >= count; }));
        EXPECT_NEAR(seconds_since(), at, 0.025) << count;
    }
    EXPECT_TRUE(queue.pending.empty());
    // Power Strike's flare is a strike effect: it starts as the blows land.
    EXPECT_GT(flares(), flares_before);

    // 3306: the blow lands on the character for 35, interrupting.
    const std::uint32_t hp = st.player_state.points[0];
    ASSERT_GT(hp, 35u);
    const auto count_35 = [&] {
        std::size_t n = 0;
        for (const auto& d : st.damage_numbers.entries) n += d.amount == 35;
        return n;
    };
    peer.send(test::PeerRole::field, sm::hit_result(game::kKindPlayer, st.own_id, game::kKindMonster,
                                                    static_cast<std::uint16_t>(kWolf), 1, -35));
    ASSERT_TRUE(redraw_until([&] { return st.player_state.points[0] != hp; }));
    EXPECT_EQ(st.player_state.points[0], hp - 35);
    EXPECT_EQ(count_35(), 1u);

    // 3312 then 5944: a 20-s Guard in the own slot 3, then its removal.
    peer.send(test::PeerRole::field,
              sm::status_set(game::kKindPlayer, st.own_id, 3, sample::kSampleGuard, 0, 20.0f, {}));
    ASSERT_TRUE(redraw_until([&] { return st.player_state.own_buffs.contains(3); }));
    EXPECT_EQ(st.player_state.own_buffs.at(3).skill_id, sample::kSampleGuard);
    EXPECT_NEAR(st.player_state.own_buffs.at(3).time_full, 20.0f, 1e-4f);
    // The basic information's row (7) draws the Guard's icon in its cell.
    redraw();
    const client::InfoFeature* info = stage_frame()->find<client::InfoFeature>();
    ASSERT_NE(info, nullptr);
    hud::IconGridScratch grid;
    const auto size = interface_size();
    const auto guard_cell = [&]() -> std::optional<ui::UiRect> {
        const auto cells = hud::layout_effect_icons(info->info_view(), size[0], size[1], grid);
        const auto c = std::find_if(cells.begin(), cells.end(), [](const hud::EffectIconCell& e) { return e.slot == 3; });
        if (c == cells.end()) return std::nullopt;
        return c->rect;
    };
    const auto icons_in = [&](const ui::UiRect& r) {
        const auto icons = test::images_named(list(), sample::kSampleSkillIconSheet);
        return std::count_if(icons.begin(), icons.end(), [&](const ui::ImageCmd* i) {
            return i->corners[0].x >= r.left - 0.01f && i->corners[1].x <= r.right + 0.01f &&
                   i->corners[0].y >= r.top - 0.01f && i->corners[2].y <= r.bottom + 0.01f;
        });
    };
    const std::optional<ui::UiRect> cell = guard_cell();
    ASSERT_TRUE(cell.has_value());
    EXPECT_EQ(icons_in(*cell), 1);
    const std::size_t sheet_icons = test::images_named(list(), sample::kSampleSkillIconSheet).size();
    peer.send(test::PeerRole::field, sm::own_status_remove(5944, 3));
    ASSERT_TRUE(redraw_until([&] { return !st.player_state.own_buffs.contains(3); }));
    redraw();
    EXPECT_FALSE(guard_cell().has_value());
    // Its icon is gone; the others may close up into its cell.
    EXPECT_EQ(test::images_named(list(), sample::kSampleSkillIconSheet).size(), sheet_icons - 1);
}

// The sample client has what the field server's skill results ask of it: the
// question-mark box's sound is a file of its sound folder, the effects 5, 7
// and 12 start their looks on the character, and nothing is missing on the
// way; a refusal for a skill not ready shows the built-in text, as the sample
// leaves that game text out.
TEST_F(FrameRoad, TheSampleClientHoldsWhatTheSkillResultsAskFor) {
    game::test_fixture::LogCapture log("warn");
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
    game::GameState& st = state();
    const std::string sound = audio::named_sound_table().find("QITEM_FACT");
    ASSERT_FALSE(sound.empty());
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "sounds" / "SFX" / sound)) << sound;
    const auto running = [&](std::string_view name) {
        return std::any_of(st.effects.instances.begin(), st.effects.instances.end(),
                           [&](const auto& i) { return i.group && i.group->name == name; });
    };
    for (const auto& [effect, look] : {std::pair{5u, "QI_expget.egp"}, std::pair{7u, "QI_bomb.egp"},
                                       std::pair{12u, "QI_heal.egp"}}) {
        SCOPED_TRACE(look);
        peer.send(test::PeerRole::field, test::combat::quest_item_effect(st.own_id, effect, 30.0f, 0));
        EXPECT_TRUE(redraw_until([&] { return running(look); }));
    }
    peer.send(test::PeerRole::field, sm::skill_fail(2));
    EXPECT_TRUE(redraw_until([&] { return test::has_text(list(), "The skill is not ready yet"); }));
    EXPECT_EQ(log.count("QI_"), 0);
    EXPECT_EQ(log.count("QITEM"), 0);
    EXPECT_EQ(log.count("SKILL_DELAYTIME"), 0);
}

}  // namespace
}  // namespace vanto::client
