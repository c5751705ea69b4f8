#include "pandora/pandora_draw.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <fmt/format.h>

#include "game/game_state.hpp"
#include "pandora/pandora_layout.hpp"
#include "rules/items.hpp"
#include "ui/font.hpp"
#include "ui/number_format.hpp"
#include "ui/ui_icons.hpp"
#include "ui/ui_shapes.hpp"
#include "ui/ui_text_draw.hpp"
#include "ui/ui_text_fit.hpp"

namespace vanto::pandora {

namespace pandora_draw_detail {

using ui::xywh;
constexpr float kPi = std::numbers::pi_v<float>;
constexpr std::string_view kBoxSprite = "@pandora-box.png";
constexpr std::string_view kFxSprite = "@pandora-fx.png";
const ui::UiRect kHaloCell = ui::ltrb(0.5f, 0.0f, 0.75f, 0.5f);
const ui::UiRect kBeamCell = ui::ltrb(0.0f, 0.0f, 0.5f, 1.0f);
const ui::UiRect kRingCell = ui::ltrb(0.5f, 0.5f, 0.75f, 1.0f);
const ui::UiRect kStarCell = ui::ltrb(0.75f, 0.0f, 1.0f, 0.5f);
constexpr std::uint32_t kGoldText = 0xFFFFD700;
constexpr std::uint32_t kPremiumText = 0xFF1E90FF;

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float fraction(float v) { return v - std::floor(v); }
// Ease-out, and ease-out with an overshoot.
float ease(float x) {
    const float c = clamp01(x);
    return 1.0f - (1.0f - c) * (1.0f - c) * (1.0f - c);
}
float ease_back(float x) {
    const float c = clamp01(x) - 1.0f;
    return 1.0f + 2.70158f * c * c * c + 1.70158f * c * c;
}
// An RGB colour with an alpha fraction.
std::uint32_t rgb_alpha(std::uint32_t rgb, float a) {
    return static_cast<std::uint32_t>(clamp01(a) * 255.0f) << 24 | (rgb & 0xFFFFFFu);
}
// A colour's alpha multiplied by a fraction.
std::uint32_t fade(std::uint32_t argb, float a) {
    const float alpha = static_cast<float>(argb >> 24) * clamp01(a);
    return static_cast<std::uint32_t>(alpha) << 24 | (argb & 0xFFFFFFu);
}
ui::UiRect inset(const ui::UiRect& r, float by) {
    return xywh(r.left + by, r.top + by, std::max(0.0f, r.width - 2 * by), std::max(0.0f, r.height - 2 * by));
}
ui::UiRect centred(float cx, float cy, float side) { return xywh(cx - side / 2, cy - side / 2, side, side); }
ui::UiRect box_column(std::uint64_t kind, bool lid) {
    const float u = static_cast<float>(kind) / 3.0f;
    return lid ? ui::ltrb(u, 0.5f, u + 1.0f / 3.0f, 1.0f) : ui::ltrb(u, 0.0f, u + 1.0f / 3.0f, 0.5f);
}

// A short text formatted in place (a steady frame makes no heap call for it).
struct Line {
    std::array<char, 64> data{};
    std::size_t size = 0;
    std::string_view view() const { return {data.data(), size}; }
};
template <class... A>
Line line(fmt::format_string<A...> f, A&&... args) {
    Line out;
    const auto r = fmt::format_to_n(out.data.data(), out.data.size(), f, std::forward<A>(args)...);
    out.size = std::min(r.size, out.data.size());
    return out;
}

struct Painter {
    ui::UiDrawList& out;
    const PandoraState& s;
    game::GameState& state;
    const PandoraLook& look;
    PandoraDrawScratch& scratch;
    const PandoraLayout& l;
    std::uint32_t sw, sh;
    bool touch;
    float k = l.scale;
    std::uint32_t font = l.font_size;
    float W = static_cast<float>(sw), H = static_cast<float>(sh);
    bool idle = s.phase == kPhaseIdle;

