#include "battle/schoolwars_panel.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "battle/battle_tick.hpp"
#include "battle/schoolwars.hpp"
#include "data/text.hpp"
#include "data/text_case.hpp"
#include "game/game_state.hpp"
#include "platform/utf8.hpp"
#include "ui/hud_pieces.hpp"
#include "ui/ui_text_draw.hpp"
#include "ui/ui_text_fit.hpp"
#include "ui/window_text.hpp"

namespace vanto::battle {

namespace schoolwars_panel_detail {

constexpr std::array<std::uint32_t, 3> kBoxFill{0xF0351210u, 0xF0102538u, 0xF0352A10u};
constexpr std::array<std::uint32_t, 3> kSchoolColour{0xFFD8443Au, 0xFF3A8CE0u, 0xFFE0B23Au};
constexpr std::uint32_t kBadgeLight = 0xFFFFD27Au;

bool is_space(std::uint32_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Code points collected for a short name; a name is read this far at most.
constexpr std::size_t kAbbreviationScan = 64;
struct Points {
    std::array<std::uint32_t, kAbbreviationScan> c{};
    std::size_t n = 0;
    void push(std::uint32_t v) {
        if (n < c.size()) c[n++] = v;
    }
    std::string upper(std::size_t count) const {
        std::string out;
        for (std::size_t i = 0; i < std::min(count, n); ++i)
            platform::append_utf8(out, static_cast<char32_t>(data::upper_code_point(c[i])));
        return out;
    }
};

}  // namespace schoolwars_panel_detail

std::string school_abbreviation(std::string_view name) {
    using namespace schoolwars_panel_detail;
    Points all, initials, capitals;
    bool in_word = false;
    for (std::size_t pos = 0; pos < name.size();) {
        const std::uint32_t c = data::next_code_point(name, pos);
        all.push(c);
        if (is_space(c)) {
            in_word = false;
        } else if (!in_word) {
            in_word = true;
            initials.push(c);
        }
        if (data::is_upper_code_point(c)) capitals.push(c);
    }
    // "tesmir" in any letter case first: its capitals would otherwise decide.
    constexpr std::string_view kTesmir = "TESMIR";
    if (all.n == kTesmir.size() &&
        std::ranges::equal(std::span(all.c.data(), all.n), kTesmir,
                           [](std::uint32_t c, char t) { return data::upper_code_point(c) == static_cast<std::uint32_t>(t); }))
        return "TSM";
    if (initials.n >= 2) return initials.upper(initials.n);
    if (capitals.n >= 2) return capitals.upper(capitals.n);
    return all.upper(all.n >= 5 ? 3 : all.n);
}

void draw_schoolwars_match_panel(const PanelView& v, ui::UiDrawList& list) {
    using namespace schoolwars_panel_detail;
    const SchoolWarsState& sw = v.battle.schoolwars;
    const std::optional<ui::UiRect> panel = open_match_panel(v, v.battle.flags.schoolwars_in_battle, list);
    if (!panel) return;
    const ui::UiRect r = *panel;
    const float L = r.left, T = r.top, W = r.width;
    const float lh = std::floor(15 * block_scale(v));

    // The status line.
    const bool shows_winner = sw.winner < 3 && sw.phase != kPhaseBattle;
    std::string status;
    std::uint32_t status_colour = kQuietGrey;
    if (shows_winner) {
        status = school_name(v.game, sw.winner) + " wins";
        status_colour = kWinnerGold;
    } else if (sw.phase == kPhaseBattle && sw.time_left > 0) {
        status = std::string(remaining_clock(sw.time_left).view()) + "  to " +
                 std::to_string(std::max<std::uint16_t>(1, sw.kills_to_win));
        status_colour = sw.time_left < kLowClockSeconds ? kAlertRed : kPanelTextWhite;
    } else {
        status = sw.phase == kPhaseRegistration ? "Sign-up" : sw.phase == kPhaseReward ? "Battle over" : "Waiting";
    }
    float status_w = W - 10;
    if (sw.phase == kPhaseBattle) {
        const bool on = sw.double_points != 0;
        const ShortText<32> badge =
            on ? ShortText<32>("x2 {}s", static_cast<std::int64_t>(std::ceil(std::clamp(sw.double_points_timer, 0.0f, 1e9f))))
               : ShortText<32>("x2 in {}",
                               remaining_clock(std::max(0.0f, kDoublePointsEverySeconds - sw.double_points_clock)).view());
        const std::uint32_t colour =
            !on ? kQuietGrey : (std::fmod(3.0 * blink_seconds(v.now), 1.0) < 0.5 ? kAlertRed : kBadgeLight);
        const std::uint32_t size = text_size(v, kSmallText);
        const float bw = ui::measure_window_text(v.fonts, ui::game_text_style(v.fonts, size), badge).width;
        ui::push_text_aligned(list, v.fonts, size, ui::UiRect::from_xywh(r.right - 5 - bw, T + 3, bw, lh), colour, badge,
                              false);
        status_w -= bw + 4;
    }
    ui::push_text_aligned(list, v.fonts, text_size(v, kMediumText), ui::UiRect::from_xywh(L + 5, T + 3, status_w, lh),
                          status_colour, status, false);

    // The school boxes.
    const SchoolOrder order = order_schools(sw.school_scores);
    const std::optional<std::uint16_t> highlighted =
        shows_winner ? std::optional<std::uint16_t>(sw.winner)
                     : order.has_leader ? std::optional<std::uint16_t>(order.leader) : std::nullopt;
    const std::uint16_t own = v.game.own_info ? v.game.own_info->school : kNoSchool;
    const float cw = std::floor((W - 6) / 3);
    for (std::uint16_t i = 0; i < 3; ++i) {
        const float top = T + 5 + lh;
        const ui::UiRect box = ui::UiRect::from_xywh(L + 3 + i * cw, top, cw - 3, r.bottom - 3 - top);
        const bool is_own = own == i;
        ui::push_bordered_rect(list, box, kBoxFill[i], is_own ? kOwnGreen : kBoxBorder);
        ui::push_quad_command(list, ui::UiRect::from_xywh(box.left, box.top, box.width, 2),
                              highlighted == i ? kWinnerGold : kSchoolColour[i]);
        const ShortText<16> score("{}", sw.school_scores[i].score);
        const std::uint32_t large = text_size(v, kLargeText);
        const float sw_ = ui::measure_window_text(v.fonts, ui::game_text_style(v.fonts, large), score).width + 4;
        ui::push_text_aligned(list, v.fonts, large, ui::UiRect::from_xywh(box.right - 2 - sw_, box.top, sw_, box.height),
                              kSchoolColour[i], score, true);
        ui::push_text_aligned(list, v.fonts, text_size(v, kSmallText),
                              ui::UiRect::from_xywh(box.left + 4, box.top + 1, box.width - sw_ - 6, box.height),
                              is_own ? kOwnGreen : kPanelTextWhite, school_abbreviation(school_name(v.game, i)), false);
    }
    draw_event_banner(v, sw.banner, list);
}

}  // namespace vanto::battle
