// The world input and the own character's automatic actions through the game
// screen: a click or tap at a screen point goes in as the frame's input, the
// in-game step casts the camera ray through it and picks, and the tick
// marks, walks and swings; the loopback peer reads what goes out on the field
// connection.
#include <algorithm>
#include "game/world_input.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include <bit>
#include <memory>

#include "client/game_screen.hpp"
#include "effect/play.hpp"
#include "game/actors.hpp"
#include "game/auto_attack.hpp"
#include "game/characters.hpp"
#include "game/ground_items.hpp"
#include "game/movement.hpp"
#include "game/tick.hpp"
#include "game_fixture.hpp"
#include "game_road.hpp"
#include "land/navi.hpp"
#include "net/combat_wire.hpp"
#include "net/wire.hpp"
#include "render/camera.hpp"
#include "sample/sample_maps.hpp"
#include "support/result.hpp"
#include "support/serial_writer.hpp"
#include "support/world_messages.hpp"

namespace vanto::game {
namespace world_input_test {

using test::PeerRole;

constexpr std::int32_t kW = 1024;
constexpr std::int32_t kH = 768;
constexpr std::uint32_t kWolf = 1;   // sample monster class 1/0
constexpr std::uint32_t kGuard = 2;  // sample NPC class 2/0
constexpr std::uint32_t kHostileSkill = 0x00770001;

std::uint32_t u32_at(const test::PeerBytes& m, std::size_t at) { return net::get_u32(m, at); }

// Square meshes: the field the own character walks on, and an island apart from it.
land::LoadedMap field_map(bool with_island = false) {
    std::vector<std::array<float, 3>> v{{-1000, 0, -1000}, {1000, 0, -1000}, {1000, 0, 1000}, {-1000, 0, 1000}};
    std::vector<std::array<std::uint32_t, 3>> t{{0, 3, 2}, {0, 2, 1}};
    if (with_island) {
        v = {{-100, 0, -100}, {100, 0, -100}, {100, 0, 100}, {-100, 0, 100},
             {300, 0, -100},  {500, 0, -100}, {500, 0, 100}, {300, 0, 100}};
        t = {{0, 3, 2}, {0, 2, 1}, {4, 7, 6}, {4, 6, 5}};
    }
    test::SerialWriter wr("LAND.MAN", 0x115);
    wr.bytes(sample::navmesh_section_bytes(sample::navmesh_section_from_triangles(v, t)));
    auto file = test::open_written(wr);
    auto mesh = land::read_navigation_mesh_section(file);
    EXPECT_TRUE(mesh && *mesh) << test::error_of(mesh);
    land::LoadedMap map = land::fresh_loaded_map("field");
    if (mesh && *mesh) map.navigation_mesh = std::move(**mesh);
    return map;
}

ui::FrameInput idle(float dt = 0.05f) {
    ui::FrameInput in;
    in.keys.fill(ui::kKeyUp);
    in.frame_time = dt;
    return in;
}

enum class Button { left, right };
ui::FrameInput button(Button b, std::uint8_t state, std::array<std::int32_t, 2> at, float dt = 0.05f) {
    ui::FrameInput in = idle(dt);
    in.cursor = at;
    (b == Button::left ? in.left : in.right) = state;
    return in;
}

// The skills feature as the world input sees it.
struct Skills final : SkillUse {
    struct Use {
        ActorRef target;
        std::optional<math::Vec3> position;
    };
    std::vector<Use> uses;
    std::vector<std::array<std::int32_t, 2>> taps;
    bool cooling = false;
    bool try_use_skill(GameState&, net::NetSession&, ActorRef target, std::optional<math::Vec3> position) override {
        uses.push_back({target, position});
        return true;
    }
    bool selected_skill_cooling_down(const GameState&) const override { return cooling; }
    void press_touch_skill(GameState&, net::NetSession&, std::array<std::int32_t, 2> at) override {
        taps.push_back(at);
    }
};

// The items feature's pick-up: the request is asked for and marked pending.
struct Pickups final : ItemPickup {
    std::vector<std::uint32_t> calls;
    void pick_up_item(GameState& g, net::NetSession& s, std::uint32_t target) override {
        calls.push_back(target);
        if (target & kMoneyTarget) g.inventory.pending_money_pickups[target & ~kMoneyTarget] = s.clock->now();
        else g.inventory.pending_item_pickups[target] = s.clock->now();
    }
};

struct Talks final : NpcTalk {
    std::vector<ActorRef> calls;
    void run_npc_talk_action(GameState& g, net::NetSession&) override {
        calls.push_back({g.input.interaction_target.id, g.input.interaction_target.kind});
    }
};

class WorldInputRoad : public test_road::GameRoad {
protected:
    std::unique_ptr<client::StageScreen> screen;
    GameState* st = nullptr;
    std::size_t field_seen = 0;
    Skills skills;
    Pickups pickups;
    Talks talks;


