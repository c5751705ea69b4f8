#include "battle/battle_popups.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "battle/battle_requests.hpp"
#include "math/saturate.hpp"
#include "platform/key_codes.hpp"
#include "ui/cfg_widgets.hpp"
#include "ui/font.hpp"
#include "ui/frame_input.hpp"
#include "ui/text_templates.hpp"
#include "ui/ui_shapes.hpp"
#include "ui/ui_text_draw.hpp"

namespace vanto::battle {

namespace battle_popups_detail {

constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kBlack = 0xFF000000;
constexpr std::uint32_t kGold = 0xFFD5B479;
constexpr std::uint32_t kLineGrey = 0xFF8E8E8E;
constexpr std::uint32_t kLineBoxFill = 0xB0101418;
constexpr std::uint32_t kNoneGrey = 0xFFC0C0C0;
constexpr std::uint32_t kWinGreen = 0xFFADFF2F;
constexpr std::uint32_t kLoseRed = 0xFFFF0000;
constexpr std::uint32_t kResultText = 0xFFF0F0F0;
constexpr std::uint32_t kResultHeading = 0xFF9A9C9E;
constexpr std::uint32_t kResultAccent = 0xFFECB04A;
constexpr std::uint32_t kOwnBand = 0x40ECB04A;
constexpr std::uint32_t kOddSlot = 0x20FFFFFF;
constexpr std::uint32_t kTrack = 0x40FFFFFF;

// The competition window's tables the popups share with its pages.
constexpr std::array<std::string_view, 4> kSchoolEmblemControls{
    "COMPETITION_CTF_PAGE_HISTORY_AUTHSCHOOL_IMAGE_SCHOOL0", "COMPETITION_CTF_PAGE_HISTORY_AUTHSCHOOL_IMAGE_SCHOOL1",
    "COMPETITION_CTF_PAGE_HISTORY_AUTHSCHOOL_IMAGE_SCHOOL2", "COMPETITION_CTF_PAGE_HISTORY_AUTHSCHOOL_IMAGE_SCHOOL_NONE"};
constexpr std::array<std::uint32_t, 4> kSchoolColours{0xFF4FA3FF, 0xFFFF6B5A, 0xFF6BE07A, 0xFF9A9A9A};
constexpr std::array<std::uint32_t, 2> kTeamColours{0xFFD83A3A, 0xFF3A78D8};
constexpr std::array<std::uint32_t, 2> kTeamTextColours{0xFFD8443A, 0xFF3A8CE0};

// Popup base sizes (design units).
constexpr float kZurodivWidth = 269, kTop10Height = 407, kTop10CtfWidth = 360;
constexpr float kRankingWidth = 730, kRankingHeight = 448;
constexpr float kMinTouchScale = 0.6f;

// An id or a number built without a heap call.
class SmallText {
public:
    template <typename... A>
    explicit SmallText(fmt::format_string<A...> f, A&&... a) {
        n_ = fmt::format_to_n(b_.data(), b_.size(), f, std::forward<A>(a)...).size;
        n_ = std::min(n_, b_.size());
    }
    std::string_view view() const { return {b_.data(), n_}; }

private:
    std::array<char, 96> b_{};
    std::size_t n_ = 0;
};

const ui::ControlCfg* control(const ui::UiConfig& config, std::string_view id) { return ui::find_ui_control(config, id); }
bool has_texture(const ui::ControlCfg* c) { return c && !c->texture.empty(); }
void push_control_image(ui::UiDrawList& list, const ui::ControlCfg& c, const ui::UiRect& dest) {
    ui::push_sprite_quad(list, c.texture, dest, c.texture_rect, kWhite);
}

// A design rectangle of a control (or the fallback) placed on the popup's origin and scale.
ui::UiRect placed(float ox, float oy, float s, float x, float y, float w, float h) {
    return ui::xywh(ox + x * s, oy + y * s, w * s, h * s);
}
std::array<float, 4> design_of(const ui::ControlCfg* c, float fx, float fy, float fw, float fh) {
    if (!c) return {fx, fy, fw, fh};
    return {c->rect.left, c->rect.top, c->rect.width, c->rect.height};
}

ui::UiRect centred(const ui::UiRect& cell, float w, float h) {
    return ui::xywh(cell.left + (cell.width - w) / 2, cell.top + (cell.height - h) / 2, w, h);
}

std::uint32_t pointer_text_size(float s) { return s >= 1.3f ? 10 : 9; }

struct Placement {
    float x = 0, y = 0, s = 1;
};
// Touch: centred on the screen; pointer: beside the competition window.
Placement top10_placement(bool touch, const WindowAnchor& window, float base_w, std::uint32_t width,
                          std::uint32_t height) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    Placement p;
    if (touch) {
        p.s = std::max(std::min((w - 16) / base_w, (h - 16) / kTop10Height), kMinTouchScale);
        p.x = std::round((w - base_w * p.s) / 2);
        p.y = std::round(std::max((h - kTop10Height * p.s) / 2, 0.0f));
        return p;
    }
    p.s = window.scale;
    p.y = window.window_rect.top;
    p.x = window.window_rect.right;
    if (w < window.window_rect.right + base_w * p.s) p.x = std::max(window.window_rect.left - base_w * p.s, 0.0f);
    return p;
}

bool row_empty(const BattleRankRow& r) { return r.character_id == 0xFFFFFFFFu || r.rank == 0; }

std::string text(const PopupUi& ui, std::string_view key, std::size_t index, std::string_view fallback) {
    return ui::game_text_or_default(ui.texts, key, index, fallback);
}

// The frame of the TOP 10 and TOP ranking popups.
void draw_frame(ui::UiDrawList& list, const PopupUi& ui, const ui::UiRect& popup, const ui::UiRect& title_area,
                float inset, std::uint32_t title_size, std::string_view title) {
    ui::push_sprite_quad(list, "@field-npc.png", popup, ui::ltrb(0, 0, 1, 1), kWhite);
    ui::push_bordered_rect(list, popup, 0xF0121619, 0xFF514532);
    ui::push_quad_command(list, ui::ltrb(title_area.left + 1, title_area.top + 1, title_area.right - 1, title_area.bottom),
                          0xFF1E2327);
    ui::push_text_vcentered_pair(list, ui.fonts, title_size,
                                 ui::xywh(title_area.left + inset, title_area.top, title_area.width - 2 * inset,
                                          title_area.height),
                                 kGold, title);
}

void draw_line_box(ui::UiDrawList& list, const ui::UiRect& box) { ui::push_bordered_rect(list, box, kLineBoxFill, kLineGrey); }

// The school picture of a row in its box: the emblem control, else the school's coloured box.
void draw_school_box(ui::UiDrawList& list, const ui::UiConfig& config, const ui::UiRect& box, std::uint16_t school) {
    const std::size_t i = std::min<std::size_t>(school, 3);
    if (const ui::ControlCfg* c = control(config, kSchoolEmblemControls[i]); has_texture(c))
        return push_control_image(list, *c, box);
    ui::push_bordered_rect(list, box, kSchoolColours[i], kBlack);
}
void draw_class_icon(ui::UiDrawList& list, const ui::UiConfig& config, const ui::UiRect& box, std::uint16_t cls) {
    if (cls >= kClassIcons) return;
    if (const ui::ControlCfg* c = control(config, class_icon_controls[cls]); has_texture(c))
        push_control_image(list, *c, box);
}
// The emblem and class cells of a row: the emblem min(0.4 × height, 15) high
// and 1.45 times as wide, the class a square of min(height − 2, 30).
void draw_school_cell(ui::UiDrawList& list, const ui::UiConfig& config, const ui::UiRect& cell, std::uint16_t school) {
    const float t = std::min(0.4f * cell.height, 15.0f);
    draw_school_box(list, config, centred(cell, 1.45f * t, t), school);
}
void draw_class_cell(ui::UiDrawList& list, const ui::UiConfig& config, const ui::UiRect& cell, std::uint16_t cls) {
    const float side = std::min(cell.height - 2, 30.0f);
    draw_class_icon(list, config, centred(cell, side, side), cls);
}

std::size_t count_selected(std::span<const BattleRankRow> rows, std::uint64_t tab) {
    if (tab == 0) return rows.size();
    return static_cast<std::size_t>(
        std::count_if(rows.begin(), rows.end(), [&](const BattleRankRow& r) { return r.school + 1u == tab; }));
}

void full_screen(ui::UiDrawList& list, std::uint32_t w, std::uint32_t h, std::uint32_t colour) {
    ui::push_quad_command(list, ui::xywh(0, 0, static_cast<float>(w), static_cast<float>(h)), colour);
}

bool pointer_activity(const ui::FrameInput& in) {
    return ui::button_pressed(in.left) || ui::button_released(in.left) || in.wheel != 0;
}
bool inside(const ui::FrameInput& in, const ui::UiRect& r) { return ui::rect_contains_inclusive(r, in.cursor[0], in.cursor[1]); }

// The row key's picture "<key>_<suffix>" into the box, when it has one.
bool draw_key_image(ui::UiDrawList& list, const ui::UiConfig& config, std::string_view key, std::string_view suffix,
                    const ui::UiRect& box) {
    const ui::ControlCfg* c = control(config, SmallText("{}_{}", key, suffix).view());
    if (!has_texture(c)) return false;
    push_control_image(list, *c, box);
    return true;
}

ui::UiRect grown(const ui::UiRect& r, float by) {
    return ui::ltrb(r.left - by, r.top - by, r.right + by, r.bottom + by);
}

}  // namespace battle_popups_detail