    const rules::ItemData* item(std::uint32_t id) const {
        return state.logic ? rules::find_item_data(state.logic->items, id) : nullptr;
    }
    bool pointer_in(const ui::UiRect& r) const { return pandora_rect_takes(r, s.pointer_x, s.pointer_y); }
    void centred_text(const ui::UiRect& r, std::uint32_t size, std::uint32_t colour, std::string_view text) {
        ui::push_text_in_rect(out, look.fonts, size, r, colour, text);
    }
    void left_text(const ui::UiRect& r, std::uint32_t size, std::uint32_t colour, std::string_view text) {
        ui::push_text_vcentered(out, look.fonts, size, r, colour, text);
    }
    float text_width(std::uint32_t size, std::string_view text) {
        const std::size_t style = ui::game_text_style(look.fonts, size);
        auto fonts = look.fonts.hold();
        return static_cast<float>(ui::measure_ui_text(*fonts, style, text).width);
    }
    void strip(const ui::UiRect& r, std::uint32_t colour, std::string_view text) {
        ui::push_bordered_rect(out, r, 0xF0181C1F, 0xFF4A4236);
        centred_text(r, font + 2, colour, text);
    }

    void frame() {
        if (touch) ui::push_quad_command(out, xywh(0, 0, W, H), 0xF00A0C0E);
        ui::push_sprite_quad(out, "@field-npc.png", l.window, xywh(0, 0, 1, 1), 0xFFFFFFFF);
        ui::push_bordered_rect(out, l.window, 0xF0121619, 0xFF514532);
        const ui::UiRect& tb = l.title_bar;
        ui::push_quad_command(out, xywh(tb.left + 1, tb.top + 1, tb.width - 2, tb.height - 1), 0xFF1E2327);
        const float icon = tb.height - 4;
        ui::push_sprite_quad(out, "@menu-pandora.png", xywh(tb.left + 6, tb.top + 2, icon, icon), xywh(0, 0, 1, 1),
                             0xFFFFFFFF);
        left_text(xywh(tb.left + tb.height + 10, tb.top, tb.width / 2, tb.height), font + 2, 0xFFD5B479,
                  "Zavidid's Box");
        ui::push_bordered_rect(out, l.close_button, 0xFF2A2F33, 0xFF514532);
        centred_text(l.close_button, font + 1, 0xFFE9E4D8, "X");
        strip(l.results_header, kGoldText, "Results");
    }

    ui::UiRect icon_square(const ui::UiRect& cell) const {
        return xywh(cell.left + 4 * k, cell.top + 4 * k, cell.height - 8 * k, cell.height - 8 * k);
    }

    void cells() {
        for (std::size_t i = 0; i < kMaxResults; ++i) {
            const ui::UiRect& c = l.result_cells[i];
            const ui::UiRect sq = icon_square(c);
            if (i >= s.results.size()) {
                ui::push_bordered_rect(out, c, 0x80101315, 0xFF262A2D);
                ui::push_bordered_rect(out, sq, 0x600A0C0D, 0xFF2A2E31);
                continue;
            }
            const PandoraItem& r = s.results[i];
            const rules::ItemData* data = item(r.item_id);
            ui::push_bordered_rect(out, c, 0xF0161A1D, idle && pointer_in(c) ? 0xFFD5B479 : 0xFF3E3A30);
            if (data && data->rank >= 2 && fraction(s.clock * 2.5f) < 0.5f)
                ui::push_bordered_rect(out, inset(c, 1), 0x30C880FF, 0xFFC880FF);
            if (s.flash_active && s.flash_slot == r.slot)
                ui::push_quad_command(out, inset(c, 1),
                                      rgb_alpha(0xFFE6A0, 144.0f / 255.0f * (1.0f - std::min(s.flash_time / kFlashLength, 1.0f))));
            ui::push_bordered_rect(out, sq, 0xFF0F1113, 0xFF4A4236);
            // The cell of the result being revealed waits for the sequence to bring its icon.
            if (s.phase == kPhaseWon && s.won.slot == r.slot) continue;
            if (data) {
                inven::push_item_data_icon(out, *data, inset(sq, 2), 0xFFFFFFFF);
                left_text(ui::ltrb(sq.right + 8 * k, c.top + 4 * k, c.right - 24 * k, c.top + 24 * k), font, kGoldText,
                          data->name);
            }
            const bool premium = r.price == 0;
            const std::int64_t amount = premium ? s.settings.premium_value : r.price;
            const ui::UiRect coin = xywh(sq.right + 8 * k, c.bottom - 24 * k + 2 * k, 16 * k, 16 * k);
            ui::draw_currency_icon(out, premium, coin);
            left_text(ui::ltrb(coin.right + 4, c.bottom - 24 * k, c.right - 66 * k, c.bottom - 4 * k), font,
                      premium ? kPremiumText : 0xFFFFFFFF, ui::format_grouped_number(amount));
            const ui::UiRect buy = pandora_buy_rect(c, k);
            const bool pressed = s.pressed.kind == kHitBuy && s.pressed.index == i;
            ui::push_bordered_rect(out, buy, pressed ? 0xF0463A22 : 0xF02A2F33, pressed ? 0xFFD5B479 : 0xFFB0955F);
            centred_text(buy, font, 0xFFE9E4D8, "Buy");
            const ui::UiRect x = pandora_remove_rect(c, k);
            const bool over = pointer_in(x);
            ui::push_bordered_rect(out, x, over ? 0xFF5A2A22 : 0xFF2A1E1C, over ? 0xFFFF8A6A : 0xFF6A4A40);
            centred_text(x, std::max<std::uint32_t>(font - 1, 8), 0xFFFFC8B8, "x");
        }
    }

