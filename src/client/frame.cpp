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



// The touch keyboard button: whether it exists this frame, and whether the
// keyboard came back this frame.
struct TouchButton {
    bool exists = false;
    bool brought_back = false;
    ui::UiRect rect;
};

TouchButton touch_keyboard_button(FrameContext& ctx, const ScreenLook& look, ui::FrameInput& input,
                                  std::uint32_t width) {
    auto& s = ctx.state;
    TouchButton b;
    if (!look.world || !s.touch) return b;
    if (!ctx.host.editing().active) {
        s.keyboard_dismissed = false;
        return b;
    }
    if (look.own_keyboard_button) return b;
    b.exists = true;
    const float scale = s.ui_scale;
    const std::uint32_t lw = scale > 1.0f ? std::max(1u, saturate_u32(std::round(width / scale))) : width;
    b.rect = touch_keyboard_button_rect(lw);
    const float div = std::max(scale, 1.0f);
    bool hit = input.cursor[0] >= 0 && ui::rect_contains_inclusive(b.rect, input.cursor[0] / div, input.cursor[1] / div);
    bool released_inside = (input.left & ui::kButtonReleased) != 0;
    for (const auto& t : input.touches) {
        if (!t.active || !ui::rect_contains_inclusive(b.rect, t.x / div, t.y / div)) continue;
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
        if (auto field = ctx.host.screens().text_field_rect(logical[0], logical[1]);
            field && ui::rect_contains_inclusive(*field, input.cursor[0] / div, input.cursor[1] / div)) {
            s.keyboard_dismissed = false;
            b.brought_back = true;
        }
    }
    return b;
}