namespace d = battle_popups_detail;

std::uint32_t touch_text_size(float scale) {
    return static_cast<std::uint32_t>(std::clamp(std::round(6.4f * scale), 10.0f, 15.0f));
}

ui::UiRect scaled_control_rect(float x, float y, float scale, const ui::UiConfig& config, std::string_view prefix,
                               std::string_view name, float fx, float fy, float fw, float fh) {
    const d::SmallText id("{}_{}", prefix, name);
    const auto v = d::design_of(d::control(config, id.view()), fx, fy, fw, fh);
    return d::placed(x, y, scale, v[0], v[1], v[2], v[3]);
}

ZurodivTop10Layout zurodiv_top10_layout(bool touch, const ui::UiConfig& config, const WindowAnchor& window,
                                        std::uint32_t width, std::uint32_t height) {
    constexpr std::string_view P = "COMPETITION_TOPRANKING";
    const d::Placement p = d::top10_placement(touch, window, d::kZurodivWidth, width, height);
    ZurodivTop10Layout l;
    l.scale = p.s;
    l.font_size = touch ? touch_text_size(p.s) : window.font_size;
    l.popup = d::placed(p.x, p.y, p.s, 0, 0, d::kZurodivWidth, d::kTop10Height);
    l.close = scaled_control_rect(p.x, p.y, p.s, config, P, "BUTTON_CLOSE", 156, 380, 85, 18);
    l.line_box = scaled_control_rect(p.x, p.y, p.s, config, P, "LINEBOX", 3, 21, 261, 348);
    l.headings[0] = scaled_control_rect(p.x, p.y, p.s, config, P, "TEXT_BASE_RANK", 4, 21, 40, 26);
    l.headings[1] = scaled_control_rect(p.x, p.y, p.s, config, P, "TEXT_BASE_SCHOOL", 50, 21, 46, 26);
    l.headings[2] = scaled_control_rect(p.x, p.y, p.s, config, P, "TEXT_BASE_CLASS", 96, 21, 51, 26);
    l.headings[3] = scaled_control_rect(p.x, p.y, p.s, config, P, "TEXT_BASE_NAME", 147, 21, 122, 26);
    for (std::size_t i = 0; i < kTop10Rows; ++i)
        l.rows[i] = scaled_control_rect(p.x, p.y, p.s, config, P, d::SmallText("SLOT_{}", i).view(), 5,
                                        47 + 31 * static_cast<float>(i), 250, 31);
    return l;
}