    void enter(bool with_island = false) {
        auto record = join(77, test_fixture::kListedMap, "Ann", {});
        ASSERT_NE(record, nullptr);
        auto state = test_fixture::build_stage(std::move(record), field_map(with_island));
        st = state.get();
        st->services.offer<SkillUse>(&skills, "test");
        st->services.offer<ItemPickup>(&pickups, "test");
        st->services.offer<NpcTalk>(&talks, "test");
        st->own_actor.position = {10, 0, 20};
        st->own_actor.body_radius = 4;
        screen = std::make_unique<client::StageScreen>(std::move(state), &s);
        screen->set_view_size(kW, kH);
        test::pump(s, peer, 5);
        field_seen = peer.received(PeerRole::field).size();
    }

    void frame(const ui::FrameInput& in) {
        peer.step();
        screen->input(in);
        screen->update();
        peer.step();
    }
    void frames(int n, float dt = 0.05f) {
        for (int i = 0; i < n; ++i) frame(idle(dt));
    }
    // A click: pressed and released within one frame.
    void click(Button b, std::array<std::int32_t, 2> at) { frame(button(b, ui::kButtonPressed | ui::kButtonReleased, at)); }

    std::vector<test::PeerBytes> new_field() {
        test::pump(s, peer, 10);
        const auto& all = peer.received(PeerRole::field);
        std::vector<test::PeerBytes> out(all.begin() + static_cast<std::ptrdiff_t>(field_seen), all.end());
        field_seen = all.size();
        return out;
    }
    static std::size_t count(const std::vector<test::PeerBytes>& ms, std::uint32_t type) {
        std::size_t n = 0;
        for (const auto& m : ms) n += u32_at(m, 4) == type;
        return n;
    }

