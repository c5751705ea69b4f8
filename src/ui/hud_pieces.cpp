#include "ui/hud_pieces.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "data/text.hpp"
#include "ui/font.hpp"
#include "ui/ui_text_draw.hpp"
#include "ui/ui_text_fit.hpp"
#include "ui/window_text.hpp"

namespace vanto::ui {

namespace hud_pieces_detail {

UiRect corners(float l, float t, float r, float b) { return {l, r, t, b, r - l, b - t}; }

std::uint32_t with_alpha(std::uint32_t rgb, std::uint32_t alpha) { return (rgb & 0x00FFFFFFu) | (alpha << 24); }

// The colour's alpha scaled by f (0..1).
std::uint32_t faded(std::uint32_t colour, float f) {
    const auto a = static_cast<std::uint32_t>(static_cast<float>(colour >> 24) * std::clamp(f, 0.0f, 1.0f));
    return with_alpha(colour, a);
}

std::uint8_t to_byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f)); }

// Shortened to the width and centred on the screen.
void push_centred_line(UiDrawList& list, FontCell& fonts, std::uint32_t point_size, float w, float y,
                       std::uint32_t colour, std::string_view text, float max_width) {
    const std::size_t style = game_text_style(fonts, point_size);
    const DrawString shown = truncate_text_in_place(fonts, style, text, max_width);
    const float tw = measure_window_text(fonts, style, shown.view()).width;
    push_styled_text(list, shown.view(), style, (w - tw) / 2, y, colour);
}

constexpr std::string_view kBullet = "\xE2\x80\xA2";

}  // namespace hud_pieces_detail

using namespace hud_pieces_detail;

void draw_titled_panel(FontCell& fonts, std::uint32_t point_size, UiDrawList& list, const UiRect& r,
                       std::string_view title) {
    push_bordered_rect(list, r, 0xD00C1013u, 0xFF4A4334u);
    push_quad_command(list, corners(r.left + 1, r.top + 1, r.left + r.width - 1, r.top + 27), 0xFF1A2024u);
    push_text_vcentered_pair(list, fonts, point_size, UiRect::from_xywh(r.left + 10, r.top + 1, r.width - 20, 26),
                             kPanelTitleColour, title);
}

void draw_fading_banner(const BannerPlace& place, FontCell& fonts, std::uint32_t w, std::uint32_t h,
                        UiDrawList& list, std::string_view text, std::uint32_t rgb, float elapsed,
                        std::uint32_t point_size) {
    if (!(elapsed < kBannerLifetime)) return;
    const auto a = static_cast<std::uint32_t>(to_byte(std::min(kBannerLifetime - elapsed, 1.0f) * 255.0f));
    const float W = static_cast<float>(w);
    const float H = static_cast<float>(h);
    const float tw = measure_window_text(fonts, game_text_style(fonts, point_size), text).width;
    const float bw = std::min(W - 20, tw + 28);
    const float x = std::floor((W - bw) / 2);
    const float y = std::floor(std::max(place.overlay_bottom + 4, place.touch ? 4.0f : 40.0f));
    const float k = place.touch ? std::clamp(H / 540, 0.85f, 1.15f) : std::clamp(H / 820, 0.9f, 1.2f);
    const float bh = std::floor(22 * k);
    push_quad_command(list, UiRect::from_xywh(x, y, bw, bh), with_alpha(0x070708u, a * 3 / 4));
    push_quad_command(list, UiRect::from_xywh(x, y, bw, 2), with_alpha(0x961A1Au, a));
    push_text_aligned(list, fonts, point_size, UiRect::from_xywh(x, y, bw, bh), with_alpha(rgb, a), text, true);
}

