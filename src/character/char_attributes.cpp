// The attribute pane: the free points collected per attribute with "+" and
// "-" (repeating while held) or the keypad, shown in green until Submit
// sends them; the compact layout's profile block and the hint line.
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>

#include "character/window_parts.hpp"
#include "game/game_state.hpp"
#include "game/own_status.hpp"
#include "ui/amount_keypad.hpp"
#include "ui/number_format.hpp"
#include "ui/text_templates.hpp"
#include "ui/window_buttons.hpp"

namespace vanto::character {

namespace {

constexpr std::array<std::string_view, kPrimaryStats> kLabels = {"Pow", "Vit", "Int", "Dex", "Attribute", "Stm"};
constexpr std::uint32_t kSeparator = 0xFF2A2C2Eu;
constexpr std::uint32_t kPremiumBonus = 100;
constexpr std::uint32_t kAttributeMost = 0xFFFF;
constexpr std::int64_t kKeypadMost = 2147483647;

std::uint16_t base_attribute(const game::GameState& state, std::size_t i) { return state.status.attributes[i]; }
std::uint16_t attribute_maximum(const game::GameState& state, std::size_t i) {
    return state.logic ? state.logic->classes.attribute_maxima[i] : kAttributeMost;
}
float row_top(const AttributeLayout& A, std::size_t k) { return A.rows_top + static_cast<float>(k) * A.P; }
bool on_button(const AttributeLayout& A, float top, float left, float x, float y) {
    return y >= top && y <= top + A.B - 2.0f && x >= left && x <= left + A.B;
}
std::uint32_t trunc_u32(float v) {
    if (!(v > 0.0f)) return 0;
    return v >= 4294967295.0f ? 0xFFFFFFFFu : static_cast<std::uint32_t>(v);
}

}  // namespace

std::string_view attribute_label(std::size_t index) { return index < kLabels.size() ? kLabels[index] : "Attribute"; }

AttributeLayout attribute_layout(const CharacterLayout& L, float offset) {
    AttributeLayout A;
    A.y = L.CT - offset;
    A.AW = L.compact ? std::floor(L.RW / 2.0f) - 6.0f : L.RW;
    A.P = L.wide ? 32.0f : 44.0f;
    A.B = L.wide ? 30.0f : 42.0f;
    A.V = L.wide ? 70.0f : 54.0f;
    A.rows_top = A.y + 48.0f;
    A.right = L.RL + A.AW - 12.0f;
    A.minus_x = A.right - 2.0f * A.B - 4.0f;
    A.plus_x = A.right - A.B;
    A.Yb = A.y + (L.wide ? 216.0f : 272.0f);
    A.bw = (A.AW - 36.0f) / 2.0f;
    A.clip = ui::xywh(L.RL, L.CT, L.RW, L.CH - (L.CH < L.needH ? 24.0f : 0.0f));
    return A;
}

bool attribute_request_waiting(const game::GameState& state) { return state.tick.stat_request.pending != 0; }

void settle_pending_points(CharacterWindowState& cw, const game::GameState& state) {
    const std::uint32_t settled = state.tick.stat_request.settled;
    if (settled == cw.settled_seen) return;
    cw.settled_seen = settled;
    cw.pending = {};
}

std::uint32_t pending_sum(const CharacterWindowState& cw) {
    std::uint32_t sum = 0;
    for (std::uint16_t p : cw.pending) sum += p;
    return sum;
}

std::uint32_t remaining_points(const game::GameState& state, const CharacterWindowState& cw) {
    const std::uint32_t sum = pending_sum(cw);
    return state.stat_points > sum ? state.stat_points - sum : 0;
}

std::uint32_t attribute_room(const game::GameState& state, const CharacterWindowState& cw, std::size_t i) {
    const std::uint32_t used = std::uint32_t{base_attribute(state, i)} + cw.pending[i];
    const std::uint32_t most = attribute_maximum(state, i);
    return most > used ? most - used : 0;
}

void add_pending_points(const game::GameState& state, CharacterWindowState& cw, std::size_t i, std::int64_t n) {
    if (i >= kPrimaryStats || attribute_request_waiting(state)) return;
    if (n >= 1) {
        const std::uint64_t add = std::min<std::uint64_t>(
            {attribute_room(state, cw, i), remaining_points(state, cw), static_cast<std::uint64_t>(n)});
        cw.pending[i] = static_cast<std::uint16_t>(std::min<std::uint64_t>(cw.pending[i] + add, kAttributeMost));
    } else if (n <= -1) {
        const std::uint64_t take = std::min<std::uint64_t>(static_cast<std::uint64_t>(-(n + 1)) + 1, kAttributeMost);
        cw.pending[i] = static_cast<std::uint16_t>(cw.pending[i] > take ? cw.pending[i] - take : 0);
    }
}

std::uint32_t parse_stage_points(std::string_view text) {
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty()) return 0;
    std::uint32_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return 0;
    return v;
}