    // Where a world point is drawn on the screen.
    std::array<std::int32_t, 2> pixel_of(math::Vec3 p) const {
        const math::Mat4 m = render::camera_view_projection(game_camera_inputs(*st), kW, kH);
        const math::Vec4 c = math::transform({p.x, p.y, p.z, 1.0f}, m);
        return {static_cast<std::int32_t>(std::lround(kW * (0.5f + 0.5f * c.x / c.w))),
                static_cast<std::int32_t>(std::lround(kH * (0.5f - 0.5f * c.y / c.w)))};
    }
    // The middle of an actor's model box on the screen.
    std::array<std::int32_t, 2> pixel_of(const FieldPlayer& a) const {
        const auto& rec = *a.model->character;
        const float s = a.model->scale;
        return pixel_of({a.position.x + (rec.box_min[0] + rec.box_max[0]) * 0.5f * s,
                         a.position.y + (rec.box_min[1] + rec.box_max[1]) * 0.5f * s,
                         a.position.z + (rec.box_min[2] + rec.box_max[2]) * 0.5f * s});
    }
    FieldPlayer& creature(std::uint32_t key, std::uint32_t class_id, math::Vec3 at) {
        CreatureAppear e;
        e.class_id = class_id;
        e.position = at;
        FieldPlayer& c = st->creature_map[key] = build_creature_actor(*st, e);
        EXPECT_TRUE(c.model.has_value());
        return c;
    }
    // The own character's reach to a monster with no weapon and no skills.
    float outer_reach(const FieldPlayer& target) const {
        return static_cast<float>(st->own_actor.body_radius + target.body_radius) + 2.0f * kReachExtra;
    }
    // The own model with `n` attack clips of the weapon's attack motion kind
    // (copies of its first kind-4 clip).
    void give_attack_clips(std::size_t n) {
        ASSERT_TRUE(st->own_actor.model.has_value());
        auto& clips = st->own_actor.model->clips;
        const auto proto = std::find_if(clips.begin(), clips.end(), [](const auto& c) { return c.kind == kClipAttack; });
        ASSERT_NE(proto, clips.end());
        skin::AnimationClip copy = *proto;
        copy.sub_kind = attack_motion_kind(*st);
        std::erase_if(clips, [](const auto& c) { return c.kind == kClipAttack; });
        for (std::size_t i = 0; i < n; ++i) clips.push_back(copy);
    }
};

// -- Auto-attack --------------------------------------------------------------

// A click on the monster through the screen starts the attack: the peer reads
// the 24-byte request (kind 2, the monster's id, attack number 0, four zero
// bytes) and, after the motion, the attack end.
TEST_F(WorldInputRoad, ClickingAMonsterSwingsAtItAndEndsTheMotion) {
    ASSERT_NO_FATAL_FAILURE(enter());
    peer.send(PeerRole::field, test::world::creature_appear({.id = 0x55, .map_id = st->map_id, .class_id = kWolf,
                                                             .position = {20, 0, 20}}));
    ASSERT_TRUE(wait([&] {
        frame(idle());
        return st->creature_map.contains(0x55);
    }));
    const FieldPlayer& wolf = st->creature_map.at(0x55);
    ASSERT_TRUE(wolf.model.has_value());
    new_field();
    click(Button::left, pixel_of(wolf));
    EXPECT_EQ(st->input.selected_target.flags, 1u);
    EXPECT_EQ(st->input.selected_target.id, 0x55u);
    EXPECT_EQ(st->attack_target.state, kAttackUnderWay);
    const auto sent = new_field();
    ASSERT_EQ(count(sent, net::combat_msg::kAttackRequest), 1u);
    const auto& m = *std::find_if(sent.begin(), sent.end(), [](const auto& x) { return u32_at(x, 4) == net::combat_msg::kAttackRequest; });
    ASSERT_EQ(m.size(), 24u);
    EXPECT_EQ(u32_at(m, 0), 24u);
    EXPECT_EQ(u32_at(m, 8), 2u);
    EXPECT_EQ(u32_at(m, 12), 0x55u);
    EXPECT_EQ(u32_at(m, 16), 0u);
    EXPECT_EQ(u32_at(m, 20), 0u);
    EXPECT_EQ(count(sent, kCancelAttackType), 0u);
    // The own character turned to face it, and its clip owes the blow.
    EXPECT_NEAR(st->own_actor.facing.x, 1.0f, 1e-5f);
    EXPECT_TRUE(st->own_actor.pending_strike.present);
    EXPECT_EQ(st->own_actor.pending_strike.target_id, 0x55u);
    EXPECT_EQ(st->own_actor.pending_strike.target_kind, kKindMonster);
    // The motion plays out; then the attack end goes out.
    const float motion = st->own_actor.motion_time;
    ASSERT_GT(motion, 0.0f);
    std::size_t ends = 0;
    for (int i = 0; i < 200 && ends == 0; ++i) {
        frame(idle());
        ends = count(new_field(), kCancelAttackType);
    }
    EXPECT_EQ(ends, 1u);
}

// Swings come at least 0.18 s apart, and every swing after the first follows
// one attack end, sent in the first frame that finds the motion over; the
// attack numbers cycle over the weapon's clips (always 0 without clips).
TEST_F(WorldInputRoad, SwingsArePacedAndTheirNumbersCycleOverTheClips) {
    ASSERT_NO_FATAL_FAILURE(enter());
    creature(5, kWolf, {20, 0, 20});
    for (std::size_t clips : {3u, 0u}) {
        SCOPED_TRACE(clips);
        give_attack_clips(clips);
        st->input.attack_motion_counter = 0;
        st->own_actor.motion_time = 0;
        st->tick.attack_cooldown = 0;
        st->attack_target.state = kAttackIdle;
        set_attack_target(*st, s, 5, kKindMonster);
        new_field();
        struct Sent {
            std::uint32_t type;
            std::uint32_t number;
            float time;
        };
        std::vector<Sent> sent;
        float now = 0;
        for (int i = 0; i < 150; ++i) {
            const bool motion_over = st->own_actor.motion_time <= 0.0f;
            const bool under_way = st->attack_target.state == kAttackUnderWay;
            frame(idle(0.04f));
            now += 0.04f;
            std::size_t ends = 0;
            for (const auto& m : new_field()) {
                const std::uint32_t type = u32_at(m, 4);
                if (type == net::combat_msg::kAttackRequest) sent.push_back({type, u32_at(m, 16), now});
                if (type == kCancelAttackType) {
                    sent.push_back({type, 0, now});
                    ++ends;
                }
            }
            // The end goes out in the first frame that finds the motion over.
            EXPECT_EQ(ends, motion_over && under_way ? 1u : 0u) << "frame " << i;
        }
        std::vector<std::uint32_t> numbers;
        float last_swing = -1;
        bool end_since_swing = true;
        for (const Sent& x : sent) {
            if (x.type == kCancelAttackType) {
                EXPECT_FALSE(end_since_swing) << "two attack ends in a row";
                end_since_swing = true;
                continue;
            }
            EXPECT_TRUE(end_since_swing) << "a swing without the attack end before it";
            end_since_swing = false;
            if (last_swing >= 0) {
                EXPECT_GE(x.time - last_swing, kSwingInterval - 1e-4f);
            }
            last_swing = x.time;
            numbers.push_back(x.number);
        }
        ASSERT_GE(numbers.size(), 4u);
        for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(numbers[i], clips == 3 ? std::uint32_t(i % 3) : 0u) << i;
        cancel_attack(*st, s);
    }
}

// A target exactly at the outer reach is swung at; 0.001 farther the
// character walks towards it instead.
TEST_F(WorldInputRoad, TheOuterReachIsInReach) {
    ASSERT_NO_FATAL_FAILURE(enter());
    const math::Vec3 own = st->own_actor.position;
    struct Case {
        const char* name;
        float beyond;
        bool swings;
    };
    const Case cases[] = {{"exactly at the outer reach", 0.0f, true}, {"0.001 beyond", 0.001f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        st->own_actor.position = own;
        st->own_actor.path.clear();
        st->own_actor.motion_time = 0;
        st->tick.attack_cooldown = 0;
        st->attack_target.state = kAttackIdle;
        FieldPlayer& wolf = creature(5, kWolf, {});
        wolf.position = {own.x + outer_reach(wolf) + c.beyond, 0, own.z};
        set_attack_target(*st, s, 5, kKindMonster);
        new_field();
        frame(idle());
        const auto sent = new_field();
        EXPECT_EQ(count(sent, net::combat_msg::kAttackRequest), c.swings ? 1u : 0u);
        EXPECT_EQ(count(sent, kMoveRequestType), c.swings ? 0u : 1u);
        EXPECT_EQ(st->own_actor.path.empty(), c.swings);
    }
}

// A monster on an island no path reaches: the attack stops with the alert.
TEST_F(WorldInputRoad, NoPathToTheTargetStopsTheAttackWithItsNotice) {
    ASSERT_NO_FATAL_FAILURE(enter(true));
    creature(5, kWolf, {400, 0, 0});
    set_attack_target(*st, s, 5, kKindMonster);
    new_field();
    frame(idle());
    EXPECT_EQ(st->attack_target.state, kAttackIdle);
    const auto& notices = st->player_state.notices.on_screen;
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices.back().text, kOutOfReachText);
    EXPECT_TRUE(notices.back().alert);
    const auto sent = new_field();
    EXPECT_EQ(count(sent, net::combat_msg::kAttackRequest), 0u);
    EXPECT_EQ(count(sent, kMoveRequestType), 0u);
}

// Local play shows a made-up damage number for each swing: r = (seed >> 16) mod 100.
TEST_F(WorldInputRoad, LocalPlayShowsMadeUpDamage) {
    // The seed before the swing for which the stepped seed is r << 16.
    const auto seed_for = [](std::uint32_t r) {
        std::uint32_t inverse = 1103515245u;  // Newton's iteration for the inverse mod 2^32
        for (int i = 0; i < 5; ++i) inverse *= 2u - 1103515245u * inverse;
        return ((r << 16) - 12345u) * inverse;
    };
    struct Case {
        std::uint32_t r;
        std::int32_t value;
        std::uint32_t style;
    };
    const Case cases[] = {{9, 0, 0}, {10, 90, 2}, {24, 132, 2}, {25, 50, 0}};
    ASSERT_NO_FATAL_FAILURE(enter());
    st->player_state.local_skill_mode = true;
    FieldPlayer& wolf = creature(5, kWolf, {20, 0, 20});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.r);
        st->input.damage_seed = seed_for(c.r);
        st->own_actor.motion_time = 0;
        st->tick.attack_cooldown = 0;
        st->attack_target.state = kAttackIdle;
        set_attack_target(*st, s, 5, kKindMonster);
        const std::size_t before = st->damage_numbers.entries.size();
        frame(idle());
        ASSERT_EQ(st->damage_numbers.entries.size(), before + 1);
        const DamageNumber& n = st->damage_numbers.entries.back();
        EXPECT_EQ(n.amount, c.value);
        EXPECT_EQ(n.flags, c.style);
        EXPECT_EQ(n.red, 1u);
        EXPECT_FLOAT_EQ(n.world.x, wolf.position.x);
    }
}