Top10Layout top10_popup_layout(std::uint8_t kind, const PopupUi& ui, bool touch, const WindowAnchor& window,
                               std::uint32_t width, std::uint32_t height) {
    struct Column {
        std::string_view key;
        float x, w;
    };
    constexpr std::array<Column, 4> kSchoolWarsColumns{{{"RANK", 4, 40}, {"SCHOOL", 50, 46}, {"CLASS", 96, 51}, {"NAME", 147, 122}}};
    constexpr std::array<Column, 6> kCtfColumns{{{"RANK", 0, 40}, {"RESULT", 45, 46}, {"TEAM", 91, 46},
                                                 {"SCHOOL", 137, 46}, {"CLASS", 183, 51}, {"NAME", 233, 122}}};
    constexpr std::array<std::string_view, 6> kHeadings{"Rank", "School", "Class", "Name"};
    constexpr std::array<std::string_view, 6> kCtfHeadings{"Rank", "Result", "Team", "School", "Class", "Name"};

    const bool sw = kind == kTop10SchoolWars;
    const std::string_view P = sw ? "SCHOOLWARS_TOPRANKING" : "CAPTURE_THE_FLAG_TOPRANKING";
    const float F = sw ? d::kZurodivWidth : d::kTop10CtfWidth;
    const d::Placement p = d::top10_placement(touch, window, F, width, height);
    Top10Layout l;
    l.kind = sw ? kTop10SchoolWars : kTop10CaptureFlag;
    l.scale = p.s;
    l.font_size = touch ? touch_text_size(p.s) : d::pointer_text_size(p.s);
    l.popup = d::placed(p.x, p.y, p.s, 0, 0, F, d::kTop10Height);
    l.title = d::placed(p.x, p.y, p.s, 0, 0, F, 20);
    l.close = scaled_control_rect(p.x, p.y, p.s, ui.config, P, "BUTTON_CLOSE", F - 93, 380, 85, 18);
    l.line_box = scaled_control_rect(p.x, p.y, p.s, ui.config, P, "LINEBOX", 3, 21, F - 8, 348);
    l.heading_line = scaled_control_rect(p.x, p.y, p.s, ui.config, P, "LINEBOX_HEAD", 3, 46, F - 8, 1);
    for (std::size_t j = 0; j < kTop10Rows; ++j)
        l.rows[j] = scaled_control_rect(p.x, p.y, p.s, ui.config, P, d::SmallText("SLOT_{}", j).view(), 5,
                                        47 + 31 * static_cast<float>(j), F - 19, 31);
    const std::span<const Column> columns = sw ? std::span<const Column>(kSchoolWarsColumns) : std::span<const Column>(kCtfColumns);
    l.heading_count = columns.size();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const Column& c = columns[i];
        l.headings[i].rect = scaled_control_rect(p.x, p.y, p.s, ui.config, P, d::SmallText("TEXT_BASE_{}", c.key).view(),
                                                 c.x, 21, c.w, 26);
        l.headings[i].text = d::text(ui, sw ? "SCHOOLWARS_TOPRANKING_TEXT" : "CAPTURE_THE_FLAG_TOPRANKING_TEXT", i,
                                     sw ? kHeadings[i] : kCtfHeadings[i]);
    }
    return l;
}