std::uint64_t class_base_attribute(const game::GameState& state, std::size_t i) {
    if (!state.logic || i >= kPrimaryStats) return 0;
    const std::uint32_t mask = state.own_info ? state.own_info->class_bits : 0;
    const std::size_t c = stat_class_index(mask);
    const std::uint16_t level = state.player_state.level;
    const float steps = level == 0 ? 0.0f : static_cast<float>(level - 1);
    return std::uint64_t{trunc_u32(state.logic->classes.begin_stats(c)[i])} +
           trunc_u32(state.logic->classes.levelup_stats(c)[i] * steps);
}

bool premium_active(const game::GameState& state) {
    if (!state.server_events.premium) return false;
    const auto since_epoch = state.clock->wall_now().time_since_epoch();
    if (since_epoch.count() < 0) return false;
    const std::int64_t now = std::chrono::duration_cast<std::chrono::seconds>(since_epoch).count();
    return state.server_events.premium_expiry > now;
}

StatPoints shown_totals(const game::GameState& state) {
    StatPoints t = compute_primary_stats(state);
    if (premium_active(state))
        for (std::uint16_t& v : t) v = static_cast<std::uint16_t>(std::min<std::uint32_t>(v + kPremiumBonus, kAttributeMost));
    return t;
}

// -- Drawing --------------------------------------------------------------------------