    void balance(const ui::UiRect& r, bool premium, std::int64_t amount) {
        ui::push_bordered_rect(out, r, 0xE0121517, 0xFF3A3630);
        const float d = 0.72f * r.height;
        const ui::UiRect icon = xywh(r.left + 4, r.top + (r.height - d) / 2, d, d);
        ui::draw_currency_icon(out, premium, icon);
        centred_text(xywh(r.left + d + 6, r.top, r.width - d - 8, r.height), font, premium ? kPremiumText : kGoldText,
                     ui::format_grouped_number(amount));
    }

    void counts() {
        const ui::UiRect& g = l.gold_balance;
        left_text(xywh(l.results_header.left + 6, g.top, 170 * k, g.height), font, 0xFFA8ACAC,
                  line("{} / {}", s.results.size(), kMaxResults).view());
        const std::uint64_t money = state.inventory.money;
        balance(g, false, money > static_cast<std::uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<std::int64_t>(money));
        balance(l.premium_balance, true, state.inventory.premium_points);
    }

    void panel() {
        const bool rare = s.box_kind == kBoxRare, free = s.box_kind == kBoxFree;
        strip(l.box_label, rare ? 0xFFD08CFF : free ? 0xFF87CEFA : kGoldText, free ? "Free Box" : "Open Box");
        const ui::UiRect& p = l.box_panel;
        ui::push_bordered_rect(out, p, 0xC00D1012, 0xFF2E3236);
        const float inner = p.width - 16;
        left_text(xywh(p.left + 8, p.top + 4 * k, inner, 18 * k), font, 0xFFFFFFFF,
                  line("Opened: {}", s.opened_count).view());
        const bool to_rare = s.opened_count < 10;
        const float target = to_rare ? 10.0f : 20.0f;
        left_text(xywh(p.left + 8, p.top + 22 * k, inner, 18 * k), font, 0xFFA8ACAC,
                  line("{} at {}", to_rare ? "Rare box" : "Free box", to_rare ? 10 : 20).view());
        const ui::UiRect bar = xywh(p.left + 8, p.top + 44 * k, inner, 10 * k);
        ui::push_bordered_rect(out, bar, 0xFF0C0E10, 0xFF3A3E42);
        const float f = clamp01(static_cast<float>(s.opened_count) / target);
        if (f > 0.0f)
            ui::push_quad_command(out, xywh(p.left + 9, bar.top + 1, f * (p.width - 18), 10 * k - 2),
                                  to_rare ? 0xFFC880FF : 0xFF87CEFA);
        for (int t = 1; t <= 9; ++t)
            ui::push_quad_command(out, xywh(p.left + 9 + static_cast<float>(t) * (p.width - 18) / 10, bar.top + 1, 1,
                                            10 * k - 2),
                                  0x60000000);
        const std::string_view text = rare ? "A rare box: better odds." : free ? "This open is free!"
                                                                            : "Draw an item, then buy it.";
        if (scratch.description_kind != s.box_kind || scratch.description_size != font ||
            scratch.description_width != inner) {
            scratch.description = ui::wrap_text_to_width(look.fonts, ui::game_text_style(look.fonts, font), text, inner);
            scratch.description_kind = s.box_kind;
            scratch.description_size = font;
            scratch.description_width = inner;
        }
        const std::uint32_t colour = free ? 0xFF87CEFA : rare ? 0xFFD08CFF : 0xFFA8ACAC;
        for (std::size_t i = 0; i < scratch.description.size() && i < 2; ++i)
            left_text(xywh(p.left + 8, p.top + (i == 0 ? 62 : 77) * k, inner, 16 * k), font, colour,
                      scratch.description[i]);
    }

