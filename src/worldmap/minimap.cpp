#include "worldmap/map_draw_util.hpp"
#include "worldmap/minimap.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include <fmt/core.h>

#include "data/crypt.hpp"
#include "data/fsys.hpp"
#include "data/text.hpp"
#include "data/token.hpp"
#include "hud/hud_panel.hpp"
#include "math/saturate.hpp"
#include "platform/device_status.hpp"
#include "settings/options_file.hpp"
#include "ui/arc.hpp"
#include "ui/draw_format.hpp"
#include "ui/font.hpp"
#include "ui/ui_shapes.hpp"
#include "ui/ui_text_draw.hpp"
#include "ui/ui_text_fit.hpp"
#include "worldmap/map_marks.hpp"
#include "worldmap/world_map_lists.hpp"

namespace vanto::worldmap {

using detail::ltrb;
using detail::text_width;
using detail::xywh;

namespace {

using ui::UiPoint;
using ui::UiRect;

// The HUD panel slot of the minimap in the player's HUD layout.
constexpr std::uint32_t kMinimapHudSlot = 27;
constexpr float kMinimapViewWidth = 0.32f;
constexpr std::string_view kDash = "\xE2\x80\x94";

std::optional<float> finite_value(const data::GlconstText& text, std::string_view key, std::size_t index) {
    auto values = data::glconst_get(text, key);
    if (!values || values->size() <= index) return std::nullopt;
    auto v = data::parse_finite_decimal((*values)[index]);
    if (!v) return std::nullopt;
    const auto f = static_cast<float>(*v);
    if (!std::isfinite(f)) return std::nullopt;
    return f;
}

std::int32_t trunc_to_i32(float v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0f) return std::numeric_limits<std::int32_t>::max();
    if (v <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}




}  // namespace

std::optional<MinimapInfo> parse_minimap_info(std::span<const std::uint8_t> bytes, const data::TextureIndex* textures,
                                              const data::DataKeys* keys) {
    const std::vector<std::uint8_t> plain = map_text_plain(bytes, keys);
    const data::GlconstText text = data::parse_glconst_text(data::decode_text_bytes(plain));
    auto name = data::glconst_get(text, "MINIMAPNAME");
    if (!name || name->empty()) return std::nullopt;
    if (!textures || !data::find_texture_file(*textures, (*name)[0])) return std::nullopt;
    const auto tw = finite_value(text, "TEXTURE_SIZE", 0), th = finite_value(text, "TEXTURE_SIZE", 1);
    const auto sx = finite_value(text, "MAPSIZE_X", 0), ox = finite_value(text, "MAPSIZE_X", 1);
    const auto sz = finite_value(text, "MAPSIZE_Y", 0), oz = finite_value(text, "MAPSIZE_Y", 1);
    const auto x0 = finite_value(text, "TEXTURE_POS", 0), y0 = finite_value(text, "TEXTURE_POS", 1);
    const auto x1 = finite_value(text, "TEXTURE_POS", 2), y1 = finite_value(text, "TEXTURE_POS", 3);
    if (!tw || !th || !sx || !ox || !sz || !oz || !x0 || !y0 || !x1 || !y1) return std::nullopt;
    if (!(*tw > 0) || !(*th > 0) || !(*sx > 0) || !(*sz > 0)) return std::nullopt;
    MinimapInfo info;
    info.texture = (*name)[0];
    info.origin_x = *ox;
    info.origin_z = *oz;
    info.size_x = *sx;
    info.size_z = *sz;
    info.uv_rect = {*x0 / *tw, *x1 / *tw, *y0 / *th, *y1 / *th, (*x1 - *x0) / *tw, (*y1 - *y0) / *th};
    info.pixel_width = *x1 - *x0;
    info.pixel_height = *y1 - *y0;
    return info;
}

std::optional<MinimapInfo> load_minimap_info(const MinimapSource& source, std::string_view level_file) {
    const auto dot = level_file.rfind('.');
    if (dot == std::string_view::npos) return std::nullopt;
    const std::string file = std::string(level_file.substr(0, dot)) + ".mmp";
    auto bytes = data::read_client_file(source.root, {std::string_view("data"), std::string_view("map"),
                                                      std::string_view(file)});
    if (!bytes) return std::nullopt;
    return parse_minimap_info(*bytes, source.textures, source.keys);
}

void reset_minimap_view(WorldMapState& state, const MinimapSource& source, std::string_view level_file,
                        std::vector<land::SpawnPoint> spawn_points) {
    state.minimap = load_minimap_info(source, level_file);
    state.spawn_points = std::move(spawn_points);
    state.open = false;
    state.view_centre = {0.5f, 0.5f};
    state.zoom = 1.0f;
    state.drag_state = kDragIdle;
    state.pinch_active = 0;
    state.route_mark_set = 0;
    state.selected_monster.reset();
    state.selected_drop.reset();
    state.drop_popup_open = false;
    state.drop_items.clear();
    state.monster_page = 0;
    state.drop_page = 0;
    state.checked_monsters.clear();
}

MapUv world_to_map(const MinimapInfo& info, float x, float z) {
    return {(x - info.origin_x) / info.size_x, 1.0f - (z - info.origin_z) / info.size_z};
}

math::Vec3 map_to_world(const MinimapInfo& info, MapUv p, float y) {
    return {info.origin_x + p.u * info.size_x, y, info.origin_z + (1.0f - p.v) * info.size_z};
}

UiPoint map_to_texture(const MinimapInfo& info, MapUv p) {
    return {info.uv_rect.left + p.u * info.uv_rect.width, info.uv_rect.top + p.v * info.uv_rect.height};
}

MapCell map_cell_of(const MinimapInfo& info, float x, float z) {
    return {trunc_to_i32((std::floor(x) - info.origin_x) / kMapCellUnits),
            trunc_to_i32((std::floor(z) - info.origin_z) / kMapCellUnits)};
}

ui::DrawString map_coordinate_text(const MinimapInfo& info, float x, float z) {
    const MapCell c = map_cell_of(info, x, z);
    return ui::format_draw_string("{}, {}", c.x, c.z);
}

std::string_view map_title(const WorldMapView& view) {
    if (view.maps)
        if (const land::MapEntry* e = land::find_map_entry(*view.maps, view.map_id); e && !e->map_name.empty())
            return e->map_name;
    return view.loaded_map_name;
}

ui::SidePanelLayout minimap_widget_layout(const WorldMapState& state, const WorldMapView& view, std::uint32_t w,
                                          std::uint32_t h) {
    ui::HudInput in = view.hud;
    in.touch = view.touch_layout;
    in.minimap_present = state.minimap.has_value();
    in.minimap_collapsed = view.hud_settings && view.hud_settings->options.mini_map_small;
    return ui::hud_side_panel_rect(in, w, h);
}

UiPoint minimap_pointer(const WorldMapView& view, const UiRect& panel, UiPoint p, std::uint32_t w, std::uint32_t h) {
    if (!view.hud_settings || !(panel.width > 0) || !(panel.height > 0)) return p;
    const settings::HudLayout& layout = view.hud_settings->layout;
    const bool placed = view.touch_layout ? layout.elements[kMinimapHudSlot].custom == hud::kPlacedRow
                                          : layout.pc_panels[kMinimapHudSlot - hud::kFirstHudPanel].custom ==
                                                hud::kPlacedRow;
    if (!placed) return p;
    const UiRect q = hud::layout_hud_panel(layout, kMinimapHudSlot, panel, w, h, !view.touch_layout);
    const float k = q.width / panel.width;
    if (!(k > 0)) return p;
    return {(p.x - q.left) / k + panel.left, (p.y - q.top) / k + panel.top};
}

ui::FrameInput minimap_frame_input(const WorldMapState& state, const WorldMapView& view, const ui::FrameInput& input,
                                   std::uint32_t w, std::uint32_t h) {
    ui::FrameInput out = input;
    const ui::SidePanelLayout placement = minimap_widget_layout(state, view, w, h);
    if (placement.kind == 2) return out;
    auto map = [&](std::int32_t& x, std::int32_t& y) {
        const UiPoint p = minimap_pointer(view, placement.panel, {static_cast<float>(x), static_cast<float>(y)}, w, h);
        // The pointer can stand anywhere an int32 reaches (the command line's --mouse, a
        // far-off window event), and the mapped point further out still.
        x = math::saturate_cast<std::int32_t>(std::floor(p.x));
        y = math::saturate_cast<std::int32_t>(std::floor(p.y));
    };
    map(out.cursor[0], out.cursor[1]);
    for (ui::TouchSlot& t : out.touches)
        if (t.active) map(t.x, t.y);
    return out;
}

int signal_bars(std::optional<std::uint32_t> rtt) {
    if (!rtt) return 0;
    if (*rtt < 81) return 3;
    if (*rtt < 151) return 2;
    if (*rtt < 301) return 1;
    return 0;
}

StatusItems minimap_status_items(const WorldMapView& view) {
    StatusItems items;
    const auto uv = [](float u0, float u1, float v0, float v1) { return UiRect{u0, u1, v0, v1, u1 - u0, v1 - v0}; };
    constexpr std::uint32_t kText = 0xFFE9E4D8;
    {
        StatusItem fps;
        fps.icons.push_back({"@map-performance.png", uv(0, 0.5f, 0, 1), 16});
        const ui::DrawString n = view.frames_per_second == 0 ? ui::DrawString(kDash)
                                                             : ui::format_draw_string("{}", view.frames_per_second);
        fps.long_text = ui::format_draw_string("{} FPS", n.view());
        fps.compact_text = n;
        fps.colour = kText;
        items.push_back(std::move(fps));
    }
    platform::DeviceStatus status{2, 0, platform::kLinkUnreadable};
    if (view.device_status) {
        view.device_status->start();
        status = view.device_status->read();
    }
    {
        StatusItem net;
        const int b = signal_bars(view.round_trip_ms);
        const float bf = static_cast<float>(b);
        const std::uint8_t kind = status.network_kind;
        if (kind == platform::kLinkUnreadable) {
            net.icons.push_back({"@map-performance.png", uv(0.5f, 1, 0, 1), 16});
        } else if (kind == platform::kLinkOffline) {
            net.icons.push_back({"@status-icons.png", uv(0.75f, 0.875f, 0.75f, 1), 17});
        } else if (kind == platform::kLinkWireless) {
            net.icons.push_back({"@status-icons.png", uv((bf + 4) / 8, (bf + 5) / 8, 0.25f, 0.5f), 17});
        } else if (kind <= 5) {
            net.icons.push_back({"@status-icons.png", uv(bf / 8, (bf + 1) / 8, 0.5f, 0.75f), 17});
            static constexpr UiRect kGeneration[6] = {
                {}, {0.5f, 0.75f, 0.75f, 1, 0.25f, 0.25f}, {0.25f, 0.5f, 0.75f, 1, 0.25f, 0.25f},
                {0, 0.25f, 0.75f, 1, 0.25f, 0.25f}, {0.75f, 1, 0.5f, 0.75f, 0.25f, 0.25f},
                {0.5f, 0.75f, 0.5f, 0.75f, 0.25f, 0.25f}};
            if (kind >= 1) net.icons.push_back({"@status-icons.png", kGeneration[kind], 30});
        } else {
            net.icons.push_back({"@status-icons.png", uv(0.875f, 1, 0, 0.25f), 17});
        }
        const ui::DrawString m =
            view.round_trip_ms ? ui::format_draw_string("{}", *view.round_trip_ms) : ui::DrawString(kDash);
        net.long_text = ui::format_draw_string("{} ms", m.view());
        net.compact_text = ui::format_draw_string("{}ms", m.view());
        net.colour = kText;
        items.push_back(std::move(net));
    }
    const std::uint8_t bs = status.battery_state;
    const std::uint32_t pct = status.battery_percent;
    if (bs == 0 || bs == 4 || bs == 1) {
        StatusItem bat;
        float c = 0;
        float v0 = 0, v1 = 0.25f;
        if (bs == 1) {
            c = static_cast<float>(static_cast<std::int64_t>(std::trunc(view.hud_clock * 2.5f)) % 4) * 0.125f;
            if (c < 0) c += 0.5f;
            v0 = 0.25f;
            v1 = 0.5f;
            bat.colour = 0xFF7CE38B;
        } else {
            c = pct < 6 ? 0 : pct < 21 ? 0.125f : pct < 41 ? 0.25f : pct < 66 ? 0.375f : pct < 91 ? 0.5f : 0.625f;
            bat.colour = pct < 21 ? 0xFFFF6B6B : kText;
        }
        bat.icons.push_back({"@status-icons.png", uv(c, c + 0.125f, v0, v1), 19});
        bat.long_text = ui::format_draw_string("{}%", pct);
        bat.compact_text = bat.long_text;
        items.push_back(std::move(bat));
    } else if (bs == 3) {
        StatusItem bat;
        bat.icons.push_back({"@status-icons.png", uv(0.75f, 0.875f, 0, 0.25f), 18});
        bat.colour = kText;
        items.push_back(std::move(bat));
    }
    return items;
}

void draw_minimap_widget(ui::UiDrawList& list, const WorldMapState& state, const WorldMapView& view,
                         ui::FontCell& fonts, std::uint32_t w, std::uint32_t h, UiPoint pointer_in) {
    if (!state.minimap) return;
    const MinimapInfo& info = *state.minimap;
    const ui::SidePanelLayout place = minimap_widget_layout(state, view, w, h);
    if (place.kind == 2) return;
    const bool touch = view.touch_layout;
    const UiRect& P = place.panel;
    const UiRect& header = place.title_bar;
    const UiRect& toggle = place.title_button;
    const float hh = header.height;
    const float R = touch ? 12.0f : 9.0f;
    const UiPoint pointer = minimap_pointer(view, P, pointer_in, w, h);
    const bool collapsed = place.kind == 1;

    ui::fill_rounded_rect(list, {}, xywh(P.left - 1, P.top + 2, P.width + 2, P.height + 2), ui::kFullTextureRect, R + 1,
                          0x55000000);
    if (collapsed) {
        ui::fill_rounded_rect(list, {}, P, ui::kFullTextureRect, R, 0xE6141920);
    } else {
        const float vs = kMinimapViewWidth * P.height / P.width;
        const MapUv me = world_to_map(info, view.position.x, view.position.z);
        const float uL = std::clamp(me.u - 0.16f, 0.0f, 1.0f - kMinimapViewWidth);
        const float vT = std::clamp(me.v - vs / 2.0f, 0.0f, std::max(1.0f - vs, 0.0f));
        const UiRect view_rect{uL, uL + kMinimapViewWidth, vT, vT + vs, kMinimapViewWidth, vs};
        const UiRect& uv = info.uv_rect;
        ui::fill_rounded_rect(list, info.texture, P,
                              UiRect::from_xywh(uv.left + uL * uv.width, uv.top + vT * uv.height,
                                                kMinimapViewWidth * uv.width, vs * uv.height),
                              R, 0xFFFFFFFF);
        draw_world_map_marks(list, state, view, fonts, P, view_rect, false);
        ui::fill_rounded_rect(list, {}, xywh(P.left, P.top, P.width, header.bottom + 6 - P.top), ui::kFullTextureRect, R,
                              0x30000000);
    }
    ui::stroke_rounded_rect(list, P, R, 1.5f, 0x8CFFFFFF);
    ui::stroke_rounded_rect(list, xywh(P.left - 1, P.top - 1, P.width + 2, P.height + 2), R + 1, 1.0f, 0x80000000);
    ui::fill_rounded_rect(list, {}, header, ui::kFullTextureRect, hh / 2, 0xC8101318);

    // Region owner's badge.
    const float bw = touch ? 22.0f : 16.0f, bh = touch ? 15.0f : 11.0f;
    const float bx = header.left + 0.4f * hh, by = std::floor(header.top + hh / 2 - bh / 2);
    float tx = header.left + 0.45f * hh;
    bool tooltip = false;
    if (view.region_owner_club != 0) {
        ui::push_bordered_rect(list, xywh(bx - 1, by - 1, bw + 2, bh + 2), 0xFF000000, 0xFF8C7444);
        std::optional<ui::DrawString> badge;
        if (view.club_badges) badge = ui::dynamic_texture_name(*view.club_badges, view.region_owner_club);
        if (badge && ui::has_dynamic_image(*badge))
            ui::push_sprite_quad(list, *badge, xywh(bx, by, bw, bh), ui::kFullTextureRect, 0xFFFFFFFF);
        else
            ui::push_quad_command(list, xywh(bx, by, bw, bh), 0xFF3A3024);
        tx = bx + bw + 5;
        if (!view.region_owner_name.empty()) {
            if (touch)
                tooltip = state.owner_badge_tapped_at &&
                          std::chrono::duration_cast<std::chrono::seconds>(view.now - *state.owner_badge_tapped_at)
                                  .count() < 4;
            else
                tooltip = ui::rect_contains_inclusive(UiRect{bx - 3, bx + bw + 3, by - 3, by + bh + 3, bw + 6, bh + 6}, pointer);
        }
    }

    // Name and coordinates.
    const std::uint32_t n = touch ? 10 : 9;
    const ui::DrawString coords = map_coordinate_text(info, view.position.x, view.position.z);
    const float cw = text_width(fonts, n, coords);
    const float ty = std::floor(header.top + (hh - static_cast<float>(n) - 4) / 2);
    ui::push_text_top_left(list, fonts, xywh(tx, ty, std::max(header.right - tx - cw - 14, 1.0f), hh), map_title(view),
                           n, 0xFFE9E4D8);
    ui::push_text_at(list, fonts, n, std::floor(header.right - cw - 0.45f * hh), ty, 0xFFD5B479, coords);

    // Collapse toggle.
    {
        const float cx = toggle.left + toggle.width / 2, cy = toggle.top + toggle.height / 2, r = toggle.width / 2;
        ui::push_circle_segments(list, {}, cx, cy, r, std::nullopt, ui::rect_contains_inclusive(toggle, pointer) ? 0xE02A3038 : 0xC8101318);
        ui::append_arc_points(list, cx, cy, r, 1.0f, 0x40FFFFFF);
        const float s = 0.7f * toggle.height;
        const float u0 = collapsed ? 0.4f : 0.2f;
        ui::push_sprite_quad(list, "@hud-mini.png", xywh(cx - s / 2, cy - s / 2, s, s), UiRect{u0, u0 + 0.2f, 0, 1, 0.2f, 1},
                             0xFFD5B479);
    }

    if (tooltip) {
        const std::uint32_t ts = touch ? 11 : 9;
        const float th = touch ? 24.0f : 20.0f;
        const float tw = text_width(fonts, ts, view.region_owner_name) + 16;
        const float left = std::min(bx, static_cast<float>(w) - tw - 4);
        const float top = by + bh + 6;
        ui::fill_rounded_rect(list, {}, xywh(left, top + 1.5f, tw, th), ui::kFullTextureRect, th / 2, 0x50000000);
        ui::fill_rounded_rect(list, {}, xywh(left, top, tw, th), ui::kFullTextureRect, th / 2, 0xD9141920);
        ui::stroke_rounded_rect(list, xywh(left, top, tw, th), th / 2, 1.0f, 0x30FFFFFF);
        ui::push_text_top_left(list, fonts, xywh(left + 8, top + (th - static_cast<float>(ts) - 6) / 2, tw - 12, th),
                               view.region_owner_name, ts, 0xFFE9E4D8);
    }

    // Status row.
    const float RT = P.bottom + 5;
    ui::fill_rounded_rect(list, {}, xywh(P.left, RT, P.width, 22), ui::kFullTextureRect, 11, 0xB0101318);
    const StatusItems items = minimap_status_items(view);
    const float A = P.width - place.round_button.width - 12;
    // The row's widths are drawn every frame: kept in place, not on the heap.
    auto widths = [&](bool compact) {
        std::array<float, kMaxStatusItems> out{};
        for (std::size_t i = 0; i < items.size() && i < out.size(); ++i) {
            const StatusItem& it = items[i];
            float iw = 0;
            for (const StatusIcon& icon : it.icons) iw += icon.size;
            if (it.icons.size() > 1) iw += 2.0f * static_cast<float>(it.icons.size() - 1);
            const auto& t = compact ? it.compact_text : it.long_text;
            if (t) iw += text_width(fonts, 9, *t) + 4;
            out[i] = iw;
        }
        return out;
    };
    const float k = static_cast<float>(items.size());
    bool compact = false;
    std::array<float, kMaxStatusItems> iw = widths(false);
    float total = 0;
    for (float x : iw) total += x;
    if ((k - 1) * 8 + total > A) {
        compact = true;
        iw = widths(true);
        total = 0;
        for (float x : iw) total += x;
    }
    const float gap = std::max((A - total) / std::max(k - 1, 1.0f), 4.0f);
    float x = P.left + 6;
    for (std::size_t i = 0; i < items.size() && i < iw.size(); ++i) {
        const StatusItem& it = items[i];
        float ix = x;
        for (const StatusIcon& icon : it.icons) {
            const float ih = icon.size > 20 ? icon.size / 2 : icon.size;
            ui::push_sprite_quad(list, icon.sprite, xywh(ix, RT + (22 - ih) / 2, icon.size, ih), icon.uv, 0xFFFFFFFF);
            ix += icon.size + 2;
        }
        const auto& t = compact ? it.compact_text : it.long_text;
        if (t) {
            const float xt = ix - 2 + 4;
            ui::push_text_top_left(list, fonts, xywh(xt, RT + 4, std::max(x + iw[i] - xt, 8.0f) + 2, 18), *t, 9,
                                   it.colour);
        }
        x += iw[i] + gap;
    }

    if (!(view.screenshot_requested && *view.screenshot_requested))
        ui::push_sprite_quad(list, "@screenshot.png", place.round_button, ui::kFullTextureRect, 0xFFFFFFFF);
}

}  // namespace vanto::worldmap