void draw_attribute_pane(DrawCtx& c) {
    const CharacterLayout& L = c.L;
    const game::GameState& state = c.state;
    const CharacterWindowState& cw = c.cw;
    const AttributeLayout A = attribute_layout(L, cw.scroll[kAttributeScroll]);
    ui::push_bordered_rect(c.out, ui::xywh(L.RL, L.CT, L.RW, L.CH), kPaneFill, kPaneBorder);
    ui::UiDrawList& list = c.scratch.pane;
    list.clear();
    const bool waiting = attribute_request_waiting(state);
    const std::uint32_t remaining = remaining_points(state, cw);
    c.text(list, 11, L.RL + 12, A.y + 15, kTextColour, "Attribute");
    c.text(list, 11, L.RL + A.AW - (L.compact ? 110.0f : 130.0f), A.y + 15, kGold, Line("Points  {}", remaining));
    const StatPoints totals = shown_totals(state);
    const bool premium = premium_active(state);
    for (std::size_t k = 0; k < kAttributeRows.size(); ++k) {
        const std::size_t i = kAttributeRows[k];
        const float yk = row_top(A, k);
        ui::push_quad_command(list, ui::ltrb(L.RL + 12, yk + A.P - 1, A.right, yk + A.P), kSeparator);
        c.text(list, 10, L.RL + 12, yk + 6, kTextColour, kLabels[i]);
        const std::uint16_t p = cw.pending[i];
        const Line value = p != 0 ? Line("{} +{}", std::uint32_t{totals[i]} + p, p) : Line("{}", totals[i]);
        c.text(list, 10, L.RL + 57, yk + 6, p != 0 ? kPendingGreen : kTextColour, value);
        if (premium) c.text(list, 8, L.RL + 57, yk + 20, kGold, "+100 Premium");
        const std::uint64_t base = class_base_attribute(state, i);
        const std::uint64_t bonus = totals[i] > base ? totals[i] - base : 0;
        const float bx = L.compact ? std::max(A.minus_x - 44.0f, L.RL + 57.0f + c.measure(10, value) + 6.0f)
                                   : A.minus_x - A.V;
        c.text(list, 9, bx, yk + 7, kGold, Line("({})", bonus));
        if (p != 0) ui::draw_window_button(list, c.env.fonts, ui::xywh(A.minus_x, yk, A.B, A.B - 2), "-", !waiting);
        const bool can_add = remaining > 0 && !waiting &&
                             std::uint32_t{base_attribute(state, i)} + p < attribute_maximum(state, i);
        ui::draw_window_button(list, c.env.fonts, ui::xywh(A.plus_x, yk, A.B, A.B - 2), "+", can_add);
    }
    const bool any = pending_sum(cw) != 0;
    ui::draw_window_button(list, c.env.fonts, ui::xywh(L.RL + 12, A.Yb, A.bw, 42), "Cancel", any && !waiting);
    ui::draw_window_button(list, c.env.fonts, ui::xywh(L.RL + 24 + A.bw, A.Yb, A.bw, 42),
                           waiting ? "Applying…" : "Submit", any && !waiting);
    if (L.compact) {
        ui::push_quad_command(list, ui::ltrb(L.RL + A.AW + 5, A.y + 10, L.RL + A.AW + 6, A.y + 308), kSeparator);
        const net::JoinRecord* own = state.own_info.get();
        const ProfileTexts t = profile_texts(state);
        const float x = L.RL + 12, y = A.Yb + 51;
        c.text(list, 9, x, y, kTextColour, t.school_classes);
        c.text(list, 9, x, y + 16, kGold, Line("Activity Pt. {}", ui::format_grouped_number(own ? own->activity_points : 0)));
        c.text(list, 9, x, y + 32, kGold,
               Line("Contrib. Pt. {}",
                    ui::format_grouped_number(own ? static_cast<std::int64_t>(own->contribution_points) : 0)));
        c.text(list, 9, x, y + 48, t.grade.colour,
               Line("{}  ·  Bright {}", t.grade.name, static_cast<std::int32_t>(state.status.brightness)));
        c.text(list, 9, x, y + 64, kGold,
               Line("Life Pt. {}", ui::format_grouped_number(static_cast<std::int32_t>(state.status.living))));
    }
    draw_stat_page(c, list, stat_table_frame(A.y, L.RL, L.RW, A.AW, L.compact, L.wide), L.compact);
    ui::clip_draw_list(list, c.env.fonts, A.clip);
    c.out.insert(c.out.end(), std::make_move_iterator(list.begin()), std::make_move_iterator(list.end()));
    if (L.needH > L.CH) c.text(c.out, 8, L.RL + 12, L.CB - 15, kMutedText, "Tap a value for fast stats · Scroll for details");
}

void draw_attribute_keypad(DrawCtx& c) {
    const std::size_t i = c.cw.keypad_attribute;
    const std::uint32_t n = i < kPrimaryStats ? std::min(attribute_room(c.state, c.cw, i), remaining_points(c.state, c.cw)) : 0;
    ui::draw_amount_keypad(c.out, c.env.fonts, static_cast<std::uint32_t>(c.L.W), static_cast<std::uint32_t>(c.L.H),
                           Line("Add {} · available {}", attribute_label(i), n), *c.cw.keypad_digits, "Stage points");
}

// -- Input ----------------------------------------------------------------------------