    void idle_box() {
        if (!idle) return;
        const ui::UiRect& b = l.box_image;
        const std::uint64_t kind = s.box_kind == kBoxRare || s.box_kind == kBoxFree ? s.box_kind : kBoxNormal;
        const float bob = std::sin(s.clock * 2.2f) * 2 * k;
        if (kind != kBoxNormal) {
            const float side = (1.25f + 0.06f * std::sin(s.clock * 3)) * b.width;
            ui::push_sprite_quad(out, kFxSprite, centred(b.left + b.width / 2, b.top + b.height / 2, side), kHaloCell,
                                 kind == kBoxRare ? 0xB0B070FF : 0xB070D0FF);
        }
        const ui::UiRect at = xywh(b.left, b.top + bob, b.width, b.height);
        ui::push_sprite_quad(out, kBoxSprite, at, box_column(kind, false), 0xFFFFFFFF);
        ui::push_sprite_quad(out, kBoxSprite, at, box_column(kind, true), 0xFFFFFFFF);
        const float q = fraction(s.clock * 0.9f);
        if (q < 0.25f) {
            const float a = std::sin(q * 4 * kPi);
            ui::push_rotated_sprite(out, kFxSprite, b.left + 0.7f * b.width, b.top + bob + 0.32f * b.height, 26 * k * a,
                                    26 * k * a, s.clock, kStarCell, rgb_alpha(0xFFFFFF, a));
        }
    }

    void option(const ui::UiRect& r, std::int64_t amount, std::uint32_t colour, bool selected, bool premium) {
        ui::push_bordered_rect(out, r, selected ? 0xF02A2416 : 0xE015181B,
                               selected ? 0xFFD5B479 : idle && pointer_in(r) ? 0xFF8A7450 : 0xFF3E3A30);
        const ui::UiRect mark = xywh(r.left + 6 * k, r.top + r.height / 4, r.height / 2, r.height / 2);
        ui::push_bordered_rect(out, mark, 0xFF0C0E10, selected ? 0xFFD5B479 : 0xFF6A6E72);
        if (selected) ui::push_quad_command(out, inset(mark, 3), 0xFFD5B479);
        const ui::UiRect icon = xywh(mark.right + 6 * k, r.top + 0.19f * r.height, 0.62f * r.height, 0.62f * r.height);
        ui::draw_currency_icon(out, premium, icon);
        const ui::UiRect text = ui::ltrb(icon.right + 6 * k, r.top, r.right - 4, r.bottom);
        const std::string number = ui::format_grouped_number(amount);
        left_text(text, font + 1, colour, number);
        if (!premium) return;
        const float used = text_width(font + 1, number);
        left_text(xywh(text.left + used + 6, r.top, std::max(0.0f, text.width - used - 10), r.height), font, kGoldText,
                  line("(Chance : {:.2f}%)", s.settings.premium_chance).view());
    }

