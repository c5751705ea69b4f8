#include "battlepass/bonus_time.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include <fmt/format.h>

#include "data/game_text.hpp"
#include "game/game_state.hpp"
#include "game/step.hpp"
#include "platform/log.hpp"
#include "ui/font.hpp"
#include "ui/text_templates.hpp"
#include "ui/ui_text_draw.hpp"
#include "ui/ui_text_fit.hpp"

namespace vanto::battlepass {

namespace {

using net::BonusTimeKind;
using ui::UiRect;

constexpr std::uint32_t kTipFill = 0xE0101418;
constexpr std::uint32_t kTipBorder = 0xFF6A6F78;
constexpr std::uint32_t kTipText = 0xFFE9E4D8;
constexpr std::uint32_t kBackFill = 0xC0101418;
constexpr float kFadeIn = 0.25f;
constexpr float kFadeOut = 0.8f;

std::uint32_t non_negative(std::int32_t v) { return v < 0 ? 0u : static_cast<std::uint32_t>(v); }
std::uint16_t level_bound(std::uint32_t v) { return static_cast<std::uint16_t>(std::min<std::uint32_t>(v, 0xFFFF)); }

std::string describe(const net::BonusTimeNews& n) {
    switch (n.kind) {
        case BonusTimeKind::info:
            return fmt::format("event info, levels {}-{}, charge {} s, bonus {} s, rates {:.2f}/{:.2f}", n.min_level,
                               n.max_level, n.charge_seconds, n.bonus_seconds, n.exp_rate, n.item_rate);
        case BonusTimeKind::ended: return "event ended";
        case BonusTimeKind::bonus_starts:
            return fmt::format("bonus period starts at {}, rates {:.2f}/{:.2f}", n.start_time, n.exp_rate, n.item_rate);
        case BonusTimeKind::charge_starts: return fmt::format("charging starts at {}", n.start_time);
        case BonusTimeKind::state:
            return fmt::format("state {}, start {}, charge {} s, bonus {} s, levels {}-{}",
                               n.active ? "active" : "inactive", n.start_time, n.charge_seconds, n.bonus_seconds,
                               n.min_level, n.max_level);
    }
    return "unknown";
}

// The level check that ends the info and state messages.
void check_level(game::GameState& state, std::uint16_t level) {
    game::BonusTimeRecord& r = state.status.bonus_time;
    const bool inside = level >= r.level_min && level <= r.level_max;
    r.in_range = inside ? 1 : 0;
    state.tick.bonus_gauge.running = inside;
}

void store_range(game::GameState& state, const net::BonusTimeNews& n) {
    game::BonusTimeRecord& r = state.status.bonus_time;
    game::BonusGauge& g = state.tick.bonus_gauge;
    r.level_min = level_bound(n.min_level);
    r.level_max = level_bound(n.max_level);
    g.charge_seconds = non_negative(n.charge_seconds);
    g.consume_seconds = non_negative(n.bonus_seconds);
}

void set_active(game::GameState& state, bool on) {
    state.status.bonus_time.active = on ? 1 : 0;
    state.tick.bonus_gauge.active = on;
}

const ui::ControlCfg* control(const BonusGaugeLook& look, std::string_view id) {
    return look.config ? ui::find_ui_control(*look.config, id) : nullptr;
}

float text_width(ui::FontCell& fonts, std::size_t style, std::string_view text) {
    auto held = fonts.hold();
    return static_cast<float>(ui::measure_ui_text(*held, style, text).width);
}

// What the gauge shows: the state's gauge or, while the layout is edited, a sample.
struct Shown {
    bool charging = true;
    std::uint32_t total = 0, done = 0;
    std::int64_t remaining = 0;
};

}  // namespace

float bonus_time_elapsed(std::int64_t clock_offset, double local_unix_seconds, std::int64_t t, std::int64_t total) {
    const double e = static_cast<double>(clock_offset) + local_unix_seconds - static_cast<double>(t);
    return static_cast<float>(std::clamp(e, 0.0, static_cast<double>(std::max<std::int64_t>(total, 0))));
}

std::string bonus_time_clock(std::int64_t seconds) {
    const std::int64_t s = std::max<std::int64_t>(seconds, 0);
    return fmt::format("{:02}:{:02}", s / 60, s % 60);
}

void apply_bonus_time_news(game::GameState& state, BonusTimeRates& rates, const net::BonusTimeNews& n,
                           std::uint16_t level, double now) {
    log::info(kBonusTimeLog, "bonus time: {} (level {})", describe(n), level);
    game::BonusGauge& g = state.tick.bonus_gauge;
    game::BonusTimeRecord& r = state.status.bonus_time;
    const auto elapsed_from = [&](std::int64_t t) {
        return bonus_time_elapsed(r.clock_offset, now, t,
                                  std::int64_t{g.charge_seconds} + std::int64_t{g.consume_seconds});
    };
    switch (n.kind) {
        case BonusTimeKind::info:
            set_active(state, true);
            g.consuming = false;
            store_range(state, n);
            g.shown_charge = g.charge_seconds;
            g.shown_consume = g.consume_seconds;
            rates = {n.exp_rate, n.item_rate};
            check_level(state, level);
            if (g.running) g.elapsed = 0;
            return;
        case BonusTimeKind::ended:
            set_active(state, false);
            r.in_range = 0;
            g.consuming = false;
            g.running = false;
            return;
        case BonusTimeKind::bonus_starts:
            g.consuming = true;
            if (n.start_time > 0) g.elapsed = elapsed_from(n.start_time);
            g.shown_charge = 0;
            g.shown_consume = g.consume_seconds;
            rates = {n.exp_rate, n.item_rate};
            state.tick.bonus_banner = {true, 0.0f};
            return;
        case BonusTimeKind::charge_starts:
            g.consuming = false;
            g.elapsed = n.start_time > 0 ? elapsed_from(n.start_time) : 0.0f;
            g.shown_charge = g.charge_seconds;
            g.shown_consume = g.consume_seconds;
            rates = {};
            state.tick.bonus_banner = {};
            return;
        case BonusTimeKind::state: {
            const bool same = g.active && g.charge_seconds == non_negative(n.charge_seconds);
            set_active(state, n.active);
            if (!n.active) return;
            const std::uint32_t bonus_before = g.consume_seconds;
            store_range(state, n);
            if (same) {
                if (n.start_time > 0) {
                    g.elapsed = elapsed_from(n.start_time);
                    const std::uint32_t whole = game::whole_seconds(g.elapsed);
                    if (g.charge_seconds > 0 && whole >= g.charge_seconds && !g.consuming) g.consuming = true;
                } else if (g.consume_seconds != bonus_before) {
                    g.elapsed = 0;
                }
            } else {
                g.elapsed = n.start_time > 0 ? elapsed_from(n.start_time) : 0.0f;
            }
            check_level(state, level);
            return;
        }
    }
}

BonusGaugePlace bonus_gauge_place(const BonusGaugeLook& look, std::uint32_t width, std::uint32_t) {
    BonusGaugePlace p;
    p.scale = look.touch ? 1.25f : 1.0f;
    const float s = p.scale, E = kGaugeWidth * s, W = static_cast<float>(width);
    const float whole = kTimeBoxWidth * s + kTimeGap + E;
    if (look.side.kind != 2 && !look.configured_place) {
        p.x = look.side.panel.left + (look.side.panel.width - whole) / 2;
        p.y = look.side.panel.bottom + 31;
    } else if (const ui::ControlCfg* c = control(look, "BONUSTIME_EVENT_GAUGE")) {
        p.x = W + c->rect.left - 1024 - E;
        p.y = c->rect.top;
    } else {
        p.x = W - 353 - E;
        p.y = 28;
    }
    p.whole = UiRect::from_xywh(p.x, p.y, whole, kGaugeHeight * s);
    return p;
}

void draw_bonus_time_gauge(ui::UiDrawList& list, const game::GameState& state, const BonusTimeRates& rates,
                           const BonusGaugeLook& look, std::uint32_t width, std::uint32_t height) {
    const game::BonusGauge& g = state.tick.bonus_gauge;
    Shown shown;
    if (g.running) {
        shown.charging = !g.consuming;
        if (shown.charging) {
            shown.total = g.charge_seconds;
            shown.done = g.charge_seconds - std::min(g.shown_charge, g.charge_seconds);
            shown.remaining = g.shown_charge;
        } else {
            shown.total = g.consume_seconds;
            shown.done = g.shown_consume;
            shown.remaining = g.shown_consume;
        }
    } else if (look.layout_editing) {
        shown.total = 3600;
        shown.done = 3600 - 1440;
        shown.remaining = 1440;
    } else {
        return;
    }
    const BonusGaugePlace p = bonus_gauge_place(look, width, height);
    const float s = p.scale;
    const float gx = p.x + kTimeBoxWidth * s + kTimeGap, gy = p.y;
    const float f = std::clamp(static_cast<float>(shown.done) / static_cast<float>(std::max(shown.total, 1u)), 0.0f, 1.0f);

    // The back image and its fill, or plain quads of the same sizes without the controls.
    const ui::ControlCfg* back = control(look, shown.charging ? "BONUSTIME_CHARGE_IMAGE" : "BONUSTIME_CONSUME_IMAGE");
    const ui::ControlCfg* fill =
        control(look, shown.charging ? "BONUSTIME_CHARGE_OVERIMAGE" : "BONUSTIME_CONSUME_OVERIMAGE");
    const UiRect back_rect = back ? UiRect::from_xywh(gx + s * back->rect.left, gy + s * back->rect.top,
                                                      s * back->rect.width, s * back->rect.height)
                                  : UiRect::from_xywh(gx, gy, kGaugeWidth * s, kGaugeHeight * s);
    if (back && !back->texture.empty())
        ui::push_sprite_quad(list, back->texture, back_rect, back->texture_rect, 0xFFFFFFFFu);
    else
        ui::push_bordered_rect(list, back_rect, kBackFill, kTipBorder);
    const UiRect fill_full = fill ? UiRect::from_xywh(back_rect.left + s * fill->rect.left,
                                                      back_rect.top + s * fill->rect.top, s * fill->rect.width,
                                                      s * fill->rect.height)
                                  : UiRect::from_xywh(back_rect.left + s, back_rect.top + s, 105 * s, 15 * s);
    if (f > 0) {
        const UiRect r = UiRect::from_xywh(fill_full.left, fill_full.top, fill_full.width * f, fill_full.height);
        if (fill && !fill->texture.empty()) {
            const UiRect& t = fill->texture_rect;
            ui::push_sprite_quad(list, fill->texture, r, UiRect::from_xywh(t.left, t.top, t.width * f, t.height),
                                 0xFFFFFFFFu);
        } else {
            ui::push_quad_command(list, r, shown.charging ? kChargingColour : kBonusColour);
        }
    }
    if (const ui::ControlCfg* icon = control(look, "BONUSTIME_IMAGE"); icon && !icon->texture.empty())
        ui::push_sprite_quad(list, icon->texture,
                             UiRect::from_xywh(gx + s * icon->rect.left, gy + s * icon->rect.top, s * icon->rect.width,
                                               s * icon->rect.height),
                             icon->texture_rect, 0xFFFFFFFFu);

    const std::string clock = bonus_time_clock(shown.remaining);
    ui::push_text_vcentered_at(list, look.fonts, s > 1 ? 10 : 9,
                               UiRect::from_xywh(p.x, p.y, kTimeBoxWidth * s, kGaugeHeight * s),
                               shown.charging ? kChargingColour : kBonusColour, clock, true);

    const UiRect& hover = p.whole;
    if (!(look.pointer_x >= hover.left && look.pointer_x < hover.right && look.pointer_y >= hover.top &&
          look.pointer_y < hover.bottom))
        return;
    const std::string exp = fmt::format("{:.2f}", rates.exp), item = fmt::format("{:.2f}", rates.item);
    const std::array<ui::TemplateValue, 2> rate_values{std::string_view(exp), std::string_view(item)};
    const std::array<ui::TemplateValue, 2> time_values{std::int64_t{std::max<std::int64_t>(shown.remaining, 0) / 60},
                                                       std::int64_t{std::max<std::int64_t>(shown.remaining, 0) % 60}};
    // A line the table leaves out is the built-in one, by design (the sample
    // gives only the first): no missing-text warning for it.
    const auto text_of = [&](std::size_t index, std::string_view builtin) -> std::string_view {
        if (!look.texts) return builtin;
        const auto it = look.texts->entries.find(std::string_view("BONUS_TIME_MESSAGE"));
        if (it == look.texts->entries.end() || index >= it->second.size() || it->second[index].empty()) return builtin;
        return it->second[index];
    };
    const std::array<std::string, 2> lines{ui::fill_printf_template(text_of(0, kBonusRatesTemplate), rate_values),
                                           ui::fill_printf_template(text_of(1, kBonusRemainingTemplate), time_values)};
    const std::uint32_t pt = s > 1 ? 11 : 9;
    const std::size_t style = ui::game_text_style(look.fonts, pt);
    const float line_h = static_cast<float>(pt) + 6;
    float tw = 0;
    for (const std::string& l : lines) tw = std::max(tw, text_width(look.fonts, style, l));
    // The box hangs under the gauge unless the controls place it; it stays on the screen.
    float bx = hover.left, by = hover.bottom + 4;
    if (const ui::ControlCfg* at = control(look, "BONUSTIME_DISPLAY_POSITION")) {
        bx = hover.left + s * at->rect.left;
        by = hover.top + s * at->rect.top;
    }
    float bw = tw + 16, bh = 2 * line_h + 8;
    if (const ui::ControlCfg* box = control(look, "BONUS_TIME")) {
        bw = std::max(bw, s * box->rect.width);
        bh = std::max(bh, s * box->rect.height);
    }
    bx = std::clamp(bx, 0.0f, std::max(static_cast<float>(width) - bw, 0.0f));
    by = std::clamp(by, 0.0f, std::max(static_cast<float>(height) - bh, 0.0f));
    ui::push_bordered_rect(list, UiRect::from_xywh(bx, by, bw, bh), kTipFill, kTipBorder);
    for (std::size_t i = 0; i < lines.size(); ++i)
        ui::push_text_top_left(list, look.fonts,
                               UiRect::from_xywh(bx + 8, by + 4 + line_h * static_cast<float>(i), bw - 16, line_h),
                               lines[i], pt, kTipText);
}

float bonus_banner_alpha(float age) {
    if (!(age >= 0) || age > game::kBannerLife) return 0;
    const float in = std::min(age / kFadeIn, 1.0f);
    const float out = std::clamp((game::kBannerLife - age) / kFadeOut, 0.0f, 1.0f);
    return std::min(in, out);
}

void draw_bonus_time_banner(ui::UiDrawList& list, const game::GameState& state, const BonusTimeRates& rates,
                            ui::FontCell& fonts, std::uint32_t width, std::uint32_t height) {
    const game::TimedBanner& b = state.tick.bonus_banner;
    if (!b.on) return;
    const float a = bonus_banner_alpha(b.age);
    if (a <= 0) return;
    const auto alpha = [&](std::uint32_t colour) {
        const auto top = static_cast<std::uint32_t>(std::lround(static_cast<float>(colour >> 24) * a));
        return (colour & 0x00FFFFFFu) | top << 24;
    };
    const float W = static_cast<float>(width), H = static_cast<float>(height);
    const UiRect band = UiRect::from_xywh(0, H * 0.22f, W, 58);
    ui::push_quad_command(list, band, alpha(0xB0080D10));
    ui::push_quad_command(list, UiRect::from_xywh(0, band.top, W, 1), alpha(0xFFD5B479));
    ui::push_quad_command(list, UiRect::from_xywh(0, band.bottom - 1, W, 1), alpha(0xFFD5B479));
    ui::push_text_centered_in_rect(list, fonts, 18, UiRect::from_xywh(0, band.top + 6, W, 26), alpha(kBonusColour),
                                   "BONUS TIME");
    ui::push_text_centered_in_rect(list, fonts, 10, UiRect::from_xywh(0, band.top + 34, W, 16), alpha(0xFFE9E4D8),
                                   fmt::format("Exp ×{:.2f}   ·   Item ×{:.2f}", rates.exp, rates.item));
}

}  // namespace vanto::battlepass