void ime_upkeep(FrameContext& ctx, FrameWindow* window, bool in_game, const ui::FrameInput& input,
                const ScreenRequests& req, bool brought_back) {
    auto& s = ctx.state;
    const bool lobby_touch = !in_game && s.touch;
    Screen* focus = ctx.host.screens().text_focus_owner();
    if (lobby_touch && req.text_changed_by_program) {
        if (focus) focus->sync_text_focus();
        s.touch_keyboard_request = false;
    }
    // A form's Done (or the Hide keyboard button) closes the keyboard over
    // the typed text, which the form already copied into its box.
    // The player's close holds until a tap asks for the keyboard again.
    if (lobby_touch && req.keyboard_done) {
        s.touch_keyboard_request = false;
        s.keyboard_dismissed = true;
    }
    const bool focused_box = focus != nullptr;
    // A press on the focused box asks for the keyboard, whether or not the
    // press itself just gave it the focus: the edit manager focuses a pressed
    // box anew, so a tap that had to wait for an already focused box would
    // never bring the keyboard up on the pre-game screens.
    const bool tap = lobby_touch && focused_box && !req.keyboard_done &&
                     (req.keyboard_wanted ||
                      ((input.left & ui::kButtonPressed) != 0 && focus->text_focus_hit(s.ui_scale, input.cursor)));
    if (tap) s.keyboard_dismissed = false;
    const bool stale = lobby_touch && focused_box && !focus->text_focus()->shown && !s.keyboard_dismissed;
    bool wanted = false;
    // Closing wins over a stale focus that would ask for the keyboard again.
    const bool closing = lobby_touch && req.keyboard_done;
    if (ctx.host.editing().active && (!lobby_touch || ((tap || stale || s.touch_keyboard_request) && !closing))) {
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

namespace frame_detail {

// What one frame carries from step to step.
struct FrameRun {
    explicit FrameRun(FrameContext& c) : ctx(c) {}
    FrameContext& ctx;
    FrameClock::time_point now{};
    float dt = 0.0f;
    ui::FrameInput input;
    std::uint32_t width = 0, height = 0;
    ScreenLook look;
    TouchButton button;
    ui::UiDrawList* list = nullptr;
    ScreenRequests requests;
    std::optional<PlatformFrameWindow> sdl_window;
    FrameWindow* window = nullptr;
    std::array<std::uint32_t, 2> logical{};
    std::optional<gpu::SurfaceTexture> frame;
    std::optional<render::PostSceneTarget> shot;
    const gpu::TextureView* target = nullptr;
    FrameOptions options;
    FrameGraphics graphics;
    bool death = false;
    bool scene_on_target = false;
};

// Timing and the frame's input record.
void take_time_and_input(FrameRun& f) {
    auto& s = f.ctx.state;
    f.now = s.shell->clock.now();
    const double elapsed = std::chrono::duration<double>(f.now - s.pacing.last_frame_at).count();
    const float dt_raw = elapsed > 0.0 ? static_cast<float>(elapsed) : 0.0f;
    s.pacing.last_frame_at = f.now;
    if (s.pacing.frame_cap_active) advance_frame_deadline(s.pacing, f.now);
    f.dt = std::min(dt_raw, kMaxFrameTime);
    f.input = ui::build_frame_input(s.raw_input, f.dt);
}

// The touch keyboard button takes its share of the input, the screens run,
// and the button is drawn over everything.
void run_screens(FrameRun& f) {
    auto& s = f.ctx.state;
    f.width = s.gpu ? s.gpu->surface_config.width : s.screen_size[0];
    f.height = s.gpu ? s.gpu->surface_config.height : s.screen_size[1];
    f.look = f.ctx.host.screens().look();
    f.button = touch_keyboard_button(f.ctx, f.look, f.input, f.width);
    f.list = &f.ctx.host.screens().run(f.input);
    if (!f.button.exists) return;
    ui::push_bordered_rect(*f.list, f.button.rect, kTouchKeyboardFill, kTouchKeyboardBorder);
    if (auto* fonts = f.ctx.host.fonts())
        ui::push_text_top_left(*f.list, *fonts, touch_keyboard_caption_rect(f.button.rect),
                               s.keyboard_dismissed ? "Show keyboard" : "Hide keyboard", kTouchKeyboardTextSize,
                               kTouchKeyboardText);
}

// The input method (on or off, its window at the focused field) and full screen.
void window_upkeep(FrameRun& f) {
    auto& s = f.ctx.state;
    f.window = frame_window(f.ctx, f.sdl_window);
    ime_upkeep(f.ctx, f.window, f.look.world, f.input, f.requests, f.button.brought_back);
    f.logical = interface_screen_size(f.width, f.height, s.ui_scale);
    if (f.look.world && f.window)
        if (auto field = f.ctx.host.screens().text_field_rect(f.logical[0], f.logical[1])) {
            const float m = std::max(s.ui_scale, 1.0f);
            f.window->set_ime_cursor_area(
                events_to_i32(field->left * m), events_to_i32(field->top * m),
                static_cast<int>(std::min<std::uint32_t>(saturate_u32(field->width * m), INT32_MAX)),
                static_cast<int>(std::min<std::uint32_t>(saturate_u32(field->height * m), INT32_MAX)));
        }
    fullscreen_upkeep(f.ctx, f.window, f.requests.fullscreen_toggle, f.now);
}

// The surface's texture; none: the surface is configured again and the frame ends.
bool acquire_surface(FrameRun& f) {
    auto& g = *f.ctx.state.gpu;
    auto frame = g.surface.get_current_texture();
    if (!frame) {
        g.surface.configure(g.device, g.surface_config);
        return false;
    }
    f.frame.emplace(std::move(*frame));
    return true;
}

// A finished picture's answer, and a picture asked for: this frame is drawn off screen.
void screenshot_upkeep(FrameRun& f) {
    auto& s = f.ctx.state;
    auto& host = f.ctx.host;
    auto& g = *s.gpu;
    if (auto result = host.poll_screenshot()) {
        s.screenshot_channel.in_progress = false;
        if (f.look.world) {
            if (*result) host.screens().system_line("Picture saved: " + **result, false);
            else host.screens().system_line("The picture couldn't be saved (" + result->error().full() + ").", true);
        }
    }
    if (f.look.world && !s.screenshot_channel.in_progress && host.screenshot_requested()) {
        host.clear_screenshot_request();
        f.shot = render::create_offscreen_target(g.device, g.surface_config.format, f.width, f.height);
    }
    f.target = f.shot ? &f.shot->view : &f.frame->view;
}

// The graphics settings: the options lowered by the quality tier, and the frame cap.
void choose_graphics(FrameRun& f) {
    auto& s = f.ctx.state;
    f.options = f.look.world ? f.ctx.host.options() : FrameOptions{};
    f.graphics = frame_graphics(f.look.world, f.options, s.adaptive_resolution.tier, s.touch);
    s.scene_detail = f.graphics.detail;
    s.force_simple_characters = f.graphics.force_simple_characters;
    s.pacing.frame_cap_active = f.graphics.cap && s.pacing.refresh_rate - 1.0f > *f.graphics.cap;
    s.pacing.frame_cap_fps = f.graphics.cap.value_or(0.0f);
}

// The 3-D scale, the scene and its post passes.
void draw_scene(FrameRun& f) {
    auto& s = f.ctx.state;
    auto& g = *s.gpu;
    const bool in_game = f.look.world;
    const float ceiling = adaptive_scale_ceiling(f.width, f.height, s.touch);
    const float automatic =
        compute_adaptive_scale(s.adaptive_resolution, f.dt, adaptive_target_frame_time(f.graphics.cap), ceiling, s.touch);
    f.death = in_game && f.look.scene_to_own_image;
    // The interface's sampling of this frame is asked for before the scene,
    // so a change of it (which empties the interface's images) is made by the
    // pictures drawn ahead of the interface, and what they register stays
    // for this frame's interface pass.
    if (g.ui_renderer) g.ui_renderer->linear_wanted = s.ui_scale > 1.0f;
    float scale = 1.0f;
    if (in_game && !f.death && !f.shot) scale = f.options.resolution_3d == 0 ? automatic : f.graphics.fixed_scale;
    // Behind the loading screen nobody sees the world: the smallest fixed
    // scale asks for the same textures and settles the same frames at a
    // quarter of the pixels, which a software renderer spends most of a map
    // load on. A picture is always drawn whole.
    if (in_game && f.look.world_covered && !f.death && !f.shot) scale = std::min(scale, kFixedScales.front());
    const auto scene_size = scene_size_for(f.width, f.height, scale);
    s.scene_size = scene_size;

    const bool effects_on = in_game && f.options.post_effects && !f.death;
    const bool offscreen_scene =
        !f.death && (effects_on || scene_size != std::array<std::uint32_t, 2>{f.width, f.height});
    SceneDraw draw{*f.target, scene_size[0], scene_size[1], s.scene_detail, f.graphics.shadows, s.touch, f.death};
    draw.time = f.now > g.scene_epoch ? std::chrono::duration<float>(f.now - g.scene_epoch).count() : 0.0f;
    if (offscreen_scene) draw.target = render::resize_post_targets(g.post, g.device, scene_size[0], scene_size[1]).view;
    f.ctx.host.prepare_scene(g, draw);
    const bool drawn = f.ctx.host.screens().draw_scene(g, draw);
    // The death screen's scene went to its own image, not to the frame's
    // target: the interface pass must not keep the target's contents.
    f.scene_on_target = drawn && !f.death;
    s.scene_drawn = f.scene_on_target;
    if (offscreen_scene && drawn) {
        FrameOptions effective = f.options;
        if (!f.graphics.bloom_allowed) effective.bloom = 0;
        render::encode_post_passes(g.post, g.device, g.queue, *f.target, post_flags(effects_on, effective));
    }
}

// Previews drawn off screen, the interface, the report.
void draw_interface(FrameRun& f) {
    auto& s = f.ctx.state;
    auto& g = *s.gpu;
    f.ctx.host.screens().draw_offscreen(g);
    f.ctx.host.draw_interface(g, *f.target, f.logical[0], f.logical[1], *f.list, f.scene_on_target, s.ui_scale > 1.0f);
    f.ctx.host.report_frame(*f.list, f.width, f.height, f.logical, f.scene_on_target);
}

// A picture drawn off screen is read back for its writer and copied to the window.
void finish_screenshot(FrameRun& f) {
    if (!f.shot) return;
    auto& s = f.ctx.state;
    auto& g = *s.gpu;
    auto pixels = render::read_back_texture(g.device, g.queue, f.shot->texture, f.width, f.height, g.surface_config.format);
    if (pixels) {
        // The read-back gives RGBA for every format but sRGB BGRA, which keeps its stored order.
        if (g.surface_config.format == gpu::TextureFormat::bgra8unorm_srgb)
            for (std::size_t i = 0; i + 3 < pixels->size(); i += 4) std::swap((*pixels)[i], (*pixels)[i + 2]);
        s.screenshot_channel.in_progress = true;
        f.ctx.host.spawn_screenshot_writer(std::move(*pixels), f.width, f.height);
    } else {
        f.ctx.host.screens().system_line("The picture couldn't be saved (" + pixels.error().full() + ").", true);
    }
    auto enc = g.device.create_command_encoder("screenshot present");
    enc.copy_texture_to_texture({f.shot->texture, 0, {}}, {f.frame->texture, 0, {}}, {f.width, f.height, 1});
    g.queue.submit(enc.finish());
}

}  // namespace frame_detail

Result<std::vector<std::uint8_t>> capture_frame_picture(FrameContext ctx, const ui::UiDrawList& list) {
    using namespace frame_detail;
    if (!ctx.state.gpu) return fail("no GPU device to draw the picture on");
    GraphicsState& g = *ctx.state.gpu;
    FrameRun f{ctx};
    f.now = ctx.state.shell->clock.now();
    f.dt = 1.0f / 60.0f;
    f.width = g.surface_config.width;
    f.height = g.surface_config.height;
    f.look = ctx.host.screens().look();
    f.logical = interface_screen_size(f.width, f.height, ctx.state.ui_scale);
    ui::UiDrawList interface = list;
    f.list = &interface;
    f.shot = render::create_offscreen_target(g.device, g.surface_config.format, f.width, f.height);
    f.target = &f.shot->view;
    choose_graphics(f);
    draw_scene(f);
    draw_interface(f);
    auto pixels = render::read_back_texture(g.device, g.queue, f.shot->texture, f.width, f.height, g.surface_config.format);
    if (!pixels) return fail(pixels.error().context("reading the picture back"));
    if (g.surface_config.format == gpu::TextureFormat::bgra8unorm_srgb)
        for (std::size_t i = 0; i + 3 < pixels->size(); i += 4) std::swap((*pixels)[i], (*pixels)[i + 2]);
    return std::move(*pixels);
}

void run_frame(FrameContext ctx) {
    using namespace frame_detail;
    FrameRun f{ctx};
    take_time_and_input(f);
    run_screens(f);
    f.requests = ctx.host.screens().take_requests();
    if (f.requests.quit) {
        ctx.loop.exit();
        return;
    }
    if (!ctx.state.gpu) return;
    f.look = ctx.host.screens().look();  // as the screens left it
    window_upkeep(f);
    if (!acquire_surface(f)) return;
    screenshot_upkeep(f);
    choose_graphics(f);
    draw_scene(f);
    draw_interface(f);
    finish_screenshot(f);
    ctx.state.gpu->surface.present();
}

}  // namespace vanto::client