void attribute_press(InputCtx& c) {
    const CharacterLayout& L = c.L;
    if (!attributes_shown(L, c.cw)) return;
    const AttributeLayout A = attribute_layout(L, c.cw.scroll[kAttributeScroll]);
    if (!(c.px >= L.RL && c.px <= L.RL + L.RW && c.py >= L.CT && c.py <= A.clip.top + A.clip.height)) return;
    for (std::size_t k = 0; k < kAttributeRows.size(); ++k) {
        const float yk = row_top(A, k);
        const bool plus = on_button(A, yk, A.plus_x, c.px, c.py);
        if (!plus && !on_button(A, yk, A.minus_x, c.px, c.py)) continue;
        c.cw.repeat_attribute = kAttributeRows[k];
        c.cw.repeat_step = plus ? 1 : -1;
        c.cw.repeat_timer = 0;
        c.cw.repeat_state = kRepeatArmed;
        return;
    }
}

void attribute_hold(InputCtx& c) {
    CharacterWindowState& cw = c.cw;
    if (cw.repeat_state == kRepeatIdle) return;
    cw.repeat_timer += c.in.frame_time;
    const float threshold = cw.repeat_state == kRepeatArmed ? kRepeatFirst : kRepeatNext;
    if (cw.repeat_timer < threshold) return;
    add_pending_points(c.state, cw, cw.repeat_attribute, cw.repeat_step);
    cw.repeat_state = kRepeatRunning;
    cw.repeat_timer -= threshold;
    cw.repeat_fired = 1;
}

bool attribute_click(InputCtx& c) {
    const CharacterLayout& L = c.L;
    CharacterWindowState& cw = c.cw;
    if (!attributes_shown(L, cw)) return false;
    if (!(c.px >= L.RL && c.px <= L.RL + L.RW && c.py >= L.CT && c.py <= L.CB)) return false;
    const AttributeLayout A = attribute_layout(L, cw.scroll[kAttributeScroll]);
    const bool waiting = attribute_request_waiting(c.state);
    for (std::size_t k = 0; k < kAttributeRows.size(); ++k) {
        const std::size_t i = kAttributeRows[k];
        const float yk = row_top(A, k);
        if (c.px >= L.RL + 12 && !waiting && c.py >= yk && c.py <= yk + A.P && c.px <= A.minus_x) {
            cw.keypad_attribute = i;
            cw.keypad_digits = std::string();
            return true;
        }
        if (on_button(A, yk, A.plus_x, c.px, c.py)) {
            add_pending_points(c.state, cw, i, 1);
            return true;
        }
        if (on_button(A, yk, A.minus_x, c.px, c.py)) {
            if (!waiting && cw.pending[i] > 0) --cw.pending[i];
            return true;
        }
    }
    const bool rows = c.py >= A.Yb && c.py <= A.Yb + 42;
    if (rows && c.px >= L.RL + 24 + A.bw && c.px <= L.RL + 24 + 2 * A.bw) {
        // Offline the points are applied here and now: they must not stay
        // pending for a second Submit to spend again.
        if (game::apply_attribute_points(c.state, c.session, cw.pending, false, 0)) settle_pending_points(cw, c.state);
    } else if (rows && c.px >= L.RL + 12 && c.px <= L.RL + 12 + A.bw && !waiting) {
        cw.pending = {};
    }
    return true;
}

void keypad_input(InputCtx& c) {
    CharacterWindowState& cw = c.cw;
    std::string& digits = *cw.keypad_digits;
    const ui::DigitFieldResult r =
        ui::edit_digit_field(digits, c.in, static_cast<std::uint32_t>(c.L.W), static_cast<std::uint32_t>(c.L.H));
    if (digits.size() > kKeypadDigits) digits.resize(kKeypadDigits);
    if (r == ui::DigitFieldResult::editing) return;
    const std::string typed = std::move(digits);
    cw.keypad_digits.reset();
    if (r != ui::DigitFieldResult::confirm) return;
    const std::int64_t v = std::min<std::int64_t>(parse_stage_points(typed), kKeypadMost);
    if (cw.keypad_attribute < kPrimaryStats && !attribute_request_waiting(c.state) && v != 0)
        add_pending_points(c.state, cw, cw.keypad_attribute, v);
}

}  // namespace vanto::character