TopRankingLayout top_ranking_popup_layout(const ui::UiConfig& config, std::uint32_t width, std::uint32_t height,
                                          bool touch) {
    constexpr std::string_view P = "CTF_RESULT";
    struct Column {
        std::string_view name;
        float x, w;
    };
    constexpr std::array<Column, kTopRankingColumns> kColumns{{{"TEXT_BASE_RANK", 0, 40},
                                                               {"TEXT_BASE_SCHOOL", 46, 46},
                                                               {"TEXT_BASE_CLASS", 92, 51},
                                                               {"TEXT_BASE_NAME", 143, 122},
                                                               {"TEXT_BASE_DAMAGE", 265, 90},
                                                               {"TEXT_BASE_HEAL", 355, 90},
                                                               {"TEXT_BASE_KILL", 445, 45},
                                                               {"TEXT_BASE_DEATH", 490, 48},
                                                               {"TEXT_BASE_REBIRTH", 538, 56},
                                                               {"TEXT_BASE_SCORE", 594, 60},
                                                               {"TEXT_BASE_CONTRIBUTION", 654, 50}}};
    constexpr std::array<std::string_view, 4> kTabs{"SORTBUTTON_TOTAL", "SORTBUTTON_OA", "SORTBUTTON_VL", "SORTBUTTON_TR"};

    const float w = static_cast<float>(width), h = static_cast<float>(height);
    TopRankingLayout l;
    float s;
    if (touch) {
        s = std::max(std::min((h - 12) / d::kRankingHeight, (w - 12) / d::kRankingWidth), d::kMinTouchScale);
        l.font_size = touch_text_size(s);
    } else {
        s = std::min(std::clamp(h / 620.0f, 1.0f, 1.4f), w / 740.0f);
        l.font_size = d::pointer_text_size(s);
    }
    l.scale = s;
    const float x = std::round((w - d::kRankingWidth * s) / 2);
    const float y = std::round(std::max((h - d::kRankingHeight * s) / 2, 0.0f));
    l.popup = d::placed(x, y, s, 0, 0, d::kRankingWidth, d::kRankingHeight);
    l.title = d::placed(x, y, s, 0, 0, d::kRankingWidth, 20);
    l.list = scaled_control_rect(x, y, s, config, P, "RANKING", 0, 39, 730, 345);
    for (std::size_t i = 0; i < kTopRankingSlots; ++i)
        l.slots[i] = scaled_control_rect(l.list.left, l.list.top, s, config, P, d::SmallText("RANKSLOT_SLOT_{}", i).view(),
                                         1, 26 + 31 * static_cast<float>(i), 704, 31);
    l.own_row = scaled_control_rect(l.list.left, l.list.top, s, config, P, "RANKSLOT_SLOT_10", 1, 343, 704, 31);
    for (std::size_t i = 0; i < kTabs.size(); ++i)
        l.tabs[i] = scaled_control_rect(x, y, s, config, P, kTabs[i], 8 + 104 * static_cast<float>(i), 20, 99, 20);
    l.close = scaled_control_rect(x, y, s, config, P, "BUTTON_CLOSE", 637, 422, 85, 19);
    l.exit_text = scaled_control_rect(x, y, s, config, P, "TEXT_TIME", 183, 422, 310, 19);
    for (std::size_t k = 0; k < kColumns.size(); ++k) {
        const auto v = d::design_of(d::control(config, d::SmallText("{}_{}", P, kColumns[k].name).view()), kColumns[k].x,
                                    0, kColumns[k].w, 0);
        l.columns[k] = RankColumn{static_cast<std::uint8_t>(k), v[0] * s, v[2] * s};
    }
    return l;
}

void select_rank_rows(std::span<const BattleRankRow> rows, std::uint64_t tab, std::vector<const BattleRankRow*>& out) {
    out.clear();
    for (const BattleRankRow& r : rows)
        if (tab == 0 || r.school + 1u == tab) out.push_back(&r);
}

void draw_top_ranking_row(ui::UiDrawList& list, const PopupUi& ui, float top, float height, const BattleRankRow& row,
                          std::uint16_t rank, const TopRankingLayout& layout, std::uint32_t own_character) {
    const std::uint32_t colour = row.character_id == own_character ? kOwnRowColour : d::kWhite;
    for (const RankColumn& c : layout.columns) {
        const ui::UiRect cell = ui::xywh(layout.list.left + c.x, top, c.width, height);
        const auto number = [&](std::uint64_t v) {
            ui::push_text_centered_in_rect(list, ui.fonts, layout.font_size, cell, colour, d::SmallText("{}", v).view());
        };
        switch (c.kind) {
            case 0: number(rank); break;
            case 1: d::draw_school_cell(list, ui.config, cell, row.school); break;
            case 2: d::draw_class_cell(list, ui.config, cell, row.class_index); break;
            case 3: ui::push_text_centered_in_rect(list, ui.fonts, layout.font_size, cell, colour, row.name.view()); break;
            case 4: number(row.damage); break;
            case 5: number(row.heal); break;
            case 6: number(row.kills); break;
            case 7: number(row.deaths); break;
            case 8: number(row.rebirths); break;
            case 9: number(row.score); break;
            case 10: number(row.contribution); break;
            default: break;
        }
    }
}

void draw_zurodiv_top10_popup(ui::UiDrawList& list, const PopupView& v) {
    const PopupUi& ui = v.ui;
    const ZurodivTop10Layout l = zurodiv_top10_layout(v.touch, ui.config, v.window, v.width, v.height);
    const std::uint32_t f = l.font_size;
    d::draw_frame(list, ui, l.popup, ui::ltrb(l.popup.left, l.popup.top, l.popup.right, l.line_box.top - 1), 8, f,
                  d::text(ui, "COMPETITION_TOPRANKING", 1, "TOP 10 Rank"));
    d::draw_line_box(list, l.line_box);
    ui::push_quad_command(list, ui::ltrb(l.line_box.left, l.headings[0].bottom, l.line_box.right, l.headings[0].bottom + 1),
                          d::kLineGrey);
    constexpr std::array<std::string_view, 4> kHeadings{"Rank", "School", "Class", "Name"};
    for (std::size_t i = 0; i < kHeadings.size(); ++i)
        ui::push_text_centered_in_rect(list, ui.fonts, f, l.headings[i], d::kWhite,
                                       d::text(ui, "COMPETITION_TOPRANKING_TEXT", i, kHeadings[i]));
    std::size_t shown = 0;
    for (const BattleRankRow& r : v.battle.zurodiv.result_rows.rows) {
        if (shown == kTop10Rows) break;
        if (d::row_empty(r)) continue;
        const ui::UiRect& row = l.rows[shown++];
        const auto cell = [&](std::size_t i) { return ui::xywh(l.headings[i].left, row.top, l.headings[i].width, row.height); };
        ui::push_text_centered_in_rect(list, ui.fonts, f, cell(0), d::kWhite, d::SmallText("{}", r.rank).view());
        d::draw_school_cell(list, ui.config, cell(1), r.school);
        d::draw_class_cell(list, ui.config, cell(2), r.class_index);
        ui::push_text_centered_in_rect(list, ui.fonts, f, cell(3), r.character_id == v.own_character ? kOwnRowColour : d::kWhite,
                                       r.name.view());
    }
    if (shown == 0)
        ui::push_text_centered_in_rect(list, ui.fonts, f, l.rows[0], d::kNoneGrey, d::text(ui, "COMPETITION_CTF_HISTORY", 5, "None"));
    ui::draw_themed_button(list, ui.fonts, f, l.close, d::text(ui, "COMPETITION_TOPRANKING", 0, "Close"), true);
}

