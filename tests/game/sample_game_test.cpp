// The sample client's game content on the road the program takes: the join
// over the loopback peer, the stage built from the sample root's own files
// (rule tables, models and the sample field with its decorations).
#include <gtest/gtest.h>

#include "game/actors.hpp"
#include "game/characters.hpp"
#include "game/stage_build.hpp"
#include "game/world_input.hpp"
#include "game_fixture.hpp"
#include "game_road.hpp"
#include "look/assembly.hpp"
#include "sample/sample_game.hpp"

namespace vanto::game {
namespace sample_game_test {

using namespace test_fixture;
using test_road::LoopbackPeer;

constexpr std::uint32_t kSampleField = 0x00000002;  // map 2/0
constexpr std::uint32_t kWolf = 0x00000001;
constexpr std::uint32_t kGuard = 0x00000002;

// The equipment part of the join: the twin blades in the main pair, the
// dancer's blade and a left twin blade in the alternate pair.
test::PeerBytes weapon_equipment() {
    constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    std::vector<std::uint32_t> slots(13, kNone);
    slots[5] = sample::kSampleTwinBlade;
    slots[6] = sample::kSampleTwinBladeLeft;
    slots[11] = sample::kSampleDancerBlade;
    slots[12] = sample::kSampleTwinBladeLeft;
    test::PeerBytes entries;
    for (std::uint32_t id : slots) {
        const auto one = slot_bytes(id);
        entries.insert(entries.end(), one.begin(), one.end());
    }
    return LoopbackPeer::join_part(1, static_cast<std::uint32_t>(slots.size()), entries);
}

class SampleGameRoad : public test_road::GameRoad {
protected:
    // The talk continues with the interaction target the game set.
    struct Talk final : NpcTalk {
        std::vector<std::pair<std::uint32_t, std::uint16_t>> calls;
        void run_npc_talk_action(GameState& g, net::NetSession&) override {
            if (g.input.interaction_target.on) calls.emplace_back(g.input.interaction_target.id, g.input.interaction_target.kind);
        }
    } talk;

