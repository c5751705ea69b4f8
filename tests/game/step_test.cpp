// The in-game step and the tick through the game screen's frame: the screen
// polls the session, applies the events and runs the step, over a loopback
// peer that reads what the client sends on the agent and field connections.
#include "game/step.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <memory>
#include <numbers>

#include "audio/named_sound.hpp"
#include "client/game_screen.hpp"
#include "game/battle_pass.hpp"
#include "game/damage_numbers.hpp"
#include "game/ground_items.hpp"
#include "effect/play.hpp"
#include "game/tick.hpp"
#include "game/dispatch.hpp"
#include "game/movement.hpp"
#include "game/trade.hpp"
#include "game/trade_duel_feature.hpp"
#include "game_fixture.hpp"
#include "game_road.hpp"
#include "render/camera.hpp"
#include "support/stage_features.hpp"

namespace vanto::game {
namespace {

using test::PeerRole;

constexpr std::uint32_t kGaea = 0x1234;

std::uint32_t u32_at(const test::PeerBytes& m, std::size_t at) {
    return static_cast<std::uint32_t>(m[at]) | static_cast<std::uint32_t>(m[at + 1]) << 8 |
           static_cast<std::uint32_t>(m[at + 2]) << 16 | static_cast<std::uint32_t>(m[at + 3]) << 24;
}

ui::FrameInput idle(float dt) {
    ui::FrameInput in;
    in.keys.fill(ui::kKeyUp);
    in.frame_time = dt;
    return in;
}

class StepRoad : public test_road::GameRoad {
protected:
    std::unique_ptr<client::StageScreen> screen;
    GameState* st = nullptr;

