#include "game/actors.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "audio/named_sound.hpp"
#include "game/characters.hpp"
#include "game/hostility_facts.hpp"
#include "game/world_input.hpp"
#include "game_fixture.hpp"
#include "game_road.hpp"

namespace vanto::game {
namespace {

using namespace test_fixture;

constexpr std::uint32_t kWolf = 1;   // sample monster class 1/0
constexpr std::uint32_t kGuard = 2;  // sample NPC class 2/0, talked to

FieldPlayer creature(GameState& s, std::uint32_t class_id, math::Vec3 at = {}) {
    CreatureAppear e;
    e.class_id = class_id;
    e.position = at;
    return build_creature_actor(s, e);
}

std::unique_ptr<GameState> stage_with_actors() {
    auto s = build_stage(join_on(kListedMap, "Ann"));
    s->creature_map[5] = creature(*s, kWolf);
    FieldPlayer summon = creature(*s, kWolf);
    summon.actor_kind = kKindSummon;
    summon.label = "";
    s->creature_map[5 | kSummonKeyBit] = std::move(summon);
    s->summon_map[5].owner_id = 300;
    s->creature_map[6] = creature(*s, kGuard);
    s->creature_map[6].label = "";
    FieldPlayer named = spawn_character_model(std::nullopt, {}, {}, 1, 2, "Bob");
    s->player_map[300] = std::move(named);
    s->player_map[301] = spawn_character_model(std::nullopt, {}, {}, 1, 2, "");
    return s;
}

TEST(Actors, SummonAndMonsterShareAnIdApart) {
    auto s = stage_with_actors();
    const FieldPlayer* summon = find_actor(*s, 5, kKindSummon);
    const FieldPlayer* monster = find_actor(*s, 5, kKindMonster);
    ASSERT_NE(summon, nullptr);
    ASSERT_NE(monster, nullptr);
    EXPECT_NE(summon, monster);
    EXPECT_EQ(summon->actor_kind, kKindSummon);
    EXPECT_EQ(monster->actor_kind, kKindMonster);
    EXPECT_EQ(monster->label, "Grey Wolf");
    s->creature_map.erase(5);
    EXPECT_EQ(find_actor(*s, 5, kKindMonster), nullptr);  // the summon is not found under its plain id
    EXPECT_NE(find_actor(*s, 5, kKindSummon), nullptr);
    EXPECT_EQ(find_actor(*s, 77, kKindPlayer), &s->own_actor);
    EXPECT_EQ(find_actor(*s, 300, kKindPlayer), &s->player_map[300]);
    EXPECT_EQ(find_actor(*s, 300, kKindMonster), nullptr);
}

// The address rules the table of kinds gives: the own id with kind 0 is the
// own record even with no player entries; with any other kind it is a
// creature key like any other; an entry that is a summon by its own kind is
// seen only as kind 6, wherever it is kept.
TEST(Actors, AddressesByKind) {
    auto s = stage_with_actors();
    s->player_map.clear();
    const std::uint32_t own = s->own_id;
    s->creature_map[own] = creature(*s, kWolf);
    FieldPlayer stray = creature(*s, kWolf);
    stray.actor_kind = kKindSummon;
    s->creature_map[40] = std::move(stray);
    s->creature_map[40 | kSummonKeyBit] = creature(*s, kWolf);
    s->creature_map[40 | kSummonKeyBit].actor_kind = kKindSummon;
    struct Case {
        const char* name;
        std::uint32_t id;
        std::uint16_t kind;
        const FieldPlayer* expected;
    };
    const Case cases[] = {
        {"own id, kind 0", own, kKindPlayer, &s->own_actor},
        {"own id, kind 2: the monster map", own, kKindMonster, &s->creature_map[own]},
        {"own id, kind 1: the monster map too", own, kKindNpc, &s->creature_map[own]},
        {"a summon by its own kind under a plain key: not kind 2", 40, kKindMonster, nullptr},
        {"nor kind 1", 40, kKindNpc, nullptr},
        {"kind 6 looks under the summon key", 40, kKindSummon, &s->creature_map[40 | kSummonKeyBit]},
        {"no player entry", 300, kKindPlayer, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(find_actor(*s, c.id, c.kind), c.expected);
        EXPECT_EQ(find_actor(static_cast<const GameState&>(*s), c.id, c.kind), c.expected);
    }
}

// Texts over a head start 20 above the feet without a model, else at the
// model's height times its scale and the actor's height factor (when
// positive), kept between 5 and 40; a missing actor has no anchor.
TEST(Actors, HeadTextAnchor) {
    auto s = stage_with_actors();
    FieldPlayer& wolf = s->creature_map[5];
    wolf.position = {3, 7, -2};
    struct Case {
        const char* name;
        std::optional<float> height;  // none: no model
        float model_scale;
        float factor;
        float above;
    };
    const Case cases[] = {
        {"no model", std::nullopt, 1, 0, 20},
        {"a giant of height 100", 100, 1, 0, 40},
        {"a tiny one of height 1", 1, 1, 0, 5},
        {"model scale and height factor", 30, 0.5f, 2, 30},
        {"a factor of 0 or less counts 1", 30, 1, -3, 30},
        {"a NaN height", std::nanf(""), 1, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wolf.model.reset();
        if (c.height) {
            wolf.model.emplace();
            auto rec = std::make_shared<skin::CharacterRecord>();
            rec->height = *c.height;
            wolf.model->character = rec;
            wolf.model->scale = c.model_scale;
        }
        wolf.model_scale = c.factor;
        const auto at = head_text_anchor(*s, 5, kKindMonster);
        ASSERT_TRUE(at.has_value());
        EXPECT_EQ(*at, (math::Vec3{3, 7 + c.above, -2}));
        EXPECT_EQ(head_text_height(wolf), c.above);
    }
    EXPECT_FALSE(head_text_anchor(*s, 999, kKindMonster).has_value());
}

TEST(Actors, DisplayNames) {
    auto s = stage_with_actors();
    s->creature_map[5].label = "";
    struct Case {
        std::uint32_t id;
        std::uint16_t kind;
        const char* want;
    };
    for (const Case& c : {Case{77, kKindPlayer, "Ann (you)"}, Case{300, kKindPlayer, "Bob"},
                          Case{301, kKindPlayer, "player"}, Case{6, kKindNpc, "NPC"}, Case{5, kKindMonster, "monster"},
                          Case{5, kKindSummon, "monster"}, Case{999, kKindPlayer, "?"}, Case{999, kKindMonster, "?"},
                          Case{6, kKindMonster, "monster"}}) {  // named by the kind asked for
        SCOPED_TRACE(c.want);
        EXPECT_EQ(entity_display_name(*s, c.id, c.kind), c.want);
    }
}

TEST(Actors, EquippedItemFollowsTheWeaponSet) {
    auto s = stage_with_actors();
    auto& slots = s->inventory.equip_slots;
    const std::uint32_t sword = s->logic->items.ids().front();
    for (std::size_t i : {5, 6, 11, 12}) slots[i].item_id = sword;
    slots[7].item_id = 0x7FFF7FFF;  // not in the table

    s->own_actor.weapon_set = 1;
    EXPECT_EQ(equipped_item(*s, 5).slot, nullptr);
    EXPECT_EQ(equipped_item(*s, 6).slot, nullptr);
    EXPECT_EQ(equipped_item(*s, 11).slot, &slots[11]);
    ASSERT_NE(equipped_item(*s, 11).item, nullptr);
    EXPECT_EQ(equipped_item(*s, 11).item->id, sword);
    EXPECT_EQ(active_weapon_items(*s).first, equipped_item(*s, 11).item);

    s->own_actor.weapon_set = 0;
    EXPECT_EQ(equipped_item(*s, 11).slot, nullptr);
    EXPECT_EQ(equipped_item(*s, 5).slot, &slots[5]);
    EXPECT_EQ(equipped_item(*s, 7).slot, &slots[7]);
    EXPECT_EQ(equipped_item(*s, 7).item, nullptr);
    EXPECT_EQ(equipped_item(*s, 8).slot, nullptr);   // empty
    EXPECT_EQ(equipped_item(*s, 40).slot, nullptr);  // beyond the slots

    net::ItemRecord other = slots[5];
    set_what_if_equipment(*s, 8, &other);
    EXPECT_EQ(equipped_item(*s, 8).slot, &other);
    // The trial is this stage's: another stage's slot stays as it is.
    const auto second = stage_with_actors();
    EXPECT_EQ(equipped_item(*second, 8).slot, nullptr);
    set_what_if_equipment(*s, 5, nullptr);
    EXPECT_EQ(equipped_item(*s, 5).slot, nullptr);
    clear_what_if_equipment(*s);
    EXPECT_EQ(equipped_item(*s, 5).slot, &slots[5]);
}

// Player 300 belongs to club 5, which the server marked hostile; the map is
// a PvP zone. Without the club source nobody is an enemy there.
struct HostileClubSource final : PlayerStandings {
    std::optional<PlayerStanding> player_standing(const GameState&, std::uint32_t id) const override {
        if (id != 300) return std::nullopt;
        PlayerStanding s;
        s.club_id = 5;
        return s;
    }
};

TEST(Actors, TargetRules) {
    auto s = stage_with_actors();
    s->region_pvp_flag = 1;
    s->hostile_clubs.insert(5);
    HostileClubSource source;
    s->services.offer<PlayerStandings>(&source, "players");
    struct Case {
        const char* name;
        std::uint32_t id;
        std::uint16_t kind;
        std::uint32_t side;
        bool want;
    };
    const Case cases[] = {
        {"monster, hostile side", 5, kKindMonster, 1, true},
        {"NPC, hostile side", 6, kKindNpc, 1, false},
        {"NPC, any side", 6, kKindNpc, 2, false},
        {"monster, any side", 5, kKindMonster, 2, true},
        {"own character, friendly", 77, kKindPlayer, 0, true},
        {"own character, hostile", 77, kKindPlayer, 1, false},
        {"hostile player", 300, kKindPlayer, 1, true},
        {"hostile player, friendly", 300, kKindPlayer, 0, false},
        {"peaceful player, friendly", 301, kKindPlayer, 0, true},
        {"peaceful player, hostile", 301, kKindPlayer, 1, false},
        {"summon of a hostile player", 5, kKindSummon, 1, true},
        {"missing", 9, kKindMonster, 2, false},
        {"monster, friendly", 5, kKindMonster, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(target_interaction_state(*s, c.id, c.kind, c.side), c.want);
    }
    s->summon_map[5].own = 1;
    EXPECT_FALSE(target_interaction_state(*s, 5, kKindSummon, 1));
    s->summon_map[5].own = 0;
    s->in_duel = true;  // no monster is a hostile target during a duel
    EXPECT_FALSE(target_interaction_state(*s, 5, kKindMonster, 1));
    s->in_duel = false;
    s->own_actor.map_flag = 1;
    EXPECT_FALSE(target_interaction_state(*s, 5, kKindMonster, 1));
    s->own_actor.map_flag = 0;
    s->creature_map[5].dead = 1;
    EXPECT_FALSE(target_interaction_state(*s, 5, kKindMonster, 1));
    s->services.withdraw<PlayerStandings>();  // the club unknown: nobody is hostile
    EXPECT_FALSE(target_interaction_state(*s, 300, kKindPlayer, 1));
}

TEST(Actors, SoundKeys) {
    EXPECT_EQ(audio::hash_name(""), 0x88201FB960FF6465ull);
    EXPECT_EQ(audio::hash_name("rain"), 0xDD3F0B96EA0A9F1Dull);
}

struct SplitStack final : SplitStackWindow {
    int prepared = 0;
    std::vector<std::pair<std::uint16_t, std::uint16_t>> opened;
    void prepare(GameState&) override { ++prepared; }
    bool split_stack_state(GameState&, std::uint16_t x, std::uint16_t y) override {
        opened.emplace_back(x, y);
        return true;
    }
};

TEST(Actors, PreviewSplitStackFixture) {
    auto s = build_stage(join_on(kListedMap));
    rules::GameLogicData logic = *s->logic;
    logic.items = {};
    const auto item = [&](std::uint32_t id, std::uint16_t stack, std::uint32_t equipment) {
        rules::ItemData d;
        d.id = id;
        d.max_stack = stack;
        d.is_equipment = equipment;
        logic.items.insert(id, d);
    };
    item(0x60, 1000, 0);
    item(0x50, 999, 0);
    item(0x40, 999, 1);  // a piece of equipment never piles
    item(0x30, 998, 0);
    s->logic = std::make_shared<const rules::GameLogicData>(logic);
    s->inventory.bag.assign(3, net::empty_item_record());
    SplitStack window;
    s->services.offer<SplitStackWindow>(&window, "test");
    preview_split_stack_fixture(*s);
    ASSERT_EQ(s->inventory.bag.size(), 1u);
    EXPECT_EQ(s->inventory.bag[0].item_id, 0x50u);
    EXPECT_EQ(s->inventory.bag[0].count, 999);
    EXPECT_EQ(s->inventory.bag[0].cell_x, 0);
    EXPECT_EQ(s->inventory.bag[0].cell_y, 0);
    EXPECT_EQ(window.prepared, 1);
    EXPECT_EQ(window.opened, (std::vector<std::pair<std::uint16_t, std::uint16_t>>{{0, 0}}));

    logic.items = {};
    item(0x30, 998, 0);
    s->logic = std::make_shared<const rules::GameLogicData>(logic);
    preview_split_stack_fixture(*s);  // nothing qualifies: nothing changes
    EXPECT_EQ(s->inventory.bag[0].item_id, 0x50u);
}

// The auto-attack over a joined session: the peer sees what goes out on the field connection.
class AttackRoad : public test_road::GameRoad {
protected:
    // The talk continues with the interaction target the game set.
    struct Talk final : NpcTalk {
        std::vector<std::pair<std::uint32_t, std::uint16_t>> calls;
        void run_npc_talk_action(GameState& g, net::NetSession&) override {
            if (g.input.interaction_target.on) calls.emplace_back(g.input.interaction_target.id, g.input.interaction_target.kind);
        }
    } talk;
    std::unique_ptr<GameState> state;

    void SetUp() override {
        GameRoad::SetUp();
        state = build_stage(join(77, kListedMap, "Ann", {}));
        state->creature_map[5] = creature(*state, kWolf);
        state->creature_map[8] = creature(*state, kWolf);
        state->creature_map[6] = creature(*state, kGuard);
        rules::CrowData talking = *rules::find_crow_data(state->crow_table, kWolf);
        talking.id = 0x00010009;
        talking.talk_class = 3;
        state->crow_table.insert(talking.id, talking);
        state->creature_map[9] = creature(*state, talking.id);
        state->services.offer<NpcTalk>(&talk, "test");
    }
};

TEST_F(AttackRoad, ChoosingTargets) {
    GameState& g = *state;
    set_attack_target(g, s, 5, kKindMonster);
    EXPECT_EQ(g.attack_target.state, kAttackChosen);
    EXPECT_EQ(g.attack_target.id, 5u);
    EXPECT_FLOAT_EQ(g.attack_target.swing_timer, 99.0f);

    g.attack_target.state = kAttackUnderWay;  // the tick swings at it
    set_attack_target(g, s, 5, kKindMonster);  // the same target: the attack goes on
    EXPECT_EQ(g.attack_target.state, kAttackUnderWay);
    EXPECT_EQ(field_count(kCancelAttackType), 0u);

    g.queued_skill_cast = 1;
    g.own_actor.motion_time = 0.5f;
    set_attack_target(g, s, 8, kKindMonster);  // another one: the old attack ends first
    EXPECT_EQ(field_count(kCancelAttackType), 1u);
    const auto& last = peer.received(test_road::PeerRole::field).back();
    EXPECT_EQ(last.size(), 8u);
    EXPECT_EQ(g.attack_target.id, 8u);
    EXPECT_EQ(g.attack_target.state, kAttackChosen);
    EXPECT_EQ(g.queued_skill_cast, 2);
    EXPECT_FLOAT_EQ(g.own_actor.motion_time, 0.0f);

    set_attack_target(g, s, 5, kKindMonster);  // chosen but not swung at yet: nothing to cancel
    EXPECT_EQ(field_count(kCancelAttackType), 1u);
    EXPECT_EQ(g.attack_target.id, 5u);
}

TEST_F(AttackRoad, InteractionClassesAreTalkedTo) {
    GameState& g = *state;
    set_attack_target(g, s, 9, kKindMonster);
    EXPECT_EQ(talk.calls, (std::vector<std::pair<std::uint32_t, std::uint16_t>>{{9, kKindMonster}}));
    EXPECT_EQ(g.attack_target.state, kAttackIdle);
    set_attack_target(g, s, 6, kKindNpc);  // the sample guard talks too
    EXPECT_EQ(talk.calls.size(), 2u);
    g.services.withdraw_owner("test");
    set_attack_target(g, s, 9, kKindMonster);  // no talk offered: nothing happens
    EXPECT_EQ(g.attack_target.state, kAttackIdle);
    EXPECT_EQ(field_count(kCancelAttackType), 0u);
}

TEST_F(AttackRoad, TheOwnCharacterMustBeFree) {
    GameState& g = *state;
    struct Case {
        const char* name;
        std::function<void(GameState&)> set;
    };
    const Case cases[] = {
        {"dead", [](GameState& x) { x.own_actor.dead = 1; }},
        {"store open", [](GameState& x) { x.personal_store_open = true; }},
        {"mounted", [](GameState& x) { x.own_actor.mounted = 1; }},
        {"mount change", [](GameState& x) { x.mount_change = 0; }},
        {"held in place", [](GameState& x) { x.own_actor.statuses.push_back({2, 1.0f}); }},
        {"busy", [](GameState& x) { x.own_actor.move_state = 0; }},
        {"dead target", [](GameState& x) { x.creature_map[5].dead = 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto saved_own = g.own_actor.statuses;
        c.set(g);
        set_attack_target(g, s, 5, kKindMonster);
        EXPECT_EQ(g.attack_target.state, kAttackIdle);
        g.own_actor.dead = 0;
        g.personal_store_open = false;
        g.own_actor.mounted = 0;
        g.mount_change = 2;
        g.own_actor.statuses = saved_own;
        g.own_actor.move_state = kMotionFree;
        g.creature_map[5].dead = 0;
    }
    g.own_actor.statuses.push_back({2, 0.0f});  // a spent hold does not count
    set_attack_target(g, s, 5, kKindMonster);
    EXPECT_EQ(g.attack_target.state, kAttackChosen);
}

}  // namespace
}  // namespace vanto::game