// -- Keys and marker ----------------------------------------------------------

// A held key with an input no longer than 0.05 sends no move but still waits
// 0.2 s before the next try; a real input then walks.
TEST_F(WorldInputRoad, AKeyWithoutInputWaitsLikeAMove) {
    ASSERT_NO_FATAL_FAILURE(enter());
    st->key_move.active = 1;
    st->key_move.direction = {0.03f, 0.03f};  // length 0.042
    new_field();
    frame(idle(0.05f));
    EXPECT_EQ(count(new_field(), kMoveRequestType), 0u);
    EXPECT_FLOAT_EQ(st->key_move.countdown, kKeyMoveInterval);
    st->key_move.direction = {1.0f, 0.0f};
    int frames_to_move = 0;
    for (int i = 1; i <= 10; ++i) {
        frame(idle(0.0625f));
        if (count(new_field(), kMoveRequestType) > 0) {
            frames_to_move = i;
            break;
        }
    }
    EXPECT_EQ(frames_to_move, 4);  // 0.2 s at 0.0625 s a frame
    EXPECT_FALSE(st->own_actor.path.empty());
    EXPECT_EQ(st->key_move.active, 1u);
}

// The marker effect stands under the selected target and follows it; it stops
// when the target dies or leaves the view.
TEST_F(WorldInputRoad, TheMarkerFollowsTheSelectedTargetUntilItGoes) {
    ASSERT_NO_FATAL_FAILURE(enter());
    rules::GameLogicData logic = *st->logic;
    logic.constants.target_marker_effect = "fire.egp";
    st->logic = std::make_shared<const rules::GameLogicData>(std::move(logic));
    enum class End { dies, leaves };
    std::uint32_t id = 0x30;
    for (End end : {End::dies, End::leaves}) {
        SCOPED_TRACE(end == End::dies ? "dies" : "leaves");
        ++id;
        peer.send(PeerRole::field, test::world::creature_appear({.id = id, .map_id = st->map_id, .class_id = kWolf,
                                                                 .position = {60, 0, 80}}));
        ASSERT_TRUE(wait([&] {
            frame(idle());
            return st->creature_map.contains(id);
        }));
        click(Button::left, pixel_of(st->creature_map.at(id)));
        ASSERT_EQ(st->input.selected_target.id, id);
        ASSERT_TRUE(st->input.target_marker_effect.has_value());
        const auto effect_id = *st->input.target_marker_effect;
        const effect::EffectInstance* e = effect::find_instance(st->effects.instances, effect_id);
        ASSERT_NE(e, nullptr);
        EXPECT_FLOAT_EQ(e->world.m[3][0], 60.0f);
        st->creature_map.at(id).position = {70, 0, 90};
        frame(idle());
        e = effect::find_instance(st->effects.instances, effect_id);
        ASSERT_NE(e, nullptr);
        EXPECT_FLOAT_EQ(e->world.m[3][0], 70.0f);
        EXPECT_FLOAT_EQ(e->world.m[3][2], 90.0f);
        EXPECT_EQ(st->target_marker.on, 1u);
        if (end == End::dies) {
            st->creature_map.at(id).dead = 1;
            frame(idle());
        } else {
            peer.send(PeerRole::field, test::world::leave_view({{kKindMonster, static_cast<std::uint16_t>(id)}}));
            ASSERT_TRUE(wait([&] {
                frame(idle());
                return !st->creature_map.contains(id);
            }));
        }
        EXPECT_EQ(effect::find_instance(st->effects.instances, effect_id), nullptr);
        EXPECT_FALSE(st->input.target_marker_effect.has_value());
        EXPECT_EQ(st->target_marker.on, 0u);
    }
}