    void enter() {
        auto record = join(77, test_fixture::kListedMap, "Ann", {}, kGaea);
        ASSERT_NE(record, nullptr);
        auto state = test_fixture::build_stage(std::move(record));
        st = state.get();
        screen = std::make_unique<client::StageScreen>(std::move(state), &s);
        screen->set_view_size(1024, 768);  // as the frame controller gives the window's size
        test::pump(s, peer, 5);
        agent_seen = peer.received(PeerRole::game).size();
        field_seen = peer.received(PeerRole::field).size();
    }
    // One frame of the game screen.
    void frame(const ui::FrameInput& in) {
        peer.step();
        screen->input(in);
        screen->update();
        peer.step();
    }
    void frames(int n, float dt) {
        for (int i = 0; i < n; ++i) frame(idle(dt));
    }
    // Messages received since entry (or the last call) on a connection.
    std::vector<test::PeerBytes> new_messages(PeerRole role) {
        test::pump(s, peer, 10);
        std::size_t& seen = role == PeerRole::game ? agent_seen : field_seen;
        const auto& all = peer.received(role);
        std::vector<test::PeerBytes> out(all.begin() + static_cast<std::ptrdiff_t>(seen), all.end());
        seen = all.size();
        return out;
    }
    static std::vector<std::uint32_t> types_of(const std::vector<test::PeerBytes>& ms) {
        std::vector<std::uint32_t> t;
        for (const auto& m : ms) t.push_back(u32_at(m, 4));
        return t;
    }
    std::size_t count_new(PeerRole role, std::uint32_t type) {
        std::size_t n = 0;
        for (const auto& m : new_messages(role)) n += u32_at(m, 4) == type;
        return n;
    }
    std::size_t notices(std::string_view text) const {
        std::size_t n = 0;
        for (const auto& e : st->player_state.notices.history) n += e.text == text;
        return n;
    }
    std::size_t agent_seen = 0;
    std::size_t field_seen = 0;
};

TEST_F(StepRoad, TheLandingRequestsGoOutOnTheEleventhFrameAndAgainAfterAMove) {
    test_fixture::LogCapture log;
    ASSERT_NO_FATAL_FAILURE(enter());
    frames(10, 0.02f);
    EXPECT_TRUE(new_messages(PeerRole::game).empty());
    EXPECT_FALSE(st->landed);
    frame(idle(0.02f));
    const auto sent = new_messages(PeerRole::game);
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(types_of(sent), (std::vector<std::uint32_t>{kLandInType, kReadyType, kLandedNoteType, kLandedGaeaType}));
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(sent[i].size(), 8u);
    ASSERT_EQ(sent[3].size(), 12u);
    EXPECT_EQ(u32_at(sent[3], 8), kGaea);
    EXPECT_EQ(log.count("SNETREQ_LANDIN / SNETREQ_READY sent"), 1);
    EXPECT_EQ(log.count("VantoClient::net] SNETREQ_LANDIN / SNETREQ_READY sent"), 1);
    frames(30, 0.02f);
    EXPECT_TRUE(new_messages(PeerRole::game).empty());
    // A map move or a revive starts the count again.
    clear_landing(*st);
    frames(10, 0.02f);
    EXPECT_TRUE(new_messages(PeerRole::game).empty());
    frame(idle(0.02f));
    EXPECT_EQ(types_of(new_messages(PeerRole::game)),
              (std::vector<std::uint32_t>{kLandInType, kReadyType, kLandedNoteType, kLandedGaeaType}));
}

TEST_F(StepRoad, AnUnansweredStatRequestGivesUpOnceAfterTenSeconds) {
    ASSERT_NO_FATAL_FAILURE(enter());
    st->tick.stat_request = {.pending = 1, .elapsed = 0, .points = {1, 2, 3, 4, 5}};
    frames(40, 0.25f);  // exactly 10 s: not yet
    EXPECT_EQ(st->tick.stat_request.pending, 1u);
    EXPECT_EQ(notices(kStatTimeoutText), 0u);
    frame(idle(0.01f));
    EXPECT_EQ(st->tick.stat_request.pending, 0u);
    EXPECT_EQ(st->tick.stat_request.points, (std::array<std::uint16_t, 5>{}));
    frames(10, 0.25f);
    EXPECT_EQ(notices(kStatTimeoutText), 1u);
    EXPECT_TRUE(st->player_state.notices.history.back().alert);
}

TEST_F(StepRoad, AMountWaitsForItsVehicleThenGivesUpSevenSecondsAfterTheRequest) {
    ASSERT_NO_FATAL_FAILURE(enter());
    constexpr std::uint32_t kVehicle = 5001;
    st->mount_change = 1;
    st->tick.ride.timer = 0;
    st->own_actor.vehicle_item_override = kVehicle;
    frames(12, 0.25f);
    EXPECT_EQ(count_new(PeerRole::field, kRideRequestType), 0u);
    // The server describes the vehicle after 3 s: the dispatcher puts it in
    // the vehicle slot and sets the wait back.
    st->inventory.equip_slots[13].item_id = kVehicle;
    st->tick.ride.timer = 0;
    frame(idle(0.25f));
    const auto sent = new_messages(PeerRole::field);
    ASSERT_EQ(types_of(sent), (std::vector<std::uint32_t>{kRideRequestType}));
    EXPECT_EQ(sent[0].size(), 9u);
    EXPECT_EQ(sent[0][8], 1u);
    frames(28, 0.25f);  // 7 s
    EXPECT_EQ(st->mount_change, 1u);
    frame(idle(0.25f));
    EXPECT_EQ(st->mount_change, kRideNone);
    EXPECT_EQ(notices(kMountTimeoutText), 1u);
    EXPECT_EQ(count_new(PeerRole::field, kRideRequestType), 0u);
}

TEST_F(StepRoad, ABattlePassRequestTimesOutAfterFifteenSecondsAndAClosedWindowAsksOnce) {
    ASSERT_NO_FATAL_FAILURE(enter());
    frame(idle(0.02f));
    const auto first = new_messages(PeerRole::field);
    std::size_t asks = 0;
    for (const auto& m : first)
        if (u32_at(m, 4) == kBattlePassType) {
            ++asks;
            EXPECT_EQ(m.size(), kBattlePassSize);
            EXPECT_EQ(m[12], 0u);  // a check
        }
    EXPECT_EQ(asks, 1u);
    ASSERT_TRUE(test::feature_of<BattlePassFeature>(*st).pass().pending.has_value());
    clock.advance(std::chrono::seconds(15));
    frame(idle(0.02f));
    EXPECT_TRUE(test::feature_of<BattlePassFeature>(*st).pass().pending.has_value());
    clock.advance(std::chrono::nanoseconds(1));
    frame(idle(0.02f));
    EXPECT_FALSE(test::feature_of<BattlePassFeature>(*st).pass().pending.has_value());
    EXPECT_EQ(test::feature_of<BattlePassFeature>(*st).pass().status, kBattlePassTimeoutText);
    clock.advance(std::chrono::seconds(60));
    frames(5, 0.02f);
    EXPECT_EQ(count_new(PeerRole::field, kBattlePassType), 0u);
    // An open window refreshes every 30 s.
    test::feature_of<BattlePassFeature>(*st).pass().window_open = true;
    frame(idle(0.02f));
    EXPECT_EQ(count_new(PeerRole::field, kBattlePassType), 1u);
}

TEST(RequestClock, ExpiresOnlyPastItsSecondsToTheNanosecond) {
    const platform::SteadyClock::time_point t0(std::chrono::hours(2));
    struct Case {
        std::chrono::nanoseconds after;
        bool expired;
    };
    for (const Case c : {Case{std::chrono::seconds(9), false}, Case{std::chrono::seconds(10), false},
                         Case{std::chrono::seconds(10) + std::chrono::nanoseconds(1), true},
                         Case{std::chrono::seconds(11), true}, Case{-std::chrono::seconds(30), false}})
        EXPECT_EQ(request_expired(t0, t0 + c.after, 10), c.expired) << c.after.count();
    EXPECT_FALSE(request_expired(std::nullopt, t0, 0));
}

TEST_F(StepRoad, DyingInATradeCancelsItOnceAndTheWaitEndsWithTheStatusLine) {
    ASSERT_NO_FATAL_FAILURE(enter());
    st->tick.trade.active = 1;
    st->own_actor.dead = 1;
    frame(idle(0.25f));
    EXPECT_EQ(count_new(PeerRole::field, kTradeCancelType), 1u);
    frames(48, 0.25f);  // 12 s
    EXPECT_TRUE(st->tick.trade.status_text.empty());
    frame(idle(0.25f));
    EXPECT_EQ(st->tick.trade.status_text, kTradeTimeoutText);
    frames(60, 0.25f);
    EXPECT_EQ(count_new(PeerRole::field, kTradeCancelType), 0u);
    // A revive and a second death cancel again.
    st->own_actor.dead = 0;
    frame(idle(0.02f));
    st->own_actor.dead = 1;
    frame(idle(0.02f));
    EXPECT_EQ(count_new(PeerRole::field, kTradeCancelType), 1u);
}

TEST_F(StepRoad, TheOptionWaitsForTheFieldConnection) {
    ASSERT_NO_FATAL_FAILURE(enter());
    net::close_field_connection(s);
    frames(3, 0.02f);
    EXPECT_EQ(st->last_option_sent, 2u);
    EXPECT_EQ(count_new(PeerRole::field, kOptionSyncType), 0u);
    peer.send(PeerRole::game, test::LoopbackPeer::field_order(77, kGaea, peer.port(PeerRole::field)));
    ASSERT_TRUE(wait([&] { return net::field_open(s); }));
    frame(idle(0.02f));
    EXPECT_EQ(st->last_option_sent, 0u);
    EXPECT_EQ(count_new(PeerRole::field, kOptionSyncType), 1u);
    frames(3, 0.02f);
    EXPECT_EQ(count_new(PeerRole::field, kOptionSyncType), 0u);
}

struct Typing : KeyboardFocus {
    bool typing = false;
    bool text_entry_has_keyboard(const GameState&) const override { return typing; }
};

TEST_F(StepRoad, RunKeysActOnReleaseAndNotWhileTyping) {
    ASSERT_NO_FATAL_FAILURE(enter());
    frames(12, 0.02f);  // landed
    new_messages(PeerRole::game);
    new_messages(PeerRole::field);
    Typing typing;
    // The chat answers on the stage; here the answer is the test's.
    st->services.withdraw<KeyboardFocus>();
    ASSERT_TRUE(st->services.offer<KeyboardFocus>(&typing, "test"));
    const std::uint8_t mode = st->own_actor.run_mode;
    auto key = [&](std::size_t code, std::uint8_t state) {
        ui::FrameInput in = idle(0.02f);
        in.keys[code] = state;
        frame(in);
    };
    key(0x2D, ui::kKeyPressed);
    key(0x2D, ui::kKeyHeld);
    EXPECT_EQ(st->own_actor.run_mode, mode);
    EXPECT_EQ(count_new(PeerRole::game, kActionStateType), 0u);
    key(0x2D, ui::kKeyReleased);
    EXPECT_NE(st->own_actor.run_mode, mode);
    const auto agent = new_messages(PeerRole::game);
    ASSERT_EQ(types_of(agent), (std::vector<std::uint32_t>{kActionStateType}));
    EXPECT_EQ(agent[0].size(), 12u);
    EXPECT_EQ(u32_at(agent[0], 8), action_state_word(*st));
    typing.typing = true;
    key(0x2D, ui::kKeyTapped);
    key(0x13, ui::kKeyReleased);
    EXPECT_NE(st->own_actor.run_mode, mode);
    EXPECT_EQ(count_new(PeerRole::game, kActionStateType), 0u);
    EXPECT_EQ(count_new(PeerRole::field, kRunWalkType), 0u);
    typing.typing = false;
    const std::uint8_t running = st->own_actor.running;
    key(0x13, ui::kKeyReleased);
    EXPECT_NE(st->own_actor.running, running);
    const auto field = new_messages(PeerRole::field);
    ASSERT_EQ(types_of(field), (std::vector<std::uint32_t>{kRunWalkType}));
    EXPECT_EQ(u32_at(field[0], 8) & 1u, st->own_actor.running);
}

struct SoundLog : audio::SoundOutput {
    std::vector<std::string> played;
    void play_sound(std::uint64_t, std::string_view file, std::uint8_t, bool, float, float) override {
        played.emplace_back(file);
    }
};

TEST_F(StepRoad, TheDuelCountdownPlaysEachNumberOnce) {
    ASSERT_NO_FATAL_FAILURE(enter());
    for (const char* n : {"CONFT_NUMBER_COUNT1", "CONFT_NUMBER_COUNT2", "CONFT_NUMBER_COUNT3"})
        audio::named_sound_table().register_named_sound(n, std::string(n) + ".wav");
    auto sounds = std::make_shared<SoundLog>();
    audio::set_sound_output(sounds);
    st->tick.duel = DuelRecord{};
    st->tick.duel->countdown = 3.2f;
    frame(idle(1.3f));
    EXPECT_EQ(sounds->played, (std::vector<std::string>{"CONFT_NUMBER_COUNT2.wav"}));
    const TradeDuelFeature* trade_duel = st->services.find<TradeDuelFeature>();
    ASSERT_NE(trade_duel, nullptr);
    ASSERT_TRUE(trade_duel->countdown().count_sound.has_value());
    EXPECT_EQ(trade_duel->countdown().count_sound->name, "CONFT_NUMBER_COUNT2");
    frame(idle(2.0f));  // down to 0
    EXPECT_EQ(sounds->played.size(), 1u);
    EXPECT_EQ(st->tick.duel->countdown, 0.0f);
    audio::set_sound_output(nullptr);
}

TEST_F(StepRoad, ListsAndBannersAgeOut) {
    ASSERT_NO_FATAL_FAILURE(enter());
    st->tick.kill_feed = {{.killer_name = "a", .victim_name = "b", .age = 6.74f},
                          {.killer_name = "c", .victim_name = "d", .age = 6.75f},
                          {.killer_name = "e", .victim_name = "f", .age = 0.0f}};
    st->tick.kill_streak[4] = {true, 3.5f};
    st->tick.bonus_banner = {true, 3.4f};
    frame(idle(0.125f));
    ASSERT_EQ(st->tick.kill_feed.size(), 3u);
    frame(idle(0.125f));  // 6.99 stays, 7.0 goes
    ASSERT_EQ(st->tick.kill_feed.size(), 2u);
    EXPECT_EQ(st->tick.kill_feed[0].killer_name, "a");
    EXPECT_EQ(st->tick.kill_feed[1].killer_name, "e");
    EXPECT_FALSE(st->tick.kill_streak[4].on);  // 3.75
    EXPECT_TRUE(st->tick.bonus_banner.on);     // 3.65
    frame(idle(0.01f));
    EXPECT_FALSE(st->tick.bonus_banner.on);
}

// A point on the far side of the eye, seen from the own character.
math::Vec3 behind_the_camera(const GameState& state) {
    render::CameraInputs in;
    in.position = state.own_actor.position;
    in.yaw = state.camera_yaw;
    in.pitch = state.camera_pitch;
    in.distance = state.camera_distance;
    const render::CameraPose pose = render::camera_pose(in);
    return pose.eye + (pose.eye - pose.target) * 3.0f;
}

TEST_F(StepRoad, DamageNumbersArePlacedOnceThenLiveOneSecond) {
    ASSERT_NO_FATAL_FAILURE(enter());
    const math::Vec3 own = st->own_actor.position;
    push_damage_number(st->damage_numbers, own + math::Vec3{0, 20, 0}, 120, 0, 1);
    push_damage_number(st->damage_numbers, behind_the_camera(*st), 7, 0, 1);
    push_damage_number(st->damage_numbers, {NAN, 0, 0}, 9, 0, 1);
    frame(idle(0.25f));
    ASSERT_EQ(st->damage_numbers.entries.size(), 1u);
    const DamageNumber& n = st->damage_numbers.entries[0];
    EXPECT_EQ(n.amount, 120);
    EXPECT_EQ(n.placed, 1u);
    EXPECT_EQ(n.age, 0.0f);
    // Above the character: inside the 1024 x 768 view, above its middle.
    EXPECT_GT(n.screen_x, 0.0f);
    EXPECT_LT(n.screen_x, 1024.0f);
    EXPECT_LT(n.screen_y, 384.0f);
    frames(3, 0.25f);
    ASSERT_EQ(st->damage_numbers.entries.size(), 1u);
    EXPECT_GT(st->damage_numbers.entries[0].rise, 0.0f);
    frame(idle(0.25f));
    EXPECT_TRUE(st->damage_numbers.entries.empty());
}

TEST(DamageNumbers, PushJittersFromTheSeedAndKeepsTheNewestHundred) {
    DamageNumberList list;
    push_damage_number(list, {1, 2, 3}, 5, 0x2, 0);
    // From seed 0: s1 = 12345, s2 = 3554416254.
    ASSERT_EQ(list.entries.size(), 1u);
    EXPECT_EQ(list.seed, 3554416254u);
    EXPECT_EQ(list.entries[0].jitter_x, -10.0f);
    EXPECT_EQ(list.entries[0].jitter_y, static_cast<float>((3554416254u >> 16) % 20) - 10.0f);
    EXPECT_EQ(list.entries[0].rise_speed, 20.0f);
    EXPECT_EQ(list.entries[0].flags, 0x2u);
    for (int i = 1; i <= 100; ++i) push_damage_number(list, {}, i, 0, 1);
    ASSERT_EQ(list.entries.size(), kMaxDamageNumbers);
    EXPECT_EQ(list.entries.front().amount, 1);
    EXPECT_EQ(list.entries.back().amount, 100);
    for (const DamageNumber& n : list.entries) {
        EXPECT_GE(n.jitter_x, -10.0f);
        EXPECT_LE(n.jitter_x, 9.0f);
    }
}

TEST_F(StepRoad, TheCameraTurnsZoomsAndStaysInItsLimits) {
    ASSERT_NO_FATAL_FAILURE(enter());
    const float yaw = st->camera_yaw;
    ui::FrameInput in = idle(0.1f);
    in.keys[0xCB] = ui::kKeyHeld;
    in.keys[0xCD] = ui::kKeyHeld;
    frame(in);
    EXPECT_EQ(st->camera_yaw, yaw);
    in = idle(0.1f);
    in.keys[0xCD] = ui::kKeyPressed;
    frame(in);
    EXPECT_FLOAT_EQ(st->camera_yaw, yaw + 0.1f * std::numbers::pi_v<float> / 2);
    st->camera_distance = 100.0f;
    in = idle(0.02f);
    in.wheel = 10;
    frame(in);
    EXPECT_FLOAT_EQ(st->camera_distance, 99.2f);
    struct Case {
        int wheel;
        std::size_t key;
        float distance;
        float pitch;
    };
    for (const Case c : {Case{-100000, 0xC8, kMaxCameraDistance, kMaxCameraPitch},
                         Case{100000, 0xD0, kMinCameraDistance, kMinCameraPitch}}) {
        in = idle(5.0f);
        in.wheel = c.wheel;
        in.keys[c.key] = ui::kKeyHeld;
        frame(in);
        EXPECT_EQ(st->camera_distance, c.distance);
        EXPECT_EQ(st->camera_pitch, c.pitch);
    }
}

TEST_F(StepRoad, AnInterfaceHoldingThePointerStopsOnlyTheCamera) {
    ASSERT_NO_FATAL_FAILURE(enter());
    st->tick.stat_request = {.pending = 1, .elapsed = 10.0f, .points = {}};
    const float yaw = st->camera_yaw;
    for (int i = 0; i < 11; ++i) {
        ui::FrameInput in = idle(0.02f);
        in.keys[0xCD] = ui::kKeyHeld;
        in.wheel = 5;
        handle_game_server_frame(*st, s, in, 1024, 768, true);
    }
    EXPECT_EQ(st->camera_yaw, yaw);
    EXPECT_TRUE(st->landed);
    EXPECT_EQ(st->tick.stat_request.pending, 0u);
    EXPECT_EQ(count_new(PeerRole::game, kLandInType), 1u);
}

TEST_F(StepRoad, MonstersMoveAtTheirStatusAndBuffSpeed) {
    ASSERT_NO_FATAL_FAILURE(enter());
    FieldPlayer slow;
    slow.actor_kind = kKindMonster;
    // Status values and buff times run down in the skills step before actors
    // move: the numbness reads 0.5 when the monsters walk.
    slow.statuses = {{2, 5.0f}, {1, 0.75f}};
    FieldPlayer held;
    held.actor_kind = kKindMonster;
    held.buffs[14].effects = {{14, -2.0f}};
    held.buffs[14].time_left = 60;
    held.position = {0, 0, 0};
    held.speeds = {10, 20};
    held.path = {{100, 0, 0}};
    st->creature_map[900] = std::move(slow);
    st->creature_map[901] = std::move(held);
    frame(idle(0.25f));
    EXPECT_EQ(st->creature_map.at(900).speed_factor, 0.5f);
    EXPECT_EQ(st->creature_map.at(901).speed_factor, 0.0f);
    EXPECT_EQ(st->creature_map.at(901).position.x, 0.0f);
}

struct HitLog : DelayedHits {
    std::vector<std::uint32_t> skills;
    void apply_delayed_hit(GameState&, const DelayedHit& hit) override { skills.push_back(hit.skill_id); }
};

TEST_F(StepRoad, ADelayedHitFallsWhenItsSourceHasPlayedItsDelay) {
    ASSERT_NO_FATAL_FAILURE(enter());
    HitLog hits;
    st->services.offer<DelayedHits>(&hits, "test");
    FieldPlayer source;
    source.actor_kind = kKindMonster;
    source.anim_speed = 0.5f;
    st->creature_map[700] = std::move(source);
    st->tick.delayed_hits.push_back({.targets = {1}, .source_id = 700, .source_kind = kKindMonster, .skill_id = 11,
                                     .delay = 0.3f});
    st->tick.delayed_hits.push_back({.targets = {1}, .source_id = 701, .source_kind = kKindMonster, .skill_id = 12,
                                     .delay = 0.0f});  // its source is gone
    frame(idle(0.3f));  // the source played 0.15
    EXPECT_TRUE(hits.skills.empty());
    EXPECT_EQ(st->tick.delayed_hits.size(), 1u);
    frame(idle(0.3f));
    EXPECT_EQ(hits.skills, (std::vector<std::uint32_t>{11}));
    EXPECT_TRUE(st->tick.delayed_hits.empty());
}

TEST_F(StepRoad, PlacedEffectsRunInsideTheViewRange) {
    ASSERT_NO_FATAL_FAILURE(enter());
    st->tick.view_mode = kViewModeUnlimited;
    const math::Vec3 own = st->own_actor.position;
    auto at = [&](float dx) {
        math::Mat4 m = math::Mat4::identity();
        m.m[3][0] = own.x + dx;
        m.m[3][1] = own.y;
        m.m[3][2] = own.z;
        return m;
    };
    st->tick.map_effects = {{"fire.egp", at(999.0f), std::nullopt}, {"fire.egp", at(1001.0f), std::nullopt}};
    frame(idle(0.02f));
    ASSERT_TRUE(st->tick.map_effects[0].running.has_value());
    EXPECT_NE(effect::find_instance(st->effects.instances, *st->tick.map_effects[0].running), nullptr);
    EXPECT_FALSE(st->tick.map_effects[1].running.has_value());
    // The character walks away: the near one stops.
    const std::uint64_t id = *st->tick.map_effects[0].running;
    st->own_actor.position.x -= 10.0f;
    frame(idle(0.02f));
    EXPECT_FALSE(st->tick.map_effects[0].running.has_value());
    EXPECT_EQ(effect::find_instance(st->effects.instances, id), nullptr);
}


TEST_F(StepRoad, HeapsOfMoneyShowTheCoinModelOfTheirAmount) {
    ASSERT_NO_FATAL_FAILURE(enter());
    struct Case {
        std::uint64_t amount;
        std::string_view name;
        std::size_t vertices;
    };
    const std::array<Case, 4> cases{{{60, "Money_1.X", 3}, {61, "Money_2.X", 6}, {200, "Money_2.X", 6}, {201, "Money_3.X", 9}}};
    for (std::uint32_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(coin_model_name(cases[i].amount), cases[i].name);
        st->inventory.ground_money[40 + i] = {cases[i].amount, {float(i) * 10, 0, 0}};
    }
    frame(idle(0.02f));
    for (std::uint32_t i = 0; i < cases.size(); ++i) {
        ASSERT_TRUE(st->tick.money_models.contains(40 + i));
        const auto& id = st->tick.money_models.at(40 + i);
        ASSERT_TRUE(id.has_value()) << cases[i].amount;
        const effect::PlacedMesh& placed = st->effects.placed_meshes.at(*id);
        std::size_t vertices = 0;
        for (const auto& part : placed.mesh->parts) vertices += part.vertices.size();
        EXPECT_EQ(vertices, cases[i].vertices) << cases[i].amount;
        EXPECT_EQ(placed.world.m[3][0], float(i) * 10);
        EXPECT_EQ(placed.world.m[3][1], 1.0f);  // lifted off the ground
    }
    // A heap that is picked up loses its model.
    const std::uint64_t gone = *st->tick.money_models.at(41);
    st->inventory.ground_money.erase(41);
    frame(idle(0.02f));
    EXPECT_FALSE(st->tick.money_models.contains(41));
    EXPECT_FALSE(st->effects.placed_meshes.contains(gone));
    EXPECT_EQ(st->tick.money_models.size(), 3u);
}

TEST_F(StepRoad, PendingPickUpsExpireAfterEightSecondsOrWhenTheObjectLeaves) {
    ASSERT_NO_FATAL_FAILURE(enter());
    const auto now = clock.now();
    st->inventory.ground_items[5] = {1001, {}};
    st->inventory.pending_item_pickups[5] = now - std::chrono::milliseconds(7900);
    st->inventory.pending_item_pickups[6] = now;  // its item is not on the ground
    st->inventory.ground_money[7] = {10, {}};
    st->inventory.pending_money_pickups[7] = now - std::chrono::milliseconds(7900);
    frame(idle(0.02f));
    EXPECT_TRUE(st->inventory.pending_item_pickups.contains(5));
    EXPECT_FALSE(st->inventory.pending_item_pickups.contains(6));
    EXPECT_TRUE(st->inventory.pending_money_pickups.contains(7));
    clock.advance(std::chrono::milliseconds(100));
    frame(idle(0.02f));
    EXPECT_FALSE(st->inventory.pending_item_pickups.contains(5));
    EXPECT_FALSE(st->inventory.pending_money_pickups.contains(7));
}

TEST_F(StepRoad, AnItemThatComesBackBetweenTwoTicksKeepsItsMarker) {
    ASSERT_NO_FATAL_FAILURE(enter());
    auto logic = std::make_shared<rules::GameLogicData>(*st->logic);
    rules::ItemData marked;
    marked.ground_effect = "fire.egp";
    logic->items.insert(4242, marked);
    st->logic = logic;
    st->inventory.ground_items[8] = {4242, {1, 0, 1}};
    st->inventory.ground_items[9] = {999999, {2, 0, 2}};  // unknown: a marker without an effect
    frame(idle(0.02f));
    ASSERT_TRUE(st->tick.item_markers.at(8).has_value());
    EXPECT_FALSE(st->tick.item_markers.at(9).has_value());
    const std::uint64_t first = *st->tick.item_markers.at(8);
    EXPECT_NE(effect::find_instance(st->effects.instances, first), nullptr);
    // Gone and back with the same id before the next tick.
    st->inventory.ground_items.erase(8);
    st->inventory.ground_items[8] = {4242, {1, 0, 1}};
    frame(idle(0.02f));
    EXPECT_EQ(st->tick.item_markers.at(8), first);
    // Gone for a tick: a new marker.
    st->inventory.ground_items.erase(8);
    frame(idle(0.02f));
    EXPECT_FALSE(st->tick.item_markers.contains(8));
    EXPECT_EQ(effect::find_instance(st->effects.instances, first), nullptr);
    st->inventory.ground_items[8] = {4242, {1, 0, 1}};
    frame(idle(0.02f));
    ASSERT_TRUE(st->tick.item_markers.at(8).has_value());
    EXPECT_NE(*st->tick.item_markers.at(8), first);
}

struct PickupLog : ItemPickup, PickupStop {
    std::vector<std::uint32_t> picked;
    int stops = 0;
    void pick_up_item(GameState&, net::NetSession&, std::uint32_t target) override { picked.push_back(target); }
    void send_stop(GameState&, net::NetSession&) override { ++stops; }
};

TEST_F(StepRoad, WalkingToAPickUpStopsAndPicksUpAtExactlyItsReach) {
    ASSERT_NO_FATAL_FAILURE(enter());
    PickupLog log;
    st->services.withdraw<ItemPickup>();  // the items feature's own pick-up stands aside
    st->services.offer<ItemPickup>(&log, "test");
    st->services.offer<PickupStop>(&log, "test");
    FieldPlayer& own = st->own_actor;
    own.body_radius = 4;
    const float reach = 4 + kPickupReachExtra;
    for (const bool offline : {false, true}) {
        SCOPED_TRACE(offline);
        log.picked.clear();
        log.stops = 0;
        st->offline = offline;
        st->inventory.ground_money[12] = {500, own.position + math::Vec3{reach, 0, 0}};
        st->inventory.pickup_target = 12 | kMoneyTarget;
        st->inventory.pickup_walk = true;
        own.path = {own.position + math::Vec3{reach, 0, 0}};
        own.speeds = {0, 0};  // stands while the step looks
        frame(idle(0.02f));
        EXPECT_FALSE(st->inventory.pickup_walk);
        EXPECT_TRUE(own.path.empty());
        EXPECT_EQ(log.picked, (std::vector<std::uint32_t>{12 | kMoneyTarget}));
        EXPECT_EQ(log.stops, offline ? 0 : 1);
    }
    // Out of reach and standing: the walk ended short.
    st->inventory.ground_items[13] = {1, own.position + math::Vec3{reach + 1.0f, 0, 0}};
    st->inventory.pickup_target = 13;
    st->inventory.pickup_walk = true;
    log.picked.clear();
    frame(idle(0.02f));
    EXPECT_FALSE(st->inventory.pickup_walk);
    EXPECT_TRUE(log.picked.empty());
}


TEST_F(StepRoad, TheStopBeforeAPickUpIsTheMoveRequestFromTheOwnPositionToItself) {
    ASSERT_NO_FATAL_FAILURE(enter());
    // The table the program runs with registers movement's stop.
    GameEvents table;
    register_stage_rows(table);
    register_movement_events(table);
    st->events = &table;
    PickupLog log;
    st->services.withdraw<ItemPickup>();  // the items feature's own pick-up stands aside
    st->services.offer<ItemPickup>(&log, "test");
    FieldPlayer& own = st->own_actor;
    own.body_radius = 4;
    own.position = {30, 2, 40};
    st->inventory.ground_items[14] = {1, own.position + math::Vec3{4 + kPickupReachExtra, 0, 0}};
    st->inventory.pickup_target = 14;
    st->inventory.pickup_walk = true;
    own.path = {own.position + math::Vec3{1, 0, 0}};
    own.speeds = {0, 0};
    (void)new_messages(PeerRole::field);
    frame(idle(0.02f));
    EXPECT_EQ(log.picked, (std::vector<std::uint32_t>{14}));
    std::vector<test::PeerBytes> moves;
    for (auto& m : new_messages(PeerRole::field))
        if (u32_at(m, 4) == kMoveRequestType) moves.push_back(m);
    ASSERT_EQ(moves.size(), 1u);
    ASSERT_EQ(moves[0].size(), kMoveRequestSize);
    const auto f32_at = [&](std::size_t at) { return std::bit_cast<float>(u32_at(moves[0], at)); };
    EXPECT_EQ((std::array<float, 6>{f32_at(12), f32_at(16), f32_at(20), f32_at(24), f32_at(28), f32_at(32)}),
              (std::array<float, 6>{30, 2, 40, 30, 2, 40}));
}

}  // namespace
}  // namespace vanto::game