    void buttons() {
        option(l.gold_option, s.settings.gold_value, kGoldText, s.currency == 0, false);
        option(l.premium_option, s.settings.premium_value, kPremiumText, s.currency == 1, true);
        const bool disabled = s.cooldown > 0.0f || s.busy || !idle;
        const Line label = s.cooldown > 0.0f && idle ? line("{:.1f}s", s.cooldown) : line("Open");
        if (!disabled) {
            const ui::UiRect& o = l.open_button;
            const float a = clamp01((std::sin(s.clock * 3) * 0.5f + 0.5f) * 0.4f + 0.35f);
            ui::push_bordered_rect(out, xywh(o.left - 2, o.top - 2, o.width + 4, o.height + 4), 0x00000000,
                                   rgb_alpha(0xFFD27A, a));
        }
        const bool open_pressed = s.pressed.kind == kHitOpen;
        if (disabled && !open_pressed) {
            ui::push_bordered_rect(out, l.open_button, 0xE0161819, 0xFF45494B);
            centred_text(l.open_button, font + 1, 0xFFA8ACAC, label.view());
        } else {
            ui::push_bordered_rect(out, l.open_button, 0xF0463A22, 0xFFD5B479);
            centred_text(l.open_button, font + 1, disabled ? 0xFFA8ACAC : 0xFFE9E4D8, label.view());
        }
        if (s.pressed.kind == kHitClearAll) {
            ui::push_bordered_rect(out, l.clear_button, 0xF0463A22, 0xFFD5B479);
            centred_text(l.clear_button, font + 1, idle ? 0xFFE9E4D8 : 0xFFA8ACAC, "Clear All");
        } else if (!idle) {
            ui::push_bordered_rect(out, l.clear_button, 0xE0161819, 0xFF45494B);
            centred_text(l.clear_button, font + 1, 0xFFA8ACAC, "Clear All");
        } else {
            ui::push_bordered_rect(out, l.clear_button, 0xF02A2F33, 0xFFB0955F);
            centred_text(l.clear_button, font + 1, 0xFFE9E4D8, "Clear All");
        }
    }

    void list() {
        strip(l.list_header, kGoldText, "Possible To Obtain");
        const ui::UiRect& a = l.list_area;
        ui::push_bordered_rect(out, xywh(a.left - 2, a.top - 2, a.width + 4, a.height + 4), 0xC00D1012, 0xFF2E3236);
        const auto& items = s.settings.box_items;
        float total = 0.0f;
        for (const PandoraItem& it : items) total += it.chance;
        total = std::max(100.0f, total);
        // The rows are cut at the list's edges; what came before them is not looked at.
        const std::size_t first_row = out.size();
        const float rh = l.row_height;
        for (std::size_t i = 0; i < items.size(); ++i) {
            const ui::UiRect r = pandora_row_rect(l, i, s.list_scroll);
            if (r.bottom < a.top || r.top > a.bottom) continue;
            const bool selected = s.selected_row && *s.selected_row == i;
            const std::uint32_t border = selected || (idle && pointer_in(r)) ? 0xFFD5B479 : 0xFF2C3034;
            ui::push_bordered_rect(out, r, selected ? 0xF02A2416 : 0xE015181B, border);
            const ui::UiRect icon = xywh(r.left + 3, r.top + 3, rh - 6, rh - 6);
            const rules::ItemData* data = item(items[i].item_id);
            if (data) inven::push_item_data_icon(out, *data, icon, 0xFFFFFFFF);
            else ui::push_bordered_rect(out, icon, 0xFF202326, 0xFF514532);
            const float tl = icon.right + 6, tr = r.right - 4;
            if (data)
                left_text(ui::ltrb(tl, r.top + 1, tr, r.top + 1 + rh / 2), font,
                          inven::item_rank_color(state, data->rank), data->name);
            left_text(ui::ltrb(tl, r.top + 0.48f * rh, tr, r.top + 0.48f * rh + rh / 2),
                      std::max<std::uint32_t>(font - 1, 8), 0xFFA8ACAC,
                      line("{:.2f}%", items[i].chance * 100.0f / total).view());
        }
        ui::clip_draw_list(out, look.fonts, a, first_row);
        const float overflow = static_cast<float>(items.size()) * rh - a.height;
        if (overflow <= 0.0f) return;
        const float x = a.right - 5 * k;
        ui::push_quad_command(out, xywh(x, a.top, 3 * k, a.height), 0x30FFFFFF);
        const float th = std::max(20.0f, a.height * a.height / (a.height + overflow));
        ui::push_quad_command(out, xywh(x, a.top + (a.height - th) * s.list_scroll / overflow, 3 * k, th), 0xFFD5B479);
    }

