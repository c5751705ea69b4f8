#include "client/window_setup.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/byte_order.hpp"
#include "platform/files.hpp"
#include "platform/panic.hpp"
#include "render/builtin_images.hpp"
#include "render/image.hpp"
#include "render/skinning_selftest.hpp"

namespace vanto::client {

namespace gpu = platform::gpu;

namespace window_setup_detail {

std::int32_t saturate_i32(double v) {
    if (std::isnan(v)) return 0;
    v = std::trunc(v);
    if (v <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) return std::numeric_limits<std::int32_t>::min();
    if (v >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(v);
}

std::uint32_t clamp_u32(double v) {
    if (!(v > 0.0)) return 0;
    if (v >= 4294967295.0) return 0xFFFFFFFFu;
    return static_cast<std::uint32_t>(v);
}


// Cursors are small; anything larger is not a cursor we can use.
constexpr std::uint32_t kMaxCursorSide = 256;
constexpr std::size_t kIconDirSize = 6;
constexpr std::size_t kIconEntrySize = 16;
constexpr std::size_t kDibHeaderMin = 40;

// The first image of an icon file: an embedded PNG, or a device-independent
// bitmap (colour rows bottom-up, then the 1-bit transparency mask).
std::optional<render::RgbaImage> decode_first_icon(std::span<const std::uint8_t> ico) {
    if (ico.size() < kIconDirSize + kIconEntrySize || platform::u16_le_at(ico, 2) != 1 || platform::u16_le_at(ico, 4) == 0) return std::nullopt;
    const std::uint32_t size = platform::u32_le_at(ico, kIconDirSize + 8);
    const std::uint32_t offset = platform::u32_le_at(ico, kIconDirSize + 12);
    if (offset > ico.size() || size > ico.size() - offset) return std::nullopt;
    auto img = ico.subspan(offset, size);
    static constexpr std::uint8_t kPng[4] = {0x89, 'P', 'N', 'G'};
    if (img.size() >= 4 && std::memcmp(img.data(), kPng, 4) == 0) {
        auto png = render::decode_image(img, "normal.png");
        if (!png || png->width > kMaxCursorSide || png->height > kMaxCursorSide) return std::nullopt;
        return png;
    }
    if (img.size() < kDibHeaderMin) return std::nullopt;
    const std::uint32_t header = platform::u32_le_at(img, 0);
    const auto width = static_cast<std::int32_t>(platform::u32_le_at(img, 4));
    const auto double_height = static_cast<std::int32_t>(platform::u32_le_at(img, 8));
    const std::uint16_t bits = platform::u16_le_at(img, 14);
    const std::uint32_t compression = platform::u32_le_at(img, 16);
    std::uint32_t colours_used = platform::u32_le_at(img, 32);
    if (header < kDibHeaderMin || header > img.size() || compression != 0) return std::nullopt;
    if (width <= 0 || double_height <= 0) return std::nullopt;
    const auto w = static_cast<std::uint32_t>(width);
    const auto h = static_cast<std::uint32_t>(double_height) / 2;
    if (w > kMaxCursorSide || h == 0 || h > kMaxCursorSide) return std::nullopt;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return std::nullopt;

    std::size_t at = header;
    std::size_t palette_entries = 0;
    if (bits <= 8) palette_entries = colours_used ? std::min<std::uint32_t>(colours_used, 1u << bits) : (1u << bits);
    if (palette_entries * 4 > img.size() - at) return std::nullopt;
    auto palette = img.subspan(at, palette_entries * 4);
    at += palette_entries * 4;
    const std::size_t colour_row = ((std::size_t{w} * bits + 31) / 32) * 4;
    const std::size_t mask_row = ((std::size_t{w} + 31) / 32) * 4;
    if (colour_row * h > img.size() - at) return std::nullopt;
    auto colour = img.subspan(at, colour_row * h);
    at += colour_row * h;
    // Some 32-bit cursors leave out the mask; their alpha says it all.
    std::span<const std::uint8_t> mask;
    if (mask_row * h <= img.size() - at) mask = img.subspan(at, mask_row * h);

    render::RgbaImage out{w, h, std::vector<std::uint8_t>(std::size_t{w} * h * 4)};
    bool any_alpha = false;
    for (std::uint32_t y = 0; y < h; ++y) {
        const auto row = colour.subspan((h - 1 - y) * colour_row, colour_row);
        for (std::uint32_t x = 0; x < w; ++x) {
            std::uint8_t* px = out.pixels.data() + (std::size_t{y} * w + x) * 4;
            if (bits == 32 || bits == 24) {
                const std::size_t o = std::size_t{x} * (bits / 8);
                px[0] = row[o + 2], px[1] = row[o + 1], px[2] = row[o];
                px[3] = bits == 32 ? row[o + 3] : 255;
                any_alpha = any_alpha || (bits == 32 && px[3] != 0);
            } else {
                const std::size_t bit = std::size_t{x} * bits;
                const std::uint32_t index = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                if (index < palette_entries) {
                    px[0] = palette[index * 4 + 2], px[1] = palette[index * 4 + 1], px[2] = palette[index * 4];
                }
                px[3] = 255;
            }
        }
    }
    if (bits == 32 && any_alpha) return out;
    if (mask.empty()) {
        if (bits != 32) return std::nullopt;
        for (std::size_t i = 3; i < out.pixels.size(); i += 4) out.pixels[i] = 255;
        return out;
    }
    for (std::uint32_t y = 0; y < h; ++y) {
        const auto row = mask.subspan((h - 1 - y) * mask_row, mask_row);
        for (std::uint32_t x = 0; x < w; ++x)
            if ((row[x / 8] >> (7 - x % 8)) & 1) out.pixels[(std::size_t{y} * w + x) * 4 + 3] = 0;
            else out.pixels[(std::size_t{y} * w + x) * 4 + 3] = 255;
    }
    return out;
}

std::optional<std::string> process_env(std::string_view name) { return platform::env_var(std::string(name).c_str()); }

}  // namespace window_setup_detail

WindowGeometry window_geometry(std::uint32_t requested_width, std::uint32_t requested_height,
                               const std::optional<platform::MonitorInfo>& primary) {
    using namespace window_setup_detail;
    const double rw = std::max(requested_width, kMinWindowWidth);
    const double rh = std::max(requested_height, kMinWindowHeight);
    WindowGeometry g;
    if (!primary || primary->width <= 0 || primary->height <= 0) {
        // No monitor to fit on: the request as it stands, placed by the window library.
        g.width = static_cast<std::uint32_t>(rw);
        g.height = static_cast<std::uint32_t>(rh);
        return g;
    }
    const double mw = primary->width, mh = primary->height;
    const double s = std::isfinite(primary->scale_factor) && primary->scale_factor > 0 ? primary->scale_factor : 1.0;
    const double aw = std::max(mw - 16.0 * s, double{kMinWindowWidth});
    const double ah = std::max(mh - 88.0 * s, double{kMinWindowHeight});
    if (aw >= rw && ah >= rh) {
        g.width = static_cast<std::uint32_t>(rw);
        g.height = static_cast<std::uint32_t>(rh);
    } else {
        g.maximized = rw >= mw && rh >= mh;
        const double f = std::min(aw / rw, ah / rh);
        g.width = clamp_u32(rw * f);
        g.height = clamp_u32(rh * f);
    }
    const std::int64_t x = std::int64_t{primary->x} +
                           (static_cast<std::int64_t>(static_cast<std::int32_t>(mw)) - std::int64_t{g.width}) / 2;
    const std::int64_t t = std::int64_t{saturate_i32(mh - 48.0 * s)} -
                           (std::int64_t{saturate_i32(32.0 * s)} + std::int64_t{g.height});
    const std::int64_t y = std::int64_t{primary->y} + std::max<std::int64_t>(t, 0) / 2;
    g.x = static_cast<std::int32_t>(std::clamp<std::int64_t>(x, INT32_MIN, INT32_MAX));
    g.y = static_cast<std::int32_t>(std::clamp<std::int64_t>(y, INT32_MIN, INT32_MAX));
    return g;
}

float stored_refresh_rate(std::optional<double> hz) {
    if (!hz || std::isnan(*hz)) return kDefaultRefreshRate;
    return static_cast<float>(std::clamp(*hz, double{kMinRefreshRate}, double{kMaxRefreshRate}));
}

FullscreenPolicy fullscreen_policy(std::optional<std::string_view> vanto_windowed, bool windowed_setting) {
    if (vanto_windowed && *vanto_windowed == "1") return {!windowed_setting, !windowed_setting};
    return {true, true};
}

std::optional<WindowIcon> load_window_icon() {
    const auto bytes = render::builtin_image_bytes(kWindowIconImage);
    if (!bytes) return std::nullopt;
    auto image = render::decode_image(*bytes, "window-icon.png");
    if (!image || image->pixels.size() != std::size_t{image->width} * image->height * 4) return std::nullopt;
    return WindowIcon{image->pixels.to_vector(), image->width, image->height};
}

std::optional<CursorImage> decode_cursor_file(std::span<const std::uint8_t> bytes) {
    using namespace window_setup_detail;
    if (bytes.size() < kIconDirSize + kIconEntrySize || platform::u16_le_at(bytes, 2) != 2) return std::nullopt;
    CursorImage c;
    c.hot_x = platform::u16_le_at(bytes, 10);
    c.hot_y = platform::u16_le_at(bytes, 12);
    // The same file as an icon: type 1, one plane of 32 bits in place of the hot spot.
    std::vector<std::uint8_t> ico(bytes.begin(), bytes.end());
    ico[2] = 1;
    ico[3] = 0;
    ico[10] = 0x01, ico[11] = 0x00, ico[12] = 0x20, ico[13] = 0x00;
    auto image = decode_first_icon(ico);
    if (!image) return std::nullopt;
    c.rgba = image->pixels.to_vector();
    c.width = image->width;
    c.height = image->height;
    return c;
}

namespace window_setup_detail {

void after_window(ResumeState& state, std::shared_ptr<platform::Window> window, gpu::Device device,
                  FrameSurface surface, std::uint32_t width, std::uint32_t height, double scale_factor,
                  std::optional<double> refresh) {
    // Skinning decision (logged and kept for the whole run), low-end rule, surface.
    const auto env = state.env ? state.env : process_env;
    gpu::Queue skin_queue = device.queue();
    state.gpu_skinning_enabled = render::decide_gpu_skinning(device, skin_queue, env("VANTO_CPU_SKIN"));
    if (state.touch_mode && state.adaptive && !state.adaptive->low_end)
        apply_low_end_rule(device.adapter_info().name, *state.adaptive);

    AdapterReportFacts facts;
    facts.caps = surface.capabilities();
    facts.config = surface_configuration(facts.caps, width, height);
    surface.configure(device, facts.config);
    facts.info = device.adapter_info();
    facts.max_texture_2d = device.adapter_limits().max_texture_dimension_2d;
    facts.window_width = width;
    facts.window_height = height;
    facts.scale_factor = scale_factor;
    facts.gpu_skinning = state.gpu_skinning_enabled;
    facts.client_root = state.client_root;
    facts.interface_controls = state.interface_controls;
    std::vector<ReportEntry> entries;
    add_adapter_report(entries, facts);
    for (const auto& e : entries)
        if (state.report) state.report(e);
    if (facts.info.device_type == gpu::DeviceType::cpu && window) start_driver_missing_notice(facts.info.name);

    GraphicsState g;
    g.window = std::move(window);
    g.surface = std::move(surface);
    g.surface_config = facts.config;
    g.device = device;
    g.queue = device.queue();
    if (state.create_renderers) state.create_renderers(g);
    g.post = render::create_post_chain(g.device, g.queue, g.surface_config.format);
    if (state.update_ui_scale) state.update_ui_scale(g.surface_config.width, g.surface_config.height);
    state.refresh_rate = stored_refresh_rate(refresh);
    state.gpu = std::move(g);
    state.last_frame_at = state.clock->now();
}

}  // namespace window_setup_detail

void on_resumed(ResumeState& state, platform::ActiveEventLoop& loop) {
    using namespace window_setup_detail;
    if (state.regain_focus) state.regain_focus();
    if (state.gpu) return;

    const auto geometry = window_geometry(state.window_size[0], state.window_size[1], platform::primary_monitor());
    std::shared_ptr<platform::Window> window;
    if (state.handed_over_window) {
        window = std::shared_ptr<platform::Window>(std::move(state.handed_over_window));
    } else {
        platform::WindowAttributes a;
        a.title = state.title;
        a.width = static_cast<int>(std::min<std::uint32_t>(geometry.width, INT32_MAX));
        a.height = static_cast<int>(std::min<std::uint32_t>(geometry.height, INT32_MAX));
        a.x = geometry.x;
        a.y = geometry.y;
        a.maximized = geometry.maximized;
        auto made = loop.create_window(a);
        if (!made) panic(Error(made.error()).context("window").full());
        window = std::shared_ptr<platform::Window>(std::move(*made));
        if (state.make_window_icon)
            if (auto icon = state.make_window_icon())
                (void)window->set_icon_rgba(icon->rgba, static_cast<int>(icon->width), static_cast<int>(icon->height));
    }
    window->set_title(state.title);
    auto as_int = [](std::uint32_t v) { return static_cast<int>(std::min<std::uint32_t>(v, INT32_MAX)); };
    window->request_inner_size(as_int(geometry.width), as_int(geometry.height));

    auto env = state.env ? state.env : process_env;
    const auto windowed_var = env("VANTO_WINDOWED");
    const auto policy =
        fullscreen_policy(windowed_var ? std::optional<std::string_view>(*windowed_var) : std::nullopt, state.windowed);
    state.fullscreen_wanted = policy.wanted;
    if (policy.enter_now) (void)window->set_borderless_fullscreen(true);
    state.fullscreen_retries = 0;
    state.next_fullscreen_check_at = state.clock->now() + kFirstFullscreenCheck;

    window->set_ime_allowed(true);
    if (state.game_cursor && state.read_cursor_file)
        if (auto bytes = state.read_cursor_file())
            if (auto cursor = decode_cursor_file(*bytes))
                (void)window->set_cursor_rgba(cursor->rgba, static_cast<int>(cursor->width),
                                              static_cast<int>(cursor->height), cursor->hot_x, cursor->hot_y);

    auto wgpu = gpu::create_window_device(*window);
    if (!wgpu) panic(Error(wgpu.error()).context("device").full());
    auto [w, h] = window->inner_size();
    after_window(state, window, wgpu->device, FrameSurface::of_window(wgpu->surface),
                 static_cast<std::uint32_t>(std::max(w, 0)), static_cast<std::uint32_t>(std::max(h, 0)),
                 window->scale_factor(), window->refresh_rate());
}

void resume_headless(ResumeState& state, gpu::Device device, std::uint32_t width, std::uint32_t height) {
    if (state.regain_focus) state.regain_focus();
    if (state.gpu) return;
    state.fullscreen_wanted = false;
    state.fullscreen_retries = 0;
    state.next_fullscreen_check_at = state.clock->now() + kFirstFullscreenCheck;
    device.make_current();
    window_setup_detail::after_window(state, nullptr, std::move(device), FrameSurface::headless(), width, height, 1.0,
                                      std::nullopt);
}

}  // namespace vanto::client
