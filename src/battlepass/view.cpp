#include "battlepass/view.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cmath>

#include <fmt/format.h>

#include "game/game_state.hpp"
#include "game/state_lookups.hpp"
#include "hud/client.hpp"
#include "inven/inven.hpp"
#include "math/saturate.hpp"
#include "net/session.hpp"
#include "platform/key_codes.hpp"
#include "ui/font.hpp"
#include "ui/ui_icons.hpp"
#include "ui/ui_text_draw.hpp"
#include "ui/ui_text_fit.hpp"
#include "ui/window_buttons.hpp"
#include "ui/window_text.hpp"

namespace vanto::battlepass {

namespace {

using ui::UiRect;

constexpr float kHeroAspect = 1.7768332f;
constexpr std::uint32_t kText = 0xFFE9E4D8;
constexpr std::uint32_t kGold = 0xFFD5B479;
constexpr std::uint32_t kGrey = 0xFFA8ACAC;
constexpr std::uint32_t kGreen = 0xFF9EE0CB;
constexpr std::int64_t kDaySeconds = 86400;
// Midnight at UTC+8: the server's daily reset.
constexpr std::int64_t kResetShift = 28800;
constexpr std::int64_t kResetOffset = 57600;

bool inside(const UiRect& r, float x, float y) { return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom; }

bool in_card_row(const BattlePassLayout& l, float x, float y) {
    return x >= l.carousel_left && x <= l.carousel_right && y >= l.card_top && y <= l.card_top + l.card_h;
}

const rules::ItemData* reward_item(const game::GameState& state, const game::BattlePassState& bp, std::uint64_t day) {
    if (!bp.stored || day >= kDays) return nullptr;
    return game::item_data_of(state, bp.stored->rewards[day].item_id);
}

std::uint32_t reward_quantity(const game::BattlePassState* bp, std::uint64_t day) {
    if (!bp || !bp->stored || day >= kDays) return 0;
    const net::BattlePassReward& r = bp->stored->rewards[day];
    return std::uint32_t{r.count()} * r.multiplier();
}

bool claimed(const game::BattlePassState* bp, std::uint64_t day) {
    return bp && bp->stored && day < 32 && (bp->stored->claimed_mask >> day & 1u) != 0;
}

// The claim rule without its day bound (the cards never ask past day 15).
bool claimable_any(const game::BattlePassState* bp, std::uint64_t day, platform::SteadyClock::time_point now) {
    if (!bp || !bp->stored) return false;
    const net::BattlePassRecord& s = *bp->stored;
    return s.enabled && s.active && projected_server_time(*bp, now) < s.end_time && day < s.unlocked_days &&
           !claimed(bp, day);
}

bool pass_active(const game::BattlePassState* bp, platform::SteadyClock::time_point now) {
    return bp && bp->stored && bp->stored->active && projected_server_time(*bp, now) < bp->stored->end_time;
}

void send(BattlePassInputEnv& env, std::uint8_t action, std::uint8_t day, std::uint16_t x, std::uint16_t y) {
    game::send_battle_pass_request(env.bp, env.session, action, day, x, y);
}

void run_action(BattlePassView& view, BattlePassInputEnv& env, const BattlePassLayout& l, std::uint64_t hit) {
    game::BattlePassState& bp = env.bp;
    const auto now = env.session.clock->now();
    if (hit < kDays) {
        if (hit == view.selected_day && reward_item(env.state, bp, hit)) {
            view.details_open = true;
            view.details_scroll = 0;
        }
        view.selected_day = hit;
        return;
    }
    switch (hit) {
        case kHitClose: bp.window_open = false; return;
        case kHitRefresh: send(env, 0, 0, 0, 0); return;
        case kHitPrevious: view.scroll = std::max(view.scroll - 0.8f * l.carousel_width, 0.0f); return;
        case kHitNext: view.scroll = std::min(view.scroll + 0.8f * l.carousel_width, l.scroll_limit); return;
        case kHitBank:
            if (bp.pending) return;
            bp.window_open = false;
            if (env.open_bank) env.open_bank();
            return;
        case kHitAction: {
            const std::uint64_t d = std::min<std::uint64_t>(view.selected_day, kDays - 1);
            if (is_battle_pass_day_claimable(bp, d, now)) return send(env, 2, static_cast<std::uint8_t>(d + 1), 0, 0);
            if (!bp.stored || !bp.stored->enabled || bp.stored->start_time > 0 || bp.pending) return;
            for (const net::ItemRecord& item : env.state.inventory.bag)
                if (item.item_id == bp.stored->key_item_id) return send(env, 1, 0, item.cell_x, item.cell_y);
            bp.status = kNoKeyText;
            return;
        }
        case kHitReward:
            if (reward_item(env.state, bp, std::min<std::uint64_t>(view.selected_day, kDays - 1))) {
                view.details_open = true;
                view.details_scroll = 0;
            }
            return;
        default: return;
    }
}

void details_input(BattlePassView& view, const BattlePassLayout& l, const ui::FrameInput& in, float x, float y) {
    if (ui::key_released(in, platform::kKeyEscape)) {
        view.details_open = false;
        view.details_close_pressed = false;
        view.details_drag = false;
        return;
    }
    if (in.wheel != 0 && inside(l.details_text, x, y))
        view.details_scroll = std::min(
            std::max(view.details_scroll - static_cast<float>(in.wheel) / kWheelNotch * kDetailsWheelStep, 0.0f),
            view.details_scroll_limit);
    if (ui::button_pressed(in.left)) {
        view.details_close_pressed = inside(l.details_close, x, y);
        view.details_drag = inside(l.details_text, x, y);
        view.details_press_y = view.details_last_y = y;
    }
    if ((ui::button_down(in.left) || ui::button_released(in.left)) && view.details_drag) {
        if (std::fabs(y - view.details_press_y) > kDetailsMoveSlop)
            view.details_scroll =
                std::clamp(view.details_scroll + view.details_last_y - y, 0.0f, view.details_scroll_limit);
        view.details_last_y = y;
    }
    if (ui::button_released(in.left)) {
        if (view.details_close_pressed && inside(l.details_close, x, y)) view.details_open = false;
        view.details_close_pressed = false;
        view.details_drag = false;
    }
}

}  // namespace

BattlePassLayout battle_pass_layout(std::uint32_t width, std::uint32_t height) {
    BattlePassLayout l;
    const float W = static_cast<float>(width), H = static_cast<float>(height);
    l.W = W;
    l.H = H;
    l.narrow = width < 640;
    l.short_layout = !l.narrow && height < 540;
    l.margin = width >= 1200 ? 30.0f : 16.0f;
    if (l.narrow) l.header = 58, l.footer = 112;
    else if (height < 380) l.header = 50, l.footer = 64;
    else if (height < 540) l.header = 58, l.footer = 64;
    else l.header = 72, l.footer = 90;
    if (l.narrow) l.card_h = std::min(230.0f, std::max(158.0f, 0.26f * H)), l.gap = 32;
    else if (l.short_layout) l.card_h = std::min(136.0f, std::max(106.0f, 0.31f * H)), l.gap = 26;
    else l.card_h = std::min(248.0f, std::max(130.0f, 0.29f * H)), l.gap = 46;
    l.card_top = H - l.footer - l.gap - l.card_h;
    l.card_w = std::clamp(0.7f * l.card_h, 92.0f, 176.0f);
    l.pitch = l.card_w + 10;
    const float v = l.margin;
    l.carousel_left = v + 48;
    l.carousel_width = std::max(W - 2 * v - 96, 1.0f);
    l.carousel_right = l.carousel_left + l.carousel_width;
    l.scroll_limit = std::max(kDays * l.pitch - 10 - l.carousel_width, 0.0f);
    l.close = UiRect::from_xywh(W - v - 44, 8, 44, 44);
    const float refresh_w = l.narrow ? 52.0f : 84.0f, bank_w = l.narrow ? 52.0f : 100.0f;
    l.refresh = UiRect::from_xywh(l.close.left - 8 - refresh_w, 8, refresh_w, 44);
    l.bank = UiRect::from_xywh(l.refresh.left - 8 - bank_w, 8, bank_w, 44);
    const float page_top = l.card_top + (l.card_h - 48) / 2;
    l.previous = UiRect::from_xywh(v, page_top, 42, 48);
    l.next = UiRect::from_xywh(W - v - 42, page_top, 42, 48);
    const float action_w = l.narrow ? W - 2 * v : std::clamp(0.2f * W, 184.0f, 266.0f);
    l.action = UiRect::from_xywh(v, H - l.footer + (l.narrow ? 12.0f : 13.0f), action_w, 48);
    const float reward_w = l.narrow ? W - 2 * v : std::min(0.4f * W, 470.0f);
    const float reward_top = l.header + (l.narrow ? 106.0f : 12.0f);
    l.reward = UiRect::from_xywh(v, reward_top, reward_w, std::max(l.card_top - reward_top - 18, 1.0f));
    const float ow = std::min(W - 24, 680.0f), oh = std::min(H - 24, 740.0f);
    const float ox = (W - ow) / 2, oy = (H - oh) / 2;
    l.overlay = UiRect::from_xywh(ox, oy, ow, oh);
    l.details_text = UiRect::from_xywh(ox + 16, oy + 104, ow - 32, std::max(oh - 142, 1.0f));
    l.details_close = UiRect::from_xywh(ox + ow - 54, oy + 8, 44, 44);
    return l;
}

std::optional<std::uint64_t> hit_test_battle_pass(const BattlePassLayout& l, float x, float y, float scroll) {
    const std::pair<const UiRect*, std::uint64_t> buttons[] = {
        {&l.close, kHitClose},   {&l.refresh, kHitRefresh}, {&l.previous, kHitPrevious}, {&l.next, kHitNext},
        {&l.bank, kHitBank},     {&l.action, kHitAction},   {&l.reward, kHitReward},
    };
    for (const auto& [rect, code] : buttons)
        if (inside(*rect, x, y)) return code;
    if (!in_card_row(l, x, y)) return std::nullopt;
    for (std::uint64_t i = 0; i < kDays; ++i) {
        const float left = l.carousel_left + static_cast<float>(i) * l.pitch - scroll;
        if (x >= left && x <= left + l.card_w) return i;
    }
    return std::nullopt;
}

std::int64_t projected_server_time(const game::BattlePassState& bp, platform::SteadyClock::time_point now) {
    if (!bp.stored) return 0;
    const std::int64_t passed =
        bp.stored_at ? std::chrono::duration_cast<std::chrono::seconds>(now - *bp.stored_at).count() : 0;
    // The server's time may stand anywhere: the clock stops at the bound.
    return math::add_sat(bp.stored->server_time, passed);
}

bool is_battle_pass_day_claimable(const game::BattlePassState& bp, std::uint64_t day,
                                  platform::SteadyClock::time_point now) {
    return day < kDays && claimable_any(&bp, day, now);
}

void fit_battle_pass_selection(BattlePassView& view, const BattlePassLayout& l) {
    const std::uint64_t s = std::min<std::uint64_t>(view.selected_day, kDays - 1);
    const float left = l.carousel_left + static_cast<float>(s) * l.pitch - view.scroll;
    if (left < l.carousel_left) view.scroll = std::max(view.scroll + left - l.carousel_left, 0.0f);
    else if (left + l.card_w > l.carousel_right)
        view.scroll = std::min(view.scroll + left + l.card_w - l.carousel_right, l.scroll_limit);
}

void handle_battle_pass_input(BattlePassView& view, BattlePassInputEnv& env, const ui::FrameInput& input,
                              std::uint32_t width, std::uint32_t height) {
    if (!env.bp.window_open) return;
    const ui::FrameInput in = hud::select_active_pointer(input);
    const BattlePassLayout l = battle_pass_layout(width, height);
    const float x = static_cast<float>(in.cursor[0]), y = static_cast<float>(in.cursor[1]);
    if (view.details_open) return details_input(view, l, in, x, y);

    view.selected_day = std::min<std::uint64_t>(view.selected_day, kDays - 1);
    const std::array<std::uint32_t, 2> size{width, height};
    if (env.bp.card_selection != size) {
        fit_battle_pass_selection(view, l);
        env.bp.card_selection = size;
    }
    view.scroll = std::clamp(view.scroll, 0.0f, l.scroll_limit);
    view.pointer_x = x;
    view.pointer_y = y;

    if (ui::key_released(in, platform::kKeyEscape)) {
        env.bp.window_open = false;
        view.pressed_hit.reset();
        view.carousel_drag = false;
        return;
    }
    if (ui::key_pressed(in, platform::kKeyLeft)) {
        if (view.selected_day > 0) --view.selected_day;
        fit_battle_pass_selection(view, l);
    } else if (ui::key_pressed(in, platform::kKeyRight)) {
        view.selected_day = std::min<std::uint64_t>(view.selected_day + 1, kDays - 1);
        fit_battle_pass_selection(view, l);
    }
    if (in.wheel != 0 && in_card_row(l, x, y))
        view.scroll =
            std::clamp(view.scroll - static_cast<float>(in.wheel) / kWheelNotch * l.pitch, 0.0f, l.scroll_limit);
    if (ui::button_pressed(in.left)) {
        view.carousel_moved = false;
        view.pressed_hit = hit_test_battle_pass(l, x, y, view.scroll);
        view.press_x = x;
        view.press_y = y;
        view.carousel_drag = in_card_row(l, x, y);
        view.carousel_press_x = view.carousel_last_x = x;
    }
    if ((ui::button_down(in.left) || ui::button_released(in.left)) && view.carousel_drag) {
        if (std::fabs(x - view.carousel_press_x) > kCarouselMoveSlop) view.carousel_moved = true;
        if (view.carousel_moved)
            view.scroll = std::clamp(view.scroll + view.carousel_last_x - x, 0.0f, l.scroll_limit);
        view.carousel_last_x = x;
    }
    if (!ui::button_released(in.left)) return;
    const std::optional<std::uint64_t> pressed = view.pressed_hit;
    view.pressed_hit.reset();
    view.carousel_drag = false;
    if (!pressed || view.carousel_moved) return;
    if (hit_test_battle_pass(l, x, y, view.scroll) != pressed) return;
    if (std::fabs(x - view.press_x) >= kTapReach || std::fabs(y - view.press_y) >= kTapReach) return;
    run_action(view, env, l, *pressed);
}

// ---- Drawing ----

namespace {

// A short line formatted on the stack: the draw list holds it in place, so
// formatting it makes no heap call.
struct Line {
    std::array<char, ui::DrawString::kInlineSize> buf{};
    std::size_t n = 0;
    std::string_view view() const { return {buf.data(), n}; }
    operator std::string_view() const { return view(); }
};
template <class... A>
Line line(fmt::format_string<A...> f, A&&... args) {
    Line l;
    const auto r = fmt::format_to_n(l.buf.data(), l.buf.size(), f, std::forward<A>(args)...);
    l.n = std::min(r.size, l.buf.size());
    return l;
}

constexpr std::string_view kHint = "Swipe to browse  ·  Tap a card to select  ·  Tap again for item details";
constexpr std::string_view kNoItemDescription =
    "Activate your pass, unlock a new day at QV midnight, and claim each reward once.";

struct Painter {
    ui::UiDrawList& list;
    const BattlePassDrawEnv& env;
    const BattlePassLayout& l;
    const game::BattlePassState* bp;
    const net::BattlePassRecord* s;

