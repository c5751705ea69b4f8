#include "hud/kill_feed.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "data/fsys.hpp"
#include "ui/font.hpp"
#include "hud/key_input.hpp"
#include "ui/ui_text_fit.hpp"

namespace vanto::hud {

const std::array<FeedCell, kFeedClasses> kClassCells{{
    {"br_m.png", "BR"}, {"sm_m.png", "SW"}, {"ar_w.png", "AR"}, {"sh_w.png", "SH"},
    {"ex_m.png", "EX"}, {"ex_w.png", "EX"}, {"br_w.png", "BR"}, {"sm_w.png", "SW"},
    {"ar_m.png", "AR"}, {"sh_m.png", "SH"}, {"sc_m.png", "GU"}, {"sc_w.png", "GU"},
    {"", "AS"},         {"", "AS"},         {"", "TR"},         {"", "TR"},
}};
// The school tags abbreviate the schools' names: Orvane, Velkar, Tesmir.
const std::array<FeedCell, kFeedSchools> kSchoolCells{{{"ov.png", "OV"}, {"vk.png", "VK"}, {"tsm.png", "TS"}}};

void push_kill_feed(KillFeed& feed, KillFeedEntry entry) {
    const std::size_t before = feed.size();
    feed.push_back(std::move(entry));
    if (before >= kKillFeedCapacity) feed.erase(feed.begin());
}

namespace kill_feed_detail {

constexpr float kRowDesignWidth = 319.0f;
constexpr float kRowDesignHeight = 22.0f;
constexpr float kPointerPitch = 25.0f;
constexpr std::size_t kPointerRows = 10;
constexpr std::size_t kTouchRows = 5;
constexpr float kCellSize = 20.0f;
constexpr float kNameWidth = 105.0f;
// The cells' x offsets in the row, in panel units, left to right.
constexpr float kKillerPortraitAt = 1, kKillerSchoolAt = 22, kVersusAt = 149, kVictimSchoolAt = 277,
                kVictimPortraitAt = 298;
constexpr float kKillerNameAt = 43, kVictimNameAt = 170;
constexpr float kPointerDefaultTop = 180.0f;

std::uint32_t argb(std::uint32_t alpha, std::uint32_t rgb) { return (alpha << 24) | (rgb & 0xFFFFFFu); }

void draw_cell(ui::UiDrawList& list, ui::FontSystem& fonts, std::size_t style, const PkPanelView& view,
               const FeedCell& cell, float left, float top, float u, std::uint32_t alpha) {
    const ui::UiRect r = ui::UiRect::from_xywh(left, top, kCellSize * u, kCellSize * u);
    if (!cell.file.empty() && view.textures && data::find_texture_file(*view.textures, cell.file)) {
        ui::push_sprite_quad(list, cell.file, r, ui::UiRect::from_xywh(0, 0, 1, 1), argb(alpha, 0xFFFFFF));
        return;
    }
    ui::push_quad_command(list, r, argb(alpha, kPlaceholderFill));
    const ui::TextSize size = ui::measure_text(fonts, style, cell.tag);
    list.push_back(ui::TextCmd{ui::DrawString(cell.tag), style,
                               std::floor(left + (kCellSize * u - static_cast<float>(size.width)) / 2),
                               std::floor(top + (kCellSize * u - static_cast<float>(size.height)) / 2),
                               argb(alpha, kPlaceholderText)});
}

}  // namespace kill_feed_detail

PkPanelLayout pk_panel_layout(const PkPanelView& view, std::uint32_t w, std::uint32_t h) {
    using namespace kill_feed_detail;
    PkPanelLayout l;
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    std::size_t most = kPointerRows;
    if (view.touch_layout) {
        const float clamped = std::clamp(H / 420.0f, 1.0f, 1.6f);
        const float across = (W / 2.0f) / kRowDesignWidth;
        l.u = std::isnan(across) ? clamped : std::min(clamped, across);
        l.pitch = kPointerPitch * l.u;
        most = kTouchRows;
    }
    l.row_width = kRowDesignWidth * l.u;
    l.row_height = kRowDesignHeight * l.u;
    l.points = static_cast<std::uint32_t>(std::max(std::lround(8.0f * l.u), 8L));
    std::size_t n = std::min(view.feed ? view.feed->size() : 0, most);
    const ui::SidePanelLayout m = ui::hud_side_panel_rect(view.side, w, h);
    if (m.kind == 2) {
        l.x = std::max(W - 8 - l.row_width, 8.0f);
        if (view.touch_layout) {
            l.top = 0.18f * H;
        } else {
            const ui::ControlCfg* c =
                !view.placed && view.config ? ui::find_ui_control(*view.config, kPkRankControl) : nullptr;
            l.top = c ? c->rect.top : kPointerDefaultTop;
        }
    } else {
        l.x = std::max(m.panel.right - l.row_width, 8.0f);
        l.top = std::max(m.round_button.bottom, m.panel.bottom + 27) + 6;
    }
    if (view.placed) {
        l.rows = n;
        return l;
    }
    const float bottom = view.touch_layout ? 0.6f * H : H - 150;
    const float span = static_cast<float>(n) * l.pitch;
    if (const auto& q = view.quest_tracker;
        q && q->left < l.x + l.row_width && l.top < q->bottom && q->top < l.top + span && l.x < q->right &&
        q->top - 4 - l.top < span)
        l.top = q->bottom + 6;
    const float fit = std::floor((bottom - l.top) / l.pitch);
    n = std::min(n, fit > 0 ? static_cast<std::size_t>(fit) : std::size_t{0});
    l.rows = n == 0 ? 1 : n;
    return l;
}

void draw_pk_announcements(ui::UiDrawList& list, ui::FontCell& cell, const PkPanelView& view, std::uint32_t w,
                           std::uint32_t h) {
    using namespace kill_feed_detail;
    if (!view.enabled || !view.feed || view.feed->empty()) return;
    const KillFeed& feed = *view.feed;
    const PkPanelLayout l = pk_panel_layout(view, w, h);
    const std::size_t rows = std::min(l.rows, feed.size());
    std::size_t style = 0;
    {
        auto fonts = cell.hold();
        style = ui::get_text_style(*fonts, "GameText", l.points, kGameTextStyleWord);
    }
    const float u = l.u;
    for (std::size_t i = 0; i < rows; ++i) {
        const KillFeedEntry& e = feed[feed.size() - rows + i];
        const float top = l.top + static_cast<float>(i) * l.pitch;
        const ui::UiRect row = ui::UiRect::from_xywh(l.x, top, l.row_width, l.row_height);
        const float fade = std::clamp(kKillFeedLifetime - e.age, 0.0f, 1.0f);
        const auto alpha = static_cast<std::uint32_t>(255.0f * fade);
        const bool own_victim = e.victim_id == view.own_id, own_killer = e.killer_id == view.own_id;
        ui::push_quad_command(list, row, static_cast<std::uint32_t>(128.0f * fade) << 24);
        if (own_victim || own_killer) {
            const std::uint32_t c = argb(alpha, own_victim ? kOwnVictimFrame : kOwnKillerColour);
            ui::push_quad_command(list, ui::UiRect::from_xywh(row.left, row.top, row.width, 1), c);
            ui::push_quad_command(list, ui::UiRect::from_xywh(row.left, row.bottom - 1, row.width, 1), c);
            ui::push_quad_command(list, ui::UiRect::from_xywh(row.left, row.top, 1, row.height), c);
            ui::push_quad_command(list, ui::UiRect::from_xywh(row.right - 1, row.top, 1, row.height), c);
        }
        const float cell_top = top + u;
        ui::DrawString killer, victim;
        {
            auto fonts = cell.hold();
            const auto at = [&](float offset) { return l.x + offset * u; };
            if (e.killer_class < kFeedClasses)
                draw_cell(list, *fonts, style, view, kClassCells[e.killer_class], at(kKillerPortraitAt), cell_top, u,
                          alpha);
            if (e.killer_school < kFeedSchools)
                draw_cell(list, *fonts, style, view, kSchoolCells[e.killer_school], at(kKillerSchoolAt), cell_top, u,
                          alpha);
            draw_cell(list, *fonts, style, view, kVersusCell, at(kVersusAt), cell_top, u, alpha);
            if (e.victim_school < kFeedSchools)
                draw_cell(list, *fonts, style, view, kSchoolCells[e.victim_school], at(kVictimSchoolAt), cell_top, u,
                          alpha);
            if (e.victim_class < kFeedClasses)
                draw_cell(list, *fonts, style, view, kClassCells[e.victim_class], at(kVictimPortraitAt), cell_top, u,
                          alpha);
        }
        killer = ui::ellipsize_text_in_style(cell, style, e.killer_name, kNameWidth * u);
        victim = ui::ellipsize_text_in_style(cell, style, e.victim_name, kNameWidth * u);
        auto fonts = cell.hold();
        const auto name = [&](std::string_view text, float offset, std::uint32_t rgb) {
            const ui::TextSize size = ui::measure_text(*fonts, style, text);
            const float x = std::floor(l.x + offset * u + (kNameWidth * u - static_cast<float>(size.width)) / 2);
            const float y = std::floor(top + u + (kCellSize * u - static_cast<float>(size.height)) / 2);
            list.push_back(ui::TextCmd{ui::marked_draw_text(text), style, x, y, argb(alpha, rgb)});
        };
        name(killer, kKillerNameAt, own_killer ? kOwnKillerColour : 0xFFFFFF);
        name(victim, kVictimNameAt, own_victim ? kOwnVictimName : 0xFFFFFF);
    }
}

}  // namespace vanto::hud
