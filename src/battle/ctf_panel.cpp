#include "battle/ctf_panel.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/game_state.hpp"
#include "math/saturate.hpp"
#include "ui/font.hpp"
#include "ui/hud_pieces.hpp"
#include "ui/ui_icons.hpp"
#include "ui/ui_text_draw.hpp"
#include "ui/ui_text_fit.hpp"
#include "ui/window_text.hpp"

namespace vanto::battle {

namespace ctf_panel_detail {

constexpr std::array<std::uint32_t, 2> kBoxFill{0xF0351210u, 0xF0102538u};
constexpr std::array<std::uint32_t, 2> kTeamColour{0xFFD8443Au, 0xFF3A8CE0u};
constexpr std::array<std::string_view, 2> kScoreFlag{"PVP_CAPTURE_THE_FLAG_SCORE_FLAG_RED",
                                                     "PVP_CAPTURE_THE_FLAG_SCORE_FLAG_BLUE"};
// The result line's team names ("Red Team" without its " Team").
constexpr std::array<std::string_view, 2> kTeamShort{"Red", "Blue"};
// The carrier's hold icon: A for a blue player, B for a red one.
constexpr std::array<std::string_view, 2> kHoldIcon{"PVP_CAPTURE_THE_FLAG_HOLD_ICON_IMAGE_B",
                                                    "PVP_CAPTURE_THE_FLAG_HOLD_ICON_IMAGE_A"};
constexpr std::uint32_t kLineFill = 0xA0070708u;
constexpr std::uint32_t kTrack = 0xFF0B0B0Cu;
constexpr std::uint32_t kTrackLow = 0xFFE04030u;
constexpr std::uint32_t kLineText = 0xFFFFD27Au;
constexpr float kCarrySeconds = 60.0f;
constexpr float kDegrees = 57.29578f;
constexpr float kDistanceUnit = 10.0f;

void centre_column(const PanelView& v, const CtfState& c, std::optional<std::uint16_t> team, const ui::UiRect& col,
                   ui::UiDrawList& list) {
    const float upper_h = std::floor(0.58f * col.height);
    const ui::UiRect upper = ui::UiRect::from_xywh(col.left, col.top, col.width, upper_h);
    const ui::UiRect lower = ui::UiRect::from_xywh(col.left, col.top + upper_h, col.width, col.height - upper_h);
    ui::FontCell& f = v.fonts;
    if (c.phase == kPhaseBattle && c.time_left > 0) {
        ui::push_text_aligned(list, f, text_size(v, kLargeText), upper, c.time_left < kLowClockSeconds ? kAlertRed : kPanelTextWhite,
                              remaining_clock(c.time_left), true);
        ui::push_text_aligned(list, f, text_size(v, kSmallText), lower, kQuietGrey,
                              ShortText<16>("to {}", std::max<std::uint16_t>(1, c.score_to_win)), true);
    } else if (c.phase == kPhaseBattle) {
        ui::push_text_aligned(list, f, text_size(v, kMediumText), col, kQuietGrey, "Waiting", true);
    } else if (c.winner < 2) {
        const bool won = team && *team == c.winner;
        ui::push_text_aligned(list, f, text_size(v, kMediumText), upper, won ? kWinnerGold : kQuietGrey,
                              won ? "WIN" : team ? "LOSE" : "Over", true);
        ui::push_text_aligned(list, f, text_size(v, kSmallText), lower, kQuietGrey, kTeamShort[c.winner], true);
    } else {
        const std::string_view t = c.phase == kPhaseRegistration ? "Sign-up" : c.phase == kPhaseReward ? "Over" : "Waiting";
        ui::push_text_aligned(list, f, text_size(v, kMediumText), col, kQuietGrey, t, true);
    }
}

void carry_bar(const PanelView& v, const CtfState& c, std::uint16_t team, const ui::UiRect& bar, ui::UiDrawList& list) {
    ui::push_quad_command(list, bar, kMatchPanelFill);
    const float side = std::floor(bar.height - 4);
    const ui::UiRect icon = ui::UiRect::from_xywh(bar.left + 3, bar.top + 2, side, side);
    if (!draw_picture(v, list, kHoldIcon[team], icon)) ui::draw_notify_icon(list, icon, kTeamColour[team ^ 1]);
    const float left = std::max(c.flag_time_left, 0.0f);
    const ShortText<24> text("{}s", static_cast<std::int64_t>(std::ceil(std::min(left, 1e9f))));
    const std::uint32_t size = text_size(v, kMediumText);
    const float tw = ui::measure_window_text(v.fonts, ui::game_text_style(v.fonts, size), text).width + 6;
    const ui::UiRect box = ui::UiRect::from_xywh(bar.right - 2 - tw, bar.top, tw, bar.height);
    ui::push_text_aligned(list, v.fonts, size, box, kPanelTextWhite, text, true);
    const float x0 = icon.right + 4, x1 = box.left - 4;
    if (x1 <= x0) return;
    const float y = std::floor(bar.top + (bar.height - 6) / 2);
    ui::push_quad_command(list, ui::UiRect::from_xywh(x0, y, x1 - x0, 6), kTrack);
    const float frac = std::clamp(c.flag_time_left / kCarrySeconds, 0.0f, 1.0f);
    if (frac > 0)
        ui::push_quad_command(list, ui::UiRect::from_xywh(x0, y, (x1 - x0) * frac, 6), frac < 0.25f ? kTrackLow : kWinnerGold);
}

void enemy_flag_line(const PanelView& v, const CtfState& c, std::uint16_t team, const ui::UiRect& bar,
                     ui::UiDrawList& list) {
    const FlagTarget flag = flag_target(c, static_cast<std::uint16_t>(team ^ 1));
    if (flag.x == 0 && flag.y == 0 && flag.z == 0) return;
    if (!std::isfinite(flag.x) || !std::isfinite(flag.z)) return;
    const float dx = flag.x - v.game.own_actor.position.x;
    const float dz = flag.z - v.game.own_actor.position.z;
    const float a = v.game.camera_yaw;
    const float deg = std::atan2(dx * std::cos(a) - dz * std::sin(a), dz * std::cos(a) + dx * std::sin(a)) * kDegrees;
    // A flag the server puts far off (x = 1e30, say) is a long way, not an
    // undefined one: the whole metres stop at the largest int64.
    const std::int64_t metres = math::round_saturate<std::int64_t>(std::sqrt(double{dx} * dx + double{dz} * dz) / kDistanceUnit);
    ui::push_quad_command(list, bar, kLineFill);
    ui::push_text_aligned(list, v.fonts, text_size(v, kMediumText), bar, kLineText,
                          ShortText<48>("Enemy flag {} {}m", ctf_direction_arrow(deg), metres),
                          true);
}

}  // namespace ctf_panel_detail

std::optional<std::uint16_t> ctf_player_team(const CtfState& ctf) {
    if (ctf.own_team < 2) return ctf.own_team;
    if (ctf.registered_team < 2) return ctf.registered_team;
    return std::nullopt;
}

std::string_view ctf_direction_arrow(float d) {
    if (d >= -22.5f && d < 22.5f) return "\xE2\x86\x91";     // ↑
    if (d >= 22.5f && d < 67.5f) return "\xE2\x86\x97";      // ↗
    if (d >= 67.5f && d < 112.5f) return "\xE2\x86\x92";     // →
    if (d >= 112.5f && d < 157.5f) return "\xE2\x86\x98";    // ↘
    if (d >= -67.5f && d < -22.5f) return "\xE2\x86\x96";    // ↖
    if (d >= -112.5f && d < -67.5f) return "\xE2\x86\x90";   // ←
    if (d >= -157.5f && d < -112.5f) return "\xE2\x86\x99";  // ↙
    return "\xE2\x86\x93";                                   // ↓
}

FlagTarget flag_target(const CtfState& ctf, std::uint16_t team) {
    const std::uint8_t* r = ctf.flag_positions.data() + std::size_t{team} * net::battle_msg::kFlagPositionBytes / 2;
    FlagTarget t;
    std::memcpy(&t.kind, r, 2);
    std::memcpy(&t.holder, r + 4, 4);
    std::memcpy(&t.x, r + 8, 4);
    std::memcpy(&t.y, r + 12, 4);
    std::memcpy(&t.z, r + 16, 4);
    return t;
}

void draw_ctf_match_panel(const PanelView& v, ui::UiDrawList& list) {
    using namespace ctf_panel_detail;
    const CtfState& c = v.battle.ctf;
    const std::optional<ui::UiRect> panel = open_match_panel(v, v.battle.flags.ctf_in_battle, list);
    if (!panel) return;
    const ui::UiRect r = *panel;
    const float L = r.left, T = r.top, W = r.width, H = r.height;
    const float s = block_scale(v);
    const std::optional<std::uint16_t> team = ctf_player_team(c);

    const float bw = std::floor(0.34f * W);
    const std::array<ui::UiRect, 2> boxes{ui::UiRect::from_xywh(L + 3, T + 4, bw, H - 7),
                                          ui::UiRect::from_xywh(r.right - 3 - bw, T + 4, bw, H - 7)};
    const float side = std::floor(std::min(H - 13, 20 * s));
    const bool blink_off = std::fmod(2.0 * blink_seconds(v.now), 1.0) >= 0.5;
    for (std::uint16_t t = 0; t < 2; ++t) {
        const ui::UiRect& box = boxes[t];
        ui::push_bordered_rect(list, box, kBoxFill[t], team && *team == t ? kOwnGreen : kBoxBorder);
        const float iy = std::floor(box.top + (box.height - side) / 2);
        const ui::UiRect icon = t == 0 ? ui::UiRect::from_xywh(L + 6, iy, side, side)
                                       : ui::UiRect::from_xywh(box.right - 3 - side, iy, side, side);
        // The icon blinks while the other team's flag is away.
        if (!(c.flag_away[t ^ 1] != 0 && blink_off))
            if (!draw_picture(v, list, kScoreFlag[t], icon)) ui::draw_notify_icon(list, icon, kTeamColour[t]);
        const ui::UiRect score = t == 0 ? ui::UiRect{icon.right, box.right, box.top, box.bottom, box.right - icon.right,
                                                     box.height}
                                        : ui::UiRect{box.left, icon.left, box.top, box.bottom, icon.left - box.left,
                                                     box.height};
        ui::push_text_aligned(list, v.fonts, text_size(v, kLargeText), score, kTeamColour[t] | 0xFF000000u,
                              ShortText<16>("{}", c.team_scores[t].score), true);
    }
    centre_column(v, c, team, ui::UiRect::from_xywh(L + 3 + bw, T + 3, W - 6 - 2 * bw, H - 5), list);

    if (team) {
        const ui::UiRect bar = ui::UiRect::from_xywh(L, r.bottom + 4, W, std::floor(22 * s));
        if (c.carrying_flag != 0) carry_bar(v, c, *team, bar, list);
        else if (c.phase == kPhaseBattle) enemy_flag_line(v, c, *team, bar, list);
    }
    draw_event_banner(v, c.banner, list);
}

}  // namespace vanto::battle
