#include "club/war_hud.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "data/text.hpp"
#include "game/game_state.hpp"
#include "math/saturate.hpp"
#include "ui/font.hpp"
#include "ui/hud_pieces.hpp"
#include "ui/text_templates.hpp"
#include "ui/ui_text_draw.hpp"

namespace vanto::club {

namespace war_hud_detail {

constexpr std::uint32_t kBoxFill = 0xB0080A0Cu;
constexpr std::uint32_t kGold = 0xFFD5B479u;
constexpr std::uint32_t kLateColour = 0xFFFF7A5Au;  // under five minutes
constexpr std::uint32_t kTimeColour = 0xFFFFD27Au;
constexpr std::uint32_t kSky = 0xFF87CEFAu;
constexpr std::uint32_t kTitleBorder = 0xFF5A5A5Au;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr float kLateSeconds = 300.0f;

bool touch_of(const game::GameState& state) { return state.settings.touch_layout != 0; }

// A text the table lacks is said once a run: the HUD asks for its texts every
// frame, and a fallback it draws on purpose would otherwise fill the log.
void warn_missing_once(const ClubWarState& war, std::string_view key, std::size_t index) {
    auto& said = war.missing_texts_said;
    for (const auto& [k, i] : said)
        if (k == key && i == index) return;
    said.emplace_back(key, index);
    (void)data::get_game_text(data::GameTextTable{}, key, index);  // its "[GAME TEXT ERROR]" line
}

// The table's text in place (the HUD copies nothing it draws), else the
// fallback: the rule of game_text_or_default.
std::string_view text_or(const ClubWarState& war, const data::GameTextTable* texts, std::string_view key, std::size_t index,
                         std::string_view fallback) {
    if (!texts) return fallback;
    const auto it = texts->entries.find(key);
    if (it == texts->entries.end() || index >= it->second.size()) {
        warn_missing_once(war, key, index);
        return fallback;
    }
    const std::string& text = it->second[index];
    return text.empty() ? fallback : std::string_view(text);
}

// A window text as lookup_window_text gives it (the key's texts joined by one
// blank), held in place when the key has a single text.
ui::DrawString window_text(const ClubWarState& war, const data::GameTextTable* texts, std::string_view key) {
    if (!texts) return {};
    const auto it = texts->entries.find(key);
    if (it == texts->entries.end()) {
        warn_missing_once(war, key, 0);
        return {};
    }
    if (it->second.size() == 1) return ui::DrawString(it->second.front());
    return ui::DrawString(ui::lookup_window_text(*texts, key));
}

template <class... A>
ui::DrawString held_format(fmt::format_string<A...> f, A&&... args) {
    ui::DrawString out;
    fmt::format_to(std::back_inserter(out), f, std::forward<A>(args)...);
    return out;
}

// The panel's place with its top: touch and pointer sizes as the two layouts have them.
WarPanelRect panel_at(bool touch, bool expanded, std::uint32_t width, std::uint32_t height, float top) {
    const float W = static_cast<float>(width);
    const float H = static_cast<float>(height);
    WarPanelRect p;
    p.touch = touch;
    float left = 0, panel_width = 0, title_height = 0, list_height = 0;
    if (touch) {
        panel_width = 250;
        left = W - 258;
        title_height = 30;
        p.row_height = std::min(std::max((H - 120) / 14, 18.0f), 24.0f);
        list_height = 12 * p.row_height;
        p.text_size = 11;
        p.mode = expanded ? kWarPanelList : kWarPanelCollapsed;
    } else {
        panel_width = 200;
        left = W - 205;
        title_height = 18;
        p.row_height = 16;
        list_height = 192;
        p.text_size = 8;
        p.mode = kWarPanelList;
    }
    p.title = ui::UiRect::from_xywh(left, top, panel_width, title_height);
    p.list = ui::UiRect::from_xywh(left, p.title.bottom - 1, panel_width, list_height);
    return p;
}

float first_panel_top(bool touch, std::uint32_t height) {
    const float H = static_cast<float>(height);
    return touch ? std::floor(std::max(0.32f * H, 60.0f)) : std::floor((H - 210) / 2);
}

bool cw_panel_shown(const ClubWarState& war) { return war.cw_panel_ready && war.cw_active; }

// "mm:ss" of the remaining time, cut to whole seconds; minutes grow past two digits.
ui::DrawString clock_text(std::string_view label, float seconds) {
    // The server's u32 seconds as a float: 0xFFFFFFFF reads 2^32, one past a u32.
    const auto whole = math::saturate_cast<std::uint32_t>(std::max(seconds, 0.0f));
    return held_format("{}  {:02}:{:02}", label, whole / 60, whole % 60);
}

struct Columns {
    ui::UiRect rank, name, rest;
};
Columns columns_of(const ui::UiRect& list, float top, float row) {
    const float rank_w = list.width * 40 / 200;
    const float name_w = list.width * 98 / 200;
    return {ui::UiRect::from_xywh(list.left, top, rank_w, row),
            ui::UiRect::from_xywh(list.left + rank_w, top, name_w, row),
            ui::UiRect::from_xywh(list.left + rank_w + name_w, top, list.width - rank_w - name_w, row)};
}

void draw_title(ui::UiDrawList& list, ui::FontCell& fonts, const WarPanelRect& p, std::string_view text,
                std::uint32_t colour) {
    ui::push_bordered_rect(list, p.title, kBoxFill, kTitleBorder);
    ui::push_text_centered_in_rect(list, fonts, p.text_size + 1, p.title, colour, text);
    if (!p.touch) return;
    const ui::UiRect cell = ui::UiRect::from_xywh(p.title.right - 2 - 24, p.title.top, 24, p.title.height);
    ui::push_text_centered_in_rect(list, fonts, p.text_size + 2, cell, kGold,
                                   p.mode == kWarPanelCollapsed ? "+" : "-");
}

void draw_timers(const WarHudView& v, bool touch, std::uint32_t width, ui::UiDrawList& list) {
    const ClubWarState& w = v.war;
    if (!w.cw_active && !w.cdm_active) return;
    float left = static_cast<float>(width) - 210, box_width = 200, top = 8;
    if (v.side.kind != 2) {
        left = v.side.panel.left;
        box_width = v.side.panel.width;
        top = v.side.panel.bottom + 31;
        if (v.state.tick.bonus_gauge.running) top += touch ? 27.75f : 23.0f;  // the gauge shows
    }
    const float row = touch ? 26.0f : 18.0f;
    const std::uint32_t size = touch ? 12 : 9;
    const auto draw_row = [&](std::size_t index, std::string_view fallback, float seconds) {
        const ui::UiRect r = ui::UiRect::from_xywh(left, top, box_width, row);
        ui::push_quad_command(list, r, kBoxFill);
        ui::push_quad_command(list, ui::UiRect::from_xywh(left, top, 2, row), kGold);
        const std::string_view label = text_or(v.war, v.texts, "CLUB_BATTLE_TIME", index, fallback);
        ui::push_text_centered_in_rect(list, v.fonts, size, r, seconds < kLateSeconds ? kLateColour : kTimeColour,
                                       clock_text(label, seconds));
        top += row + 2;
    };
    if (w.cw_active) draw_row(0, "CW Time", w.cw_seconds);
    if (w.cdm_active) draw_row(1, "CDM Time", w.cdm_seconds);
}

void draw_gauge(const WarHudView& v, bool touch, std::uint32_t width, std::uint32_t height, ui::UiDrawList& list) {
    if (!v.war.certifying) return;
    const float W = static_cast<float>(width);
    const float gw = touch ? std::min(0.42f * W, 420.0f) : 300.0f;
    const float gh = touch ? 30.0f : 22.0f;
    const float x = std::floor((W - gw) / 2);
    const float y = std::floor(0.66f * static_cast<float>(height));
    ui::push_bordered_rect(list, ui::UiRect::from_xywh(x - 2, y - 2, gw + 4, gh + 4), 0xD0080A0Cu, kGold);
    const float most = v.state.logic ? v.state.logic->constants.cd_certify_time : 0.0f;
    const float duration = most > 0 ? most : 30.0f;
    const float p = std::clamp(v.war.certify_seconds / duration, 0.0f, 1.0f);
    ui::push_quad_command(list, ui::UiRect::from_xywh(x, y, gw * p, gh), 0xFFC8962Eu);
    ui::push_quad_command(list, ui::UiRect::from_xywh(x, y, gw * p, 2), 0x80FFFFFFu);
    const std::string_view label = text_or(v.war, v.texts, "CLUB_CD_CERTIFY_GAUGE", 0, "Certifying");
    ui::push_text_centered_in_rect(list, v.fonts, touch ? 12 : 9, ui::UiRect::from_xywh(x, y, gw, gh), kWhite,
                                   held_format("{}  {:.0f}%", label, 100 * p));
}

// The list's box and its header row of three game texts; the header's columns.
Columns draw_list_head(const WarHudView& v, const WarPanelRect& p, std::string_view key,
                       const std::array<std::string_view, 3>& fallbacks, std::uint32_t colour, ui::UiDrawList& list) {
    ui::push_bordered_rect(list, p.list, kBoxFill, kTitleBorder);
    const Columns head = columns_of(p.list, p.list.top, p.row_height);
    const ui::UiRect cells[] = {head.rank, head.name, head.rest};
    for (std::size_t i = 0; i < 3; ++i)
        ui::push_text_centered_in_rect(list, v.fonts, p.text_size, cells[i], colour,
                                       text_or(v.war, v.texts, key, i, fallbacks[i]));
    return head;
}

void draw_cw_panel(const WarHudView& v, const WarPanelRect& p, ui::UiDrawList& list) {
    const ClubWarState& w = v.war;
    draw_title(list, v.fonts, p, text_or(v.war, v.texts, "CW_RANKING_TITLE", w.cw_title_index, "Club War"), kSky);
    if (p.mode != kWarPanelList) return;
    const ui::UiRect& l = p.list;
    const float r = p.row_height;
    const std::uint32_t size = p.text_size;
    const Columns head = draw_list_head(v, p, "CW_RANKING_TITLE2", {"Club", "Kill", "Dead"}, kSky, list);
    constexpr std::uint32_t kLine = 0xFF4A4A4Au;
    ui::push_quad_command(list, ui::UiRect::from_xywh(head.name.left, l.top, 1, l.height), kLine);
    ui::push_quad_command(list, ui::UiRect::from_xywh(head.rest.left, l.top, 1, l.height), kLine);
    ui::push_quad_command(list, ui::UiRect::from_xywh(l.left, l.top + r, l.width, 1), kLine);
    const std::uint32_t own = v.state.own_id;
    for (std::size_t k = 1; k <= kCwRankSlots; ++k) {
        const Columns c = columns_of(l, l.top + static_cast<float>(k) * r, r);
        ui::push_text_centered_in_rect(list, v.fonts, size, c.rank, kSky, held_format("{}", k));
        const std::optional<CwRankRow>& row = w.cw_rows[k - 1];
        if (!row) continue;
        ui::push_text_centered_in_rect(list, v.fonts, size, c.name, row->char_id == own ? kTimeColour : kSky,
                                       row->name);
        ui::draw_rank_counts(v.fonts, size, list, c.rest, row->kills, row->deaths);
    }
    const float last = l.bottom - r;
    ui::push_quad_command(list, ui::UiRect::from_xywh(l.left, last, l.width, 1), 0xFF8E8E8Eu);
    const Columns c = columns_of(l, last, r);
    ui::push_text_centered_in_rect(list, v.fonts, size, c.name, kSky, v.state.own_actor.label);
    if (w.own_cw_row) {
        ui::push_text_centered_in_rect(list, v.fonts, size, c.rank, kSky, held_format("{}", w.own_cw_row->slot + 1));
        ui::draw_rank_counts(v.fonts, size, list, c.rest, w.own_cw_row->kills, w.own_cw_row->deaths);
    }
}

void draw_cdm_panel(const WarHudView& v, const WarPanelRect& p, ui::UiDrawList& list) {
    const ClubWarState& w = v.war;
    draw_title(list, v.fonts, p, window_text(v.war, v.texts, "CLUB_DEATHMATCH_LAND"), kGold);
    if (p.mode != kWarPanelList) return;
    const ui::UiRect& l = p.list;
    const float r = p.row_height;
    const std::uint32_t size = p.text_size;
    draw_list_head(v, p, "PVP_CDM_RANKING_TEXT", {"Rank", "Club", "Score"}, kWhite, list);
    ui::push_quad_command(list, ui::UiRect::from_xywh(l.left, l.top + r, l.width, 1), kWhite);
    const auto row_at = [&](float top, const CdmRankRow& row) {
        const Columns c = columns_of(l, top, r);
        ui::draw_cdm_rank_row(ui::CdmRowColumns{c.rank, c.name, c.rest, r}, v.fonts, size, list, top, row.name,
                              row.rank, row.kills, row.deaths);
    };
    const std::size_t shown = std::min<std::size_t>(w.cdm_rows.size(), 10);
    for (std::size_t i = 0; i < shown; ++i) {
        const CdmRankRow& row = w.cdm_rows[i];
        if (row.name.empty() && row.kills == 0 && row.deaths == 0) continue;
        row_at(l.top + static_cast<float>(i + 1) * r, row);
    }
    ui::push_quad_command(list, ui::UiRect::from_xywh(l.left, l.bottom - r - 2, l.width, 1), kWhite);
    row_at(l.bottom - r, w.own_cdm_row);
}

}  // namespace war_hud_detail

WarPanelRect cw_panel_rect(const game::GameState& state, const ClubWarState& war, std::uint32_t width,
                           std::uint32_t height) {
    namespace d = war_hud_detail;
    if (!d::cw_panel_shown(war) || state.own_actor.dead != 0) return WarPanelRect{};
    const bool touch = d::touch_of(state);
    return d::panel_at(touch, war.panels_expanded, width, height, d::first_panel_top(touch, height));
}

WarPanelRect club_war_panel_rect(const game::GameState& state, const ClubWarState& war, std::uint32_t width,
                                 std::uint32_t height) {
    namespace d = war_hud_detail;
    if (!war.cdm_panel_ready || !war.region_death_match || state.own_actor.dead != 0) return WarPanelRect{};
    const bool touch = d::touch_of(state);
    float top = d::first_panel_top(touch, height);
    if (d::cw_panel_shown(war)) {
        if (touch) {
            const WarPanelRect probe = d::panel_at(true, true, width, height, top);
            top += 30 + (war.panels_expanded ? 12 * probe.row_height - 1 : 0) + 6;
        } else {
            top += 18 - 1 + 192 + 6;
        }
    }
    return d::panel_at(touch, war.panels_expanded, width, height, top);
}

ui::UiDrawList draw_club_war_hud(const WarHudView& v, std::uint32_t width, std::uint32_t height) {
    ui::UiDrawList list;
    draw_club_war_hud(v, width, height, list);
    return list;
}

void draw_club_war_hud(const WarHudView& v, std::uint32_t width, std::uint32_t height, ui::UiDrawList& list) {
    namespace d = war_hud_detail;
    if (v.capturing || v.workshop_mode == 0 || v.workshop_mode == 1 || v.workshop_mode == 3) return;
    const bool touch = d::touch_of(v.state);
    d::draw_timers(v, touch, width, list);
    d::draw_gauge(v, touch, width, height, list);
    const WarPanelRect cw = cw_panel_rect(v.state, v.war, width, height);
    if (cw.mode != kWarPanelNone) d::draw_cw_panel(v, cw, list);
    const WarPanelRect cdm = club_war_panel_rect(v.state, v.war, width, height);
    if (cdm.mode != kWarPanelNone) d::draw_cdm_panel(v, cdm, list);
}

}  // namespace vanto::club