void draw_top10_popup(ui::UiDrawList& list, const PopupView& v, std::uint8_t kind) {
    const PopupUi& ui = v.ui;
    const Top10Layout l = top10_popup_layout(kind, ui, v.touch, v.window, v.width, v.height);
    const bool sw = l.kind == kTop10SchoolWars;
    const std::string_view key = sw ? "SCHOOLWARS_RESULT" : "CAPTURE_THE_FLAG_RESULT";
    const std::string_view title_key = sw ? "SCHOOLWARS_TOPRANKING" : "CAPTURE_THE_FLAG_TOPRANKING";
    const std::uint32_t f = l.font_size;
    d::draw_frame(list, ui, l.popup, l.title, 8, f, d::text(ui, title_key, 1, "TOP 10"));
    d::draw_line_box(list, l.line_box);
    ui::push_quad_command(list, ui::xywh(l.heading_line.left, l.heading_line.top, l.heading_line.width,
                                         std::max(l.heading_line.height, 1.0f)),
                          d::kLineGrey);
    for (std::size_t i = 0; i < l.heading_count; ++i)
        ui::push_text_centered_in_rect(list, ui.fonts, f, l.headings[i].rect, d::kWhite, l.headings[i].text);

    const RankRowList& rows = sw ? v.battle.schoolwars.result_rows : v.battle.ctf.result_rows;
    const std::uint16_t winner = v.battle.ctf.winner;
    std::size_t shown = 0;
    for (const BattleRankRow& r : rows.rows) {
        if (shown == kTop10Rows) break;
        if (d::row_empty(r)) continue;
        const ui::UiRect& row = l.rows[shown++];
        const auto cell = [&](std::string_view suffix, float sx, float cx, float y, float w, float h) {
            return scaled_control_rect(row.left, row.top, l.scale, ui.config, key, suffix, sw ? sx : cx, y, w, h);
        };
        ui::push_text_centered_in_rect(list, ui.fonts, f, cell("TEXT_BASE_RANK", 0, 0, 1, 40, 26), d::kWhite,
                                       d::SmallText("{}", r.rank).view());
        ui::push_text_centered_in_rect(list, ui.fonts, f, cell("TEXT_BASE_NAME", 143, 228, 1, 122, 26),
                                       r.character_id == v.own_character ? kOwnRowColour : d::kWhite, r.name.view());
        {
            const d::SmallText suffix("RANKSLOT_IMAGE_SCHOOL{}", std::min<std::uint16_t>(r.school, 3));
            const ui::UiRect box = cell(suffix.view(), 60, 147, 10, 16, 11);
            if (r.school >= 3 || !d::draw_key_image(list, ui.config, key, suffix.view(), box))
                d::draw_school_box(list, ui.config, box, r.school);
        }
        if (r.class_index < kClassIcons) {
            // The row key's own class picture, else the ranking's.
            const std::string_view base = class_icon_controls[r.class_index];
            const std::string_view suffix = base.substr(std::string_view("CTF_RESULT_").size());
            const ui::UiRect box = cell(suffix, 100, 183, 1, 30, 30);
            if (!d::draw_key_image(list, ui.config, key, suffix, box)) d::draw_class_icon(list, ui.config, box, r.class_index);
        }
        if (sw) continue;
        if (r.team <= kBlueTeam) {
            const d::SmallText suffix("RANKSLOT_IMAGE_TEAM{}", r.team);
            const ui::UiRect box = cell(suffix.view(), 0, 101, 8, 16, 16);
            if (!d::draw_key_image(list, ui.config, key, suffix.view(), box))
                ui::push_bordered_rect(list, box, d::kTeamColours[r.team], d::kBlack);
        }
        if (winner <= kBlueTeam) {
            const bool won = r.team == winner;
            const std::string_view suffix = won ? "RANKSLOT_IMAGE_WIN" : "RANKSLOT_IMAGE_LOSE";
            const ui::UiRect box = cell(suffix, 0, 45, 1, 30, 30);
            if (!d::draw_key_image(list, ui.config, key, suffix, box))
                ui::push_text_centered_in_rect(list, ui.fonts, f, box, won ? d::kWinGreen : d::kLoseRed, won ? "WIN" : "LOSE");
        }
    }
    ui::draw_themed_button(list, ui.fonts, f, l.close, d::text(ui, title_key, 0, "Close"), true);
}

