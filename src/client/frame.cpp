// One whole frame, on each redraw.
#include "client/frame.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "client/client_helpers.hpp"
#include "client/client_state.hpp"
#include "client/pacing.hpp"
#include "client/ui_scale.hpp"
#include "render/post_chain.hpp"
#include "render/readback.hpp"
#include "ui/ui_text_draw.hpp"

namespace vanto::client {

namespace gpu = platform::gpu;

namespace frame_detail {

constexpr std::array<float, 4> kFixedScales{0.5f, 0.7f, 0.85f, 1.0f};

std::uint32_t saturate_u32(double v) {
    if (!(v > 0.0)) return 0;
    if (v >= 4294967295.0) return 0xFFFFFFFFu;
    return static_cast<std::uint32_t>(v);
}

int events_to_i32(double v) {
    if (std::isnan(v)) return 0;
    return static_cast<int>(std::clamp(v, double{std::numeric_limits<int>::min()}, double{std::numeric_limits<int>::max()}));
}

bool inside(const ui::UiRect& r, float x, float y) { return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom; }


// The touch keyboard button (step 4): whether it exists this frame, and
// whether the keyboard came back this frame.
struct TouchButton {
    bool exists = false;
    bool brought_back = false;
    ui::UiRect rect;
};

TouchButton touch_keyboard_button(FrameContext& ctx, ui::FrameInput& input, std::uint32_t width) {
    auto& s = ctx.state;
    TouchButton b;
    if (!ctx.host.in_game() || !s.touch) return b;
    if (!ctx.host.editing().active) {
        s.keyboard_dismissed = false;
        return b;
    }
    if (ctx.host.chat_typing_in_touch_layout()) return b;
    b.exists = true;
    const float scale = s.ui_scale;
    const std::uint32_t lw = scale > 1.0f ? std::max(1u, saturate_u32(std::round(width / scale))) : width;
    b.rect = touch_keyboard_button_rect(lw);
    const float div = std::max(scale, 1.0f);
    bool hit = input.cursor[0] >= 0 && inside(b.rect, input.cursor[0] / div, input.cursor[1] / div);
    bool released_inside = (input.left & ui::kButtonReleased) != 0;
    for (const auto& t : input.touches) {
        if (!t.active || !inside(b.rect, t.x / div, t.y / div)) continue;
        hit = true;
        released_inside = released_inside || t.state == ui::kTouchReleased;
    }
    if (hit) {
        if (released_inside) {
            s.keyboard_dismissed = !s.keyboard_dismissed;
            b.brought_back = !s.keyboard_dismissed;
        }
        input.left = 0;
        input.cursor = {-1, -1};
        for (auto& t : input.touches) t.active = false;
        return b;
    }
    if (s.keyboard_dismissed && (input.left & ui::kButtonPressed) != 0) {
        const auto logical = logical_ui_size(s.screen_size[0], s.screen_size[1], scale);
        if (auto field = ctx.host.focused_text_field_rect(logical[0], logical[1]);
            field && inside(*field, input.cursor[0] / div, input.cursor[1] / div)) {
            s.keyboard_dismissed = false;
            b.brought_back = true;
        }
    }
    return b;
}

void ime_upkeep(FrameContext& ctx, FrameWindow* window, const ui::FrameInput& input, const OuterRequests& req,
                bool brought_back) {
    auto& s = ctx.state;
    const bool in_game = ctx.host.in_game();
    const bool lobby_touch = !in_game && s.touch;
    if (lobby_touch && req.text_changed_by_program) {
        ctx.host.sync_focused_edit_box();
        s.touch_keyboard_request = false;
    }
    const bool focused_box = ctx.host.focused_edit_box_exists();
    // A press on the focused box asks for the keyboard, whether or not the
    // press itself just gave it the focus: the edit manager focuses a pressed
    // box anew, so a tap that had to wait for an already focused box would
    // never bring the keyboard up on the pre-game screens.
    const bool tap = lobby_touch && (input.left & ui::kButtonPressed) != 0 && focused_box &&
                     ctx.host.focused_edit_box_hit(s.ui_scale, input.cursor);
    const bool stale = lobby_touch && focused_box && !ctx.host.outer_has_focus_item();
    bool wanted = false;
    if (ctx.host.editing().active && (!lobby_touch || tap || stale || s.touch_keyboard_request)) {
        if (!in_game) {
            wanted = true;
            s.touch_keyboard_request = lobby_touch;
        } else {
            wanted = !s.keyboard_dismissed;
            s.touch_keyboard_request = lobby_touch && wanted;
        }
    }
    if (wanted != s.ime_allowed) {
        if (window) window->set_ime_allowed(wanted);
        s.ime_allowed = wanted;
        if (!wanted) on_ime_disabled(ctx);
    } else if (wanted && (tap || stale || brought_back) && !(in_game && s.keyboard_dismissed)) {
        // Sent again so that the on-screen keyboard comes back up.
        if (window) window->set_ime_allowed(true);
    }
}

void fullscreen_upkeep(FrameContext& ctx, FrameWindow* window, bool toggle, FrameClock::time_point now) {
    auto& s = ctx.state;
    if (!window) return;
    if (toggle) {
        if (window->is_fullscreen()) {
            (void)window->set_borderless_fullscreen(false);
            s.fullscreen_wanted = false;
        } else {
            (void)window->set_borderless_fullscreen(true);
            s.fullscreen_wanted = true;
        }
        return;
    }
    if (!s.fullscreen_wanted || now < s.next_fullscreen_check_at) return;
    s.next_fullscreen_check_at = now + kFullscreenCheckPeriod;
    if (window->is_fullscreen()) {
        s.fullscreen_retries = 0;
    } else if (!window->is_minimized() && s.fullscreen_retries <= kFullscreenRetryLimit) {
        ++s.fullscreen_retries;
        (void)window->set_borderless_fullscreen(true);
    }
}

}  // namespace frame_detail

FrameWindow* frame_window(FrameContext& ctx, std::optional<PlatformFrameWindow>& holder) {
    if (auto* own = ctx.host.window_override()) return own;
    auto& s = ctx.state;
    if (!s.gpu || !s.gpu->window) return nullptr;
    return &holder.emplace(*s.gpu->window);
}

ui::UiRect touch_keyboard_button_rect(std::uint32_t logical_width) {
    const float left = std::floor((static_cast<float>(logical_width) - kTouchKeyboardButtonWidth) * 0.5f);
    return {left, left + kTouchKeyboardButtonWidth, kTouchKeyboardButtonTop, kTouchKeyboardButtonBottom,
            kTouchKeyboardButtonWidth, kTouchKeyboardButtonBottom - kTouchKeyboardButtonTop};
}

ui::UiRect touch_keyboard_caption_rect(const ui::UiRect& button) {
    const float left = button.left + 8.0f;
    return {left, left + 134.0f, 16.0f, 38.0f, 134.0f, 22.0f};
}

std::array<std::uint32_t, 2> scene_size_for(std::uint32_t width, std::uint32_t height, float scale) {
    using frame_detail::saturate_u32;
    if (!(scale < 0.999f)) return {width, height};
    auto side = [&](std::uint32_t v) {
        std::uint32_t s = saturate_u32(static_cast<double>(v) * scale);
        s &= ~1u;
        return std::max(s, 2u);
    };
    return {side(width), side(height)};
}

FrameGraphics frame_graphics(bool in_game, const FrameOptions& options, std::uint8_t tier, bool touch) {
    FrameGraphics g;
    if (!in_game) return g;
    g.shadows = options.shadows;
    if (options.resolution_3d == 0) {
        // The automatic scale's quality tier gives up the costly effects first.
        if (tier >= 1) g.shadows = false;
        if (tier >= 2) g.bloom_allowed = false;
        if (tier >= 3) g.detail = 0.8f;
        g.force_simple_characters = touch && tier >= 4;
    } else {
        g.fixed_scale = frame_detail::kFixedScales[std::min<std::size_t>(options.resolution_3d, 4) - 1];
    }
    g.cap = chosen_frame_cap(options.frame_rate);
    return g;
}

std::uint32_t post_flags(bool effects_on, const FrameOptions& o) {
    std::uint32_t flags = effects_on ? render::kPostEffectsOn : 0u;
    flags |= std::uint32_t{o.bloom} << render::kPostBloomShift;
    flags |= std::uint32_t{o.vivid} << render::kPostVividShift;
    flags |= std::uint32_t{effects_on ? o.sharpen : std::uint8_t{1}} << render::kPostSharpenShift;
    return flags;
}

void draw_interface_list(GraphicsState& g, const gpu::TextureView& target, std::uint32_t lw, std::uint32_t lh,
                         const ui::UiDrawList& list, bool keep_scene, bool linear,
                         const render::UiTextureSource& textures, ui::FontCell& fonts) {
    if (!g.ui_renderer) return;
    g.ui_renderer->keep_scene = keep_scene;
    g.ui_renderer->linear_wanted = linear;
    auto held = fonts.hold();
    render::build_ui_text_geometry(*g.ui_renderer, g.device, g.queue, target, lw, lh, list, textures, *held);
}

void run_frame(FrameContext ctx) {
    using namespace frame_detail;
    auto& s = ctx.state;
    auto& host = ctx.host;

    // 1-3: timing and the frame's input.
    const auto now = s.shell->clock.now();
    const double elapsed = std::chrono::duration<double>(now - s.pacing.last_frame_at).count();
    const float dt_raw = elapsed > 0.0 ? static_cast<float>(elapsed) : 0.0f;
    s.pacing.last_frame_at = now;
    if (s.pacing.frame_cap_active) advance_frame_deadline(s.pacing, now);
    const float dt = std::min(dt_raw, kMaxFrameTime);
    ui::FrameInput input = ui::build_frame_input(s.raw_input, dt);

    // 4-6: touch keyboard button, screens, the button over everything.
    const std::uint32_t width = s.gpu ? s.gpu->surface_config.width : s.screen_size[0];
    const std::uint32_t height = s.gpu ? s.gpu->surface_config.height : s.screen_size[1];
    const auto button = touch_keyboard_button(ctx, input, width);
    ui::UiDrawList list = host.run_screens(input);
    if (button.exists) {
        ui::push_bordered_rect(list, button.rect, kTouchKeyboardFill, kTouchKeyboardBorder);
        if (auto* fonts = host.fonts())
            ui::push_text_top_left(list, *fonts, touch_keyboard_caption_rect(button.rect),
                                   s.keyboard_dismissed ? "Show keyboard" : "Hide keyboard", kTouchKeyboardTextSize,
                                   kTouchKeyboardText);
    }

    // 7: quitting, or nothing to draw on.
    const OuterRequests requests = host.take_outer_requests();
    if (requests.quit) {
        ctx.loop.exit();
        return;
    }
    if (!s.gpu) return;
    auto& g = *s.gpu;
    const bool in_game = host.in_game();

    // 8-10: IME, its window position, full screen.
    std::optional<PlatformFrameWindow> sdl_window;
    FrameWindow* window = frame_window(ctx, sdl_window);
    ime_upkeep(ctx, window, input, requests, button.brought_back);
    const auto lsize = interface_screen_size(width, height, s.ui_scale);
    if (in_game)
        if (window)
            if (auto field = host.focused_text_field_rect(lsize[0], lsize[1])) {
                const float m = std::max(s.ui_scale, 1.0f);
                window->set_ime_cursor_area(events_to_i32(field->left * m), events_to_i32(field->top * m),
                                            static_cast<int>(std::min<std::uint32_t>(saturate_u32(field->width * m), INT32_MAX)),
                                            static_cast<int>(std::min<std::uint32_t>(saturate_u32(field->height * m), INT32_MAX)));
            }
    fullscreen_upkeep(ctx, window, requests.fullscreen_toggle, now);

    // 11: the surface's texture.
    auto frame = g.surface.get_current_texture();
    if (!frame) {
        g.surface.configure(g.device, g.surface_config);
        return;
    }

    // 12-13: screenshots.
    if (auto result = host.poll_screenshot()) {
        s.screenshot_channel.in_progress = false;
        if (in_game) {
            if (*result) host.push_system_line("Picture saved: " + **result, false);
            else host.push_system_line("The picture couldn't be saved (" + result->error().full() + ").", true);
        }
    }
    std::optional<render::PostSceneTarget> shot;
    if (in_game && !s.screenshot_channel.in_progress && host.screenshot_requested()) {
        host.clear_screenshot_request();
        shot = render::create_offscreen_target(g.device, g.surface_config.format, width, height);
    }
    const gpu::TextureView& target = shot ? shot->view : frame->view;

    // 14: graphics settings.
    const FrameOptions options = in_game ? host.options() : FrameOptions{};
    const FrameGraphics graphics = frame_graphics(in_game, options, s.adaptive_resolution.tier, s.touch);
    const bool shadows = graphics.shadows;
    const bool bloom_allowed = graphics.bloom_allowed;
    const float fixed_scale = graphics.fixed_scale;
    const std::optional<float> cap = graphics.cap;
    s.scene_detail = graphics.detail;
    s.force_simple_characters = graphics.force_simple_characters;
    s.pacing.frame_cap_active = cap && s.pacing.refresh_rate - 1.0f > *cap;
    s.pacing.frame_cap_fps = cap.value_or(0.0f);

    // 15: the 3-D scale.
    const float ceiling = adaptive_scale_ceiling(width, height, s.touch);
    const float automatic =
        compute_adaptive_scale(s.adaptive_resolution, dt, adaptive_target_frame_time(cap), ceiling, s.touch);
    const bool death = in_game && host.death_screen();
    float scale = 1.0f;
    if (in_game && !death && !shot) scale = options.resolution_3d == 0 ? automatic : fixed_scale;
    const auto scene_size = scene_size_for(width, height, scale);
    s.scene_size = scene_size;

    // 16-18: the scene and its post passes.
    const bool effects_on = in_game && options.post_effects && !death;
    const bool offscreen_scene = !death && (effects_on || scene_size != std::array<std::uint32_t, 2>{width, height});
    SceneDraw draw{target, scene_size[0], scene_size[1], s.scene_detail, shadows, s.touch, death};
    if (offscreen_scene) draw.target = render::resize_post_targets(g.post, g.device, scene_size[0], scene_size[1]).view;
    const bool drawn = host.draw_scene(g, draw);
    // The death screen's scene went to its own image, not to the frame's
    // target: the interface pass must not keep the target's contents.
    const bool scene_on_target = drawn && !death;
    s.scene_drawn = scene_on_target;
    if (offscreen_scene && drawn) {
        FrameOptions effective = options;
        if (!bloom_allowed) effective.bloom = 0;
        render::encode_post_passes(g.post, g.device, g.queue, target, post_flags(effects_on, effective));
    }

    // 19-21: previews, the interface, the report.
    host.draw_offscreen_previews(g);
    host.draw_interface(g, target, lsize[0], lsize[1], list, scene_on_target, s.ui_scale > 1.0f);
    host.report_frame(list, width, height, lsize, scene_on_target);

    // 22: the picture, then present.
    if (shot) {
        auto pixels = render::read_back_texture(g.device, g.queue, shot->texture, width, height, g.surface_config.format);
        if (pixels) {
            // The read-back gives RGBA for every format but sRGB BGRA, which keeps its stored order.
            if (g.surface_config.format == gpu::TextureFormat::bgra8unorm_srgb)
                for (std::size_t i = 0; i + 3 < pixels->size(); i += 4) std::swap((*pixels)[i], (*pixels)[i + 2]);
            s.screenshot_channel.in_progress = true;
            host.spawn_screenshot_writer(std::move(*pixels), width, height);
        } else {
            host.push_system_line("The picture couldn't be saved (" + pixels.error().full() + ").", true);
        }
        // The frame was drawn off screen: it goes to the window too.
        auto enc = g.device.create_command_encoder("screenshot present");
        enc.copy_texture_to_texture({shot->texture, 0, {}}, {frame->texture, 0, {}}, {width, height, 1});
        g.queue.submit(enc.finish());
    }
    g.surface.present();
}

}  // namespace vanto::client
