#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "sample/sample_model.hpp"

#include "game/stage_build.hpp"
#include "game/actors.hpp"
#include "game/tick.hpp"
#include "net/session.hpp"
#include "game_fixture.hpp"

namespace vanto::game {
namespace {

using namespace test_fixture;

// The skill bar keeps 60 ids, and the active slot names a slot of it that
// holds a skill, or nothing.
TEST(StageBuild, SkillBarAndActiveSlot) {
    struct Case {
        const char* name;
        std::size_t bar;  // entries given: id 1000 + position
        std::uint16_t active;
        std::optional<std::size_t> want_active;
        std::uint32_t want_selected;
    };
    const Case cases[] = {
        {"61 entries keep 60", 61, 3, 3, 1003},
        {"no entries", 0, 0, std::nullopt, kEmptySkillSlot},
        {"active slot 60", 60, 60, std::nullopt, kEmptySkillSlot},
        {"active slot 59", 60, 59, 59, 1059},
        {"active slot past the given entries", 5, 7, std::nullopt, kEmptySkillSlot},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto j = join_on(kListedMap);
        for (std::size_t i = 0; i < c.bar; ++i) j->skill_bar.push_back(static_cast<std::uint32_t>(1000 + i));
        j->active_slot = c.active;
        auto s = build_stage(std::move(j));
        const PlayerState& ps = s->player_state;
        ASSERT_EQ(ps.skill_bar.size(), kSkillBarSlots);
        for (std::size_t i = 0; i < kSkillBarSlots; ++i)
            EXPECT_EQ(ps.skill_bar[i], i < c.bar ? 1000 + i : kEmptySkillSlot) << i;
        EXPECT_EQ(ps.active_slot, c.want_active);
        EXPECT_EQ(ps.selected_skill, c.want_selected);
    }
}

TEST(StageBuild, EquipmentHasExactly22Slots) {
    for (std::size_t given : {std::size_t{23}, std::size_t{0}, std::size_t{3}}) {
        SCOPED_TRACE(given);
        auto j = join_on(kListedMap);
        for (std::size_t i = 0; i < given; ++i) j->equipment.push_back(slot_bytes(static_cast<std::uint32_t>(500 + i), 2));
        auto s = build_stage(std::move(j));
        const auto& slots = s->inventory.equip_slots;
        ASSERT_EQ(slots.size(), kEquipSlots);
        for (std::size_t i = 0; i < kEquipSlots; ++i) {
            if (i < given) {
                EXPECT_EQ(slots[i].item_id, 500 + i);
                EXPECT_EQ(slots[i].count, 2);
            } else {
                EXPECT_EQ(slots[i].item_id, 0xFFFFFFFFu) << i;
                EXPECT_EQ(slots[i].costume_id, 0xFFFFFFFFu) << i;
                EXPECT_EQ(slots[i].count, 1) << i;
                EXPECT_EQ(slots[i].serial, 0u) << i;
            }
        }
        EXPECT_EQ(s->inventory.drop_counter, 0x7000u);
    }
}

TEST(StageBuild, TheLaterOfTwoLearnedEntriesWins) {
    auto j = join_on(kListedMap);
    j->skills = {{7, 1}, {3, 4}, {7, 5}, {3, 2}};
    auto s = build_stage(std::move(j));
    EXPECT_EQ(s->player_state.learned, (std::map<std::uint32_t, std::uint16_t>{{3, 2}, {7, 5}}));
}

// A map the list lacks still builds a whole record: an empty entry and map
// flag 0; the peace-zone town gives map flag 1, and monsters are no targets there.
TEST(StageBuild, MapEntryAndMapFlag) {
    auto missing = build_stage(join_on(kUnlistedMap));
    EXPECT_FALSE(missing->current_map_listed);
    EXPECT_EQ(missing->current_map.map_name, "");
    EXPECT_EQ(missing->current_map.level_file, "");
    EXPECT_EQ(missing->own_actor.map_flag, 0);
    EXPECT_EQ(missing->inventory.equip_slots.size(), kEquipSlots);
    EXPECT_EQ(missing->player_state.skill_bar.size(), kSkillBarSlots);

    auto field = build_stage(join_on(kListedMap));
    EXPECT_EQ(field->current_map.map_name, "Sample Field");
    EXPECT_EQ(field->own_actor.map_flag, 0);

    auto town = build_stage(join_on(0x00000003));
    EXPECT_EQ(town->current_map.map_name, "Sample Town");
    EXPECT_EQ(town->own_actor.map_flag, 1);
}

TEST(StageBuild, OwnCharacterAndEntryValues) {
    auto j = join_on(kListedMap, "Ann");
    j->level = 0;
    j->school = 2;
    j->money = 123456789012ull;
    j->bag_value = 9;
    j->experience = 50;
    j->experience_max = 0;
    j->skill_points = -3;
    j->attribute_points = 4;
    j->points = {1, 2, 3, 4, 5, 6, 7, 8};
    j->bag.push_back({});
    j->bag.back()[0] = 9;
    j->bag.back()[72] = 2;
    j->bag.back()[74] = 3;
    auto s = build_stage(std::move(j));
    EXPECT_EQ(s->own_id, 77u);
    EXPECT_EQ(s->own_actor.label, "Ann");
    EXPECT_EQ(s->own_actor.position, (math::Vec3{10, 0, 20}));
    EXPECT_EQ(s->own_actor.facing, (math::Vec3{0, 0, -1}));
    EXPECT_EQ(s->own_actor.running, 1);
    EXPECT_EQ(s->own_actor.school, 2);
    EXPECT_EQ(s->player_state.level, 1);  // never below 1
    EXPECT_EQ(s->own_actor.level, 0);
    EXPECT_TRUE(s->own_actor.model.has_value());  // the class's character file
    ASSERT_TRUE(s->own_actor.look.has_value());
    EXPECT_EQ(s->own_actor.look->name, "Ann");
    EXPECT_EQ(s->inventory.money, 123456789012ull);
    EXPECT_EQ(s->inventory.bag_value, 9);
    ASSERT_EQ(s->inventory.bag.size(), 1u);
    EXPECT_EQ(s->inventory.bag[0].item_id, 9u);
    EXPECT_EQ(s->inventory.bag[0].cell_x, 2);
    EXPECT_EQ(s->inventory.bag[0].cell_y, 3);
    EXPECT_EQ(s->exp, 50u);
    EXPECT_EQ(s->exp_to_next, rules::exp_entry(s->logic->experience, 0).value_or(0));
    EXPECT_EQ(s->skill_points, -3);
    EXPECT_EQ(s->stat_points, 4);
    EXPECT_EQ(s->player_state.points[7], 8u);
    EXPECT_EQ(s->attack_target.state, kAttackIdle);
    EXPECT_FLOAT_EQ(s->clock_a, 99.0f);
    EXPECT_EQ(s->last_option_sent, 2u);
    EXPECT_FLOAT_EQ(s->camera.pitch, 0.7853982f);
    EXPECT_NEAR(s->camera.distance, std::sqrt(70.0 * 70.0 * 2), 1e-4);
    ASSERT_NE(s->own_info, nullptr);
    EXPECT_EQ(s->own_info->name, "Ann");
    EXPECT_FALSE(s->crow_table.empty());
    EXPECT_FALSE(s->player_state.skills.empty());
    EXPECT_EQ(s->effects.root, test::shared_sample_client_root().path());
    EXPECT_TRUE(s->effects.instances.empty());
}

TEST(StageBuild, NeededExperienceFromTheTable) {
    for (std::uint16_t level : {1, 2, 60000}) {
        SCOPED_TRACE(level);
        auto j = join_on(kListedMap);
        j->level = level;
        j->experience_max = 0;
        auto s = build_stage(std::move(j));
        EXPECT_EQ(s->exp_to_next, rules::exp_entry(s->logic->experience, level).value_or(0));
        if (level == 60000) { EXPECT_EQ(s->exp_to_next, 0u); }
        if (level == 1) { EXPECT_NE(s->exp_to_next, 0u); }
    }
    auto j = join_on(kListedMap);
    j->experience_max = 777;
    EXPECT_EQ(build_stage(std::move(j))->exp_to_next, 777u);
}

// Class bits 0 select class 0; a class with its own speeds uses them, others the defaults.
TEST(StageBuild, ClassIndexPicksTheSpeeds) {
    const auto& root = test::shared_sample_client_root();
    rules::GameLogicData logic = root.logic();
    ASSERT_FALSE(logic.classes.records.empty());
    logic.classes.records[0].has_speeds = true;
    logic.classes.records[0].walk_speed = 3.0f;
    logic.classes.records[0].run_speed = 9.0f;
    logic.constants.default_walk_speed = 5.0f;
    logic.constants.default_run_speed = 15.0f;
    auto shared = std::make_shared<const rules::GameLogicData>(logic);
    static const platform::Clock clock;
    StageHooks hooks;
    hooks.load_map = [](land::MapId) { return land::fresh_loaded_map("m"); };
    struct Case {
        std::uint32_t bits;
        std::array<float, 2> want;
    };
    for (const Case& c : {Case{0, {3, 9}}, Case{1, {3, 9}}, Case{0x8000, {5, 15}}, Case{0x10001, {3, 9}}}) {
        SCOPED_TRACE(c.bits);
        auto j = join_on(kListedMap);
        j->class_bits = c.bits;
        auto s = build_game_stage({root.path(), root.keys(), clock}, std::move(j), root.library(), shared, hooks);
        EXPECT_EQ(s->own_actor.speeds, c.want);
    }
    EXPECT_EQ(class_index_of(0), 0u);
    EXPECT_EQ(class_index_of(0x8000), 15u);
    EXPECT_EQ(class_index_of(0x4), 2u);
}

// With info lines filtered out the two entry lines go and nothing else changes.
TEST(StageBuild, InfoFilterOnlyDropsTheEntryLines) {
    auto make = [] {
        auto j = join_on(kListedMap, "Ann");
        j->skills = {{5, 1}};
        j->skill_bar = {5, kEmptySkillSlot, 6};
        return build_stage(std::move(j));
    };
    std::unique_ptr<GameState> with_info, without;
    {
        LogCapture log("info");
        with_info = make();
        EXPECT_EQ(log.count("skills: 1 learned, 2 quick slots set"), 1);
        EXPECT_EQ(log.count("game stage: 'Ann' on test map at (10, 0, 20)"), 1);
    }
    {
        LogCapture log("warn");
        without = make();
        EXPECT_EQ(log.count("skills: "), 0);
        EXPECT_EQ(log.count("game stage: "), 0);
    }
    EXPECT_EQ(with_info->player_state.learned, without->player_state.learned);
    EXPECT_EQ(with_info->player_state.skill_bar, without->player_state.skill_bar);
    EXPECT_EQ(with_info->own_actor.position, without->own_actor.position);
    EXPECT_EQ(with_info->map.name, without->map.name);
}

land::PiecePlacement placed(std::string name, float x) {
    land::PiecePlacement p;
    p.piece_name = std::move(name);
    p.transform = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, 0, 0, 1};
    return p;
}

// At most 200 decorations; one that fails is named in a warning and left out.
TEST(StageBuild, LandSkinObjects) {
    land::LoadedMap map = land::fresh_loaded_map("decorated");
    map.skin_objects.push_back(placed("missing_tree.chf", 1));
    for (int i = 0; i < 200; ++i) map.skin_objects.push_back(placed("sample_wolf.chf", static_cast<float>(i)));
    LogCapture log;
    auto s = build_stage(join_on(kListedMap), map);
    EXPECT_EQ(s->land_skin_objects.size(), 199u);  // 200 looked at, the first failed
    EXPECT_EQ(log.count("land skin object missing_tree.chf: "), 1);
    EXPECT_FLOAT_EQ(s->land_skin_objects[0].world.m[3][0], 0.0f);
    EXPECT_FLOAT_EQ(s->land_skin_objects[198].world.m[3][0], 198.0f);

    map.skin_objects.erase(map.skin_objects.begin());
    map.skin_objects.push_back(placed("sample_wolf.chf", 200));
    EXPECT_EQ(build_stage(join_on(kListedMap), map)->land_skin_objects.size(), 200u);
}

// A decoration without an idle clip plays its first clip; one without clips stays still.
TEST(StageBuild, DecorationClips) {
    test::SampleClientRoot root;
    const auto write_chf = [&](const char* name, std::vector<std::string> animations) {
        sample::ChfSpec spec;
        spec.version = 0x200;
        spec.skeleton = std::string(sample::kSampleSkeleton);
        spec.pieces = {"", "sm_body.cps"};
        spec.animations = std::move(animations);
        auto bytes = sample::chf_file(spec, root.keys());
        ASSERT_TRUE(bytes) << bytes.error().full();
        std::ofstream(root.path() / "data" / "skinobject" / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    };
    write_chf("walker.chf", {"sample_walk.ani", "sample_run.ani"});
    write_chf("still.chf", {});
    skin::ModelLibrary library = root.library();
    const std::vector<land::PiecePlacement> placements{placed("walker.chf", 0), placed("still.chf", 1),
                                                       placed("sample_wolf.chf", 2)};
    auto objects = load_land_skin_objects(library, placements);
    ASSERT_EQ(objects.size(), 3u);
    ASSERT_NE(objects[0].model.current_clip(), nullptr);
    EXPECT_EQ(objects[0].model.current_slot.clip, 0u);  // its first clip: the run, as clips sort by name
    EXPECT_EQ(objects[0].model.current_clip()->kind, 3u);
    EXPECT_EQ(objects[1].model.current_clip(), nullptr);
    ASSERT_NE(objects[2].model.current_clip(), nullptr);
    EXPECT_EQ(objects[2].model.current_clip()->kind, 0u);
}

// A decoration plays nothing on its clip's frame events: the tick takes them
// every frame, so none waits in the model's queue while the clip loops.
TEST(StageBuild, DecorationsTakeTheirClipEventsEveryFrame) {
    test::SampleClientRoot root;
    // Only the sample attack clip: it loops and fires two strike events a pass.
    sample::ChfSpec spec;
    spec.skeleton = std::string(sample::kSampleSkeleton);
    spec.pieces = {"", "sm_body.cps"};
    spec.animations = {"sample_attack.ani"};
    auto bytes = sample::chf_file(spec, root.keys());
    ASSERT_TRUE(bytes) << bytes.error().full();
    std::ofstream(root.path() / "data" / "skinobject" / "striker.chf", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    land::LoadedMap map = land::fresh_loaded_map("decorated");
    map.skin_objects = {placed("striker.chf", 0), placed("striker.chf", 5)};
    StageHooks hooks;
    hooks.load_map = [&map](land::MapId) { return map; };
    const platform::Clock clock;
    auto state = build_game_stage({root.path(), root.keys(), clock}, join_on(kListedMap), root.library(),
                                  std::make_shared<const rules::GameLogicData>(root.logic()), hooks);
    ASSERT_NE(state, nullptr);
    ASSERT_EQ(state->land_skin_objects.size(), 2u);
    ASSERT_FALSE(state->land_skin_objects[0].model.current_clip()->frame_events.empty());
    net::NetSession session = net::make_session({});
    session.demo = true;
    for (int frame = 0; frame < 1000; ++frame) {  // 20 s at 50 frames a second: many passes of the clip
        tick_game_state(*state, session, 0.02f, 640, 360);
        for (const LandSkinObject& o : state->land_skin_objects) ASSERT_TRUE(o.model.fired_events.empty()) << frame;
    }
    EXPECT_GT(state->land_skin_objects[0].model.clip_start_count, 1u);  // the clip came round, its events again
}

}  // namespace
}  // namespace vanto::game
