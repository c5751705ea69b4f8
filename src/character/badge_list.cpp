// The badge under the club line and the list it drops down: "No badge" and
// every owned badge the name table knows, a page at a time.
#include <algorithm>
#include <array>
#include <cmath>

#include "character/window_parts.hpp"
#include "game/game_state.hpp"
#include "net/session.hpp"
#include "net/wire.hpp"
#include "ui/font.hpp"
#include "ui/ui_icons.hpp"
#include "ui/ui_text_fit.hpp"
#include "ui/window_buttons.hpp"

namespace vanto::character {

namespace {

constexpr std::string_view kNoBadgeName = "No badge";
constexpr std::uint32_t kListFill = 0xFC0B0B0Cu;
constexpr std::uint32_t kRowFill = 0xFF202021u;
constexpr std::uint32_t kCurrentFill = 0xFF2C2416u;
constexpr float kRowPitch = 32.0f;
constexpr std::size_t kMostRows = 5;

const ui::ControlCfg* control(const ui::UiConfig* config, std::string_view id) {
    return config ? ui::find_ui_control(*config, id) : nullptr;
}

bool is_current(const game::GameState& state, const BadgeChoice& b) {
    return b.id == kNoBadge ? state.status.badge_text.empty() : b.name == state.status.badge_text;
}

BadgeListLayout list_layout(const CharacterLayout& L, const CharacterWindowState& cw, std::size_t n) {
    return badge_list_layout(L.cl, sheet_rect(L, cw.scroll[kSheetScroll]).top, L.LW, L.H, n);
}

void send_badge_request(net::NetSession& session, std::uint32_t id) {
    const std::array<std::uint8_t, 4> body{static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(id >> 8),
                                           static_cast<std::uint8_t>(id >> 16), static_cast<std::uint8_t>(id >> 24)};
    const net::NetMessage m = net::build_game_msg(kBadgeRequestCode, body);
    net::send_routed(session, m);
}

}  // namespace

void build_badge_choices(const game::GameState& state, std::vector<BadgeChoice>& out) {
    out.clear();
    out.push_back({kNoBadge, kNoBadgeName});
    if (!state.own_info || !state.logic) return;
    const auto& owned = state.own_info->badges;
    for (const auto& [id, name] : state.logic->badge_names)
        if (std::ranges::find(owned, id) != owned.end()) out.push_back({id, name});
}

std::vector<BadgeChoice> build_badge_choices(const game::GameState& state) {
    std::vector<BadgeChoice> out;
    build_badge_choices(state, out);
    return out;
}

BadgeListLayout badge_list_layout(float cl, float sheet_top, float LW, float H, std::size_t n) {
    BadgeListLayout b;
    b.x = cl + 10.0f;
    b.y = sheet_top + 79.0f;
    b.w = std::min(LW - 20.0f, 220.0f);
    b.h = std::min(static_cast<float>(std::min(n, kMostRows)) * kRowPitch + (n >= 6 ? 38.0f : 6.0f),
                   std::max(H - b.y - 8.0f, 70.0f));
    const float fits = std::floor((b.h - 6.0f) / kRowPitch);
    const std::size_t r = fits > 0 ? static_cast<std::size_t>(fits) : 0;
    b.per_page = n <= std::min(r, kMostRows) ? n : (r < 2 ? 1 : std::min(r - 1, kMostRows));
    b.pager = n > b.per_page;
    const float bw = (b.w - 6.0f) / 2.0f - 2.0f;
    b.prev = ui::xywh(b.x + 3, b.y + b.h - 32, bw, 29);
    b.next = ui::xywh(b.x + 3 + (b.w - 6.0f) / 2.0f, b.y + b.h - 32, bw, 29);
    return b;
}

void draw_badge_button(DrawCtx& c, ui::UiDrawList& list, const ui::UiRect& sheet) {
    const CharacterLayout& L = c.L;
    const ui::UiRect r = badge_button_rect(L, sheet);
    ui::draw_slot_atlas_cell(list, ui::kSlotButtonCell, r, kWhite);
    const ui::ControlCfg* arrow =
        control(c.env.tip.config, c.cw.badge_page ? "CHARACTER_TITLE_BUTTON_F" : "CHARACTER_TITLE_BUTTON");
    if (arrow && !arrow->texture.empty())
        ui::push_sprite_quad(list, arrow->texture, ui::xywh(L.cl + 16, sheet.top + 53, 23, 14), arrow->texture_rect, kWhite);
    const std::string& badge = c.state.status.badge_text;
    const Line label = badge.empty() ? Line("{}", kNoBadgeName) : Line("{}{}", ui::kUntranslatedMark, badge);
    const float tw = c.measure(10, label);
    c.text(list, 10, L.cl + 10 + (L.LW - 20 - tw) / 2, sheet.top + 52, kTextColour, label);
}

void draw_badge_list(DrawCtx& c) {
    build_badge_choices(c.state, c.scratch.choices);
    const auto& choices = c.scratch.choices;
    const BadgeListLayout b = list_layout(c.L, c.cw, choices.size());
    ui::push_bordered_rect(c.out, ui::xywh(b.x, b.y, b.w, b.h), kListFill, kPaneBorder);
    const std::size_t page = *c.cw.badge_page;
    for (std::size_t i = 0; i < b.per_page; ++i) {
        const std::size_t at = page * b.per_page + i;
        if (at >= choices.size()) break;
        const ui::UiRect r = b.row(i);
        const bool current = is_current(c.state, choices[at]);
        ui::push_bordered_rect(c.out, r, current ? kCurrentFill : kRowFill, current ? kGold : kPaneBorder);
        const Line name = choices[at].id == kNoBadge ? Line("{}", choices[at].name)
                                                     : Line("{}{}", ui::kUntranslatedMark, choices[at].name);
        const ui::DrawString shown = ui::ellipsize_text(c.env.fonts, 10, name, b.w - 22);
        c.text(c.out, 10, b.x + 11, r.top + 8, kTextColour, shown.view());
    }
    if (!b.pager) return;
    ui::draw_window_button(c.out, c.env.fonts, b.prev, "<", page > 0);
    ui::draw_window_button(c.out, c.env.fonts, b.next, ">", (page + 1) * b.per_page < choices.size());
}

void badge_list_input(InputCtx& c) {
    CharacterWindowState& cw = c.cw;
    if (ui::key_pressed(c.in, platform::kKeyEscape)) {
        cw.badge_page.reset();
        return;
    }
    if (!ui::button_released(c.in.left)) return;
    build_badge_choices(c.state, c.scratch.choices);
    const auto& choices = c.scratch.choices;
    const BadgeListLayout b = list_layout(c.L, cw, choices.size());
    if (!(c.px >= b.x && c.px <= b.x + b.w && c.py >= b.y && c.py <= b.y + b.h)) {
        cw.badge_page.reset();
        return;
    }
    const std::size_t page = *cw.badge_page;
    if (b.pager) {
        if (inside(b.prev, c.px, c.py)) {
            cw.badge_page = page > 0 ? page - 1 : 0;
            return;
        }
        if (inside(b.next, c.px, c.py)) {
            if ((page + 1) * b.per_page < choices.size()) cw.badge_page = page + 1;
            return;
        }
    }
    if (c.state.tick.char_window_cooldown > 0) return;
    for (std::size_t i = 0; i < b.per_page; ++i) {
        const float top = b.y + 3 + kRowPitch * static_cast<float>(i);
        if (!(c.py >= top && c.py <= top + 31 && c.px >= b.x + 3 && c.px <= b.x + b.w - 3)) continue;
        const std::size_t at = page * b.per_page + i;
        if (at >= choices.size()) return;
        if (c.state.offline) {
            c.state.status.badge_text = choices[at].id == kNoBadge ? std::string() : std::string(choices[at].name);
        } else {
            send_badge_request(c.session, choices[at].id);
            c.state.tick.char_window_cooldown = kBadgeCooldown;
        }
        cw.badge_page.reset();
        return;
    }
}

}  // namespace vanto::character