    void tooltip() {
        if (!look.tips) return;
        if (touch) {
            if (s.tooltip_shown)
                draw_item_id_tooltip(state, *look.tips, sw, sh, s.tooltip_item, W * 0.5f, H * 0.2f, out, true, &scratch);
            return;
        }
        const PandoraHit hit = pandora_hit_test(s, false, sw, sh, s.pointer_x, s.pointer_y);
        std::optional<std::uint32_t> id;
        if (hit.kind == kHitCell && hit.index < s.results.size()) id = s.results[hit.index].item_id;
        if (hit.kind == kHitRow && hit.index < s.settings.box_items.size()) id = s.settings.box_items[hit.index].item_id;
        if (id) draw_item_id_tooltip(state, *look.tips, sw, sh, *id, s.pointer_x, s.pointer_y, out, false, &scratch);
    }

    std::uint32_t tint() const {
        const std::uint64_t kind = s.kind_at_open;
        const rules::ItemData* data = s.phase == kPhaseWon ? item(s.won.item_id) : nullptr;
        if (data && kind != kBoxRare) {
            if (data->rank >= 2) return 0xD8A0FF;
            return kind == kBoxFree ? 0xA0E4FF : 0xFFE0A0;
        }
        return kind == kBoxRare ? 0xD8A0FF : kind == kBoxFree ? 0xA0E4FF : 0xFFE0A0;
    }

    void box_at(float x, float y, float side, std::uint64_t kind, bool lid) {
        ui::push_sprite_quad(out, kBoxSprite, centred(x, y, side), box_column(kind, false), 0xFFFFFFFF);
        if (lid) ui::push_sprite_quad(out, kBoxSprite, centred(x, y, side), box_column(kind, true), 0xFFFFFFFF);
    }

