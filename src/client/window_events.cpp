// Window events between frames: resize, focus, keys, text and composition,
// pointer, wheel, touch. The redraw itself is in frame.cpp.
#include "game/feature.hpp"
#include "hud/client.hpp"
#include "platform/key_codes.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>

#include "client/client_state.hpp"
#include "client/frame.hpp"
#include "client/frame_controller.hpp"
#include "math/saturate.hpp"
#include "skill/skill.hpp"

namespace vanto::client {

namespace events_detail {

// A game world runs: keys and touches follow its rules.
bool in_world(FrameContext& ctx) { return ctx.host.screens().look().world; }

// Automatic quality running lean on a low-end adapter (tier 4 and up) leaves
// other characters' skill effects out; recomputed on every redraw.
inline constexpr std::uint8_t kReducedEffectsTier = 4;
void set_reduced_effects(FrameContext& ctx) {
    // The skills of the stage that runs, if any.
    const auto& stage = ctx.state.game_stage;
    game::GameState* game = stage && stage->screen ? stage->screen->state() : nullptr;
    skill::SkillFeature* skills = game ? skill::skill_feature(*game) : nullptr;
    if (!skills) return;
    const AdaptiveResolution& ar = ctx.state.adaptive_resolution;
    const bool reduced =
        in_world(ctx) && ctx.host.options().resolution_3d == 0 && ar.low_end && ar.tier >= kReducedEffectsTier;
    skills->state().visuals.reduced_effects = reduced ? 1 : 0;
}

std::int32_t saturate_to_i32(double v) { return math::saturate_cast<std::int32_t>(v); }

std::int32_t saturating_add(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{a} + b, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

void camera_grab(FrameContext& ctx, bool pressed) {
    std::optional<PlatformFrameWindow> holder;
    auto* w = frame_window(ctx, holder);
    if (!w) return;
    if (pressed && !ctx.host.screens().look().grab_blocked) {
        if (!w->set_cursor_grab(platform::CursorGrab::locked)) (void)w->set_cursor_grab(platform::CursorGrab::confined);
        w->set_cursor_visible(false);
    } else {
        (void)w->set_cursor_grab(platform::CursorGrab::none);
        w->set_cursor_visible(true);
    }
}

void reset_raw_input(ui::RawInput& raw) {
    raw.motion = {0.0f, 0.0f};
    raw.events = {};
    raw.held = {};
    raw.previous = {};
    raw.pressed_edge = {};
    raw.touches = {};
    raw.down = {};
    raw.previous_down = {};
    raw.wheel = 0;
}

void on_resized(FrameContext& ctx, const platform::event::Resized& e) {
    auto& s = ctx.state;
    if (!s.gpu) return;
    const auto w = static_cast<std::uint32_t>(std::max(e.width, 1));
    const auto h = static_cast<std::uint32_t>(std::max(e.height, 1));
    s.gpu->surface_config.width = w;
    s.gpu->surface_config.height = h;
    s.gpu->surface.configure(s.gpu->device, s.gpu->surface_config);
    s.screen_size = {w, h};
    s.ui_scale = ctx.host.interface_scale(w, h);
}

void on_focus(FrameContext& ctx, bool focused) {
    ctx.host.set_muted_while_inactive(!focused);
    if (focused) return;
    std::optional<PlatformFrameWindow> holder;
    if (auto* w = frame_window(ctx, holder)) {
        (void)w->set_cursor_grab(platform::CursorGrab::none);
        w->set_cursor_visible(true);
    }
    if (in_world(ctx)) ctx.host.screens().focus_lost();
    reset_raw_input(ctx.state.raw_input);
    ctx.state.primary_touch.reset();
}

void on_key(FrameContext& ctx, const platform::event::KeyboardInput& e) {
    auto& s = ctx.state;
    const bool pressed = e.state == platform::ElementState::pressed;
    if (platform::is_print_screen_key(e.scancode)) {
        if (!pressed && in_world(ctx)) ctx.host.request_screenshot();
        return;
    }
    // A key's text comes between its press and its release.
    if (!pressed) s.key_text_pending = false;
    const auto mapped = platform::map_key_code(e.scancode);
    if (mapped) {
        const std::uint8_t d = *mapped;
        if (in_world(ctx) && (d == kCapsLockScan || ctx.host.screens().grabs_pointer(0, d))) camera_grab(ctx, pressed);
        if (!pressed) {
            s.raw_input.held[d] = false;
            return;
        }
        if (!s.raw_input.held[d]) s.raw_input.pressed_edge[d] = true;
        s.raw_input.held[d] = true;
        if (d == kCapsLockScan) s.raw_input.caps_toggle = !s.raw_input.caps_toggle;
        ctx.host.apply_edit_key(d);
    } else if (!pressed) {
        return;
    }
    // The key's characters follow as a text event.
    s.chars_from_last_key = {};
    s.key_text_pending = true;
}

// The input method's finished text. In the touch layout's chat a line end
// from the on-screen keyboard sends the line: it is an Enter press.
void on_commit(FrameContext& ctx, std::string_view text) {
    ui::on_composition_commit(ctx.host.editing(), ctx.state.chars_from_last_key, text);
    if (const ScreenLook look = ctx.host.screens().look(); !look.world || !look.own_keyboard_button) return;
    if (text.find_first_of("\r\n") == std::string_view::npos) return;
    auto& raw = ctx.state.raw_input;
    if (!raw.held[kEnterScan]) raw.pressed_edge[kEnterScan] = true;
    raw.held[kEnterScan] = false;
}

void on_text(FrameContext& ctx, const platform::event::TextInput& e) {
    auto& editing = ctx.host.editing();
    const bool typed_by_key = std::exchange(ctx.state.key_text_pending, false);
    if (editing.composition.empty() && typed_by_key) {
        ui::on_key_text(editing, ctx.state.chars_from_last_key, e.text);
        return;
    }
    // While the input method composes, or when no key press announced the
    // text (the composition may have ended just before), it is a commit:
    // counting it as typed by a key would let the next composition take it
    // back. SDL never delivers a key's text twice, so a commit takes nothing
    // back either.
    ctx.state.chars_from_last_key = {};
    on_commit(ctx, e.text);
}

void on_preedit(FrameContext& ctx, const platform::event::ImePreedit& e) {
    // The key's characters went into the composition.
    ctx.state.key_text_pending = false;
    ui::on_composition_event(ctx.host.editing(), ctx.state.chars_from_last_key, e.text);
}

void on_mouse(FrameContext& ctx, const platform::event::MouseInput& e) {
    if (e.button == platform::MouseButton::other) return;
    const auto b = static_cast<std::size_t>(e.button);  // left 0, right 1, middle 2
    const bool pressed = e.state == platform::ElementState::pressed;
    if (in_world(ctx) && ctx.host.screens().grabs_pointer(1, static_cast<std::uint32_t>(b))) camera_grab(ctx, pressed);
    ctx.state.raw_input.events[b] |= pressed ? ui::kButtonEventPress : ui::kButtonEventRelease;
    ctx.state.raw_input.down[b] = pressed;
}

void on_touch(FrameContext& ctx, const platform::event::Touch& e) {
    auto& s = ctx.state;
    const bool ending = e.phase == platform::TouchPhase::ended || e.phase == platform::TouchPhase::cancelled;
    const std::int32_t x = saturate_to_i32(e.x), y = saturate_to_i32(e.y);
    if (const ScreenLook look = ctx.host.screens().look(); look.world) {
        auto& slots = s.raw_input.touches;
        auto slot = std::find_if(slots.begin(), slots.end(), [&](const ui::TouchSlot& t) { return t.active && t.id == e.id; });
        const bool known = slot != slots.end();
        if (!known) slot = std::find_if(slots.begin(), slots.end(), [](const ui::TouchSlot& t) { return !t.active; });
        if (slot != slots.end()) {
            std::uint8_t state = ui::kTouchPressed;
            if (ending) state = ui::kTouchReleased;
            else if (known) state = slot->state == ui::kTouchPressed ? ui::kTouchPressed : ui::kTouchHeld;
            *slot = {e.id, x, y, state, true};
        }
        if (look.takes_touches) return;
    }
    if (!s.primary_touch && e.phase == platform::TouchPhase::started) s.primary_touch = e.id;
    if (!s.touch) {
        s.touch = true;
        s.ui_scale = ctx.host.interface_scale(s.screen_size[0], s.screen_size[1]);
    }
    if (s.primary_touch != e.id) return;
    s.raw_input.cursor = {x, y};
    if (e.phase == platform::TouchPhase::started) {
        s.raw_input.down[0] = true;
        s.raw_input.events[0] |= ui::kButtonEventPress;
    } else if (ending) {
        s.raw_input.down[0] = false;
        s.raw_input.events[0] |= ui::kButtonEventRelease;
        s.primary_touch.reset();
    }
}

}  // namespace events_detail

void on_ime_disabled(FrameContext ctx) {
    ui::on_composition_disabled(ctx.host.editing());
    if (ctx.state.touch && ctx.host.screens().look().world) ctx.host.screens().ime_disabled();
}


void on_window_event(FrameContext ctx, const platform::WindowEvent& event) {
    using namespace events_detail;
    namespace ev = platform::event;
    std::visit(
        [&](const auto& e) {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, ev::Resized>) on_resized(ctx, e);
            else if constexpr (std::is_same_v<E, ev::CloseRequested>) ctx.loop.exit();
            else if constexpr (std::is_same_v<E, ev::Focused>) on_focus(ctx, e.focused);
            else if constexpr (std::is_same_v<E, ev::KeyboardInput>) on_key(ctx, e);
            else if constexpr (std::is_same_v<E, ev::TextInput>) on_text(ctx, e);
            else if constexpr (std::is_same_v<E, ev::ImePreedit>) on_preedit(ctx, e);
            else if constexpr (std::is_same_v<E, ev::CursorMoved>) ctx.state.raw_input.cursor = {saturate_to_i32(e.x), saturate_to_i32(e.y)};
            else if constexpr (std::is_same_v<E, ev::MouseWheel>)
                ctx.state.raw_input.wheel =
                    saturating_add(ctx.state.raw_input.wheel, saturate_to_i32(static_cast<double>(e.lines_y) * kWheelLine));
            else if constexpr (std::is_same_v<E, ev::MouseInput>) on_mouse(ctx, e);
            else if constexpr (std::is_same_v<E, ev::Touch>) on_touch(ctx, e);
            else if constexpr (std::is_same_v<E, ev::RedrawRequested>) {
                set_reduced_effects(ctx);
                run_frame(ctx);
            }
        },
        event);
}

}  // namespace vanto::client