void draw_level_up_banner(UiDrawList& list, const LevelUpState& s, FontCell& fonts, std::uint32_t w,
                          std::uint32_t h) {
    if (!s.shown) return;
    const float W = static_cast<float>(w);
    const float H = static_cast<float>(h);
    const float e = s.elapsed;
    const bool wide = w > 499;
    const std::uint32_t title_size = wide ? 36 : 28;
    const std::uint32_t level_size = wide ? 15 : 12;
    const float rise = std::min(e / 0.8f, 1.0f);
    const float yb = 0.23f * H - 12 * rise;
    const float envelope = std::min(1.0f, std::max((4.5f - e) / 0.8f, 0.0f)) * std::min(4 * e, 1.0f);
    const float f = std::clamp(envelope, 0.0f, 1.0f);
    push_centred_line(list, fonts, title_size, W, yb, faded(0xFFFFDB88u, f), "LEVEL UP", W - 24);
    push_centred_line(list, fonts, level_size, W, yb + 54, faded(0xFFF5EEE0u, f), fmt::format("Level {}", s.level),
                      W - 24);
    push_centred_line(list, fonts, 10, W, yb + 80, faded(0xFFD1C6ABu, f),
                      fmt::format("Stat Points: {}   \xC2\xB7   Skill Points: {}", s.stat_points, s.skill_points),
                      W - 24);
    const float dw = std::min(0.4f * W, 250.0f);
    const auto da = static_cast<std::uint32_t>(std::clamp(0.7f * envelope, 0.0f, 1.0f) * 255.0f);
    push_quad_command(list, corners((W - dw) / 2, yb + 47, (W + dw) / 2, yb + 48), with_alpha(0xB39455u, da));
}

void append_duel_banner_text(DrawString& out, const DuelState& duel) {
    if (duel.running) {
        const auto left = static_cast<std::int64_t>(std::ceil(std::max(duel.time_limit - duel.elapsed, 0.0f)));
        fmt::format_to(std::back_inserter(out), "DUEL  \xC2\xB7  {}  \xC2\xB7  {}:{:02}", duel.opponent, left / 60,
                       left % 60);
    } else if (duel.countdown > 0) {
        fmt::format_to(std::back_inserter(out), "DUEL  \xC2\xB7  Starts in {}",
                       static_cast<std::int64_t>(std::ceil(duel.countdown)));
    } else {
        out.append("DUEL  \xC2\xB7  Get ready");
    }
}

std::string duel_banner_text(const DuelState& duel) {
    DrawString s;
    append_duel_banner_text(s, duel);
    return s.str();
}

void draw_duel_hud(UiDrawList& list, const DuelHudState& state, const UiConfig& config, FontCell& fonts,
                   std::uint32_t w, std::uint32_t h) {
    const float W = static_cast<float>(w);
    const float H = static_cast<float>(h);
    if (state.image) {
        const ControlCfg* c = find_ui_control(config, state.image->control);
        if (c != nullptr && !c->texture.empty() && c->rect.width > 0 && c->rect.height > 0) {
            const float cw = c->rect.width;
            const float ch = c->rect.height;
            const float t = std::min((W - 24) / cw, 1.0f);
            const float fade = state.image->duration > 0 ? 1 - state.image->shown / state.image->duration : 0.0f;
            const auto a = static_cast<std::uint32_t>(std::clamp(fade, 0.0f, 1.0f) * 255.0f);
            // Faded out, the picture is over: the record's short grace after it
            // (it is cleared 0.1 s later) draws nothing.
            if (a != 0)
                push_sprite_quad(list, c->texture,
                                 UiRect::from_xywh(W / 2 - cw * t / 2, (H - ch * t) / 2 - 100 * t, cw * t, ch * t),
                                 c->texture_rect, with_alpha(0xFFFFFFu, a));
        }
    }
    if (!state.duel) return;
    const DuelState& duel = *state.duel;
    DrawString text;
    append_duel_banner_text(text, duel);
    const std::size_t style = game_text_style(fonts, 12);
    const float bw = std::min(W - 24, measure_window_text(fonts, style, text.view()).width + 28);
    const float x = (W - bw) / 2;
    const float y = 0.16f * H;
    push_bordered_rect(list, UiRect::from_xywh(x, y, bw, 34), 0xDB12171Bu, 0xFFAC925Au);
    push_styled_text(list, truncate_text_in_place(fonts, style, text.view(), bw - 16).view(), style, x + 14, y + 7,
                     0xFFFFDC91u);
    if (!duel.boundary) return;
    const auto& c = duel.boundary->centre;
    const auto& p = state.player;
    const float d = std::sqrt((p[0] - c[0]) * (p[0] - c[0]) + (p[1] - c[1]) * (p[1] - c[1]) +
                              (p[2] - c[2]) * (p[2] - c[2]));
    const float r = duel.boundary->radius;
    if (d > 0.9f * r) {
        push_centred_line(list, fonts, 10, W, y + 41, 0xFFFF8270u,
                          "Return inside the boundary \xE2\x80\x94 leaving forfeits the duel", W - 32);
    } else {
        DrawString area;
        fmt::format_to(std::back_inserter(area), "Duel area  \xC2\xB7  {:.0f} / {:.0f}", d, r);
        push_centred_line(list, fonts, 10, W, y + 41, 0xFFE0D6BDu, area.view(), W - 32);
    }
}