void draw_top_ranking_popup(ui::UiDrawList& list, const PopupView& v) {
    const PopupUi& ui = v.ui;
    const BattleState& b = v.battle;
    const CompetitionWindowState& w = b.window;
    const TopRankingLayout l = top_ranking_popup_layout(ui.config, v.width, v.height, v.touch);
    const std::uint32_t f = l.font_size;
    const bool sw = b.flags.top_ranking_is_schoolwars != 0;
    d::draw_frame(list, ui, l.popup, l.title, 10, f + 1,
                  sw ? d::text(ui, "COMPETITION_BUTTON", 1, "School Wars") : d::text(ui, "COMPETITION_BUTTON", 0, "Zurodiv Wars"));
    constexpr std::array<std::string_view, 4> kTabLabels{"Total", "OV", "VK", "TSM"};
    for (std::size_t i = 0; i < l.tabs.size(); ++i) {
        const bool on = w.top_ranking_tab == i;
        ui::push_bordered_rect(list, l.tabs[i], on ? 0xFFE8E4DA : 0xFF2A2F33, on ? d::kWhite : d::kLineGrey);
        ui::push_text_centered_in_rect(list, ui.fonts, f, l.tabs[i], on ? d::kBlack : d::kWhite,
                                       d::text(ui, "CTF_RESULT_BUTTON", i, kTabLabels[i]));
    }
    d::draw_line_box(list, l.list);
    const std::size_t k = l.slot_count;
    const float band_bottom = k > 0 ? l.slots[0].top : l.list.top + 26;
    ui::push_quad_command(list, ui::ltrb(l.list.left, band_bottom - 1, l.list.right, band_bottom), d::kLineGrey);
    struct Heading {
        std::size_t index;
        std::string_view fallback;
    };
    constexpr std::array<Heading, kTopRankingColumns> kHeadings{{{0, "Rank"}, {1, "School"}, {2, "Class"}, {3, "Name"},
                                                                 {9, "Damage"}, {6, "Heal"}, {4, "Kill"}, {5, "Death"},
                                                                 {7, "Rebirth"}, {10, "Score"}, {8, "Point"}}};
    for (const RankColumn& c : l.columns) {
        if (c.kind >= kHeadings.size()) continue;
        ui::push_text_centered_in_rect(list, ui.fonts, f, ui::ltrb(l.list.left + c.x, l.list.top, l.list.left + c.x + c.width, band_bottom),
                                       d::kWhite,
                                       d::text(ui, "CTF_RESULT_TEXT_BASE", kHeadings[c.kind].index, kHeadings[c.kind].fallback));
    }

    const std::span<const BattleRankRow> all(b.zurodiv.top_ranking_rows.rows);
    std::vector<const BattleRankRow*> local;
    std::vector<const BattleRankRow*>& rows = v.selection ? *v.selection : local;
    select_rank_rows(all, w.top_ranking_tab, rows);
    const std::size_t n = rows.size();
    const std::size_t first = static_cast<std::size_t>(std::min<std::uint64_t>(w.top_ranking_scroll, n > k ? n - k : 0));
    const auto rank_of = [&](const BattleRankRow& r) { return w.top_ranking_tab == 0 ? r.rank : r.school_rank; };
    for (std::size_t i = 0; i < k && first + i < n; ++i) {
        const ui::UiRect& slot = l.slots[i];
        if (i % 2 == 1) ui::push_quad_command(list, slot, d::kOddSlot);
        const BattleRankRow& r = *rows[first + i];
        draw_top_ranking_row(list, ui, slot.top, slot.height, r, rank_of(r), l, v.own_character);
    }
    ui::push_quad_command(list, ui::ltrb(l.list.left, l.own_row.top - 2, l.list.right, l.own_row.top), d::kLineGrey);
    const auto own = std::find_if(all.begin(), all.end(), [&](const BattleRankRow& r) { return r.character_id == v.own_character; });
    if (own != all.end()) draw_top_ranking_row(list, ui, l.own_row.top, l.own_row.height, *own, rank_of(*own), l, v.own_character);

    if (k > 0 && n > k) {
        const float slot_h = l.slots[0].height;
        const float track = static_cast<float>(k) * slot_h;
        const ui::UiRect bar = ui::ltrb(l.list.right - 6, l.slots[0].top, l.list.right - 2, l.slots[0].top + track);
        ui::push_quad_command(list, bar, d::kTrack);
        const float thumb = static_cast<float>(k) * track / static_cast<float>(n);
        const float at = static_cast<float>(first) * (track - thumb) / static_cast<float>(n - k);
        ui::push_quad_command(list, ui::xywh(bar.left, bar.top + at, bar.width, thumb), d::kGold);
    }
    if (b.zurodiv.phase == kPhaseReward && b.zurodiv.time_left > 0) {
        // As the other clock texts: the server's seconds stop at 2^32 - 1.
        const auto s = math::saturate_cast<std::uint32_t>(b.zurodiv.time_left);
        const std::string label = d::text(ui, "CTF_RESULT_TEXT", 0, "Exit in");
        ui::push_text_centered_in_rect(list, ui.fonts, f, l.exit_text, d::kWhite,
                                       d::SmallText("< {} {:02}:{:02} >", label, s / 60, s % 60).view());
    }
    ui::draw_themed_button(list, ui.fonts, f, l.close, d::text(ui, "CTF_RESULT_BUTTON", 4, "Close"), true);
}

CtfResultLayout ctf_result_layout(std::uint32_t width, std::uint32_t height, bool touch) {
    const float sw = static_cast<float>(width), sh = static_cast<float>(height);
    const float W = std::min(sw - 24, 560.0f), H = std::min(sh - 40, 420.0f);
    const float X = std::floor((sw - W) / 2), Y = std::floor((sh - H) / 2);
    CtfResultLayout l;
    l.popup = ui::xywh(X, Y, W, H);
    const float c = touch ? 40.0f : 30.0f;
    l.close = ui::xywh(X + W - c - 6, Y + std::max(40 - c, 0.0f) / 2 + 2, c, c);
    const float bw = touch ? 190.0f : 150.0f, bh = touch ? 42.0f : 32.0f;
    l.button = ui::xywh(X + (W - bw) / 2, Y + H - 10 - bh, bw, bh);
    l.row_height = touch ? 22.0f : 18.0f;
    const float fit = std::floor((l.button.top - 6 - (Y + 66) - l.row_height) / l.row_height);
    l.rows_shown = fit > 0 ? static_cast<std::size_t>(fit) : 0;
    return l;
}