    // The stage the entry builds: the sample root's files, the sample field
    // loaded by the map loader itself.
    std::unique_ptr<GameState> enter() {
        auto record = join(77, kSampleField, "Ann", {weapon_equipment()});
        if (!record) return nullptr;
        const auto& root = test::shared_sample_client_root();
        static const platform::Clock clock;
        auto state = build_game_stage({root.path(), root.keys(), clock}, std::move(record), root.library(),
                                      std::make_shared<const rules::GameLogicData>(root.logic()));
        return state;
    }

};

// The field's decorations and every class of the tables load without a
// warning; the decorations play their clips.
TEST_F(SampleGameRoad, TheSampleFieldAndItsCreaturesLoadWithoutWarnings) {
    LogCapture log("warn");
    auto st = enter();
    ASSERT_NE(st, nullptr);
    GameState& g = *st;
    EXPECT_EQ(g.map.name, "Sample Field");
    ASSERT_EQ(g.land_skin_objects.size(), 2u);
    // The windmill has no standing clip, so it plays its first (the run, as
    // clips sort by name); the flag stands.
    struct Decoration {
        const char* name;
        float x;
        std::size_t clips;
        std::uint32_t clip_kind;
    };
    const Decoration want[] = {{"windmill", 50, 2, 3}, {"flag", -50, 1, 0}};
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(want[i].name);
        const LandSkinObject& o = g.land_skin_objects[i];
        EXPECT_FLOAT_EQ(o.world.m[3][0], want[i].x);
        EXPECT_EQ(o.model.clips.size(), want[i].clips);
        ASSERT_NE(o.model.current_clip(), nullptr);
        EXPECT_EQ(o.model.current_slot.clip, 0u);
        EXPECT_EQ(o.model.current_clip()->kind, want[i].clip_kind);
    }
    for (std::uint32_t id : g.crow_table.ids()) {
        CreatureAppear e;
        e.class_id = id;
        const FieldPlayer p = build_creature_actor(g, e);
        EXPECT_TRUE(p.model.has_value()) << p.label;
    }
    EXPECT_EQ(g.crow_table.size(), 13u);  // wolf, guard, trader, crier, the summon, Ardel, Mirel, the flag, Oswin, Tamsin, the Cave Bat, the tower, the terminal warden
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

// The monster and the NPC that are talked to: found by id and kind, named from
// the tables, and talked to when chosen as a target; the wolf is attacked.
TEST_F(SampleGameRoad, TheInteractionClassesAreFoundAndTalkedTo) {
    LogCapture log("warn");
    auto st = enter();
    ASSERT_NE(st, nullptr);
    GameState& g = *st;
    g.services.offer<NpcTalk>(&talk, "test");
    const auto appear = [&](std::uint32_t key, std::uint32_t class_id) {
        CreatureAppear e;
        e.class_id = class_id;
        e.position = {5, 0, 5};
        g.creature_map[key] = build_creature_actor(g, e);
    };
    appear(30, sample::kSampleTraderClass);
    appear(40, sample::kSampleCrierClass);
    appear(10, kWolf);
    appear(20, kGuard);

    struct Case {
        const char* name;
        std::uint32_t id;
        std::uint16_t kind;
        std::uint16_t radius;
        bool hostile_target;  // side 1
        bool any_target;      // side 2
        bool talked_to;
    };
    const Case cases[] = {
        {"Wandering Trader", 30, kKindMonster, 6, true, true, true},
        {"Town Crier", 40, kKindNpc, 8, false, false, true},  // radius 0 in the table
        {"Grey Wolf", 10, kKindMonster, 8, true, true, false},
        {"Village Guard", 20, kKindNpc, 10, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FieldPlayer* actor = find_actor(g, c.id, c.kind);
        ASSERT_NE(actor, nullptr);
        EXPECT_EQ(actor->actor_kind, c.kind);
        EXPECT_EQ(actor->body_radius, c.radius);
        EXPECT_EQ(entity_display_name(g, c.id, c.kind), c.name);
        EXPECT_EQ(target_interaction_state(g, c.id, c.kind, 1), c.hostile_target);
        EXPECT_EQ(target_interaction_state(g, c.id, c.kind, 2), c.any_target);
        talk.calls.clear();
        g.attack_target = {};
        set_attack_target(g, s, c.id, c.kind);
        if (c.talked_to) {
            EXPECT_EQ(talk.calls, (std::vector<std::pair<std::uint32_t, std::uint16_t>>{{c.id, c.kind}}));
            EXPECT_EQ(g.attack_target.state, kAttackIdle);
        } else {
            EXPECT_TRUE(talk.calls.empty());
            EXPECT_EQ(g.attack_target.state, kAttackChosen);
            EXPECT_EQ(g.attack_target.id, c.id);
        }
    }
    EXPECT_EQ(find_actor(g, 40, kKindMonster), &g.creature_map[40]);  // kinds other than 6 share the map
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

// The weapon stances of the joined equipment: the twin blades in the main
// pair give 3; the alternate pair's dancer's blade gives 9 and is the first
// weapon of the special stance; another player holding the same gets the same.
TEST_F(SampleGameRoad, TheWeaponsGiveTheirStances) {
    LogCapture log("warn");
    auto st = enter();
    ASSERT_NE(st, nullptr);
    GameState& g = *st;
    FieldPlayer& own = g.own_actor;
    EXPECT_EQ(own.weapon_pair, 3u);
    ASSERT_TRUE(own.look.has_value());
    EXPECT_EQ(look::look_weapon_pair_value(g.logic->items, own.look->worn, true), 9u);

    const auto [main_first, main_second] = active_weapon_items(g);
    ASSERT_NE(main_first, nullptr);
    ASSERT_NE(main_second, nullptr);
    EXPECT_EQ(main_first->id, sample::kSampleTwinBlade);
    EXPECT_EQ(main_second->id, sample::kSampleTwinBladeLeft);
    EXPECT_EQ(main_first->weapon_class, 0u);

    own.weapon_set = 1;
    const auto [alt_first, alt_second] = active_weapon_items(g);
    ASSERT_NE(alt_first, nullptr);
    ASSERT_NE(alt_second, nullptr);
    EXPECT_EQ(alt_first->id, sample::kSampleDancerBlade);
    EXPECT_EQ(alt_first->item_type, rules::kGearItemType);  // a weapon, of class 1 with the special-stance flags
    EXPECT_EQ(alt_first->weapon_class, 1u);
    EXPECT_NE(alt_first->weapon_flags & 0x04u, 0u);
    EXPECT_NE(alt_first->stance_flags & 0x04u, 0u);
    EXPECT_EQ(equipped_item(g, 5).item, nullptr);  // the main pair is put away
    ASSERT_NE(equipped_item(g, 11).item, nullptr);
    EXPECT_EQ(equipped_item(g, 11).item->id, sample::kSampleDancerBlade);

    PlayerAppear other;
    other.id = 300;
    other.name = "Bob";
    other.class_bits = 1;
    other.parts = own.look->worn;
    for (std::uint8_t set : {std::uint8_t{0}, std::uint8_t{1}}) {
        SCOPED_TRACE(set);
        other.weapon_set = set;
        const FieldPlayer p = build_player_actor(g, other);
        EXPECT_EQ(p.weapon_pair, set ? 9u : 3u);
        EXPECT_TRUE(p.model.has_value());
    }
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

}  // namespace sample_game_test
}  // namespace vanto::game