// -- Pointer and touch ---------------------------------------------------------

// With a skill used on enemies selected, a right click on the own character
// neither selects it nor uses the skill on it: the skill goes to the selected
// target at the ground point. While the skill cools down, a right click on a
// monster selects it and uses nothing.
TEST_F(WorldInputRoad, RightClicksSelectAndUseTheSelectedSkill) {
    ASSERT_NO_FATAL_FAILURE(enter());
    rules::SkillData hostile;
    hostile.id = kHostileSkill;
    hostile.target_side = kSideHostile;
    st->player_state.skills.insert(kHostileSkill, hostile);
    st->player_state.selected_skill = kHostileSkill;
    FieldPlayer& wolf = creature(5, kWolf, {60, 0, 90});
    set_current_target(*st, ActorRef{5, kKindMonster});

    ASSERT_TRUE(st->own_actor.model.has_value());
    click(Button::right, pixel_of(st->own_actor));
    EXPECT_EQ(st->input.selected_target.id, 5u);
    EXPECT_EQ(st->input.selected_target.kind, kKindMonster);
    ASSERT_EQ(skills.uses.size(), 1u);
    EXPECT_EQ(skills.uses[0].target, (ActorRef{5, kKindMonster}));
    ASSERT_TRUE(skills.uses[0].position.has_value());
    EXPECT_NEAR(skills.uses[0].position->y, 0.0f, 1e-3f);  // the ground under the cursor

    set_current_target(*st, std::nullopt);
    skills.uses.clear();
    skills.cooling = true;
    click(Button::right, pixel_of(wolf));
    EXPECT_EQ(st->input.selected_target.flags, 1u);
    EXPECT_EQ(st->input.selected_target.id, 5u);
    EXPECT_TRUE(skills.uses.empty());

    skills.cooling = false;
    click(Button::right, pixel_of(wolf));
    ASSERT_EQ(skills.uses.size(), 1u);
    EXPECT_EQ(skills.uses[0].target, (ActorRef{5, kKindMonster}));
    EXPECT_FALSE(skills.uses[0].position.has_value());
}