void draw_ctf_result_popup(ui::UiDrawList& list, const PopupView& v) {
    const CtfState& c = v.battle.ctf;
    if (c.ranking_open != 1) return;
    ui::FontCell& fonts = v.ui.fonts;
    const std::uint32_t t = v.touch ? 2 : 0;  // two points more on the touch layout
    const CtfResultLayout l = ctf_result_layout(v.width, v.height, v.touch);
    const float X = l.popup.left, Y = l.popup.top, W = l.popup.width;
    ui::draw_frame_panel(list, l.popup, 40, 8);
    ui::push_text_aligned(list, fonts, 13 + t, ui::xywh(X, Y + 6, W, 28), d::kResultText, "Capture the Flag - Result", true);
    ui::push_quad_command(list, ui::ltrb(X + 8, Y + 38, X + W - 8, Y + 39), 0xFF961A1A);
    const ui::UiRect cell_uv = ui::ltrb(0.75f, 0.5f, 1.0f, 0.75f);
    ui::push_sprite_quad(list, "@inventory-slots.png", l.close, cell_uv, d::kWhite);
    ui::push_text_aligned(list, fonts, 12 + t, l.close, d::kResultText, "X", true);
    const std::string_view team_names[2] = {"Red Team", "Blue Team"};
    const std::string winner = c.winner > kBlueTeam ? std::string("Draw") : fmt::format("{} wins", team_names[c.winner]);
    ui::push_text_aligned(list, fonts, 11 + t, ui::xywh(X, Y + 42, W, 20), d::kResultAccent, winner, true);
    ui::push_sprite_quad(list, "@inventory-slots.png", l.button, cell_uv, d::kWhite);
    ui::push_text_aligned(list, fonts, 11 + t, l.button, d::kResultText,
                          v.battle.flags.ctf_in_battle ? "Leave Battlefield" : "Close", true);

    constexpr std::array<float, 7> kWidths{0.07f, 0.33f, 0.14f, 0.10f, 0.10f, 0.10f, 0.16f};
    constexpr std::array<std::string_view, 7> kHeadings{"#", "Name", "Team", "Flags", "Kill", "Death", "Score"};
    const float r = l.row_height, table = W - 24;
    std::array<float, 8> x{};
    x[0] = X + 12;
    for (std::size_t i = 0; i < kWidths.size(); ++i) x[i + 1] = x[i] + kWidths[i] * table;
    const float head = Y + 66;
    for (std::size_t i = 0; i < kHeadings.size(); ++i)
        ui::push_text_aligned(list, fonts, 10 + t, ui::xywh(x[i], head, x[i + 1] - x[i], r), d::kResultHeading, kHeadings[i],
                              false);
    const std::vector<BattleRankRow>& rows = c.ranking_rows.rows;
    for (std::size_t i = 0; i < rows.size() && i < l.rows_shown; ++i) {
        const BattleRankRow& row = rows[i];
        const float top = head + static_cast<float>(i + 1) * r;
        if (row.character_id == v.own_character) ui::push_quad_command(list, ui::ltrb(X + 8, top, X + W - 8, top + r), d::kOwnBand);
        const auto cell = [&](std::size_t col, std::string_view s, std::uint32_t colour) {
            ui::push_text_aligned(list, fonts, 10 + t, ui::xywh(x[col], top, x[col + 1] - x[col] - 4, r), colour, s, false);
        };
        const std::size_t team = row.team == kRedTeam ? 0 : 1;
        cell(0, d::SmallText("{}", row.rank).view(), d::kResultText);
        cell(1, row.name.view(), d::kResultText);
        cell(2, team == 0 ? "Red" : "Blue", d::kTeamTextColours[team]);
        cell(3, d::SmallText("{}", row.flags).view(), d::kResultText);
        cell(4, d::SmallText("{}", row.kills).view(), d::kResultText);
        cell(5, d::SmallText("{}", row.deaths).view(), d::kResultText);
        cell(6, d::SmallText("{}", row.score).view(), d::kResultText);
    }
}

void draw_window_top10_popup(ui::UiDrawList& list, const PopupView& v) {
    const std::uint8_t kind = open_top10_kind(v.battle);
    if (kind == 0) return;
    if (v.touch) d::full_screen(list, v.width, v.height, 0x90000000);
    if (kind == kTop10SchoolWars || kind == kTop10CaptureFlag) draw_top10_popup(list, v, kind);
    else draw_zurodiv_top10_popup(list, v);
}

void draw_result_popups(ui::UiDrawList& list, const PopupView& v) {
    const std::uint32_t dim = v.touch ? 0xC0000000 : 0x60000000;
    if (v.battle.flags.top_ranking_open) {
        d::full_screen(list, v.width, v.height, dim);
        draw_top_ranking_popup(list, v);
    }
    if (v.battle.ctf.ranking_open == 1) {
        d::full_screen(list, v.width, v.height, dim);
        draw_ctf_result_popup(list, v);
    }
}

bool result_popup_open(const BattleState& battle) {
    return battle.flags.top_ranking_open != 0 || battle.ctf.ranking_open != 0;
}