    void sequence() {
        const float t = s.open_elapsed, ta = s.reply_time, te = t - ta;
        const bool arrived = pandora_answer_arrived(s);
        const bool failed = arrived && s.open_failed, success = arrived && !s.open_failed;
        const std::uint32_t colour = tint();
        const std::uint64_t kind = s.kind_at_open <= kBoxFree ? s.kind_at_open : kBoxNormal;
        float a = std::min(t / 0.3f, 1.0f);
        if (failed) a = clamp01(1.0f - te / kFailReturn);
        else if (success) a = std::min(a, clamp01((ta + kRevealLength - t) / kRevealFlight));
        ui::push_quad_command(out, xywh(0, 0, W, H), rgb_alpha(0x000000, 176.0f / 255.0f * a));
        const float out_p = ease(t / 0.35f);
        const float back = failed ? ease(te / kFailReturn)
                                  : success ? ease((te - kRevealRise - kRevealHold) / kRevealFlight) : 0.0f;
        const float p = out_p * (1.0f - back);
        const ui::UiRect& b = l.box_image;
        const ui::UiRect& w = l.window;
        const float R = std::min(0.42f * w.height, 0.4f * W);
        const float sx = b.left + b.width / 2, sy = b.top + b.height / 2, sv = 104 * k;
        const float tx = w.left + 0.36f * w.width, ty = w.top + 0.42f * w.height;
        float x = sx + (tx - sx) * p, y = sy + (ty - sy) * p;
        const float V = sv + (R - sv) * p;
        if (!arrived) {
            const float m = std::min(t / 1.2f, 1.0f) * 5 * k;
            x += std::sin(47 * t) * m;
            y += std::cos(59 * t) * m * 0.5f;
            ui::push_sprite_quad(out, kFxSprite, centred(x, y, (1.1f + 0.15f * std::sin(9 * t)) * V), kHaloCell,
                                 rgb_alpha(colour, std::min(t / 1.2f, 1.0f) * 0.3f + 0.25f));
            box_at(x, y, V, kind, true);
            static constexpr std::string_view kOpening[] = {"Opening.", "Opening..", "Opening..."};
            const auto dots = static_cast<std::size_t>(static_cast<long long>(std::floor(3 * t)) % 3);
            centred_text(xywh(x - 110 * k, y + 0.55f * V, 220 * k, 24 * k), font + 2, rgb_alpha(0x6CD46A, a),
                         kOpening[dots]);
            return;
        }
        if (failed) {
            box_at(x, y, V, kind, true);
            return;
        }
        const float u = ease(te / 0.3f) * (1.0f - clamp01((te - 1.75f) / 0.4f));
        if (u > 0.0f) {
            const float by = y - 0.12f * V;
            ui::push_rotated_sprite(out, kFxSprite, x, by, 2.6f * R, 2.6f * R, 0.6f * t, kBeamCell,
                                    rgb_alpha(colour, std::min(0.85f * u, 1.0f)));
            ui::push_rotated_sprite(out, kFxSprite, x, by, 2.08f * R, 2.08f * R, -0.9f * t, kBeamCell,
                                    rgb_alpha(0xFFFFFF, std::min(0.45f * u, 1.0f)));
            ui::push_sprite_quad(out, kFxSprite, centred(x, by, 1.6f * R), kHaloCell,
                                 rgb_alpha(colour, std::min(0.9f * u, 1.0f)));
        }
        box_at(x, y, V, kind, false);
        const float lid = ease(te / 0.6f);
        ui::push_rotated_sprite(out, kBoxSprite, x + 0.35f * V * lid, y - 0.75f * V * lid, V, V, 0.9f * lid,
                                box_column(kind, true), rgb_alpha(0xFFFFFF, 1.0f - clamp01((te - 0.4f) * 2)));
        if (te < 0.5f) {
            const float g = clamp01(2 * te);
            ui::push_sprite_quad(out, kFxSprite, centred(x, y - 0.1f * V, (ease(g) * 2.2f + 0.4f) * V), kRingCell,
                                 rgb_alpha(colour, 1.0f - g));
        }
        reveal(x, y, V, te, colour);
    }

