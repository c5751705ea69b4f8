#include "hud/buff_ui.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iterator>
#include <span>
#include <string_view>

#include "hud/client.hpp"
#include "hud/key_input.hpp"
#include "hud/status_icons.hpp"
#include "ui/cfg.hpp"
#include "ui/input_gate.hpp"
#include "ui/ui_text_fit.hpp"

namespace vanto::hud {

namespace buff_detail {

constexpr std::uint32_t kConfirmPoints = 12;
constexpr std::uint32_t kLabelPoints = 9;
constexpr std::uint32_t kTooltipPoints = 11;
constexpr std::uint32_t kRemainingPoints = 10;
constexpr std::size_t kOblivionLines = 4;
constexpr std::size_t kRemovalLines = 3;
constexpr float kPremiumBoxHeight = 79.0f;

std::int64_t unix_seconds(platform::WallClock::time_point t) {
    return static_cast<std::int64_t>(std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count());
}
double since(platform::SteadyClock::time_point from, platform::SteadyClock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

std::uint8_t button_at(const ConfirmLayout& l, float x, float y) {
    if (ui::rect_contains_inclusive(l.yes, x, y)) return kConfirmYes;
    if (ui::rect_contains_inclusive(l.no, x, y)) return kConfirmNo;
    return kConfirmNone;
}

void close_oblivion(BuffHudState& s) {
    s.oblivion = 0;
    s.pressed = kConfirmNone;
}
void close_removal(BuffHudState& s) {
    s.removal_open = 0;
    s.pressed = kConfirmNone;
}

// The press and release of a confirm's buttons: the button a release acts
// on, or kConfirmNone.
std::uint8_t confirm_click(BuffHudState& s, const ui::FrameInput& in, const ConfirmLayout& l) {
    const float x = static_cast<float>(in.cursor[0]), y = static_cast<float>(in.cursor[1]);
    if (ui::button_pressed(in.left)) s.pressed = button_at(l, x, y);
    if (!ui::button_released(in.left)) return kConfirmNone;
    const std::uint8_t was = s.pressed;
    s.pressed = kConfirmNone;
    if (was != kConfirmNone && button_at(l, x, y) == was) return was;
    return kConfirmNone;
}

ui::TextSize measure(ui::FontCell& fonts, std::size_t st, std::string_view text) {
    auto held = fonts.hold();
    return ui::measure_ui_text(*held, st, text);
}

void tooltip(ui::UiDrawList& list, ui::FontCell& fonts, std::string_view text, ui::UiPoint anchor, std::uint32_t w,
             std::uint32_t h) {
    const std::size_t st = ui::game_text_style(fonts, kTooltipPoints);
    const ui::TextSize ts = measure(fonts, st, text);
    const float sw = static_cast<float>(ts.width) + 12.0f, sh = static_cast<float>(ts.height) + 8.0f;
    float x = anchor.x, y = anchor.y;
    const float max_x = static_cast<float>(w) - sw - kTooltipMargin, max_y = static_cast<float>(h) - sh - kTooltipMargin;
    if (!std::isnan(max_x)) x = std::min(x, max_x);
    if (!std::isnan(max_y)) y = std::min(y, max_y);
    x = std::max(x, kTooltipMargin);
    y = std::max(y, kTooltipMargin);
    ui::push_bordered_rect(list, ui::UiRect::from_xywh(x, y, sw, sh), 0xE0000000u, 0xFF5A5A5Au);
    list.push_back(ui::TextCmd{ui::DrawString(text), st, x + 6.0f, y + 4.0f, 0xFFADFF2Fu});
}

// Screen dim, the box and its wrapped text; gives the number of lines and the
// height of a line.
std::size_t confirm_frame(ui::UiDrawList& list, ui::FontCell& fonts, const ConfirmLayout& l, std::uint32_t w,
                          std::uint32_t h, std::string_view text, std::size_t max_lines, float& line_h) {
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    ui::push_quad_command(list, ui::UiRect{0, W, 0, H, W, H}, 0x80000000u);
    ui::push_sprite_quad(list, "@field-npc.png", l.box, ui::UiRect{0, 1, 0, 1, 1, 1}, 0xFFFFFFFFu);
    ui::push_bordered_rect(list, l.box, 0xE0101316u, 0xFFD5B479u);
    const std::size_t st = ui::game_text_style(fonts, kConfirmPoints);
    const std::vector<std::string> lines = ui::wrap_words(fonts, st, text, l.box.width - 32.0f);
    line_h = static_cast<float>(measure(fonts, st, "Ag").height);
    const std::size_t n = std::min(lines.size(), max_lines);
    for (std::size_t k = 0; k < n; ++k) {
        const float lw = static_cast<float>(measure(fonts, st, lines[k]).width);
        list.push_back(ui::TextCmd{lines[k], st, std::floor(l.box.left + (l.box.width - lw) / 2.0f),
                                   l.box.top + 18.0f + static_cast<float>(k) * (line_h + 4.0f), 0xFFE9E4D8u});
    }
    return n;
}

void confirm_buttons(ui::UiDrawList& list, ui::FontCell& fonts, const ConfirmLayout& l, std::uint8_t pressed_button,
                     std::optional<ui::UiPoint> hover) {
    const std::size_t st = ui::game_text_style(fonts, kConfirmPoints);
    const auto button = [&](const ui::UiRect& r, std::uint8_t which, std::string_view label, std::uint32_t border,
                            std::uint32_t text_colour) {
        std::uint32_t fill = 0xFF262019u;
        if (pressed_button == which) fill = 0xFF4A3D24u;
        else if (hover && ui::rect_contains_inclusive(r, hover->x, hover->y)) fill = 0xFF3A3123u;
        ui::push_bordered_rect(list, r, fill, border);
        const ui::TextSize ts = measure(fonts, st, label);
        list.push_back(ui::TextCmd{ui::DrawString(label), st, std::floor(r.left + (r.width - static_cast<float>(ts.width)) / 2.0f),
                                   std::floor(r.top + (kConfirmButtonHeight - static_cast<float>(ts.height)) / 2.0f),
                                   text_colour});
    };
    button(l.yes, kConfirmYes, "Yes", 0xFFD5B479u, 0xFFD5B479u);
    button(l.no, kConfirmNo, "No", 0xFF514532u, 0xFFE9E4D8u);
}

}  // namespace buff_detail

std::string format_multiplier(float value) {
    std::string s = fmt::format("{:.2f}", value);
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    return "x" + s;
}

std::string format_clock_seconds(std::int32_t seconds) {
    const std::int64_t t = std::max<std::int64_t>(seconds, 0);
    if (seconds <= 3599) return fmt::format("{}:{:02}", t / 60, t % 60);
    return fmt::format("{}:{:02}:{:02}", t / 3600, t / 60 % 60, t % 60);
}

namespace buff_detail {

struct SpeedRow {
    StatusKind kind;
    const char* name;
    std::uint32_t bit;
    std::uint16_t ServerEvents::*bonus;
};
constexpr SpeedRow kSpeedRows[] = {
    {StatusKind::move_speed, "Move Speed", 1u, &ServerEvents::move_bonus},
    {StatusKind::attack_speed, "Attack Speed", 2u, &ServerEvents::attack_speed_bonus},
    {StatusKind::attack, "Attack", 4u, &ServerEvents::attack_bonus},
};

bool power_hour_shown(const ServerEvents& e) { return e.power_hour.present != 0 && e.power_hour.schedule == 1; }

}  // namespace buff_detail

std::size_t status_entry_count(const ServerEvents& e) {
    std::size_t n = (e.exp_rate > 0.0f) + (e.item_rate > 0.0f) + (e.gold_rate > 0.0f);
    n += buff_detail::power_hour_shown(e) ? 1 : 0;
    for (const auto& row : buff_detail::kSpeedRows) n += (e.speed_mask & row.bit) != 0 ? 1 : 0;
    return n;
}

std::size_t collect_status_entries_into(const ServerEvents& e, std::vector<StatusEntry>& out) {
    std::size_t n = 0;
    const auto next = [&](StatusKind kind, bool upcoming) -> StatusEntry& {
        if (out.size() <= n) out.emplace_back();
        StatusEntry& entry = out[n++];
        entry.short_text.clear();
        entry.long_text.clear();
        entry.kind = kind;
        entry.upcoming = upcoming;
        return entry;
    };
    const auto rate = [&](float m, const char* name, StatusKind kind) {
        if (!(m > 0.0f)) return;
        StatusEntry& entry = next(kind, false);
        entry.short_text += format_multiplier(m);
        fmt::format_to(std::back_inserter(entry.long_text), "{}  {}", name, entry.short_text);
    };
    rate(e.exp_rate, "EXP Event", StatusKind::exp_event);
    rate(e.item_rate, "Item Drop Event", StatusKind::item_drop);
    rate(e.gold_rate, "Gold Drop Event", StatusKind::gold_drop);
    if (buff_detail::power_hour_shown(e)) {
        const PowerHour& p = e.power_hour;
        if (p.active != 0) {
            StatusEntry& entry = next(StatusKind::power_hour, false);
            entry.short_text += format_clock_seconds(p.left);
            auto to = std::back_inserter(entry.long_text);
            fmt::format_to(to, "Power Hour  {} left", entry.short_text);
            if (p.exp_rate > 0.0f) fmt::format_to(to, "  EXP {}", format_multiplier(p.exp_rate));
            if (p.drop_rate > 0.0f) fmt::format_to(to, "  Drop {}", format_multiplier(p.drop_rate));
        } else {
            StatusEntry& entry = next(StatusKind::power_hour, true);
            entry.short_text += format_clock_seconds(p.until_start);
            fmt::format_to(std::back_inserter(entry.long_text), "Power Hour starts in {}", entry.short_text);
        }
    }
    for (const auto& row : buff_detail::kSpeedRows) {
        if ((e.speed_mask & row.bit) == 0) continue;
        const std::uint16_t bonus = e.*row.bonus;
        StatusEntry& entry = next(row.kind, false);
        fmt::format_to(std::back_inserter(entry.short_text), "+{}%", bonus);
        fmt::format_to(std::back_inserter(entry.long_text), "{} Event  +{}%", row.name, bonus);
    }
    return n;
}

ConfirmLayout confirm_layout(std::uint32_t w, std::uint32_t h) {
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    const float bw = std::min(W - 24.0f, kConfirmMaxWidth);
    const float x0 = std::floor((W - bw) / 2.0f), y0 = std::floor((H - kConfirmHeight) / 2.0f);
    const float b = std::min((bw - 48.0f) / 2.0f, 140.0f);
    const float c = x0 + bw / 2.0f;
    const float yb = y0 + kConfirmHeight - 52.0f;
    ConfirmLayout l;
    l.box = ui::UiRect::from_xywh(x0, y0, bw, kConfirmHeight);
    l.yes = ui::UiRect{c - b - 8.0f, c - 8.0f, yb, yb + kConfirmButtonHeight, b, kConfirmButtonHeight};
    l.no = ui::UiRect{c + 8.0f, c + 8.0f + b, yb, yb + kConfirmButtonHeight, b, kConfirmButtonHeight};
    return l;
}

void request_effect_removal(const InfoView& view, const BuffRequests* requests, std::uint16_t slot,
                            std::uint32_t skill_id) {
    if (!view.effects || !view.skills) return;
    const auto it = view.effects->find(slot);
    if (it == view.effects->end() || it->second.skill_id != skill_id) return;
    const rules::SkillData* skill = rules::find_skill_data(*view.skills, skill_id);
    if (!skill || skill->removal_lock == 1) return;
    if (!requests || !requests->u32) return;
    if (slot < kFirstGroup1Slot) requests->u32(kEffectRemovalType, slot);
    else if (slot < kFirstGroup2Slot) requests->u32(kBuffRemovalType, static_cast<std::uint32_t>(slot - kFirstGroup1Slot));
}

std::optional<std::string> effect_slot_skill_name(const InfoView& view, std::uint16_t slot) {
    if (!view.effects || !view.skills) return std::nullopt;
    const auto it = view.effects->find(slot);
    if (it == view.effects->end()) return std::nullopt;
    const rules::SkillData* skill = rules::find_skill_data(*view.skills, it->second.skill_id);
    if (!skill) return std::nullopt;
    return skill->name;
}

bool handle_buff_hud_input(BuffHudContext& ctx, const ui::FrameInput& in, std::uint32_t w, std::uint32_t h) {
    using namespace buff_detail;
    BuffHudState& s = ctx.state;
    s.cursor = {static_cast<float>(in.cursor[0]), static_cast<float>(in.cursor[1])};
    s.touch_active = std::any_of(in.touches.begin(), in.touches.end(), [](const ui::TouchSlot& t) { return t.active; });
    const ConfirmLayout l = confirm_layout(w, h);
    if (s.oblivion == 1) {
        const auto [x, y] = s.oblivion_cell;
        const auto use = [&] {
            close_oblivion(s);
            if (ctx.requests && ctx.requests->u16_pair) ctx.requests->u16_pair(kOblivionUseType, x, y);
        };
        if (!ctx.bag_item_at || !ctx.bag_item_at(x, y)) {
            close_oblivion(s);
            return true;
        }
        if (ui::key_pressed(in, platform::kKeyEscape)) {
            close_oblivion(s);
            return true;
        }
        if (ui::key_pressed(in, platform::kKeyReturn)) {
            use();
            return true;
        }
        const std::uint8_t acted = confirm_click(s, in, l);
        if (acted == kConfirmYes) use();
        else if (acted == kConfirmNo) close_oblivion(s);
        return true;
    }
    if (s.removal_open != 0) {
        const std::uint16_t slot = s.removal_slot;
        const std::uint32_t skill = s.removal_skill;
        const auto it = ctx.view.effects ? ctx.view.effects->find(slot) : EffectMap::const_iterator{};
        if (!ctx.view.effects || it == ctx.view.effects->end() || it->second.skill_id != skill) {
            close_removal(s);
            return true;
        }
        const auto remove = [&] {
            close_removal(s);
            request_effect_removal(ctx.view, ctx.requests, slot, skill);
        };
        if (ui::key_pressed(in, platform::kKeyEscape)) {
            close_removal(s);
            return true;
        }
        if (ui::key_pressed(in, platform::kKeyReturn)) {
            remove();
            return true;
        }
        const std::uint8_t acted = confirm_click(s, in, l);
        if (acted == kConfirmYes) remove();
        else if (acted == kConfirmNo) close_removal(s);
        return true;
    }
    return false;
}

bool handle_buff_hud_tap(BuffHudContext& ctx, const ui::FrameInput& input, std::uint32_t w, std::uint32_t h) {
    const ui::FrameInput in = select_active_pointer(input);
    if (!ui::button_pressed(in.left)) return false;
    const float x = static_cast<float>(in.cursor[0]), y = static_cast<float>(in.cursor[1]);
    if (ctx.view.gate && ui::is_world_input_blocked(*ctx.view.gate, x, y, w, h)) return false;
    BuffHudState& s = ctx.state;
    if (const auto badge = premium_badge_rect(ctx.view, w, h, ctx.grid); badge && ui::rect_contains_inclusive(*badge, x, y)) {
        s.premium_tap = ctx.view.now;
        return true;
    }
    s.premium_tap.reset();
    for (const EffectIconCell& cell : layout_effect_icons(ctx.view, w, h, ctx.grid)) {
        if (!ui::rect_contains_inclusive(cell.rect, x, y)) continue;
        if (ctx.view.effects) {
            if (const auto it = ctx.view.effects->find(cell.slot); it != ctx.view.effects->end()) {
                s.removal_open = 1;
                s.removal_slot = cell.slot;
                s.removal_skill = it->second.skill_id;
                s.pressed = kConfirmNone;
            }
        }
        return true;
    }
    for (const StatusIconCell& cell : layout_status_icons(ctx.view, w, h, ctx.grid)) {
        if (!ui::rect_contains_inclusive(cell.rect, x, y)) continue;
        s.status_tap_index = cell.entry;
        s.status_tap = ctx.view.now;
        return true;
    }
    return false;
}

void draw_buff_hud(ui::UiDrawList& list, BuffHudContext& ctx, ui::FontCell& fonts, std::uint32_t w, std::uint32_t h) {
    using namespace buff_detail;
    const InfoView& view = ctx.view;
    BuffHudState& s = ctx.state;
    const ConfirmLayout l = confirm_layout(w, h);
    float line_h = 0;
    if (s.oblivion != 0) {
        confirm_frame(list, fonts, l, w, h, kOblivionText, kOblivionLines, line_h);
        confirm_buttons(list, fonts, l, s.pressed, std::nullopt);
        return;
    }
    if (s.removal_open != 0) {
        const auto name = effect_slot_skill_name(view, s.removal_slot);
        if (!name || name->empty()) return;
        const std::string text = fmt::format(fmt::runtime(kRemovalText), *name);
        const std::size_t n = confirm_frame(list, fonts, l, w, h, text, kRemovalLines, line_h);
        if (s.removal_slot < kFirstGroup2Slot && view.effects) {
            const auto it = view.effects->find(s.removal_slot);
            if (it != view.effects->end() && it->second.skill_id == s.removal_skill) {
                std::string left = format_remaining_time(it->second.time_left);
                if (!left.empty()) {
                    const std::size_t st = ui::game_text_style(fonts, kRemainingPoints);
                    const float lw = static_cast<float>(measure(fonts, st, left).width);
                    list.push_back(ui::TextCmd{std::move(left), st, std::floor(l.box.left + (l.box.width - lw) / 2.0f),
                                               l.box.top + 18.0f + static_cast<float>(n) * (line_h + 4.0f) + 2.0f,
                                               0xFFADFF2Fu});
                }
            }
        }
        confirm_buttons(list, fonts, l, s.pressed, s.cursor);
        return;
    }
    // Status icons and their tooltip.
    const bool capturing = view.gate && ui::is_ui_capturing_input(*view.gate, w, h);
    const std::span<const StatusIconCell> cells = layout_status_icons(view, w, h, ctx.grid);
    const std::size_t entry_count =
        !cells.empty() && view.events ? collect_status_entries_into(*view.events, s.status_entries) : 0;
    const std::span<const StatusEntry> entries(s.status_entries.data(), entry_count);
    if (!capturing && !entries.empty()) {
        const std::size_t st = ui::game_text_style(fonts, kLabelPoints);
        for (const StatusIconCell& cell : cells) {
            const StatusEntry& e = entries[cell.entry];
            const float u = static_cast<float>(e.kind) / kEventIconCells;
            ui::push_sprite_quad(list, "@event-icons.png", cell.rect,
                                 ui::UiRect{u, u + 1.0f / kEventIconCells, 0, 1, 1.0f / kEventIconCells, 1},
                                 e.upcoming ? 0xFF707070u : 0xFFFFFFFFu);
            const ui::TextSize ts = measure(fonts, st, e.short_text);
            list.push_back(ui::TextCmd{e.short_text, st,
                                       std::floor(cell.rect.left + (cell.rect.width - static_cast<float>(ts.width)) / 2.0f),
                                       std::floor(cell.rect.bottom + 2.0f - static_cast<float>(ts.height)),
                                       e.upcoming ? 0xFFC8C8C8u : 0xFFFFFFFFu});
        }
    }
    if (!entries.empty()) {
        const StatusIconCell* hovered = nullptr;
        if (!s.touch_active)
            for (const StatusIconCell& cell : cells)
                if (ui::rect_contains_inclusive(cell.rect, s.cursor.x, s.cursor.y)) {
                    hovered = &cell;
                    break;
                }
        if (hovered) {
            tooltip(list, fonts, entries[hovered->entry].long_text, {s.cursor.x + 14.0f, s.cursor.y + 18.0f}, w, h);
        } else if (s.status_tap && since(*s.status_tap, view.now) < kStatusTapSeconds &&
                   s.status_tap_index < cells.size()) {
            const StatusIconCell& cell = cells[s.status_tap_index];
            tooltip(list, fonts, entries[cell.entry].long_text, {cell.rect.left, cell.rect.bottom + 4.0f}, w, h);
        }
    }
    // The premium badge.
    const std::int64_t now_s = unix_seconds(view.wall);
    if (const auto badge = premium_badge_rect(view, w, h, ctx.grid);
        badge && view.events && view.events->premium != 0 && now_s < view.events->premium_expiry) {
        ui::push_sprite_quad(list, "@premium-buff.png", *badge, ui::UiRect{0, 1, 0, 1, 1, 1}, 0xFFFFFFFFu);
        const bool hover = !s.touch_active && ui::rect_contains_inclusive(*badge, s.cursor.x, s.cursor.y) &&
                           !(view.gate && ui::is_world_input_blocked(*view.gate, s.cursor.x, s.cursor.y, w, h));
        const bool tapped = s.premium_tap && since(*s.premium_tap, view.now) < kPremiumTapSeconds;
        if (hover || tapped) {
            const std::size_t st = ui::game_text_style(fonts, kTooltipPoints);
            // Formatted into the frame's own buffers: the tooltip shows while hovered, every frame.
            char left[64], farm[64];
            const auto left_end = fmt::format_to_n(
                left, sizeof left, "Time left  {}",
                format_remaining_time(static_cast<float>(view.events->premium_expiry - now_s)));
            const auto farm_end = fmt::format_to_n(farm, sizeof farm, "Farm entrance \xC2\xB7 {} (63, 7)", kFarmCampus);
            const std::array<std::string_view, 4> lines{
                "Premium active", std::string_view(left, std::min(left_end.size, sizeof left)),
                "2\xC3\x97 monster item drops \xC2\xB7 +100 each attribute",
                std::string_view(farm, std::min(farm_end.size, sizeof farm))};
            float widest = 0;
            for (const std::string_view line : lines) widest = std::max(widest, static_cast<float>(measure(fonts, st, line).width));
            const float bw = widest + 20.0f;
            const float x = std::max(5.0f, std::min(badge->left, static_cast<float>(w) - bw - 5.0f));
            const float y = badge->bottom + 6.0f;
            ui::push_bordered_rect(list, ui::UiRect::from_xywh(x, y, bw, kPremiumBoxHeight), 0xF2191B20u, 0xFF947444u);
            for (std::size_t k = 0; k < lines.size(); ++k)
                list.push_back(ui::TextCmd{ui::DrawString(lines[k]), st, x + 10.0f, y + 7.0f + 17.0f * static_cast<float>(k),
                                           k == 0 ? 0xFFFFD28Au : 0xFFE2DFD9u});
        }
    }
    // The tooltip of an own effect icon.
    if (s.touch_active || !view.effects) return;
    for (const EffectIconCell& cell : layout_effect_icons(view, w, h, ctx.grid)) {
        if (!ui::rect_contains_inclusive(cell.rect, s.cursor.x, s.cursor.y)) continue;
        const auto name = effect_slot_skill_name(view, cell.slot);
        if (!name || name->empty()) return;
        const float f = cell.rect.width / kIconCellWidth;
        const ui::ControlCfg* p = view.config ? ui::find_ui_control(*view.config, "SKILLTIME_PROGRESS") : nullptr;
        const ui::UiRect pr = p ? p->rect : ui::UiRect{};
        const ui::UiRect gauge = ui::UiRect::from_xywh(cell.rect.left + f * pr.left, cell.rect.top + f * pr.top,
                                                       f * pr.width, f * pr.height);
        std::string text = *name;
        if (ui::rect_contains_inclusive(gauge, s.cursor.x, s.cursor.y) && cell.slot < kFirstGroup2Slot) {
            const auto it = view.effects->find(cell.slot);
            if (it != view.effects->end()) {
                std::string left = format_remaining_time(it->second.time_left);
                if (!left.empty()) text = std::move(left);
            }
        }
        tooltip(list, fonts, std::move(text), {s.cursor.x + 14.0f, s.cursor.y + 18.0f}, w, h);
        return;
    }
}

}  // namespace vanto::hud