std::string line_box_control_id(std::string_view part) { return fmt::format("BASIC_LINE_BOX_EX_{}_CHAT", part); }

void draw_line_box_part(const LineBoxContext& box, std::string_view part, const UiRect& rect) {
    const ControlCfg* c = find_ui_control(box.config, line_box_control_id(part));
    if (c != nullptr && !c->texture.empty()) {
        push_sprite_quad(box.list, c->texture, rect, c->texture_rect, box.colour);
    } else if (part == "BODY") {
        push_quad_command(box.list, rect, with_alpha(0, to_byte(176.0f * box.fade)));
    }
}

std::vector<std::string> wrapped_message_lines(const std::vector<std::string>& lines, FontCell& fonts,
                                               std::size_t style, float max_width) {
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        if (measure_window_text(fonts, style, line).width <= max_width) {
            out.push_back(line);
            continue;
        }
        for (std::string& piece : wrap_text_lines(fonts, style, line, max_width)) out.push_back(std::move(piece));
    }
    return out;
}

void draw_gm_text_field(const GmFieldContext& gm, UiDrawList& list, FontCell& fonts, const UiRect& r,
                        std::size_t field, std::string_view placeholder, bool masked) {
    const bool focused = gm.editing && gm.focused == field;
    push_bordered_rect(list, r, 0xFF0C1014u, focused ? 0xFFD5B479u : 0xFF514532u);
    // The text is read where it lies: a masked field's characters are never
    // copied, only counted into bullets.
    std::string_view source = focused ? gm.edit_buffer : field < kGmFieldCount ? std::string_view(gm.stored[field]) : "";
    DrawString dots;
    if (masked) {
        for (std::size_t pos = 0; pos < source.size();) {
            data::next_code_point(source, pos);
            dots.append(kBullet);
        }
        source = dots.view();
    }
    const std::string_view text = source;
    const std::size_t style = game_text_style(fonts, 11);
    const float line = ag_height_of(fonts, style);
    const float y = std::floor((r.height - line) / 2 + r.top);
    if (text.empty() && !focused) {
        push_styled_text(list, std::string(placeholder), style, r.left + 8, y, 0xFFA8ACACu);
        return;
    }
    DrawString shown = ellipsize_text_in_style(fonts, style, text, r.width - 16);
    const float tw = measure_window_text(fonts, style, shown).width;
    push_styled_text(list, std::move(shown), style, r.left + 8, y, 0xFFE9E4D8u);
    if (focused) push_quad_command(list, UiRect::from_xywh(r.left + 9 + tw, y + 1, 1, line), 0xFFD5B479u);
}

void draw_rank_counts(FontCell& fonts, std::uint32_t point_size, UiDrawList& list, const UiRect& rect,
                      std::uint16_t first, std::uint16_t second) {
    draw_club_war_score(fonts, point_size, list, rect, first, second);
}

void draw_cdm_rank_row(const CdmRowColumns& columns, FontCell& fonts, std::uint32_t point_size, UiDrawList& list,
                       float row_top, std::string_view name, std::uint16_t rank, std::uint16_t kills,
                       std::uint16_t deaths) {
    const ClubWarRankRow row{{columns.rank, columns.name, columns.score}, columns.row_height, point_size, &fonts};
    row(list, row_top, ClubMatchEntry{std::string(name), rank, kills, deaths});
}

}  // namespace vanto::ui