bool popup_clicked(const CompetitionWindowState& window, const ui::FrameInput& in, const ui::UiRect& rect) {
    if (!ui::button_released(in.left) || rect.width <= 0) return false;
    if (!d::inside(in, rect)) return false;
    return !window.press_origin || ui::rect_contains_inclusive(rect, (*window.press_origin)[0], (*window.press_origin)[1]);
}

PopupAnswer handle_result_popups_input(game::GameState& state, BattleState& battle, net::NetSession& session,
                                       const PopupView& v, const ui::FrameInput& in) {
    CompetitionWindowState& w = battle.window;
    const bool escape = ui::key_pressed(in, platform::kKeyEscape);
    PopupAnswer answer;
    if (battle.ctf.ranking_open) {
        const CtfResultLayout l = ctf_result_layout(v.width, v.height, v.touch);
        if (escape || popup_clicked(w, in, d::grown(l.close, 8)) || popup_clicked(w, in, l.button))
            leave_ctf_from_result(state, battle, session);
        if (battle.ctf.ranking_open) return {true, true};
        // Closed this frame: the rest of the step goes on, and the frame
        // keeps the pointer only for what happened on the popup.
        answer.took = ui::button_pressed(in.left) || ui::button_released(in.left) || d::inside(in, l.popup);
    }
    if (!battle.flags.top_ranking_open) return answer;

    const TopRankingLayout l = top_ranking_popup_layout(v.ui.config, v.width, v.height, v.touch);
    if (escape || popup_clicked(w, in, l.close)) leave_battlefield_from_ranking(state, battle, session);
    for (std::size_t i = 0; i < l.tabs.size(); ++i)
        if (popup_clicked(w, in, l.tabs[i])) {
            w.top_ranking_tab = i;
            w.top_ranking_scroll = 0;
        }
    const std::size_t n = d::count_selected(battle.zurodiv.top_ranking_rows.rows, w.top_ranking_tab);
    const std::int64_t most = static_cast<std::int64_t>(n > l.slot_count ? n - l.slot_count : 0);
    const auto move = [&](std::int64_t by) {
        const std::int64_t now = static_cast<std::int64_t>(std::min<std::uint64_t>(w.top_ranking_scroll, INT64_MAX / 2));
        w.top_ranking_scroll = static_cast<std::uint64_t>(std::clamp<std::int64_t>(now + by, 0, most));
    };
    if (in.wheel != 0 && d::inside(in, l.list)) move((in.wheel > 0 ? -1 : 1) * (v.touch ? 3 : 1));
    if (v.touch && ui::button_down(in.left) && w.press_origin) {
        // A slot control of no height (or none at all) is as no slot height given.
        const float h = l.slot_count > 0 && l.slots[0].height > 0 ? l.slots[0].height : 30.0f;
        const float drag = (*w.press_origin)[1] - static_cast<float>(in.cursor[1]);
        if (std::abs(drag) >= h) {
            const float rows = std::trunc(drag / h);
            move(static_cast<std::int64_t>(rows));
            (*w.press_origin)[1] -= rows * h;
        }
    }
    if (ui::button_released(in.left)) w.press_origin.reset();
    return {true, true};
}

PopupAnswer handle_top10_popup_input(BattleState& battle, const PopupView& v, const ui::FrameInput& in) {
    const std::uint8_t kind = open_top10_kind(battle);
    if (kind == 0) return {};
    CompetitionWindowState& w = battle.window;
    ui::UiRect popup, close;
    if (kind == kTop10SchoolWars || kind == kTop10CaptureFlag) {
        const Top10Layout l = top10_popup_layout(kind, v.ui, v.touch, v.window, v.width, v.height);
        popup = l.popup;
        close = l.close;
    } else {
        const ZurodivTop10Layout l = zurodiv_top10_layout(v.touch, v.ui.config, v.window, v.width, v.height);
        popup = l.popup;
        close = l.close;
    }
    const auto shut = [&] {
        if (kind == kTop10SchoolWars || kind == kTop10CaptureFlag) {
            battle.schoolwars.schoolwars_top_open = 0;
            battle.ctf.ctf_top_open = 0;
        } else {
            w.zurodiv_top_open = 0;
        }
    };
    if (ui::key_pressed(in, platform::kKeyEscape) || popup_clicked(w, in, close)) {
        shut();
        return {true, true};
    }
    if (v.touch) {
        if (ui::button_released(in.left) && !d::inside(in, popup)) shut();
        if (ui::button_released(in.left)) w.press_origin.reset();
        return {true, true};
    }
    if (d::inside(in, popup) && d::pointer_activity(in)) {
        if (ui::button_released(in.left)) w.press_origin.reset();
        return {true, true};
    }
    return {};
}

std::uint8_t open_top10_kind(const BattleState& b) {
    const CompetitionWindowState& w = b.window;
    if (!w.open) return 0;
    if (w.tab == 0 && w.zurodiv_top_open) return kTop10Zurodiv;
    if (w.tab == 1 && b.schoolwars.schoolwars_top_open) return kTop10SchoolWars;
    if (w.tab == 2 && b.ctf.ctf_top_open) return kTop10CaptureFlag;
    return 0;
}

void toggle_top10(BattleState& battle, std::uint64_t tab) {
    switch (tab) {
        case 0: battle.window.zurodiv_top_open ^= 1; break;
        case 1: battle.schoolwars.schoolwars_top_open ^= 1; break;
        case 2: battle.ctf.ctf_top_open ^= 1; break;
        default: break;
    }
}

}  // namespace vanto::battle
