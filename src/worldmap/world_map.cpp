#include "worldmap/map_draw_util.hpp"
#include "worldmap/world_map.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include <fmt/core.h>

#include "land/navi.hpp"
#include "net/session.hpp"
#include "settings/options_file.hpp"
#include "ui/arc.hpp"
#include "ui/arc_map_pieces.hpp"
#include "ui/font.hpp"
#include "ui/ui_icons.hpp"
#include "ui/ui_shapes.hpp"
#include "ui/ui_text_draw.hpp"
#include "ui/ui_text_fit.hpp"
#include "worldmap/map_marks.hpp"
#include "worldmap/minimap.hpp"
#include "worldmap/world_map_lists.hpp"

namespace vanto::worldmap {

using detail::ltrb;
using detail::text_width;
using detail::xywh;

namespace {

using ui::UiPoint;
using ui::UiRect;


// floor() of a count that may come out negative or not a number: those count as 0.
std::uint64_t saturating_floor(float v) {
    if (!(v > 0)) return 0;
    if (v >= 1e18f) return 1000000000000000000ull;
    return static_cast<std::uint64_t>(std::floor(v));
}

UiPoint pointer_of(const ui::FrameInput& in) {
    return {static_cast<float>(in.cursor[0]), static_cast<float>(in.cursor[1])};
}

struct Fractions {
    float fx, fy;
};
Fractions visible_fractions(float w, float h, float zoom) {
    w = std::max(w, 1.0f);
    h = std::max(h, 1.0f);
    const float s = std::min(w, h);
    return {w / s / zoom, h / s / zoom};
}

void close_window(WorldMapState& state) {
    state.open = false;
    state.drag_state = kDragIdle;
    state.pinch_active = 0;
}

std::uint64_t page_on(std::uint64_t page, std::size_t count, std::uint64_t per_page) {
    const std::uint64_t last = (count > 0 ? count - 1 : 0) / std::max<std::uint64_t>(per_page, 1);
    return std::min(page + 1, last);
}
std::uint64_t page_back(std::uint64_t page) { return page > 0 ? page - 1 : 0; }

void put_u32(std::array<std::uint8_t, kGmMapMoveSize>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace

WorldMapLayout world_map_layout(float W, float H, std::size_t monster_count, bool panel_shown) {
    WorldMapLayout o;
    o.screen = ltrb(0, 0, W, H);
    o.map_rect = o.screen;
    float t, pw, ph, g;
    if (W <= 679 && H > W) {
        t = std::max(0.5f * H, 58.0f);
        pw = W - 20;
        ph = H - t - 42;
        g = 10;
    } else {
        pw = std::clamp(0.27f * W, 196.0f, 272.0f);
        g = W - pw - 10;
        t = 58;
        ph = H - 100;
    }
    o.panel = xywh(g, t, pw, ph);
    o.panel_inner = xywh(g + 6, t + 6, pw - 12, ph - 12);
    o.close_button = ltrb(W - 50, 9, W - 10, 49);
    o.monsters_chip = ltrb(10, 12, 160, 46);
    o.panel_chip = ltrb(W - 198, 12, W - 60, 46);
    const float iw = o.panel_inner.width;
    o.drop_columns = iw < 224 ? 4 : 5;
    o.drop_cell = std::min((iw - 14) / static_cast<float>(o.drop_columns), 56.0f);
    const float r = ph - 12;
    const std::uint64_t n = saturating_floor((r - 150) / o.drop_cell);
    const std::uint64_t most = r >= 600 ? 4 : r >= 390 ? 3 : 2;
    o.drop_rows = n == 0 ? 1 : std::min(n, most);
    const std::uint64_t m = saturating_floor((r - 128 - static_cast<float>(o.drop_rows) * o.drop_cell) / kRowPitch);
    o.monster_rows =
        m == 0 ? 1 : std::min({m, std::max<std::uint64_t>(monster_count, 1), kMaxMonsterRows});
    o.panel_shown = panel_shown;
    return o;
}

bool world_map_ui_hit(const WorldMapLayout& l, UiPoint p) {
    return (l.panel_shown && ui::rect_contains_inclusive(l.panel, p)) || ui::rect_contains_inclusive(l.close_button, p) || ui::rect_contains_inclusive(l.monsters_chip, p) ||
           ui::rect_contains_inclusive(l.panel_chip, p);
}

namespace {
float rows_top(const WorldMapLayout& l) { return l.panel_inner.top + 39; }
float list_bottom(const WorldMapLayout& l) { return rows_top(l) + kRowPitch * static_cast<float>(l.monster_rows); }
}  // namespace

std::optional<MonsterRowHit> monster_row_at(const WorldMapLayout& l, UiPoint p) {
    const float L = l.panel_inner.left, R = l.panel_inner.right;
    for (std::uint64_t i = 0; i < l.monster_rows; ++i) {
        const float top = rows_top(l) + kRowPitch * static_cast<float>(i);
        if (!ui::rect_contains_inclusive(ltrb(L + 4, top, R - 4, top + 31), p)) continue;
        return MonsterRowHit{i, ui::rect_contains_inclusive(ltrb(L + 3, top + 3, L + 30, top + 30), p)};
    }
    return std::nullopt;
}

std::optional<std::uint64_t> drop_cell_at(const WorldMapLayout& l, UiPoint p) {
    const float L = l.panel_inner.left, y = list_bottom(l) + 55;
    for (std::uint64_t k = 0; k < l.drop_columns * l.drop_rows; ++k) {
        const float x0 = L + 7 + static_cast<float>(k % l.drop_columns) * l.drop_cell;
        const float y0 = y + static_cast<float>(k / l.drop_columns) * l.drop_cell;
        if (ui::rect_contains_inclusive(xywh(x0, y0, l.drop_cell - 3, l.drop_cell - 3), p)) return k;
    }
    return std::nullopt;
}

UiRect drop_page_button_rect(const WorldMapLayout& l, bool next) {
    const float x = next ? l.panel_inner.right - 46 : l.panel_inner.left + 4;
    return xywh(x, list_bottom(l) + 55 + static_cast<float>(l.drop_rows) * l.drop_cell + 2, 42, 30);
}

UiRect monster_page_button_rect(const WorldMapLayout& l, bool next) {
    const float x = next ? l.panel_inner.right - 46 : l.panel_inner.left + 4;
    return xywh(x, list_bottom(l), 42, 30);
}

UiRect world_map_view_rect(const WorldMapState& state, const UiRect& map_rect) {
    const Fractions f = visible_fractions(map_rect.width, map_rect.height, state.zoom);
    const float uL = state.view_centre.u - f.fx / 2, vT = state.view_centre.v - f.fy / 2;
    return UiRect{uL, uL + f.fx, vT, vT + f.fy, f.fx, f.fy};
}

void clamp_world_map_view(WorldMapState& state, float map_w, float map_h) {
    state.zoom = std::clamp(state.zoom, kZoomMin, kZoomMax);
    const Fractions f = visible_fractions(map_w, map_h, state.zoom);
    auto axis = [](float& c, float frac) { c = frac >= 1 ? 0.5f : std::clamp(c, frac / 2, 1 - frac / 2); };
    axis(state.view_centre.u, f.fx);
    axis(state.view_centre.v, f.fy);
}

void open_world_map(WorldMapState& state, const WorldMapView& view, float w, float h) {
    if (view.handoffs.close_game_windows) view.handoffs.close_game_windows();
    state.open = true;
    state.panel_shown = !view.touch_layout;
    if (view.touch_layout) {
        const float a = std::max(w, 1.0f), b = std::max(h, 1.0f);
        state.zoom = std::clamp(std::max(a, b) / std::min(a, b) * 1.15f, kZoomMin, kZoomMax);
    } else {
        state.zoom = 1.0f;
    }
    if (state.minimap) {
        state.view_centre = world_to_map(*state.minimap, view.position.x, view.position.z);
        clamp_world_map_view(state, w, h);
    }
}

bool send_gm_map_move(const WorldMapState& state, const WorldMapView& view, net::NetSession& session, float x,
                      float z) {
    if (view.user_level < kGmUserLevel || !state.minimap) return false;
    if (!session.offline && !net::agent_open(session)) return false;
    const MapCell c = map_cell_of(*state.minimap, x, z);
    std::array<std::uint8_t, kGmMapMoveSize> msg{};
    put_u32(msg, 0, kGmMapMoveSize);
    put_u32(msg, 4, kGmMapMoveType);
    put_u32(msg, 8, view.map_id.value);
    put_u32(msg, 12, static_cast<std::uint32_t>(c.x));
    put_u32(msg, 16, static_cast<std::uint32_t>(c.z));
    // Offline, send_agent puts nothing on the wire; the move still counts as sent.
    net::send_agent(session, msg);
    return true;
}

void handle_world_map_panel_input(WorldMapState& state, const WorldMapView& view, const ui::FrameInput& input,
                                  const WorldMapLayout& layout, std::span<const std::uint32_t> monsters) {
    if (!layout.panel_shown) return;
    const UiRect& in = layout.panel_inner;
    const float L = in.left, R = in.right, T = in.top;
    const UiPoint p = pointer_of(input);
    const bool released = (input.left & ui::kButtonReleased) != 0;
    if (released && ui::rect_contains_inclusive(ltrb(L, T, R, T + 33), p)) {
        state.panel_tab = p.x < L + in.width / 2 ? 0 : 1;
        return;
    }
    if (state.panel_tab == 0) {
        if (!released) return;
        bool* flags[4] = {&state.show_npcs_and_gates, &state.show_monsters, &state.show_ground_drops,
                          &state.show_party_members};
        for (int i = 0; i < 4; ++i) {
            const float top = T + 39 + kRowPitch * static_cast<float>(i);
            if (ui::rect_contains_inclusive(ltrb(L + 4, top, R - 4, top + 31), p)) {
                *flags[i] = !*flags[i];
                return;
            }
        }
        return;
    }
    const std::uint64_t drops_per_page = layout.drop_columns * layout.drop_rows;
    const float y1 = list_bottom(layout);
    if (input.wheel != 0 && ui::rect_contains_inclusive(in, p)) {
        if (p.y >= y1 + 55) {
            state.drop_page = input.wheel < 0 ? page_on(state.drop_page, state.drop_items.size(), drops_per_page)
                                              : page_back(state.drop_page);
        } else {
            const bool on = input.wheel < 0 || (released && ui::rect_contains_inclusive(monster_page_button_rect(layout, true), p));
            state.monster_page =
                on ? page_on(state.monster_page, monsters.size(), layout.monster_rows) : page_back(state.monster_page);
        }
        return;
    }
    if (!released) return;
    if (ui::rect_contains_inclusive(monster_page_button_rect(layout, true), p)) {
        state.monster_page = page_on(state.monster_page, monsters.size(), layout.monster_rows);
        return;
    }
    if (ui::rect_contains_inclusive(monster_page_button_rect(layout, false), p)) {
        state.monster_page = page_back(state.monster_page);
        return;
    }
    if (auto row = monster_row_at(layout, p)) {
        const std::uint64_t k = row->row + layout.monster_rows * state.monster_page;
        if (k < monsters.size()) {
            const std::uint32_t c = monsters[k];
            if (row->check_box) {
                if (!state.checked_monsters.erase(c)) state.checked_monsters.insert(c);
            } else {
                state.drop_items = load_monster_drop_items(view, c);
                state.selected_monster = c;
                state.checked_monsters.insert(c);
                state.drop_page = 0;
                state.selected_drop.reset();
            }
            return;
        }
    }
    if (ui::rect_contains_inclusive(drop_page_button_rect(layout, false), p)) state.drop_page = page_back(state.drop_page);
    if (ui::rect_contains_inclusive(drop_page_button_rect(layout, true), p))
        state.drop_page = page_on(state.drop_page, state.drop_items.size(), drops_per_page);
    if (auto cell = drop_cell_at(layout, p)) {
        const std::uint64_t k = *cell + drops_per_page * state.drop_page;
        if (k < state.drop_items.size()) {
            state.selected_drop = state.drop_items[k];
            state.drop_popup_open = true;
        } else {
            state.selected_drop.reset();
            state.drop_popup_open = false;
        }
    }
}

namespace {

bool update_closed(WorldMapState& state, const WorldMapView& view, const ui::FrameInput& input, std::uint32_t w,
                   std::uint32_t h, bool pointer_taken) {
    const ui::SidePanelLayout place = minimap_widget_layout(state, view, w, h);
    if (place.kind == 2 || pointer_taken) return false;
    const UiPoint p = pointer_of(input);
    const bool released = (input.left & ui::kButtonReleased) != 0;
    const UiRect& header = place.title_bar;
    const float hh = header.height;
    if (view.touch_layout && released && view.region_owner_club != 0 &&
        ui::rect_contains_inclusive(xywh(header.left + 0.4f * hh - 8, std::floor(header.top + 0.5f * hh - 7.5f) - 8, 38, 31), p)) {
        const bool fresh = state.owner_badge_tapped_at && view.now - *state.owner_badge_tapped_at < std::chrono::seconds(4);
        if (fresh)
            state.owner_badge_tapped_at.reset();
        else
            state.owner_badge_tapped_at = view.now;
        return true;
    }
    if (ui::rect_contains_inclusive(place.round_button, p)) {
        if (released && view.screenshot_requested) *view.screenshot_requested = true;
        return true;
    }
    const UiRect& t = place.title_button;
    if (ui::rect_contains_inclusive(ltrb(t.left - 4, t.top - 4, t.right + 4, t.bottom + 4), p)) {
        if (released) {
            state.minimap_pressed = false;
            if (view.hud_settings) {
                view.hud_settings->options.mini_map_small = !view.hud_settings->options.mini_map_small;
                settings::save_options_file(*view.hud_settings);
            }
        }
        return true;
    }
    const bool in = ui::rect_contains_inclusive(place.panel, p);
    if (input.left & ui::kButtonPressed) state.minimap_pressed = in;
    if (ui::key_pressed(input, kKeyM)) {
        open_world_map(state, view, static_cast<float>(w), static_cast<float>(h));
        return true;
    }
    if (released) {
        if (in && state.minimap_pressed) {
            open_world_map(state, view, static_cast<float>(w), static_cast<float>(h));
            return true;
        }
        state.minimap_pressed = false;
    }
    return in;
}

void update_open(WorldMapState& state, const WorldMapView& view, net::NetSession& session,
                 const ui::FrameInput& input, std::uint32_t w, std::uint32_t h) {
    const std::vector<std::uint32_t> monsters = world_map_monster_ids(state, view);
    const WorldMapLayout layout =
        world_map_layout(static_cast<float>(w), static_cast<float>(h), monsters.size(), state.panel_shown);
    const UiPoint p = pointer_of(input);
    const bool released = (input.left & ui::kButtonReleased) != 0;
    if (state.drop_popup_open) {
        if (released || ui::key_pressed(input, kKeyEscape)) state.drop_popup_open = false;
        return;
    }
    if (ui::key_pressed(input, kKeyM) || ui::key_pressed(input, kKeyEscape)) {
        close_window(state);
        return;
    }
    if (released) {
        if (ui::rect_contains_inclusive(layout.close_button, p)) {
            close_window(state);
            return;
        }
        if (ui::rect_contains_inclusive(layout.monsters_chip, p)) {
            state.show_monsters = !state.show_monsters;
            return;
        }
        if (ui::rect_contains_inclusive(layout.panel_chip, p)) {
            state.panel_shown = !state.panel_shown;
            return;
        }
    }
    if (world_map_ui_hit(layout, p) && state.drag_state == kDragIdle) {
        handle_world_map_panel_input(state, view, input, layout, monsters);
        return;
    }
    const UiRect& map = layout.map_rect;
    // Pinch: the first two touches down on the map and off the window's controls.
    std::array<UiPoint, 2> pinch{};
    std::size_t touches = 0;
    for (const ui::TouchSlot& t : input.touches) {
        if (touches == 2) break;
        if (!t.active || (t.state & ui::kTouchReleased)) continue;
        const UiPoint tp{static_cast<float>(t.x), static_cast<float>(t.y)};
        if (!ui::rect_contains_inclusive(map, tp) || world_map_ui_hit(layout, tp)) continue;
        pinch[touches++] = tp;
    }
    if (touches == 2) {
        const float d = std::hypot(pinch[0].x - pinch[1].x, pinch[0].y - pinch[1].y);
        if (state.pinch_active && state.pinch_distance > kPinchMinDistance) {
            state.zoom = state.zoom * d / state.pinch_distance;
            clamp_world_map_view(state, map.width, map.height);
        }
        state.pinch_active = 1;
        state.pinch_distance = d;
        state.drag_state = kDragIdle;
        return;
    }
    state.pinch_active = 0;
    if (input.wheel != 0 && ui::rect_contains_inclusive(map, p)) {
        state.zoom *= input.wheel > 0 ? kWheelZoomIn : kWheelZoomOut;
        clamp_world_map_view(state, map.width, map.height);
    }
    const Fractions f = visible_fractions(map.width, map.height, state.zoom);
    bool moved = false;
    float dx = 0, dy = 0;
    if ((input.left & ui::kButtonPressed) && ui::rect_contains_inclusive(map, p)) {
        state.drag_start_cursor = p;
        state.drag_start_centre = state.view_centre;
        state.drag_state = kDragPressed;
    } else {
        if (state.drag_state == kDragIdle) return;
        dx = p.x - state.drag_start_cursor.x;
        dy = p.y - state.drag_start_cursor.y;
        moved = state.drag_state == kDragging || std::abs(dx) + std::abs(dy) > kDragThreshold;
    }
    if ((input.left & (ui::kButtonPressed | ui::kButtonHeld | ui::kButtonMoved)) && moved) {
        state.view_centre = {state.drag_start_centre.u - dx * f.fx / std::max(map.width, 1.0f),
                             state.drag_start_centre.v - dy * f.fy / std::max(map.height, 1.0f)};
        clamp_world_map_view(state, map.width, map.height);
        state.drag_state = kDragging;
    }
    if (!released) return;
    state.drag_state = kDragIdle;
    if (moved || !ui::rect_contains_inclusive(map, p) || !state.minimap) return;
    const MapUv at{state.view_centre.u - f.fx / 2 + f.fx * (p.x - map.left) / std::max(map.width, 1.0f),
                   state.view_centre.v - f.fy / 2 + f.fy * (p.y - map.top) / std::max(map.height, 1.0f)};
    if (!(at.u >= 0 && at.u <= 1 && at.v >= 0 && at.v <= 1)) return;
    state.route_mark_set = 0;
    const math::Vec3 world = map_to_world(*state.minimap, at, view.position.y);
    if (view.user_level >= kGmUserLevel && send_gm_map_move(state, view, session, world.x, world.z)) {
        state.open = false;
        return;
    }
    if (!view.navmesh) return;
    const auto ground = land::navmesh_ground_height(*view.navmesh, world.x, world.y, world.z);
    if (!ground || !view.handoffs.walk_to_point) return;
    if (auto target = view.handoffs.walk_to_point({ground->x, ground->y, ground->z})) {
        state.route_mark_set = 1;
        state.route_mark_uv = at;
        state.route_mark_point = *target;
    }
}

}  // namespace

bool update_world_map_window(WorldMapState& state, const WorldMapView& view, net::NetSession& session,
                             const ui::FrameInput& input, std::uint32_t w, std::uint32_t h, bool pointer_taken) {
    if (!state.open) return update_closed(state, view, input, w, h, pointer_taken);
    update_open(state, view, session, input, w, h);
    return true;
}

// ---- Drawing ----

namespace {

constexpr std::uint32_t kGold = 0xFFD5B479;
constexpr std::uint32_t kPale = 0xFFE9E4D8;
constexpr std::uint32_t kGrey = 0xFFA8ACAC;

void draw_display_tab(ui::UiDrawList& list, const WorldMapState& state, ui::FontCell& fonts, float L, float T, float IW) {
    const std::pair<std::string_view, bool> rows[4] = {{"NPCs and gates", state.show_npcs_and_gates},
                                                        {"Monsters", state.show_monsters},
                                                        {"Ground drops", state.show_ground_drops},
                                                        {"Party members", state.show_party_members}};
    for (int i = 0; i < 4; ++i)
        ui::draw_pill_button(list, fonts, xywh(L + 4, T + kRowPitch * static_cast<float>(i), IW - 8, 31), rows[i].first,
                             rows[i].second);
}

void draw_monsters_tab(ui::UiDrawList& list, const WorldMapState& state, const WorldMapView& view,
                       ui::FontCell& fonts, const WorldMapLayout& layout, float L, float T, float IW) {
    const std::vector<std::uint32_t> ids = world_map_monster_ids(state, view);
    const std::uint64_t skip = state.monster_page * layout.monster_rows;
    for (std::uint64_t k = 0; k < layout.monster_rows && skip + k < ids.size(); ++k) {
        const std::uint32_t id = ids[skip + k];
        const rules::CrowData* c = view.crows ? rules::find_crow_data(*view.crows, id) : nullptr;
        if (!c) continue;
        const float Y = T + kRowPitch * static_cast<float>(k);
        ui::draw_pill_button(list, fonts, xywh(L + 37, Y, IW - 41, 31), ui::ellipsize_text(fonts, 10, c->name, IW - 102),
                             state.selected_monster == id);
        const bool checked = state.checked_monsters.contains(id);
        ui::draw_pill_button(list, fonts, xywh(L + 7, Y + 3, 27, 27), checked ? "\xE2\x9C\x93" : "", checked);
        ui::push_text_top_left(list, fonts, xywh(L + IW - 52, Y + 8, 43, 19), fmt::format("Lv.{}", c->level), 9, kGrey);
    }
    const float list_end = T + kRowPitch * static_cast<float>(layout.monster_rows);
    if (ids.size() > layout.monster_rows) {
        ui::draw_pill_button(list, fonts, xywh(L + 4, list_end, 42, 30), "<", false);
        ui::draw_pill_button(list, fonts, xywh(layout.panel_inner.right - 46, list_end, 42, 30), ">", false);
    }
    const float D = list_end + 55;
    std::string header = "Drops";
    if (state.selected_drop && view.items)
        if (const rules::ItemData* item = rules::find_item_data(*view.items, *state.selected_drop)) header = item->name;
    ui::push_text_top_left(list, fonts, xywh(L + 7, D - 18, IW - 14, 18), header, 10, kGold);
    if (state.drop_items.empty())
        ui::push_text_top_left(list, fonts, xywh(L + 8, D, IW - 16, 40),
                               state.selected_monster ? "No drops listed in client data."
                                                      : "Select a monster to view drops.",
                               10, kGrey);
    const std::uint64_t per_page = layout.drop_columns * layout.drop_rows;
    const float c = layout.drop_cell;
    for (std::uint64_t k = 0; k < per_page && state.drop_page * per_page + k < state.drop_items.size(); ++k) {
        const std::uint32_t id = state.drop_items[state.drop_page * per_page + k];
        const rules::ItemData* item = view.items ? rules::find_item_data(*view.items, id) : nullptr;
        if (!item) continue;
        const UiRect cell = xywh(L + 7 + static_cast<float>(k % layout.drop_columns) * c,
                                 D + static_cast<float>(k / layout.drop_columns) * c, c - 3, c - 3);
        ui::fill_rounded_rect(list, {}, cell, ui::kFullTextureRect, 6, 0xFF0B0F13);
        ui::stroke_rounded_rect(list, cell, 6, 1, state.selected_drop == id ? kGold : 0x30FFFFFF);
        ui::push_item_icon(list, item->icon_sheet, rules::IconCell{item->icon_col, item->icon_row},
                           xywh(cell.left + 3, cell.top + 3, c - 9, c - 9), 0xFFFFFFFF);
    }
    if (state.drop_items.size() > per_page) {
        const float y = D + static_cast<float>(layout.drop_rows) * c + 2;
        ui::draw_pill_button(list, fonts, xywh(L + 4, y, 42, 30), "<", false);
        ui::draw_pill_button(list, fonts, xywh(layout.panel_inner.right - 46, y, 42, 30), ">", false);
    }
}

void draw_drop_popup(ui::UiDrawList& list, const WorldMapState& state, const WorldMapView& view,
                     ui::FontCell& fonts, float W, float H) {
    if (!state.drop_popup_open || !state.selected_drop || !view.handoffs.item_tooltip) return;
    const auto tip = view.handoffs.item_tooltip(*state.selected_drop);
    if (!tip || !tip->measure || !tip->draw) return;
    const UiPoint one = tip->measure(1.0f);
    if (!(one.x > 0) || !(one.y > 0)) return;
    const float s = std::min({(W - 30) / one.x, (H - 65) / one.y, 1.35f});
    const UiPoint size = tip->measure(s);
    ui::push_quad_command(list, ltrb(0, 0, W, H), 0xC0000000);
    const float x = (W - size.x) / 2, y = std::max((H - size.y) / 2, 50.0f);
    ui::push_bordered_rect(list, xywh(x, y, size.x, size.y), 0xE80C0F14, 0xFF3A4250);
    tip->draw(list, x, y, s);
    ui::draw_pill_button(list, fonts, xywh(x, y - 40, size.x, 36), "Item details \xC2\xB7 tap anywhere to close", true);
}

void draw_window(ui::UiDrawList& list, const WorldMapState& state, const WorldMapView& view, ui::FontCell& fonts,
                 float W, float H) {
    const MinimapInfo& info = *state.minimap;
    const std::vector<std::uint32_t> ids = world_map_monster_ids(state, view);
    const WorldMapLayout layout = world_map_layout(W, H, ids.size(), state.panel_shown);
    const UiRect& map = layout.map_rect;
    const UiRect vr = world_map_view_rect(state, map);
    auto to_screen = [&](float u, float v) {
        return UiPoint{(u - vr.left) / vr.width * map.width + map.left, (v - vr.top) / vr.height * map.height + map.top};
    };

    ui::push_quad_command(list, layout.screen, 0xFF0A0D12);
    const float c0u = std::max(vr.left, 0.0f), c0v = std::max(vr.top, 0.0f);
    const float c1u = std::min(vr.right, 1.0f), c1v = std::min(vr.bottom, 1.0f);
    if (c1u > c0u && c1v > c0v) {
        const UiPoint a = to_screen(c0u, c0v), b = to_screen(c1u, c1v);
        const UiRect dest = ltrb(a.x, a.y, b.x, b.y);
        const UiPoint ta = map_to_texture(info, {c0u, c0v}), tb = map_to_texture(info, {c1u, c1v});
        const UiRect tex = ltrb(ta.x, ta.y, tb.x, tb.y);
        if (vr.width <= 1 && vr.height <= 1) {
            ui::push_sprite_quad(list, info.texture, dest, tex, 0xFFFFFFFF);
        } else {
            ui::fill_rounded_rect(list, {}, ltrb(dest.left - 3, dest.top + 2, dest.right + 3, dest.bottom + 8),
                                  ui::kFullTextureRect, 10, 0x70000000);
            ui::fill_rounded_rect(list, info.texture, dest, tex, 8, 0xFFFFFFFF);
        }
    }
    draw_world_map_marks(list, state, view, fonts, map, vr, true);
    ui::fill_vertical_shade(list, ltrb(0, 0, W, 76), 0.92f, 0.0f);
    ui::fill_vertical_shade(list, ltrb(0, H - 46, W, H), 0.0f, 0.8f);

    // Title: shortened at the size it is drawn, so it never overhangs its room.
    {
        const float room = std::max(layout.panel_chip.left - layout.monsters_chip.right - 20, 80.0f);
        const ui::DrawString title = ui::ellipsize_text(fonts, 18, map_title(view), room);
        const float x = std::floor((W - text_width(fonts, 18, title)) / 2);
        ui::push_text_at(list, fonts, 18, x + 1, 9, 0xC0000000, title);
        ui::push_text_at(list, fonts, 18, x, 8, kGold, title);
    }
    {
        const ui::DrawString coords = map_coordinate_text(info, view.position.x, view.position.z);
        const float w = text_width(fonts, 10, coords);
        const float x = std::floor((W - w) / 2 - 10);
        ui::fill_rounded_rect(list, {}, ltrb(x, 33, x + w + 20, 51), ui::kFullTextureRect, 9, 0xB0101318);
        ui::push_text_at(list, fonts, 10, x + 10, 36, kPale, coords);
    }
    auto chip = [&](const UiRect& r, bool on, std::string_view on_text, std::string_view off_text) {
        ui::draw_toggle_chip(list, r, on);
        ui::push_text_top_left(list, fonts, xywh(r.left + 14, r.top + 10, r.width - 20, 18), on ? on_text : off_text, 10,
                               on ? kGold : kPale);
    };
    chip(layout.monsters_chip, state.show_monsters, "Monsters: on", "Monsters: off");
    chip(layout.panel_chip, state.panel_shown, "Hide list", "Monsters & drops");
    {
        const UiRect& b = layout.close_button;
        const float cx = b.left + b.width / 2, cy = b.top + b.height / 2, r = b.width / 2;
        ui::push_circle_segments(list, {}, cx, cy + 1.5f, r, std::nullopt, 0x50000000);
        ui::push_circle_segments(list, {}, cx, cy, r, std::nullopt, 0xE0141920);
        ui::append_arc_points(list, cx, cy, r, 1, 0x40FFFFFF);
        ui::push_sprite_quad(list, "@field-actions.png", ltrb(cx - 10, cy - 10, cx + 10, cy + 10),
                             ltrb(0.798246f, 0.035088f, 0.964115f, 0.200957f), kGold);
    }
    if (layout.panel_shown) {
        const UiRect& P = layout.panel;
        ui::fill_rounded_rect(list, {}, xywh(P.left - 1, P.top + 3, P.width + 2, P.height + 2), ui::kFullTextureRect, 13,
                              0x60000000);
        ui::fill_rounded_rect(list, {}, P, ui::kFullTextureRect, 12, 0xEE10141A);
        ui::stroke_rounded_rect(list, P, 12, 1, 0x2EFFFFFF);
        const UiRect& in = layout.panel_inner;
        ui::draw_pill_button(list, fonts, xywh(in.left, in.top, in.width / 2, 33), "Display", state.panel_tab == 0);
        ui::draw_pill_button(list, fonts, xywh(in.left + in.width / 2, in.top, in.width / 2, 33), "Monsters",
                             state.panel_tab == 1);
        const float T = in.top + 39;
        if (state.panel_tab == 1)
            draw_monsters_tab(list, state, view, fonts, layout, in.left, T, in.width);
        else
            draw_display_tab(list, state, fonts, in.left, T, in.width);
    }
    {
        const std::string_view hint = view.touch_layout || W < 500
                                          ? "Pinch to zoom  \xC2\xB7  Drag to pan  \xC2\xB7  Tap to move"
                                          : "Scroll to zoom  \xC2\xB7  Drag to pan  \xC2\xB7  Click to move";
        const float pw = text_width(fonts, 9, hint) + 24;
        const float A = layout.panel_shown && layout.panel.top < 100 ? layout.panel.left : W;
        const float x = std::floor(std::max((A - pw) / 2, 8.0f)), y = H - 30;
        ui::fill_rounded_rect(list, {}, ltrb(x, y, x + pw, y + 22), ui::kFullTextureRect, 11, 0xA8101318);
        ui::push_text_at(list, fonts, 9, x + 12, y + 5, kGrey, std::string(hint));
    }
    draw_drop_popup(list, state, view, fonts, W, H);
}

}  // namespace

ui::UiDrawList draw_world_map_window(const WorldMapState& state, const WorldMapView& view, ui::FontCell& fonts,
                                     std::uint32_t w, std::uint32_t h, UiPoint pointer) {
    ui::UiDrawList list;
    if (!state.minimap) return list;
    if (state.open)
        draw_window(list, state, view, fonts, static_cast<float>(w), static_cast<float>(h));
    else
        draw_minimap_widget(list, state, view, fonts, w, h, pointer);
    return list;
}

}  // namespace vanto::worldmap