// Holding the left button on the ground walks to the point under the cursor
// at the press and then every 0.3 s; holding it after clicking a monster does not.
TEST_F(WorldInputRoad, HoldingTheLeftButtonWalksOnTheGroundOnly) {
    ASSERT_NO_FATAL_FAILURE(enter());
    const auto ground = pixel_of(math::Vec3{10, 0, 60});
    new_field();
    std::vector<int> moves_at;
    std::vector<float> targets_z;
    for (int i = 0; i < 10; ++i) {
        frame(button(Button::left, i == 0 ? ui::kButtonPressed : ui::kButtonHeld, ground, 0.125f));
        if (count(new_field(), kMoveRequestType) > 0) {
            moves_at.push_back(i);
            targets_z.push_back(st->move_target.point.z);
        }
    }
    EXPECT_EQ(moves_at, (std::vector<int>{0, 3, 6, 9}));
    // The press walks to the point under the cursor; the camera follows the
    // walking character, so each later step aims at ground further ahead.
    ASSERT_EQ(targets_z.size(), 4u);
    EXPECT_NEAR(targets_z[0], 60.0f, 0.5f);
    EXPECT_TRUE(std::is_sorted(targets_z.begin(), targets_z.end()));
    EXPECT_GT(targets_z[3], targets_z[0]);
    frame(button(Button::left, ui::kButtonReleased, ground));

    // A monster in reach: the press attacks it and the hold walks nowhere.
    FieldPlayer& wolf = creature(5, kWolf, {});
    wolf.position = st->own_actor.position + math::Vec3{outer_reach(wolf) - 1.0f, 0, 0};
    st->own_actor.path.clear();
    const auto at = pixel_of(wolf);
    new_field();
    std::size_t moves = 0, swings = 0;
    for (int i = 0; i < 10; ++i) {
        frame(button(Button::left, i == 0 ? ui::kButtonPressed : ui::kButtonHeld, at, 0.125f));
        const auto sent = new_field();
        moves += count(sent, kMoveRequestType);
        swings += count(sent, net::combat_msg::kAttackRequest);
    }
    EXPECT_EQ(st->input.selected_target.id, 5u);
    EXPECT_GE(swings, 1u);
    EXPECT_EQ(moves, 0u);
}