    void reveal(float x, float y, float V, float te, std::uint32_t colour) {
        const float r = ease_back((te - 0.27f) / 0.55f);
        if (r <= 0.0f) return;
        const float f = ease((te - kRevealRise - kRevealHold) / kRevealFlight);
        const float t = s.open_elapsed;
        const float y0 = y - 0.12f * V - 0.75f * V * r;
        float tx = x, ty = y0;
        if (s.phase == kPhaseWon)
            for (std::size_t i = 0; i < s.results.size(); ++i)
                if (s.results[i].slot == s.won.slot) {
                    const ui::UiRect sq = icon_square(l.result_cells[std::min(i, kMaxResults - 1)]);
                    tx = sq.left + sq.width / 2;
                    ty = sq.top + sq.height / 2;
                    break;
                }
        const float cx = x + (tx - x) * f, cy = y0 + (ty - y0) * f;
        const float z = 72 * k * (1.0f - f) + (54 * k - 8 * k) * f;
        const rules::ItemData* data = s.phase == kPhaseWon ? item(s.won.item_id) : nullptr;
        if (!data) {
            const float e = std::min(std::max(0.0f, 1.0f - 3 * f), 1.0f);
            const ui::UiRect box = xywh(x - 120 * k, y - 0.9f * V, 240 * k, 30 * k);
            ui::push_quad_command(out, box, rgb_alpha(0x100C08, 208.0f / 255.0f * e));
            centred_text(box, font + 3, rgb_alpha(0xA8ACAC, e), "The box was empty...");
            return;
        }
        for (int i = 0; i < 7; ++i) {
            const float fi = static_cast<float>(i);
            const float q = fraction(0.37f * fi + 2.3f * t);
            const float wv = std::sin(q * kPi);
            const float L = 0.42f * z * wv * (1.0f - f);
            if (L <= 1.0f) continue;
            const float angle = 2 * kPi * fi / 7 + 1.3f * t;
            const float radius = (0.75f + 0.15f * std::sin(3 * t + fi)) * z;
            ui::push_rotated_sprite(out, kFxSprite, cx + std::cos(angle) * radius, cy + std::sin(angle) * radius * 0.8f,
                                    L, L, fi + t, kStarCell, rgb_alpha(colour, wv));
        }
        ui::push_sprite_quad(out, kFxSprite, centred(cx, cy, (1.0f - 0.6f * f) * 2.2f * z), kHaloCell,
                             0xCC000000u | colour);
        ui::push_bordered_rect(out, centred(cx, cy, z + 6), 0xFF0F1113, 0xFFD5B479);
        inven::push_item_data_icon(out, *data, centred(cx, cy, z), 0xFFFFFFFF);
        const float n = clamp01((te - 0.45f) / 0.3f) * std::max(0.0f, 1.0f - 3 * f);
        if (n <= 0.0f) return;
        const float nw = text_width(font + 4, data->name);
        const ui::UiRect label = xywh(cx - (nw + 36) / 2, cy + 0.75f * z, nw + 36, 30 * k);
        ui::push_quad_command(out, label, rgb_alpha(0x100C08, 208.0f / 255.0f * n));
        ui::push_quad_command(out, xywh(label.left, label.top, label.width, 1), rgb_alpha(0xD5B479, n));
        ui::push_quad_command(out, xywh(label.left, label.bottom - 1, label.width, 1), rgb_alpha(0xD5B479, n));
        centred_text(label, font + 4, fade(inven::item_rank_color(state, data->rank), n), data->name);
    }
};

}  // namespace pandora_draw_detail

using namespace pandora_draw_detail;

void draw_item_id_tooltip(game::GameState& state, const inven::TooltipUi& tips, std::uint32_t width,
                          std::uint32_t height, std::uint32_t item_id, float ax, float ay, ui::UiDrawList& out,
                          bool touch, PandoraDrawScratch* scratch) {
    if (!tips.fonts) return;
    PandoraDrawScratch own;
    PandoraDrawScratch& sc = scratch ? *scratch : own;
    const rules::ItemData* data = state.logic ? rules::find_item_data(state.logic->items, item_id) : nullptr;
    net::ItemRecord fresh = net::empty_item_record();
    fresh.item_id = item_id;
    fresh.costume_id = 0xFFFFFFFFu;
    fresh.count = 1;
    if (data && data->stack_kind != 2) fresh.count = std::max<std::uint16_t>(1, data->max_stack);
    sc.tooltip.keep(state, tips, fresh, false);
    const inven::ItemTooltip* tip = sc.tooltip.tooltip();
    if (!tip) return;
    const float scale = touch ? 1.2f : 1.0f;
    const inven::TooltipSize size = inven::measure_item_tooltip(*tip, *tips.fonts, scale, sc.tooltip_layout);
    const float W = static_cast<float>(width), H = static_cast<float>(height);
    float x = ax + 18, y = ay + 12;
    if (x + size.width > W - 4) x = std::max(ax - size.width - 12, 4.0f);
    if (y + size.height > H - 4) y = std::max(H - size.height - 4, 4.0f);
    ui::push_bordered_rect(out, xywh(x, y, size.width, size.height), 0xE80C0F14, 0xFF3A4250);
    inven::draw_item_tooltip(*tip, state, tips, out, x, y, scale, size.width, sc.tooltip_layout);
}

void draw_pandora_window(ui::UiDrawList& out, const PandoraState& s, game::GameState& state, const PandoraLook& look,
                         std::uint32_t width, std::uint32_t height, bool touch) {
    if (!s.open) return;
    PandoraDrawScratch own;
    PandoraDrawScratch& scratch = look.scratch ? *look.scratch : own;
    const PandoraLayout l = pandora_window_layout(width, height, touch);
    Painter p{out, s, state, look, scratch, l, width, height, touch};
    p.frame();
    p.cells();
    p.counts();
    p.panel();
    p.idle_box();
    p.buttons();
    p.list();
    if (s.phase != kPhaseIdle) p.sequence();
    else p.tooltip();
}

}  // namespace vanto::pandora
