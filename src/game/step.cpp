#include "game/step.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/game_state.hpp"
#include "game/riding.hpp"
#include "game/sinks.hpp"
#include "game/tick.hpp"
#include "game/weather.hpp"
#include "game/world_input.hpp"
#include "math/saturate.hpp"
#include "net/wire.hpp"
#include "platform/key_codes.hpp"
#include "platform/log.hpp"

namespace vanto::game {

namespace step_detail {
// Scan codes the step reads.
using platform::kKeyR, platform::kKeyX, platform::kKeyCapsLock, platform::kKeyPad8, platform::kKeyPadMinus,
    platform::kKeyPad4, platform::kKeyPad6, platform::kKeyPadPlus, platform::kKeyPad2, platform::kKeyUpArrow,
    platform::kKeyLeft, platform::kKeyRight, platform::kKeyDownArrow;
constexpr std::size_t kVehicleSlot = 13;
constexpr float kZoomPerSecond = 80.0f;
constexpr float kZoomPerWheelStep = -0.08f;

void send_header_only(net::NetSession& session, std::uint32_t type, bool agent) {
    net::MessageBuilder b(type, net::kHeaderSize);
    if (agent) net::send_agent(session, b.view());
    else net::send_field(session, b.view());
}

void ride_wait(GameState& state, net::NetSession& session, float dt) {
    if (state.mount_change == kRideNone) return;
    RideState& ride = state.tick.ride;
    const auto& slots = state.inventory.equip_slots;
    // The vehicle record the server's vehicle messages describe: the request
    // goes out once it names the item in the vehicle slot.
    const std::uint32_t described = state.own_actor.vehicle_item_override;
    if (ride.timer == 0.0f && slots.size() > kVehicleSlot && slots[kVehicleSlot].item_id == described) {
        net::MessageBuilder b(kRideRequestType, net::kHeaderSize + 1);
        b.u8(net::kHeaderSize, state.mount_change);
        net::send_field(session, b.view());
        ride.timer = 1.0f;
        return;
    }
    ride.timer += dt;
    if (ride.timer > kRideGiveUp) {
        state.mount_change = kRideNone;
        push_notice(state.player_state.notices, std::nullopt, kMountTimeoutText, true);
    }
}

void age_banner(TimedBanner& b, float dt) {
    if (!b.on) return;
    b.age += dt;
    if (b.age > kBannerLife) b.on = false;
}

void bonus_gauge(BonusGauge& g, float dt) {
    if (!g.active || !g.running) return;
    g.elapsed += dt;
    const std::uint64_t t = whole_seconds(g.elapsed);
    const std::uint64_t m = g.charge_seconds;
    const std::uint64_t o = g.consume_seconds;
    if (g.consuming) {
        g.shown_charge = 0;
        g.shown_consume = static_cast<std::uint32_t>(std::min(o, m + o > t ? m + o - t : 0));
        if (t >= m + o) {
            g.shown_charge = g.charge_seconds;
            g.shown_consume = g.consume_seconds;
        }
    } else {
        g.shown_charge = t >= m ? 0u : static_cast<std::uint32_t>(m - t);
        g.shown_consume = g.consume_seconds;
    }
}

void run_keys(GameState& state, net::NetSession& session, const ui::FrameInput& in) {
    if (text_entry_has_keyboard(state)) return;
    if (ui::key_released(in.keys[kKeyR])) toggle_run_walk(state, session);
    if (ui::key_released(in.keys[kKeyX])) {
        state.own_actor.run_mode ^= 1;
        send_action_state(state, session);
    }
}

void landing(GameState& state, net::NetSession& session) {
    if (state.landed) return;
    ++state.landing_frames;
    if (state.landing_frames <= kLandingFrames) return;
    state.landed = true;
    send_header_only(session, kLandInType, true);
    send_header_only(session, kReadyType, true);
    send_header_only(session, kLandedNoteType, true);
    log::info(kNetLog, "SNETREQ_LANDIN / SNETREQ_READY sent");
    net::MessageBuilder b(kLandedGaeaType, net::kHeaderSize + 4);
    b.u32(net::kHeaderSize, session.gaea_id);
    net::send_agent(session, b.view());
}

void camera(GameState& state, const ui::FrameInput& in) {
    const float dt = in.frame_time;
    const float step = dt * std::numbers::pi_v<float> / 2.0f;
    const auto& k = in.keys;
    if (ui::key_held(k[kKeyRight]) || ui::key_held(k[kKeyPad6])) state.camera_yaw += step;
    if (ui::key_held(k[kKeyLeft]) || ui::key_held(k[kKeyPad4])) state.camera_yaw -= step;
    if (ui::key_held(k[kKeyUpArrow]) || ui::key_held(k[kKeyPad8])) state.camera_pitch += step;
    if (ui::key_held(k[kKeyDownArrow]) || ui::key_held(k[kKeyPad2])) state.camera_pitch -= step;
    const auto& prev = state.tick.previous_cursor;
    const bool turning = ui::button_held(in.middle) || ui::key_held(k[kKeyCapsLock]);
    if (turning && prev[0] >= 0) {
        float dx = in.motion[0];
        float dy = in.motion[1];
        if (dx == 0.0f && dy == 0.0f) {
            dx = static_cast<float>(in.cursor[0] - prev[0]);
            dy = static_cast<float>(in.cursor[1] - prev[1]);
        }
        const float per_pixel = std::numbers::pi_v<float> / 360.0f;
        state.camera_yaw += dx * per_pixel;
        state.camera_pitch += dy * per_pixel;
    }
    if (ui::key_held(k[kKeyPadMinus])) state.camera_distance += kZoomPerSecond * dt;
    if (ui::key_held(k[kKeyPadPlus])) state.camera_distance -= kZoomPerSecond * dt;
    state.camera_distance += kZoomPerWheelStep * static_cast<float>(in.wheel);
    state.camera_distance = std::clamp(state.camera_distance, kMinCameraDistance, kMaxCameraDistance);
    state.camera_pitch = std::clamp(state.camera_pitch, kMinCameraPitch, kMaxCameraPitch);
}
}  // namespace step_detail

std::uint32_t whole_seconds(float t) { return math::saturate_cast<std::uint32_t>(t); }

bool text_entry_has_keyboard(const GameState& state) {
    const KeyboardFocus* focus = state.services.find<KeyboardFocus>();
    return focus && focus->text_entry_has_keyboard(state);
}

std::uint32_t action_state_word(const GameState& state) {
    return state.visibility_word | (state.own_actor.running ? 1u : 0u) | (state.own_actor.run_mode ? 4u : 0u);
}

void send_action_state(const GameState& state, net::NetSession& session) {
    net::MessageBuilder b(kActionStateType, net::kHeaderSize + 4);
    b.u32(net::kHeaderSize, action_state_word(state));
    net::send_agent(session, b.view());
}

void send_ride_confirmation(GameState& state, net::NetSession& session) {
    RideState& ride = state.tick.ride;
    if (ride.pending_confirmation == kRideNone) return;
    net::MessageBuilder b(kRideConfirmType, net::kHeaderSize + 1);
    b.u8(net::kHeaderSize, ride.pending_confirmation);
    net::send_field(session, b.view());
    if (ride.pending_confirmation == 1) send_action_state(state, session);
    ride.pending_confirmation = kRideNone;
}

void toggle_run_walk(GameState& state, net::NetSession& session) {
    state.own_actor.running ^= 1;
    net::MessageBuilder b(kRunWalkType, net::kHeaderSize + 4);
    b.u32(net::kHeaderSize, action_state_word(state));
    net::send_field(session, b.view());
}

void clear_landing(GameState& state) {
    state.landed = false;
    state.landing_frames = 0;
}

void handle_game_server_frame(GameState& state, net::NetSession& session, const ui::FrameInput& input,
                              std::int32_t view_width, std::int32_t view_height, bool interface_took_pointer) {
    using namespace step_detail;
    TickState& t = state.tick;
    const float dt = input.frame_time;
    // 1. Ride confirmation.
    send_ride_confirmation(state, session);
    // 2. Remount once the new map is in place and the character landed.
    if (t.ride.remount != 0 && t.ride.map_loads >= t.ride.remount_after && state.landed && net::field_open(session)) {
        t.ride.remount = 0;
        if (!state.own_actor.mounted) toggle_mount(state, session);
    }
    // 3. Ride request wait.
    ride_wait(state, session, dt);
    // 4 to 6. Banners and the bonus-time gauge.
    age_banner(t.bonus_banner, dt);
    bonus_gauge(t.bonus_gauge, dt);
    for (TimedBanner& b : t.kill_streak) age_banner(b, dt);
    // 7. Kill feed.
    for (hud::KillFeedEntry& entry : t.kill_feed) entry.age += dt;
    std::erase_if(t.kill_feed, [](const hud::KillFeedEntry& e) { return e.age >= kKillFeedLife; });
    // 8. Item-mall timers.
    for (std::size_t i = 0; i < t.mall_cooldowns.size(); ++i) {
        if (t.mall_cooldowns[i] < kMallCooldown && !t.mall_waiting[i]) t.mall_cooldowns[i] += dt;
        t.mall_clocks[i] += dt;
    }
    // 9. The features' own timers (the battle pass's refresh among them).
    state.services.each<StepClock>([&](StepClock& clock) { clock.run_step_clock(state, session, dt); });
    // 10. Weather.
    step_weather(state, dt);
    // 11 and 12. Automatic hunting and the standalone automatic potion.
    AutomationStep* automation = state.services.find<AutomationStep>();
    if (automation) automation->run_automation(state, session, input, dt, interface_took_pointer);
    // 13. Run keys.
    run_keys(state, session, input);
    // 14. The shortcut request wait and the shortcut keys.
    if (automation) automation->run_shortcut_step(state, session, input, dt);
    // 15. Landing handshake.
    landing(state, session);
    // 16. Camera.
    if (!state.settings.touch_layout && !interface_took_pointer) camera(state, input);
    // 17. World pointer and touch input; it ends by keeping the cursor for
    // the next frame's turn.
    run_world_input(state, session, input, view_width, view_height, interface_took_pointer);
    t.previous_cursor = input.cursor;
    // 18. The tick always runs.
    tick_game_state(state, session, dt, view_width, view_height);
}

}  // namespace vanto::game