    // A text shortened to its box; a long one the caller keeps is referred to.
    void text(const UiRect& box, std::string_view t, std::uint32_t pt, std::uint32_t colour) const {
        ui::push_kept_text_top_left(list, env.fonts, box, t, pt, colour);
    }
    // Centred in its box (a text wider than the box starts at its left edge).
    void centred(const UiRect& box, std::string_view t, std::uint32_t pt, std::uint32_t colour) const {
        const float tw = ui::measure_window_text(env.fonts, ui::game_text_style(env.fonts, pt), t).width;
        const float x = box.left + std::max(box.width - tw, 0.0f) / 2;
        ui::push_kept_text_top_left(list, env.fonts, UiRect::from_xywh(x, box.top, box.width, box.height), t, pt,
                                    colour);
    }
};

// The caption's lines in `box`, at most `max_lines`, wrapped again only when
// the text, width or size changed.
void kept_caption(const Painter& p, KeptCaption& kept, const UiRect& box, std::string_view text, std::uint32_t pt,
                  std::uint32_t colour, std::size_t max_lines, float line_step = 0) {
    const std::size_t style = ui::game_text_style(p.env.fonts, pt);
    if (kept.text != text || kept.width != box.width || kept.points != pt) {
        kept.text.assign(text);
        kept.width = box.width;
        kept.points = pt;
        kept.lines = ui::wrap_text_lines(p.env.fonts, style, text, box.width);
    }
    const float step = line_step > 0 ? line_step : ui::ag_height_of(p.env.fonts, style) + 3;
    for (std::size_t i = 0; i < kept.lines.size() && i < max_lines; ++i) {
        const float fi = static_cast<float>(i);
        if ((fi + 1) * step - 3 > box.height + 1) break;
        p.text(UiRect::from_xywh(box.left, box.top + fi * step, box.width, step), kept.lines[i], pt, colour);
    }
}

void push_icon(ui::UiDrawList& list, const rules::ItemData& item, const UiRect& box, std::uint32_t colour) {
    ui::push_item_icon(list, item.icon_sheet, {item.icon_col, item.icon_row}, box, colour);
}

void draw_header(const Painter& p) {
    const BattlePassLayout& l = p.l;
    const float v = l.margin;
    UiRect uv = UiRect::from_xywh(0, 0, 1, 1);
    const float aspect = l.W / std::max(l.H, 1.0f);
    if (aspect > kHeroAspect) {
        const float f = kHeroAspect / aspect;
        uv = UiRect::from_xywh(0, 0.15f * (1 - f), 1, f);
    } else {
        const float f = aspect / kHeroAspect;
        uv = UiRect::from_xywh(std::min(0.62f * (1 - f), 1 - f), 0, f, 1);
    }
    ui::push_sprite_quad(p.list, "@battlepass-hero.png", UiRect::from_xywh(0, 0, l.W, l.H), uv, 0xFFFFFFFF);
    ui::push_quad_command(p.list, UiRect::from_xywh(0, 0, l.W, l.header), 0xB0080D10);
    ui::push_quad_command(p.list, UiRect::from_xywh(0, l.header - 1, l.W, 1), 0x805D625E);
    ui::push_sprite_quad(p.list, "@battlepass-crest.png", UiRect::from_xywh(v, 10, 36, 36),
                         UiRect::from_xywh(0, 0, 1, 1), 0xFFFFFFFF);
    const std::string_view title = (l.narrow || !p.s) ? std::string_view("BATTLE PASS") : std::string_view(p.s->title);
    p.text(UiRect::from_xywh(v + 46, 15, std::max(l.bank.left - 58 - (v + 46), 1.0f), 28), title, l.narrow ? 15 : 20,
           kText);
    if (l.W >= 640 && l.H >= 540)
        p.text(UiRect::from_xywh(v + 47, 43, 400, 16), "15 DAYS  /  VASTRELON REWARDS", 9, kGold);
    const bool idle = !p.bp || !p.bp->pending;
    ui::draw_pass_button(p.list, p.env.fonts, l.bank, l.narrow ? "Bank" : "Item Bank", false, idle, false);
    ui::draw_pass_button(p.list, p.env.fonts, l.refresh, l.narrow ? "Sync" : "Refresh", false, idle, false);
    ui::draw_pass_button(p.list, p.env.fonts, l.close, "×", false, true, false);
}

void draw_pass_panel(const Painter& p) {
    const BattlePassLayout& l = p.l;
    const float v = l.margin;
    const bool small = l.narrow || l.short_layout;
    UiRect panel;
    if (l.W >= 640) {
        const float pw = std::clamp(0.25f * l.W, 230.0f, 302.0f);
        const float ph = l.short_layout ? std::clamp(l.card_top - l.header - 30, 76.0f, 104.0f) : 178.0f;
        panel = UiRect::from_xywh(l.W - v - pw, l.header + 12, pw, ph);
    } else {
        panel = UiRect::from_xywh(v, l.header + 12, l.W - 2 * v, 82);
    }
    ui::push_quad_command(p.list, panel, 0xA00C1118);
    ui::push_quad_command(p.list, UiRect::from_xywh(panel.left, panel.top, 2, panel.height), 0xFF8D6EAE);
    const float crest = small ? 64.0f : 100.0f;
    ui::push_sprite_quad(p.list, "@battlepass-crest.png",
                         UiRect::from_xywh(panel.right - crest - 8, panel.top + 6, crest, crest),
                         UiRect::from_xywh(0, 0, 1, 1), 0xFFFFFFFF);
    const float tx = panel.left + 12, tw = std::max(panel.right - crest - 8 - 6 - tx, 1.0f);
    p.text(UiRect::from_xywh(tx, panel.top + 10, tw, 18), "15-DAY BATTLE PASS", small ? 10 : 12, kGold);
    const bool active = pass_active(p.bp, p.env.now);
    const std::string_view state = active ? "PASS ACTIVE" : (!p.s || p.s->start_time <= 0) ? "KEY REQUIRED" : "PASS ENDED";
    p.text(UiRect::from_xywh(tx, panel.top + 35, tw, 20), state, small ? 12 : 17, active ? kGreen : kText);
    const int count = p.s ? std::popcount(p.s->claimed_mask) : 0;
    p.text(UiRect::from_xywh(tx, panel.top + (small ? 59.0f : 75.0f), tw, 16),
           small ? line("{} / 15 claimed", count) : line("{} / 15 rewards claimed", count), 9, kGrey);
    const std::int64_t t = p.bp ? projected_server_time(*p.bp, p.env.now) : 0;
    if (!small) {
        const float pw = panel.width;
        Line season = line("{}", p.s ? std::string_view(p.s->pass_id) : std::string_view());
        std::replace(season.buf.begin(), season.buf.begin() + static_cast<std::ptrdiff_t>(season.n), '_', ' ');
        p.text(UiRect::from_xywh(tx, panel.top + 106, pw - 24, 18), season, 10, kText);
        const std::int64_t left = active ? std::max<std::int64_t>(math::sub_sat(p.s->end_time, t), 0) : 0;
        p.text(UiRect::from_xywh(tx, panel.top + 132, pw - 24, 18),
               line("Ends in {}d {:02}h", left / kDaySeconds, left / 3600 % 24), 11, kGrey);
        ui::push_quad_command(p.list, UiRect::from_xywh(tx, panel.bottom - 16, pw - 24, 3), 0xFF41434A);
        ui::push_quad_command(p.list, UiRect::from_xywh(tx, panel.bottom - 16, (pw - 24) * count / 15.0f, 3), kGold);
    }
    if (l.W >= 640 && active && !(l.short_layout && panel.height < 92)) {
        // Saturating: a server time near the end of the range has no next
        // midnight within it. The day is the floor, before 1970 too.
        const std::int64_t shifted = math::add_sat(t, kResetShift);
        const std::int64_t day = shifted / kDaySeconds - (shifted % kDaySeconds < 0 ? 1 : 0);
        const std::int64_t next = math::add_sat(math::mul_sat(day, kDaySeconds), kResetOffset);
        const std::int64_t r = std::max<std::int64_t>(math::sub_sat(next, t), 0);
        const UiRect box = l.short_layout ? UiRect::from_xywh(panel.left + 12, panel.top + 78, panel.width - 12, 18)
                                          : UiRect::from_xywh(panel.left, panel.bottom + 9, panel.width - 12, 18);
        p.text(box, line("QV RESET  {:02}:{:02}:{:02}", r / 3600, r / 60 % 60, r % 60), 9, kGrey);
    }
}

std::string_view reward_name(const Painter& p, std::uint64_t d, std::string_view none) {
    const rules::ItemData* item = p.bp ? reward_item(p.env.state, *p.bp, d) : nullptr;
    return item ? std::string_view(item->name) : none;
}

void draw_reward_panel(const Painter& p, BattlePassView& view, std::uint64_t d) {
    const BattlePassLayout& l = p.l;
    const UiRect& r = l.reward;
    ui::push_quad_command(p.list, r, l.short_layout ? 0xA0081015 : 0x70070E13);
    const bool is_claimed = claimed(p.bp, d), can = claimable_any(p.bp, d, p.env.now);
    const Line heading =
        line("DAY {:02}  /  {}", d + 1, is_claimed ? "CLAIMED" : can ? "READY TO CLAIM" : "LOCKED REWARD");
    const std::uint32_t heading_colour = is_claimed ? kGreen : kGold;
    const std::string_view name = reward_name(p, d, "Waiting for reward data");
    const std::uint32_t qty = reward_quantity(p.bp, d);
    const rules::ItemData* item = p.bp ? reward_item(p.env.state, *p.bp, d) : nullptr;
    if (l.short_layout) {
        const float side = r.height < 90 ? 52.0f : 64.0f;
        const UiRect card = UiRect::from_xywh(r.left + 12, r.top + 17, side, side);
        ui::draw_card_frame(p.list, card, d == kDays - 1 ? 3 : 1);
        if (item) push_icon(p.list, *item, UiRect::from_xywh(card.left + 9, card.top + 9, side - 18, side - 18), 0xFFFFFFFF);
        const float tx = card.right + 12, tw = std::max(r.right - 12 - tx, 1.0f);
        p.text(UiRect::from_xywh(tx, r.top + 10, tw, 16), heading, 9, heading_colour);
        ui::push_marquee_game_text(p.list, p.env.fonts, UiRect::from_xywh(tx, r.top + 33, tw, 24), name, 14, kText,
                                   p.env.time);
        p.text(UiRect::from_xywh(tx, r.bottom - 23, tw, 16), line("×{}   ·   Tap item for details", qty), 10, kGrey);
        return;
    }
    const RewardPanelLayout rp = reward_panel_layout(l);
    const float w = r.width - 24;
    p.text(UiRect::from_xywh(r.left + 12, r.top + 10, w, 18), heading, 11, heading_colour);
    ui::push_marquee_game_text(p.list, p.env.fonts, UiRect::from_xywh(r.left + 12, r.top + 36, w, rp.band), name,
                               rp.name_points, kText, p.env.time);
    const UiRect& icon = rp.icon;
    ui::draw_card_frame(p.list, icon, d == kDays - 1 ? 3 : 1);
    if (item)
        push_icon(p.list, *item,
                  UiRect::from_xywh(icon.left + rp.icon_inset, icon.top + rp.icon_inset, icon.width - 2 * rp.icon_inset,
                                    icon.height - 2 * rp.icon_inset),
                  0xFFFFFFFF);
    // Beside the box: the label, the quantity and the note, by the box's size.
    const float cx = icon.right + 12, cw = std::max(r.right - 12 - cx, 1.0f);
    const float side = icon.width;
    const std::uint32_t qty_pt = side >= 112 ? 25 : side >= 70 ? 20 : 18;
    float y = icon.top + 2;
    if (side >= 70) {
        p.text(UiRect::from_xywh(cx, y, cw, 14), "REWARD QUANTITY", 9, kGold);
        y += 18;
    }
    p.text(UiRect::from_xywh(cx, y, cw, static_cast<float>(qty_pt) + 10), line("×{}", qty), qty_pt, kText);
    y += static_cast<float>(qty_pt) + 12;
    const std::string_view note = rp.button ? "Delivered to your Item Bank" : "Item Bank  ·  Tap for details";
    kept_caption(p, view.note_caption,
                 UiRect::from_xywh(cx, y, cw, side >= 112 ? 34.0f : 17.0f), note, 10, kGrey, side >= 112 ? 2 : 1);
    if (rp.description_lines > 0) {
        const std::string_view text = item ? std::string_view(item->description) : kNoItemDescription;
        kept_caption(p, view.description_caption,
                     UiRect::from_xywh(r.left + 12, rp.description_top, w, 18.0f * static_cast<float>(rp.description_lines)),
                     text, 11, kGrey, rp.description_lines, 18);
    }
    if (rp.button)
        ui::draw_pass_button(p.list, p.env.fonts, rp.details_button, "View item details", false, item != nullptr, false);
}

// A card's texts stay only when wholly inside the row (half a pixel of room
// at the right and bottom edges); images are cut at the edge.
void clip_card(ui::UiDrawList& card, ui::FontCell& fonts, const UiRect& clip) {
    std::erase_if(card, [&](ui::UiDrawCmd& cmd) {
        if (std::holds_alternative<ui::TextCmd>(cmd)) {
            const UiRect loose{clip.left, clip.right + 0.5f, clip.top, clip.bottom + 0.5f, clip.width + 0.5f,
                               clip.height + 0.5f};
            return !ui::clip_draw_cmd(fonts, loose, cmd);
        }
        return !ui::clip_draw_cmd(fonts, clip, cmd);
    });
}

void draw_cards(const Painter& p, BattlePassView& view, float scroll) {
    const BattlePassLayout& l = p.l;
    ui::UiDrawList& card = view.card_scratch;
    ui::push_quad_command(p.list, UiRect::from_xywh(0, l.card_top - 12, l.W, l.H - l.card_top + 12), 0xB0070B0E);
    const UiRect clip = UiRect::from_xywh(l.carousel_left, l.card_top, l.carousel_width, l.card_h);
    const float ct = l.card_top, ch = l.card_h, cw = l.card_w;
    for (std::uint64_t j = 0; j < kDays; ++j) {
        const float x = l.carousel_left + static_cast<float>(j) * l.pitch - scroll;
        if (!(x + cw > l.carousel_left && x < l.carousel_right)) continue;
        card.clear();
        const bool sel = j == view.selected_day, done = claimed(p.bp, j), can = claimable_any(p.bp, j, p.env.now);
        const std::uint32_t frame = done ? 2 : j == kDays - 1 ? 3 : (sel || can) ? 1 : 0;
        ui::draw_card_frame(card, UiRect::from_xywh(x, ct, cw, ch), frame);
        if (sel)
            ui::push_bordered_rect(card, UiRect::from_xywh(x + 1, ct + 1, std::max(cw - 2, 1.0f), std::max(ch - 2, 1.0f)),
                                   0, kGold);
        const float a = std::min(96.0f, std::max(42.0f, 0.39f * ch));
        const UiRect icon = UiRect::from_xywh(x + (cw - a) / 2, ct + 18, a, a);
        const rules::ItemData* item = p.bp ? reward_item(p.env.state, *p.bp, j) : nullptr;
        if (item)
            push_icon(card, *item, icon, (sel || done || can) ? 0xFFFFFFFF : 0xFF8C969B);
        else
            ui::push_sprite_quad(card, "@field-actions.png", icon,
                                 UiRect::from_xywh(0.798246f, 0.416268f, 0.165869f, 0.165869f), kGrey);
        if (done)
            ui::push_sprite_quad(card, "@field-actions.png", UiRect::from_xywh(x + cw - 22.5f, ct + 8.5f, 15, 15),
                                 UiRect::from_xywh(0.606858f, 0.798246f, 0.165869f, 0.165869f), kGreen);
        else if (!can)
            ui::push_sprite_quad(card, "@battlepass-lock.png", UiRect::from_xywh(x + 7, ct + 7, 20, 20),
                                 UiRect::from_xywh(0, 0, 1, 1), 0xFFFFFFFF);
        const Painter cp{card, p.env, p.l, p.bp, p.s};
        if (!l.short_layout) {
            ui::push_marquee_game_text(card, p.env.fonts, UiRect::from_xywh(x + 10, ct + 18 + a + 6, cw - 20, 20),
                                       reward_name(p, j, "Reward"), 11, (can || sel) ? kText : kGrey, p.env.time);
            cp.centred(UiRect::from_xywh(x + 8, ct + ch - 73, cw - 16, 18), line("×{}", reward_quantity(p.bp, j)), 11,
                       kText);
        }
        cp.centred(UiRect::from_xywh(x + 8, ct + ch - 32, cw - 16, 18), line("DAY {:02}", j + 1),
                   l.short_layout ? 10 : 13, done ? kGreen : kGold);
        if (sel) ui::push_quad_command(card, UiRect::from_xywh(x + 6, ct + ch - 4, cw - 12, 2), kGold);
        clip_card(card, p.env.fonts, clip);
        p.list.insert(p.list.end(), card.begin(), card.end());
    }
    ui::draw_pass_button(p.list, p.env.fonts, l.previous, "‹", false, scroll > 0.5f, false);
    ui::draw_pass_button(p.list, p.env.fonts, l.next, "›", false, scroll < l.scroll_limit - 0.5f, false);

    const float tx = l.carousel_left + 4, tw = l.carousel_width - 8, ty = ct + ch + 14;
    ui::push_quad_command(p.list, UiRect::from_xywh(tx, ty, tw, 1), 0xFF52605E);
    if (p.s && p.s->active && p.s->unlocked_days > 0)
        ui::push_quad_command(
            p.list,
            UiRect::from_xywh(tx, ty, static_cast<float>(std::min<std::uint32_t>(p.s->unlocked_days, 15) - 1) * tw / 14, 1),
            kGold);
    for (std::uint64_t k = 0; k < kDays; ++k) {
        const bool sel = k == view.selected_day;
        const float side = sel ? 9.0f : 5.0f;
        const float cx = tx + static_cast<float>(k) * tw / 14;
        const std::uint32_t colour = sel ? kGold : claimed(p.bp, k) ? kGreen : 0xFF778582;
        ui::push_quad_command(p.list, UiRect::from_xywh(cx - side / 2, ty - side / 2, side, side), colour);
    }
    if (l.W >= 640 && l.H >= 540) p.centred(UiRect::from_xywh(tx, ct + ch + 26, tw, 16), kHint, 9, kGrey);
}

void draw_footer(const Painter& p, BattlePassView& view, std::uint64_t d) {
    const BattlePassLayout& l = p.l;
    ui::push_quad_command(p.list, UiRect::from_xywh(0, l.H - l.footer, l.W, l.footer), 0xE0070C10);
    ui::push_quad_command(p.list, UiRect::from_xywh(0, l.H - l.footer, l.W, 1), 0x804D524B);
    const bool pending = p.bp && p.bp->pending;
    const bool can = claimable_any(p.bp, d, p.env.now);
    const bool activatable = p.s && p.s->enabled && p.s->start_time <= 0;
    Line label;
    if (pending) label = line("Please wait…");
    else if (can) label = line("CLAIM DAY {:02}", d + 1);
    else if (claimed(p.bp, d)) label = line("REWARD CLAIMED");
    else if (activatable) label = line("ACTIVATE BATTLE PASS");
    else if (pass_active(p.bp, p.env.now)) label = line("UNLOCKS ON DAY {:02}", d + 1);
    else label = line("BATTLE PASS INACTIVE");
    const bool highlight = can || activatable;
    ui::draw_pass_button(p.list, p.env.fonts, l.action, label, highlight, highlight && !pending, true);
    const std::string_view status = p.bp ? std::string_view(p.bp->status) : std::string_view();
    const float v = l.margin;
    if (l.W >= 640) {
        const float x = v + l.action.width + 20;
        kept_caption(p, view.status_caption, UiRect::from_xywh(x, l.H - l.footer + 15, l.W - v - x, 50), status, 11,
                     kText, 2);
    } else {
        kept_caption(p, view.status_caption, UiRect::from_xywh(v, l.H - l.footer + 68, l.W - 2 * v, 34), status, 9,
                     kText, 2);
    }
}

// The reward's tooltip for the details: built again only when its item,
// stack or the panel's size changed. None without a status or an item the
// tooltip builder knows.
const KeptDetails* details_tooltip(const Painter& p, BattlePassView& view, std::uint64_t d) {
    KeptDetails& k = view.details;
    if (!p.s) return nullptr;
    const net::BattlePassReward& reward = p.s->rewards[d];
    const std::uint32_t stack = std::max<std::uint32_t>(reward.multiplier(), 1);
    const UiRect& o = p.l.overlay;
    if (k.item_id != reward.item_id || k.stack != stack || k.panel_width != o.width || k.panel_height != o.height) {
        k.item_id = reward.item_id;
        k.stack = stack;
        k.panel_width = o.width;
        k.panel_height = o.height;
        net::ItemRecord record{};
        record.item_id = reward.item_id;
        record.count = static_cast<std::uint16_t>(std::min<std::uint32_t>(stack, 0xFFFF));
        const inven::TooltipUi ui{p.env.texts, p.env.texts, p.env.config, &p.env.fonts};
        k.tooltip = inven::build_item_tooltip(p.env.state, ui, record, false);
        if (k.tooltip) {
            k.tooltip->title = ui::ellipsize_text(p.env.fonts, 14, k.tooltip->title, std::max(o.width - 114, 1.0f)).view();
            float s = std::min(1.1f, std::max(0.68f, (o.width - 32) / 345));
            for (int i = 0; i < 4; ++i) {
                const float width = inven::measure_item_tooltip(*k.tooltip, p.env.fonts, s, k.scratch).width;
                if (width <= o.width - 40) break;
                s = std::max(s * (o.width - 40) / width, 0.5f);
            }
            k.scale = s;
            const inven::TooltipSize size = inven::measure_item_tooltip(*k.tooltip, p.env.fonts, s, k.scratch);
            k.content_height = size.height;
            k.width = std::min(size.width, o.width - 40);
        }
    }
    return k.tooltip ? &k : nullptr;
}

void draw_details(const Painter& p, BattlePassView& view, std::uint64_t d) {
    const BattlePassLayout& l = p.l;
    const UiRect& o = l.overlay;
    ui::push_quad_command(p.list, UiRect::from_xywh(0, 0, l.W, l.H), 0xD0060A0E);
    ui::push_bordered_rect(p.list, o, 0xFF10191F, kGold);
    p.text(UiRect::from_xywh(o.left + 16, o.top + 14, o.width - 84, 20), line("DAY {:02}  /  ITEM DETAILS", d + 1), 12,
           kGold);
    const rules::ItemData* item = p.bp ? reward_item(p.env.state, *p.bp, d) : nullptr;
    if (item)
        ui::draw_text_in_box(p.list, p.env.fonts, ui::game_text_style(p.env.fonts, 15), o.left + 16, o.top + 45,
                             o.width - 32, inven::item_rank_color(p.env.state, item->rank), item->name, p.env.time);
    p.text(UiRect::from_xywh(o.left + 16, o.top + 76, o.width - 32, 18),
           line("Reward ×{}  ·  Delivered to Item Bank", reward_quantity(p.bp, d)), 10, kGrey);
    ui::push_bordered_rect(p.list, l.details_close, 0xFF253039, 0xFF514532);
    ui::push_sprite_quad(p.list, "@field-actions.png", UiRect::from_xywh(o.right - 42, o.top + 20, 20, 20),
                         UiRect::from_xywh(0.798246f, 0.035088f, 0.165869f, 0.165869f), kText);
    view.details_scroll_limit = 0;
    if (const KeptDetails* k = details_tooltip(p, view, d)) {
        const UiRect& area = l.details_text;
        const float A = area.height, C = k->content_height;
        view.details_scroll_limit = std::max(C - A, 0.0f);
        const float r = std::min(view.details_scroll, view.details_scroll_limit);
        const inven::TooltipUi ui{p.env.texts, p.env.texts, p.env.config, &p.env.fonts};
        ui::UiDrawList& tip = view.tooltip_scratch;
        tip.clear();
        inven::draw_item_tooltip(*k->tooltip, p.env.state, ui, tip, area.left, area.top - r, k->scale, k->width,
                                 view.details.scratch);
        ui::clip_draw_list(tip, p.env.fonts, area);
        p.list.insert(p.list.end(), tip.begin(), tip.end());
        if (view.details_scroll_limit > 0) {
            const float t = A * A / C;
            ui::push_quad_command(
                p.list, UiRect::from_xywh(o.right - 19, area.top + (A - t) * r / view.details_scroll_limit, 3, t), kGold);
        }
    }
    p.text(UiRect::from_xywh(o.left + 16, o.bottom - 27, o.width - 32, 18), "Swipe to read  ·  × Close", 10, kGrey);
}

}  // namespace

RewardPanelLayout reward_panel_layout(const BattlePassLayout& l) {
    RewardPanelLayout rp;
    const UiRect& r = l.reward;
    const bool tall = r.height >= (l.narrow ? 300.0f : 330.0f);
    if (l.narrow) {
        rp.band = tall ? 52.0f : 34.0f;
        rp.name_points = tall ? 20 : 16;
    } else {
        rp.band = tall ? 72.0f : 40.0f;
        rp.name_points = tall ? 25 : 18;
    }
    const float top = r.top + 44 + rp.band;
    const float button_top = r.bottom - 50;
    rp.button = button_top - top >= 64;
    const float space = (rp.button ? button_top : r.bottom - 10) - top;
    const float side =
        std::floor(std::max(std::min({space, l.narrow ? 92.0f : 128.0f, 0.45f * (r.width - 24)}), 40.0f));
    rp.icon = UiRect::from_xywh(r.left + 12, top, side, side);
    rp.icon_inset = std::round(0.12f * side);
    rp.details_button = UiRect::from_xywh(r.left + 12, button_top, r.width - 24, 40);
    rp.description_top = rp.icon.bottom + 8;
    const float room = (rp.button ? button_top - 6 : r.bottom - 10) - rp.description_top;
    if (room >= 18) rp.description_lines = std::min<std::size_t>(static_cast<std::size_t>(std::min(room, 60.0f) / 18), 3);
    return rp;
}

void draw_battle_pass_window(ui::UiDrawList& list, BattlePassView& view, const BattlePassDrawEnv& env) {
    if (!env.bp || !env.bp->window_open) return;
    const BattlePassLayout l = battle_pass_layout(env.width, env.height);
    const Painter p{list, env, l, env.bp, env.bp->stored ? &*env.bp->stored : nullptr};
    const std::uint64_t d = std::min<std::uint64_t>(view.selected_day, kDays - 1);
    // Until the input step fitted this screen, the drawing fits its scroll for this frame.
    float scroll = std::clamp(view.scroll, 0.0f, l.scroll_limit);
    if (env.bp->card_selection != std::array<std::uint32_t, 2>{env.width, env.height}) {
        const float kept = view.scroll;
        fit_battle_pass_selection(view, l);
        scroll = view.scroll;
        view.scroll = kept;
    }
    draw_header(p);
    draw_pass_panel(p);
    draw_reward_panel(p, view, d);
    draw_cards(p, view, scroll);
    draw_footer(p, view, d);
    if (view.details_open) draw_details(p, view, d);
}

}  // namespace vanto::battlepass