// In the touch layout a finger that travels more than 18 pixels between press
// and release is no tap.
TEST_F(WorldInputRoad, ATouchThatTravelsIsNoTap) {
    ASSERT_NO_FATAL_FAILURE(enter());
    st->settings.touch_layout = true;
    struct Case {
        std::int32_t dx, dy;
        bool tap;
    };
    const Case cases[] = {{0, 0, true}, {18, 0, true}, {9, 9, true}, {19, 0, false}, {10, -9, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        skills.taps.clear();
        // Clear of the touch HUD's controls (the loot button stands below).
        frame(button(Button::left, ui::kButtonPressed, {500, 150}));
        frame(button(Button::left, ui::kButtonReleased, {500 + c.dx, 150 + c.dy}));
        EXPECT_EQ(skills.taps.size(), c.tap ? 1u : 0u);
    }
    // While a finger is still down nothing is judged.
    skills.taps.clear();
    frame(button(Button::left, ui::kButtonPressed, {300, 200}));
    ui::FrameInput up = button(Button::left, ui::kButtonReleased, {300, 200});
    up.touches[0] = {1, 500, 500, ui::kTouchHeld, true};
    frame(up);
    EXPECT_TRUE(skills.taps.empty());
}

// A click on an item on the ground picks it up at once when it lies exactly
// the own radius + 21 away; one unit farther the character walks to it first.
TEST_F(WorldInputRoad, ClickingAnItemPicksItUpWithinReach) {
    ASSERT_NO_FATAL_FAILURE(enter());
    struct Case {
        const char* name;
        std::uint32_t id;
        float extra;
        bool at_once;
    };
    const Case cases[] = {{"at the reach", 44, 0.0f, true}, {"one unit beyond", 45, 1.0f, false}};
    const math::Vec3 own = st->own_actor.position;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        st->inventory.ground_items.clear();
        const float reach = static_cast<float>(st->own_actor.body_radius + kPickupReach);
        const math::Vec3 at = own + math::Vec3{reach + c.extra, 0, 0};
        st->inventory.ground_items[c.id] = {0x10, at};
        pickups.calls.clear();
        st->attack_target.state = kAttackChosen;
        click(Button::left, pixel_of(at));
        EXPECT_EQ(st->attack_target.state, kAttackIdle);
        if (c.at_once) {
            EXPECT_EQ(pickups.calls, (std::vector<std::uint32_t>{c.id}));
            EXPECT_FALSE(st->inventory.pickup_walk);
            EXPECT_TRUE(st->own_actor.path.empty());
        } else {
            EXPECT_TRUE(pickups.calls.empty());
            EXPECT_TRUE(st->inventory.pickup_walk);
            EXPECT_EQ(st->inventory.pickup_target, std::optional<std::uint32_t>(c.id));
            EXPECT_FALSE(st->own_actor.path.empty());
        }
    }
}

// Space picks up the nearest money; a second Space while that pick-up is
// pending passes it over for the next nearest drop.
TEST_F(WorldInputRoad, TheLootKeyPicksUpTheNearestMoneyOnce) {
    ASSERT_NO_FATAL_FAILURE(enter());
    const math::Vec3 own = st->own_actor.position;
    st->inventory.ground_money[7] = {50, own + math::Vec3{5, 0, 0}};
    st->inventory.ground_money[8] = {90, own + math::Vec3{15, 0, 0}};
    st->inventory.ground_items[9] = {0x10, own + math::Vec3{0, 0, 12}};
    ui::FrameInput space = idle();
    space.keys[kLootKey] = ui::kKeyPressed;
    frame(space);
    EXPECT_EQ(pickups.calls, (std::vector<std::uint32_t>{7 | kMoneyTarget}));
    frame(space);
    EXPECT_EQ(pickups.calls, (std::vector<std::uint32_t>{7 | kMoneyTarget, 9}));
    EXPECT_FALSE(st->inventory.pickup_walk);
}

