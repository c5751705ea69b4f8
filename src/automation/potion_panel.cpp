#include "automation/potion_panel.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "automation/window_frame.hpp"
#include "game/auto_potion.hpp"
#include "game/state_lookups.hpp"
#include "hud/hud_panel.hpp"
#include "settings/auto_settings.hpp"
#include "ui/font.hpp"
#include "ui/ui_icons.hpp"
#include "ui/ui_shapes.hpp"
#include "ui/window_text.hpp"
#include "platform/stable_sort.hpp"

namespace vanto::automation {

namespace potion_panel_detail {

constexpr std::uint32_t kGold = 0xFFD5B479;
constexpr std::uint32_t kPale = 0xFFE9E4D8;
constexpr std::uint32_t kGrey = 0xFF9A9A9A;
constexpr std::uint32_t kOffIcon = 0xFF9A9A9A;
constexpr std::uint32_t kOnText = 0xFF9CE870;
constexpr std::array<std::uint32_t, 3> kBarColours{0xFFE04B42, 0xFF4A8CE8, 0xFF5CC866};
constexpr std::array<std::string_view, 3> kBarNames{"HP", "MP", "SP"};
constexpr std::string_view kSlots = "@inventory-slots.png";
constexpr float kPanelWidth = 404;
constexpr float kPanelHeight = 312;
constexpr std::uint32_t kMinText = 8;
constexpr std::uint32_t kMaxText = 22;

std::uint32_t text_size(float design, float scale) {
    return std::clamp(static_cast<std::uint32_t>(std::max(0.0f, std::round(design * scale))), kMinText, kMaxText);
}

// Hidden under these windows: the button and the window alike.
bool hidden(const PotionView& view, bool window_open) {
    if (!view.gate) return false;
    using E = ui::GateEntry;
    const ui::InputGate& g = *view.gate;
    if (g.is_open(E::hud_layout_editor) || g.is_open(E::skill) || g.is_open(E::settings)) return true;
    return !window_open && (g.is_open(E::bag) || g.is_open(E::character) || g.is_open(E::auto_hunt));
}

bool inside(const ui::UiRect& r, float x, float y) { return ui::rect_contains_inclusive(r, x, y); }

std::uint32_t own_percent(const game::GameState& state, std::size_t bar) {
    const auto& pts = state.player_state.points;
    const std::uint64_t current = pts[2 * bar];
    const std::uint64_t max = pts[2 * bar + 1];
    return max == 0 ? 0 : static_cast<std::uint32_t>(current * 100 / max);
}

void save(game::GameState& state) {
    settings::save_auto_potion_settings(state.settings.auto_potion.save_target(), state.settings.auto_potion.settings);
}

bool update_button(game::GameState& state, PotionPanelState& panel, const PotionView& view,
                   const ui::FrameInput& in, std::uint32_t w, std::uint32_t h) {
    const float x = static_cast<float>(in.cursor[0]);
    const float y = static_cast<float>(in.cursor[1]);
    if (view.gate && ui::is_world_input_blocked(*view.gate, x, y, w, h)) {
        panel.press_captured = false;
        return false;
    }
    const bool press = ui::button_pressed(in.left);
    const bool release = ui::button_released(in.left);
    const PotionButtonPlace b = auto_potion_button_rect(view, w, h);
    if (std::hypot(x - b.cx, y - b.cy) <= kPotionHitRadius * b.r) {
        if (press) {
            panel.press_captured = true;
            return true;
        }
        if (release && panel.press_captured) {
            panel.press_captured = false;
            panel.window_open = true;
            return true;
        }
        return false;
    }
    if (view.touch && y >= b.cy - b.r && x >= b.cx && x <= b.cx + kPotionLabelStrip * b.r) {
        const bool inside = y <= b.cy + b.r;
        if (press && inside) {
            panel.press_captured = true;
            return true;
        }
        if (release && panel.press_captured) {
            panel.press_captured = false;
            if (inside) panel.window_open = true;
            return true;
        }
        return false;
    }
    if (release && panel.press_captured) {
        panel.press_captured = false;
        return true;
    }
    return false;
}

bool update_window(game::GameState& state, PotionPanelState& panel, const PotionView& view,
                   const ui::FrameInput& in, std::uint32_t w, std::uint32_t h) {
    const PotionWindowLayout l = auto_potion_window_layout(w, h, view.touch);
    if (ui::key_pressed(in, kEscapeScanCode)) {
        panel.window_open = false;
        return true;
    }
    const float x = static_cast<float>(in.cursor[0]);
    const float y = static_cast<float>(in.cursor[1]);
    settings::AutoPotionSettings& s = state.settings.auto_potion.settings;
    if (ui::button_released(in.left)) {
        if (inside(l.close, x, y) || (!inside(l.panel, x, y) && panel.press_captured)) {
            panel.window_open = false;
            panel.press_captured = false;
            return true;
        }
        if (inside(l.toggle, x, y)) {
            s.on = !s.on;
            save(state);
        } else {
            for (std::uint8_t bar = 0; bar < l.rows.size(); ++bar) {
                const PotionWindowRow& row = l.rows[bar];
                std::uint8_t& mark = s.marks[bar];
                if (inside(row.minus, x, y)) {
                    mark = mark < kPotionMarkStep ? 0 : static_cast<std::uint8_t>(mark - kPotionMarkStep);
                } else if (inside(row.plus, x, y)) {
                    mark = std::min<std::uint8_t>(static_cast<std::uint8_t>(mark + kPotionMarkStep),
                                                  settings::kMaxPotionMark);
                } else if (inside(row.potion, x, y)) {
                    s.items[bar] = next_potion_choice(state, bar, s.items[bar]);
                } else {
                    continue;
                }
                save(state);
                break;
            }
        }
        panel.press_captured = false;
    }
    if (ui::button_pressed(in.left)) panel.press_captured = !inside(l.panel, x, y);
    return true;
}

void draw_button(const game::GameState& state, const PotionView& view, ui::FontCell* fonts,
                 std::array<std::int32_t, 2> cursor, ui::UiDrawList& list, std::uint32_t w, std::uint32_t h) {
    const bool on = state.settings.auto_potion.settings.on;
    const PotionButtonPlace b = auto_potion_button_rect(view, w, h);
    const std::uint32_t icon_colour = on ? 0xFFFFFFFFu : kOffIcon;
    if (view.touch) {
        ui::push_sprite_quad(list, "@auto-potion.png", ui::UiRect::from_xywh(b.cx - b.r, b.cy - b.r, 2 * b.r, 2 * b.r),
                             ui::UiRect::from_xywh(0, 0, 1, 1), icon_colour);
        if (on) ui::push_ring(list, b.cx, b.cy, b.r + 1.5f, 2.2f, kGold);
        if (!fonts) return;
        ui::draw_potion_text(list, *fonts, 9, b.cx + b.r + 6, b.cy - 7, on ? kGold : kPale, "AUTO POTION", false);
        ui::draw_potion_text(list, *fonts, 9, b.cx + b.r + 6, b.cy + 8, on ? kOnText : kGrey, on ? "ON" : "OFF",
                             false);
        return;
    }
    const ui::UiRect r = ui::UiRect::from_xywh(b.cx - b.r, b.cy - b.r, 2 * b.r, 2 * b.r);
    ui::draw_slot_atlas_cell(list, 0, r, 0xFFFFFFFF);
    if (on)
        ui::draw_slot_atlas_cell(list, 8, r, 0xFFFFFFFF);
    else if (inside(r, static_cast<float>(cursor[0]), static_cast<float>(cursor[1])))
        ui::draw_slot_atlas_cell(list, 9, r, 0xFFFFFFFF);
    const float side = 1.56f * b.r;
    ui::push_sprite_quad(list, "@auto-potion.png", ui::UiRect::from_xywh(b.cx - side / 2, b.cy - side / 2, side, side),
                         ui::UiRect::from_xywh(0, 0, 1, 1), icon_colour);
    if (fonts)
        ui::draw_potion_text(list, *fonts, 8, b.cx, b.cy + b.r + 7, on ? kGold : 0xFFF0F0F0, "POTION", true);
}

void draw_window(const game::GameState& state, const PotionView& view, ui::FontCell* fonts, ui::UiDrawList& list,
                 std::uint32_t w, std::uint32_t h) {
    const PotionWindowLayout l = auto_potion_window_layout(w, h, view.touch);
    const float s = l.scale;
    const settings::AutoPotionSettings& cfg = state.settings.auto_potion.settings;
    ui::push_quad_command(list, ui::UiRect::from_xywh(0, 0, static_cast<float>(w), static_cast<float>(h)), 0xA0000000);
    const ui::UiRect shadow = ui::UiRect::from_xywh(l.panel.left + 5, l.panel.top + 7, l.panel.width, l.panel.height);
    ui::push_quad_command(list, shadow, 0x6A000000);
    ui::push_quad_command(list, l.panel, 0xFF070708);
    ui::draw_frame_panel(list, l.panel, 42 * s, 8);
    const auto text = [&](float design, float x, float y, std::uint32_t colour, std::string_view t, bool centre) {
        if (fonts) ui::draw_potion_text(list, *fonts, text_size(design, s), x, y, colour, t, centre);
    };
    const auto centre_x = [](const ui::UiRect& r) { return r.left + r.width / 2; };
    const auto centre_y = [](const ui::UiRect& r) { return r.top + r.height / 2; };
    text(15, l.panel.left + 18 * s, l.panel.top + 21 * s, 0xFFFFFFFF, "Auto Potion", false);
    const float q = std::floor(0.85f * l.close.height);
    ui::push_sprite_quad(list, "@inventory-icons.png",
                         ui::UiRect::from_xywh(centre_x(l.close) - q / 2, centre_y(l.close) - q / 2, q, q),
                         ui::ltrb(0, 1.0f / 3, 0.125f, 2.0f / 3), 0xFFE0E0E0);
    ui::push_sprite_quad(list, kSlots, l.toggle, cfg.on ? ui::ltrb(0.5f, 0.5f, 0.75f, 0.75f) : ui::ltrb(0.75f, 0.5f, 1, 0.75f),
                         0xFFFFFFFF);
    ui::push_quad_command(list, ui::ltrb(l.toggle.left + 3, l.toggle.top + 2, l.toggle.right - 3, l.toggle.top + 5),
                          cfg.on ? 0xFF4CC850 : 0xFF6A6E72);
    text(13, centre_x(l.toggle), centre_y(l.toggle), cfg.on ? 0xFFB8F080 : kPale,
         cfg.on ? "ON  -  drinking automatically" : "OFF  -  tap to turn on", true);
    for (std::uint8_t bar = 0; bar < l.rows.size(); ++bar) {
        const PotionWindowRow& row = l.rows[bar];
        ui::push_bordered_rect(list, row.icon, 0xFF0B0C0E, kBarColours[bar]);
        text(14, centre_x(row.icon), row.icon.top + 0.36f * row.icon.height, kBarColours[bar], kBarNames[bar], true);
        text(9, centre_x(row.icon), row.icon.top + 0.74f * row.icon.height, kPale,
             fmt::format("{}%", own_percent(state, bar)), true);
        for (const auto& [rect, caption] : {std::pair{row.minus, "-"}, std::pair{row.plus, "+"}}) {
            ui::push_sprite_quad(list, kSlots, rect, ui::ltrb(0.75f, 0.5f, 1, 0.75f), 0xFFFFFFFF);
            text(15, centre_x(rect), centre_y(rect), kPale, caption, true);
        }
        ui::push_sprite_quad(list, kSlots, row.mark, ui::ltrb(0.75f, 0.75f, 1, 1), 0xFFFFFFFF);
        if (cfg.marks[bar] == 0)
            text(13, centre_x(row.mark), centre_y(row.mark), 0xFF8A8A8A, "Off", true);
        else
            text(13, centre_x(row.mark), centre_y(row.mark), kGold, fmt::format("< {}%", cfg.marks[bar]), true);
        ui::push_sprite_quad(list, kSlots, row.potion, ui::ltrb(0, 0, 0.25f, 0.25f), 0xFFFFFFFF);
        std::optional<std::uint32_t> shown;
        if (cfg.items[bar] != settings::kNoPotionItem)
            shown = cfg.items[bar];
        else if (const auto chosen = game::choose_bag_potion(state, bar, game::kAnyPotion))
            shown = chosen->item_id;
        const float side = row.potion.height - 8 * s;
        const ui::UiRect icon = ui::UiRect::from_xywh(row.potion.left + 4 * s, row.potion.top + 4 * s, side, side);
        if (shown) {
            if (const rules::ItemData* d = game::item_data_of(state, *shown)) {
                std::uint32_t total = 0;
                for (const net::ItemRecord& r : state.inventory.bag)
                    if (!r.empty() && r.item_id == *shown) total += std::max<std::uint32_t>(r.count, 1);
                ui::push_item_icon(list, d->icon_sheet, rules::IconCell{d->icon_col, d->icon_row}, icon,
                                   total != 0 ? 0xFFFFFFFFu : 0x77999999u);
                if (fonts)
                    ui::draw_potion_text(list, *fonts, text_size(9, s), icon.left + 2, icon.bottom - 6 * s,
                                         0xFFFFFFFF, fmt::format("{}", total), false);
            }
        }
        const bool chosen = cfg.items[bar] != settings::kNoPotionItem;
        text(10, icon.right + 6 * s, row.potion.top + 0.32f * row.potion.height, chosen ? kGold : 0xFF9CE8C8,
             chosen ? "Chosen" : "Auto", false);
        text(8, icon.right + 6 * s, row.potion.top + 0.68f * row.potion.height, kGrey,
             shown ? "tap to change" : "none in bag", false);
    }
    text(9, centre_x(l.panel), l.panel.bottom - 14 * s, kGrey, "Drinks from your bag when a bar drops under its mark",
         true);
}

}  // namespace potion_panel_detail

PotionButtonPlace auto_potion_button_rect(const PotionView& view, std::uint32_t w, std::uint32_t h) {
    if (view.touch) {
        const hud::PartyDisplayPlace party = view.party.value_or(hud::PartyDisplayPlace{});
        const float s = party.scale;
        const float r = std::max(15 * s * 0.95f, 16.0f);
        const ui::UiRect def = ui::UiRect::from_xywh(205 * s + party.x + 2, party.y + 15 * s + 6, 2 * r, 2 * r);
        const ui::UiRect placed =
            view.layout ? hud::layout_hud_panel(*view.layout, kAutoPotionElement, def, w, h, false) : def;
        return {placed.left + placed.width / 2, placed.top + placed.height / 2, placed.width / 2, false};
    }
    const bool wide = w >= 1280;
    const float c = wide ? 36.0f : 33.0f;
    const float d = c - 2;
    const float e = std::clamp(static_cast<float>(w) - 6 * c - 5, 0.0f, 205.0f);
    return {5 * c + e + 4 * d + 18, 4 + d / 2, d / 2, wide};
}

PotionWindowLayout auto_potion_window_layout(std::uint32_t w, std::uint32_t h, bool touch) {
    using namespace potion_panel_detail;
    const WindowFrame frame = centred_window({kPanelWidth, kPanelHeight, 0.94f, 0.92f, 1.5f}, w, h, touch);
    const auto at = [&](float x, float y, float bw, float bh) { return frame.at(x, y, bw, bh); };
    PotionWindowLayout l;
    l.scale = frame.scale;
    l.panel = at(0, 0, kPanelWidth, kPanelHeight);
    l.close = at(360, 8, 36, 32);
    l.toggle = at(16, 48, 372, 44);
    for (std::size_t r = 0; r < l.rows.size(); ++r) {
        const float y = 104 + 62 * static_cast<float>(r);
        l.rows[r] = {at(16, y, 52, 52), at(76, y + 8, 40, 38), at(120, y + 8, 72, 38), at(196, y + 8, 40, 38),
                     at(250, y, 138, 52)};
    }
    return l;
}

std::uint32_t next_potion_choice(const game::GameState& state, std::uint8_t bar, std::uint32_t current) {
    struct Candidate {
        std::uint32_t item;
        std::uint16_t heal;
    };
    std::vector<Candidate> candidates;
    for (const net::ItemRecord& r : state.inventory.bag) {
        if (r.empty() || r.count == 0) continue;
        const rules::ItemData* d = game::item_data_of(state, r.item_id);
        if (!d || d->item_type != game::kPotionItemType || !d->has_potion || !game::potion_restores(d->potion_kind, bar))
            continue;
        if (d->required_level > state.player_state.level) continue;
        if (std::ranges::any_of(candidates, [&](const Candidate& c) { return c.item == r.item_id; })) continue;
        candidates.push_back({r.item_id, d->potion_amount});
    }
    platform::stable_sort(candidates, [](const Candidate& a, const Candidate& b) { return a.heal > b.heal; });
    if (candidates.empty()) return settings::kNoPotionItem;
    if (current == settings::kNoPotionItem) return candidates.front().item;
    const auto it = std::ranges::find_if(candidates, [&](const Candidate& c) { return c.item == current; });
    if (it == candidates.end() || it + 1 == candidates.end()) return settings::kNoPotionItem;
    return (it + 1)->item;
}

bool update_auto_potion_panel(game::GameState& state, PotionPanelState& panel, const PotionView& view,
                              const ui::FrameInput& in, std::uint32_t w, std::uint32_t h) {
    using namespace potion_panel_detail;
    return panel.window_open ? update_window(state, panel, view, in, w, h)
                             : update_button(state, panel, view, in, w, h);
}

void draw_auto_potion_window(const game::GameState& state, const PotionPanelState& panel, const PotionView& view,
                             ui::FontCell* fonts, std::array<std::int32_t, 2> cursor, ui::UiDrawList& list,
                             std::uint32_t w, std::uint32_t h) {
    using namespace potion_panel_detail;
    if (hidden(view, panel.window_open)) return;
    if (panel.window_open)
        draw_window(state, view, fonts, list, w, h);
    else
        draw_button(state, view, fonts, cursor, list, w, h);
}

}  // namespace vanto::automation