// A click on an NPC 10 units away with radii 5 and 3 (talk reach 38) talks
// at once, without walking, once the own motion has ended; a monster of an
// ordinary class is not talked to.
TEST_F(WorldInputRoad, ClickingANearNpcTalksWithoutWalking) {
    ASSERT_NO_FATAL_FAILURE(enter());
    FieldPlayer& guard = creature(6, kGuard, {});
    guard.position = st->own_actor.position + math::Vec3{10, 0, 0};
    guard.body_radius = 5;
    st->own_actor.body_radius = 3;
    new_field();
    // While the own motion plays, the click does nothing.
    st->own_actor.motion_time = 0.5f;
    click(Button::left, pixel_of(guard));
    EXPECT_TRUE(talks.calls.empty());
    EXPECT_EQ(st->input.selected_target.flags, 0u);
    st->own_actor.motion_time = 0;
    click(Button::left, pixel_of(guard));
    EXPECT_EQ(st->input.selected_target.id, 6u);
    EXPECT_EQ(talks.calls, (std::vector<ActorRef>{{6, kKindNpc}}));
    EXPECT_EQ(st->input.interaction_target.on, 1u);
    EXPECT_TRUE(st->own_actor.path.empty());
    EXPECT_EQ(count(new_field(), kMoveRequestType), 0u);

    // Far away, the character walks up to talk radius of it first.
    talks.calls.clear();
    guard.position = st->own_actor.position + math::Vec3{100, 0, 0};
    talk_to_actor(*st, s, 6, kKindNpc);
    EXPECT_EQ(talks.calls.size(), 1u);
    ASSERT_FALSE(st->own_actor.path.empty());
    EXPECT_NEAR(st->move_target.point.x, guard.position.x - 38.0f, 1e-3f);

    talks.calls.clear();
    creature(5, kWolf, st->own_actor.position + math::Vec3{10, 0, 0});
    talk_to_actor(*st, s, 5, kKindMonster);
    EXPECT_TRUE(talks.calls.empty());
}

// The camera's eye stays 6 above the highest floor under it that lies at most
// 40 above the eye: over a low floor with a second one 30 above the eye the
// eye climbs onto the second; with the second 50 above it, the first holds.
// The sound listener and the pick ray share the camera's pose.
TEST(GameCamera, TheEyeRidesTheFloorTheGroundQueryGives) {
    struct Case {
        float upper;
        float eye_y;
    };
    GameState state;
    state.own_actor.position = {0, 0, 0};
    state.camera_yaw = 0;
    state.camera_pitch = 0.1f;
    state.camera_distance = 100;
    const float free_eye = 10.0f + std::sin(0.1f) * 100.0f;
    const Case cases[] = {{free_eye + 30.0f, free_eye + 36.0f}, {free_eye + 50.0f, free_eye}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.upper);
        // Both floors under the eye (x 0, z about -99.5), none under the character.
        const std::vector<std::array<float, 3>> v{{-50, 0, -150}, {50, 0, -150}, {50, 0, -50}, {-50, 0, -50},
                                                  {-50, c.upper, -150}, {50, c.upper, -150}, {50, c.upper, -50},
                                                  {-50, c.upper, -50}};
        const std::vector<std::array<std::uint32_t, 3>> t{{0, 3, 2}, {0, 2, 1}, {4, 7, 6}, {4, 6, 5}};
        auto section = sample::navmesh_section_from_triangles(v, t);
        for (std::size_t i = 2; i < 4; ++i) section.cells[i].plane = {0, 1, 0, -c.upper};
        test::SerialWriter wr("LAND.MAN", 0x115);
        wr.bytes(sample::navmesh_section_bytes(section));
        auto file = test::open_written(wr);
        auto mesh = land::read_navigation_mesh_section(file);
        ASSERT_TRUE(mesh && *mesh) << test::error_of(mesh);
        state.map.navigation_mesh = std::move(**mesh);
        const render::CameraPose pose = render::camera_pose(game_camera_inputs(state));
        EXPECT_NEAR(pose.eye.y, c.eye_y, 1e-3f);
        EXPECT_NEAR(camera_pick_ray(state, kW / 2, kH / 2, kW, kH).origin.y, pose.eye.y, 1e-3f);
    }
}

// The pick reaches 1100 units; the unlimited view 2200; a view distance
// the player set reaches exactly that far.
TEST(PickReach, FollowsTheViewModeAndTheSetViewDistance) {
    struct Case {
        std::uint8_t mode;
        float distance;
        float reach;
    };
    const Case cases[] = {{0, 0, 1100}, {kViewModeUnlimited, 0, 2200}, {kViewModeUnlimited, 500, 2200},
                          {0, 500, 500}, {0, -5, 1100}};
    GameState state;
    for (const Case& c : cases) {
        state.tick.view_mode = c.mode;
        state.tick.view_distance = c.distance;
        EXPECT_FLOAT_EQ(pick_reach(state), c.reach) << int(c.mode) << " " << c.distance;
    }
}

}  // namespace world_input_test
}  // namespace vanto::game
