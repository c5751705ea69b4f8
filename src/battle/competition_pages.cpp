#include "battle/competition_pages.hpp"

#include <algorithm>
#include <string>

#include "battle/competition_texts.hpp"
#include "game/game_state.hpp"
#include "rules/skills.hpp"
#include "ui/cfg_widgets.hpp"
#include "ui/font.hpp"

namespace vanto::battle {

namespace competition_pages_detail {

struct Slot {
    std::string_view id;
    float x, y, w;
};
constexpr float kSlotHeight = 15;
constexpr std::uint32_t kInfoTitleColour = 0xFFFFA500;
constexpr std::uint32_t kTooltipFill = 0xE8101418;
constexpr std::uint32_t kTooltipBorder = 0xFF8E8E8E;
// The tooltip's size and place in pixels: not scaled.
constexpr float kTooltipHeight = 20;
constexpr float kTooltipAbove = 22;
constexpr float kTooltipPadding = 12;
// A skill icon sheet: 512 x 256 pixels of 35-pixel cells.
constexpr float kIconSheetWidth = 512, kIconSheetHeight = 256, kIconCell = 35;
constexpr ui::UiPoint kZurodivBattle{8, 237};
constexpr ui::UiPoint kZurodivHistory{8, 327};
constexpr ui::UiPoint kZurodivRewards{195, 374};

constexpr std::array<Slot, 6> kZurodivSlots{{{"COMPETITION_CTF_PAGE_INFO_DESC_TITLE", 16, 32, 337},
                                             {"COMPETITION_CTF_PAGE_INFO_DESC_GOAL1", 16, 47, 337},
                                             {"COMPETITION_CTF_PAGE_INFO_DESC_GOAL2", 16, 62, 337},
                                             {"COMPETITION_CTF_PAGE_INFO_DESC_MATCH", 16, 77, 50},
                                             {"COMPETITION_CTF_PAGE_INFO_DESC_PLAYER", 16, 92, 337},
                                             {"COMPETITION_CTF_PAGE_INFO_DESC_LEVEL", 16, 107, 337}}};
constexpr std::array<Slot, 8> kSchoolWarsSlots{{{"COMPETITION_SCHOOLWARS_PAGE_INFO_DESC_TITLE", 176, 32, 337},
                                                {"COMPETITION_SCHOOLWARS_PAGE_INFO_DESC_GOAL1", 176, 47, 337},
                                                {"COMPETITION_SCHOOLWARS_PAGE_INFO_DESC_GOAL2", 176, 62, 337},
                                                {"COMPETITION_SCHOOLWARS_PAGE_INFO_DESC_MATCH", 176, 77, 50},
                                                {"COMPETITION_SCHOOLWARS_PAGE_INFO_DESC_PLAYER", 176, 92, 337},
                                                {"COMPETITION_SCHOOLWARS_PAGE_INFO_DESC_LEVEL", 176, 107, 337},
                                                {"COMPETITION_SCHOOLWARS_PAGE_INFO_DESC_CONTRI", 176, 122, 337},
                                                {"COMPETITION_SCHOOLWARS_PAGE_INFO_DESC_MAXSCORE", 176, 137, 337}}};

// Line i of the texts in slot i; lines past the slots are not drawn.
template <std::size_t N>
void draw_slots(const PageCanvas& c, const std::array<Slot, N>& slots, const ui::RichText& lines) {
    for (std::size_t i = 0; i < std::min(N, lines.size()); ++i)
        c.runs(c.control(slots[i].id, kPageOrigin, slots[i].x, slots[i].y, slots[i].w, kSlotHeight), lines[i]);
}

// Emblem, "vs", emblem, "vs", emblem after the match slot.
void draw_match_line(const PageCanvas& c, std::string_view prefix, const std::array<float, 3>& emblem_x,
                     const std::array<float, 2>& vs_x, bool own_images) {
    const std::string_view vs = c.texts.vs;
    for (std::uint32_t k = 0; k < 3; ++k) {
        const ControlId id(ControlId::joined(prefix, "_INFO_RACE_SCHOOL").view(), k);
        draw_school_emblem(c.list, c.look.config, own_images ? std::optional(id.view()) : std::nullopt,
                           c.control(id.view(), kPageOrigin, emblem_x[k], 79, 16, 11), k);
        if (k < 2) {
            const ControlId m(ControlId::joined(prefix, "_INFO_DESC_MATCH").view(), k + 1);
            c.left(c.control(m.view(), kPageOrigin, vs_x[k], 77, 15, 20), kTextWhite, vs);
        }
    }
}

// The four rows of a battle part whose label and value share a line.
void draw_battle_rows(const PageCanvas& c, std::string_view prefix, ui::UiPoint o, const std::array<float, 4>& ys,
                      float w, float h, const std::array<std::string_view, 4>& labels, const BattlePageTexts& t) {
    static constexpr std::array<std::string_view, 4> kNames{"STARTTIME", "ENDTIME", "PROGRESSTIME", "STATUS"};
    const std::array<std::uint32_t, 4> label_colours{kTextWhite, kTextWhite, t.phase_colour, kTextWhite};
    const std::array<const std::string*, 4> values{&t.start, &t.end, &t.remaining, &t.status};
    const std::array<std::uint32_t, 4> value_colours{kTextWhite, kTextWhite, t.remaining_colour, t.status_colour};
    for (std::size_t r = 0; r < 4; ++r) {
        const ControlId label = ControlId::joined(prefix, kNames[r], "_STATICTEXT");
        c.left(c.control(label.view(), o, 10, ys[r], w, h), label_colours[r], labels[r]);
        const ControlId value = ControlId::joined(prefix, kNames[r], "_TEXT");
        c.right(c.control(value.view(), o, 10, ys[r], w, h), value_colours[r], *values[r]);
    }
}

// A history part's rows (time, winner, best player): the three labels
// left-aligned, then the three values right-aligned over them; the labels are
// the cached history labels 1 to 3.
void draw_history_rows(const PageCanvas& c, ui::UiPoint o, std::string_view prefix, std::string_view winner_name,
                       const std::array<std::array<float, 4>, 3>& labels,
                       const std::array<std::array<float, 4>, 3>& values, const HistoryRowTexts& h) {
    const std::array<std::string_view, 3> names{"TIME", winner_name, "RANKING"};
    const std::array<const std::string*, 3> texts{&h.time_span, &h.winner, &h.best_player};
    for (std::size_t r = 0; r < 3; ++r) {
        const ControlId id = ControlId::joined(prefix, names[r], "_STATICTEXT");
        const auto& g = labels[r];
        c.left(c.control(id.view(), o, g[0], g[1], g[2], g[3]), kTextWhite, c.texts.history_labels[r + 1]);
    }
    for (std::size_t r = 0; r < 3; ++r) {
        const ControlId id = ControlId::joined(prefix, names[r], "_TEXT");
        const auto& g = values[r];
        c.right(c.control(id.view(), o, g[0], g[1], g[2], g[3]), kTextWhite, *texts[r]);
    }
}

ui::UiRect icon_cell(const rules::SkillData& s) {
    const float left = (kIconCell * s.icon_col + 0.25f) / kIconSheetWidth;
    const float top = (kIconCell * s.icon_row + 0.25f) / kIconSheetHeight;
    const float w = kIconCell / kIconSheetWidth, h = kIconCell / kIconSheetHeight;
    return ui::UiRect{left, left + w, top, top + h, w, h};
}

void draw_zurodiv_info(const PageCanvas& c) {
    c.line_box(c.control("COMPETITION_CTF_PAGE_INFO_LINEBOX_HEAD", kPageOrigin, 5, 5, 513, 20));
    c.line_box(c.control("COMPETITION_CTF_PAGE_INFO_LINEBOX_BODY", kPageOrigin, 5, 24, 513, 170));
    c.line_box(c.control("COMPETITION_CTF_PAGE_INFO_LINEBOX_MAP", kPageOrigin, 360, 36, 147, 147));
    c.line_box(c.control("COMPETITION_CTF_PAGE_INFO_LINEBOX_BOTTOM", kPageOrigin, 5, 196, 513, 182));
    draw_image_control(c.list, c.look.config, "COMPETITION_CTF_PAGE_INFO_MAP",
                       c.control("COMPETITION_CTF_PAGE_INFO_MAP", kPageOrigin, 361, 37, 145, 145), kPageMapColour);
    c.left(c.control("COMPETITION_CTF_PAGE_INFO_TITLE", kPageOrigin, 12, 6, 483, 20), kInfoTitleColour,
           c.texts.page_title);
    draw_slots(c, kZurodivSlots, c.texts.info_lines);
    draw_match_line(c, "COMPETITION_CTF_PAGE", {66, 99, 131}, {84, 116}, false);
    // The reward lines stack one line height apart from the control's top,
    // however many there are (its height is not used).
    const ui::UiRect award = c.control("COMPETITION_CTF_PAGE_INFO_AWARD_TEXT", kPageOrigin, 16, 134, 337, 15);
    const float lh = c.line_height();
    const ui::RichText& lines = c.texts.reward_lines;
    for (std::size_t i = 0; i < lines.size(); ++i)
        c.runs(ui::xywh(award.left, award.top + static_cast<float>(i) * lh, award.width, lh), lines[i]);
}

void draw_zurodiv_battle(const PageCanvas& c, const ZurodivState& z) {
    const std::array<std::string, 4>& labels = c.texts.battle_labels;
    const ui::UiPoint o = kZurodivBattle;
    c.line_box(c.control("COMPETITION_CTF_PAGE_BATTLE_LINBOX", o, 4, 26, 505, 51));
    c.left(c.control("COMPETITION_CTF_PAGE_BATTLE_TITLE_STATICTEXT", o, 5, 8, 165, 18), kTextWhite,
           labels[0]);
    const BattlePageTexts& b = c.texts.battle;
    c.centre(c.control("COMPETITION_CTF_PAGE_BATTLE_STARTTIME_STATICTEXT", o, 6, 31, 100, 20), kTextWhite,
             labels[1]);
    c.centre(c.control("COMPETITION_CTF_PAGE_BATTLE_ENDTIME_STATICTEXT", o, 106, 31, 100, 20), kTextWhite,
             labels[2]);
    c.centre(c.control("COMPETITION_CTF_PAGE_BATTLE_PROGRESSTIME_STATICTEXT", o, 206, 31, 100, 20), b.phase_colour,
             b.phase);
    c.centre(c.control("COMPETITION_CTF_PAGE_BATTLE_STATUS_STATICTEXT", o, 306, 31, 100, 20), kTextWhite,
             labels[3]);
    c.centre(c.control("COMPETITION_CTF_PAGE_BATTLE_STARTTIME_TEXT", o, 6, 51, 100, 20), kTextWhite, b.start);
    c.centre(c.control("COMPETITION_CTF_PAGE_BATTLE_ENDTIME_TEXT", o, 106, 51, 100, 20), kTextWhite, b.end);
    c.centre(c.control("COMPETITION_CTF_PAGE_BATTLE_PROGRESSTIME_TEXT", o, 206, 51, 100, 20), b.remaining_colour,
             b.remaining);
    c.centre(c.control("COMPETITION_CTF_PAGE_BATTLE_STATUS_TEXT", o, 306, 51, 100, 20), b.status_colour, b.status);
    c.button(ctf_page_battle_button_rect(c.layout, c.look.config), b.button,
             battle_button_selected(z.phase, z.channel, z.registered != 0));
}

void draw_zurodiv_history(const game::GameState& state, const PageCanvas& c, const BattleState& battle) {
    const ZurodivState& z = battle.zurodiv;
    const std::array<std::string, 5>& labels = c.texts.history_labels;
    const ui::UiPoint o = kZurodivHistory;
    c.line_box(c.control("COMPETITION_CTF_PAGE_HISTORY_LINBOX", o, 4, 18, 505, 70));
    c.left(c.control("COMPETITION_CTF_PAGE_HISTORY_TITLE_STATICTEXT", o, 5, 0, 165, 17), kTextWhite,
           labels[0]);
    c.centre(c.control("COMPETITION_CTF_PAGE_HISTORY_TIME_STATICTEXT", o, 7, 27, 122, 20), kTextWhite,
             labels[1]);
    c.centre(c.control("COMPETITION_CTF_PAGE_HISTORY_AUTHSCHOOL_STATICTEXT", o, 129, 27, 58, 20), kTextWhite,
             labels[2]);
    c.centre(c.control("COMPETITION_CTF_PAGE_HISTORY_REWARDBUFF_STATICTEXT", o, 187, 27, 155, 20), kTextWhite,
             labels[3]);
    c.centre(c.control("COMPETITION_CTF_PAGE_HISTORY_RANKING_STATICTEXT", o, 342, 27, 166, 20), kTextWhite,
             labels[4]);
    const HistoryRowTexts& h = c.texts.history;
    c.centre(c.control("COMPETITION_CTF_PAGE_HISTORY_TIME", o, 7, 48, 122, 24), kTextWhite, h.time_span);
    draw_school_emblem(c.list, c.look.config, std::nullopt,
                       c.control("COMPETITION_CTF_PAGE_HISTORY_AUTHSCHOOL_IMAGE_SCHOOL0", o, 150, 48, 16, 11), z.winner);
    c.centre(c.control("COMPETITION_CTF_PAGE_HISTORY_AUTHSCHOOL_TEXT", o, 109, 60, 98, 20), kTextWhite, h.winner);
    for (std::uint32_t k = 0; k < 4; ++k) {
        const rules::SkillData* s = rules::find_skill_data(state.player_state.skills, z.reward_skills[k]);
        if (!s) continue;
        const ControlId box("COMPETITION_CTF_PAGE_HISTORY_REWARDBUFF_LINEBOX", k);
        c.line_box(c.control(box.view(), kZurodivRewards, 18 + 31.0f * k, 1, 25, 25));
        ui::push_sprite_quad(c.list, s->icon_sheet, ctf_reward_buff_item_rect(c.layout, c.look.config, k), icon_cell(*s),
                             0xFFFFFFFF);
    }
    c.centre(c.control("COMPETITION_CTF_PAGE_HISTORY_RANKING_TEXT", o, 342, 48, 144, 24), kTextWhite, h.best_player);
    // The ranking button: its image (the _FLIP one while the list is open),
    // else the themed "+".
    constexpr std::string_view button = "COMPETITION_CTF_PAGE_HISTORY_RANKING_BUTTON";
    const ui::UiRect br = ctf_page_history_ranking_rect(c.layout, c.look.config);
    const ui::ControlCfg* image = ui::find_ui_control(
        c.look.config, battle.window.zurodiv_top_open ? "COMPETITION_CTF_PAGE_HISTORY_RANKING_BUTTON_FLIP" : button);
    if (image && !image->texture.empty()) ui::push_sprite_quad(c.list, image->texture, br, image->texture_rect, 0xFFFFFFFF);
    else c.button(br, "+", true);
    // The tooltip of the hovered reward buff, drawn last.
    const std::optional<std::uint64_t> hovered = battle.window.hovered_reward_item;
    if (!hovered || *hovered >= z.reward_skills.size()) return;
    const rules::SkillData* s = rules::find_skill_data(state.player_state.skills, z.reward_skills[*hovered]);
    if (!s) return;
    const ui::UiRect anchor = ctf_reward_buff_item_rect(c.layout, c.look.config, static_cast<std::uint32_t>(*hovered));
    float width = 0;
    {
        auto held = c.look.fonts.hold();
        const std::size_t style = ui::get_text_style(*held, "GameText", c.layout.font_size, ui::kStandardStyleWord);
        const ui::SharedText name = ui::translate_ui_text(*held, s->name);
        width = static_cast<float>(ui::measure_ui_text(*held, style, name ? std::string_view(*name) : s->name).width);
    }
    const ui::UiRect tip = ui::xywh(anchor.left, anchor.top - kTooltipAbove, width + kTooltipPadding, kTooltipHeight);
    ui::push_bordered_rect(c.list, tip, kTooltipFill, kTooltipBorder);
    c.centre(tip, kTextWhite, s->name);
}

}  // namespace competition_pages_detail

bool battle_button_selected(std::uint8_t phase, std::int32_t channel, bool registered) {
    return (phase == kPhaseRegistration || phase == kPhaseBattle) && channel == 0 &&
           (phase == kPhaseRegistration || registered);
}

bool ctf_team_button_selected(const CtfState& ctf, std::uint16_t team) {
    if (ctf.channel != 0 || (ctf.phase != kPhaseRegistration && ctf.phase != kPhaseBattle)) return false;
    return ctf.registered ? team == ctf.registered_team : ctf.phase == kPhaseRegistration;
}

void draw_zurodiv_page(const game::GameState& state, const BattleState& battle, const PageCanvas& canvas) {
    namespace d = competition_pages_detail;
    d::draw_zurodiv_info(canvas);
    d::draw_zurodiv_battle(canvas, battle.zurodiv);
    d::draw_zurodiv_history(state, canvas, battle);
}

void draw_schoolwars_page(const BattleState& battle, const PageCanvas& c) {
    namespace d = competition_pages_detail;
    const SchoolWarsState& sw = battle.schoolwars;
    const CompetitionTexts& texts = c.texts;
    const ui::UiPoint p = kPageOrigin;
    c.line_box(c.control("COMPETITION_SCHOOLWARS_PAGE_INFO_LINEBOX_HEAD", p, 5, 5, 513, 20));
    c.line_box(c.control("COMPETITION_SCHOOLWARS_PAGE_INFO_LINEBOX_BODY", p, 5, 24, 513, 190));
    c.line_box(c.control("COMPETITION_SCHOOLWARS_PAGE_INFO_LINEBOX_MAP", p, 15, 36, 147, 147));
    c.line_box(c.control("COMPETITION_SCHOOLWARS_PAGE_INFO_LINEBOX_BOTTOM", p, 5, 216, 513, 162));
    draw_image_control(c.list, c.look.config, "COMPETITION_SCHOOLWARS_PAGE_INFO_MAP",
                       c.control("COMPETITION_SCHOOLWARS_PAGE_INFO_MAP", p, 16, 37, 145, 145), kPageMapColour);
    c.centre(c.control("COMPETITION_SCHOOLWARS_PAGE_INFO_TITLE", p, 12, 6, 483, 20), d::kInfoTitleColour,
             texts.page_title);
    d::draw_slots(c, d::kSchoolWarsSlots, texts.info_lines);
    d::draw_match_line(c, "COMPETITION_SCHOOLWARS_PAGE", {226, 259, 291}, {244, 276}, true);
    c.paragraph(c.control("COMPETITION_SCHOOLWARS_PAGE_INFO_AWARD_TEXT", p, 176, 159, 337, 73),
                texts.reward_lines, 0);

    // The battle part, placed by its group control.
    const ui::UiPoint bo = section_origin(c.look.config, "COMPETITION_SCHOOLWARS_PAGE_BATTLE", 5, 216);
    c.line_box(c.control("COMPETITION_SCHOOLWARS_PAGE_BATTLE_LINEBOX", bo, 4, 26, 248, 131));
    c.centre(c.control("COMPETITION_SCHOOLWARS_PAGE_BATTLE_TITLE_STATICTEXT", bo, 5, 8, 246, 18), kTextWhite,
             texts.battle_labels[0]);
    const BattlePageTexts& b = texts.battle;
    d::draw_battle_rows(c, "COMPETITION_SCHOOLWARS_PAGE_BATTLE_", bo, {30, 52, 74, 96}, 228, 20,
                        {texts.battle_labels[1], texts.battle_labels[2], b.phase, texts.battle_labels[3]}, b);
    c.button(schoolwars_battle_button_rect(c.layout, c.look.config), b.button,
             battle_button_selected(sw.phase, sw.channel, sw.registered != 0));

    // The history part, placed by its group control.
    const ui::UiPoint ho = section_origin(c.look.config, "COMPETITION_SCHOOLWARS_PAGE_HISTORY", 261, 216);
    c.line_box(c.control("COMPETITION_SCHOOLWARS_PAGE_HISTORY_LINEBOX", ho, 4, 26, 248, 131));
    c.centre(c.control("COMPETITION_SCHOOLWARS_PAGE_HISTORY_TITLE_STATICTEXT", ho, 5, 8, 246, 18), kTextWhite,
             texts.history_labels[0]);
    competition_pages_detail::draw_history_rows(c, ho, "COMPETITION_SCHOOLWARS_PAGE_HISTORY_", "AUTHSCHOOL",
                                                {{{10, 30, 228, 20}, {10, 52, 200, 20}, {10, 74, 200, 20}}},
                                                {{{10, 30, 228, 24}, {10, 52, 200, 20}, {10, 74, 200, 24}}},
                                                texts.history);
    if (sw.winner <= kNoSchool) {
        const ControlId numbered("COMPETITION_SCHOOLWARS_PAGE_HISTORY_AUTHSCHOOL_IMAGE_SCHOOL", sw.winner);
        const std::string_view id = sw.winner == kNoSchool
                                        ? std::string_view("COMPETITION_SCHOOLWARS_PAGE_HISTORY_AUTHSCHOOL_IMAGE_SCHOOL_NONE")
                                        : numbered.view();
        draw_school_emblem(c.list, c.look.config, id, c.control(id, ho, 220, 57, 16, 11), sw.winner);
    }
    ui::draw_cfg_image_button(c.list, c.look.config, c.look.fonts, c.layout.font_size,
                              schoolwars_history_ranking_rect(c.layout, c.look.config),
                              "COMPETITION_SCHOOLWARS_PAGE_HISTORY_RANKING_BUTTON", sw.schoolwars_top_open != 0);
}

void draw_ctf_page(const BattleState& battle, const PageCanvas& c) {
    const CtfState& ctf = battle.ctf;
    const CompetitionTexts& texts = c.texts;
    const ui::UiPoint p = kPageOrigin;
    static constexpr std::array<std::pair<std::string_view, std::array<float, 4>>, 9> kBoxes{{
        {"COMPETITION_CAPTURE_THE_FLAG_PAGE_INFO_LINEBOX_HEAD", {5, 5, 513, 20}},
        {"COMPETITION_CAPTURE_THE_FLAG_PAGE_INFO_LINEBOX_LEFT", {5, 24, 256, 354}},
        {"COMPETITION_CAPTURE_THE_FLAG_PAGE_INFO_LINEBOX_RIGHT", {261, 24, 257, 354}},
        {"COMPETITION_CAPTURE_THE_FLAG_PAGE_INFO_LINEBOX_MAP", {10, 29, 246, 147}},
        {"COMPETITION_CAPTURE_THE_FLAG_PAGE_INFO_LINEBOX_LEFT_1", {10, 180, 246, 192}},
        {"COMPETITION_CAPTURE_THE_FLAG_PAGE_INFO_LINEBOX_RIGHT_1", {261, 24, 257, 70}},
        {"COMPETITION_CAPTURE_THE_FLAG_PAGE_INFO_LINEBOX_RIGHT_2", {261, 94, 257, 130}},
        {"COMPETITION_CAPTURE_THE_FLAG_PAGE_INFO_LINEBOX_RIGHT_3", {261, 224, 257, 90}},
        {"COMPETITION_CAPTURE_THE_FLAG_PAGE_INFO_LINEBOX_RIGHT_4", {261, 314, 257, 64}},
    }};
    for (const auto& [id, r] : kBoxes) c.line_box(c.control(id, p, r[0], r[1], r[2], r[3]));
    draw_image_control(c.list, c.look.config, "COMPETITION_CAPTURE_THE_FLAG_PAGE_INFO_MAP",
                       c.control("COMPETITION_CAPTURE_THE_FLAG_PAGE_INFO_MAP", p, 11, 30, 244, 145), kPageMapColour);
    c.centre(c.control("COMPETITION_CAPTURE_THE_FLAG_PAGE_INFO_TITLE", p, 12, 6, 483, 20),
             competition_pages_detail::kInfoTitleColour, texts.page_title);
    c.paragraph(c.control("COMPETITION_CAPTURE_THE_FLAG_PAGE_INFO_TEXT_RIGHT_1", p, 265, 27, 249, 64), texts.target_lines, 0);
    c.paragraph(c.control("COMPETITION_CAPTURE_THE_FLAG_PAGE_INFO_TEXT_RIGHT_2", p, 265, 97, 249, 124),
                texts.info_lines, 1);
    c.paragraph(c.control("COMPETITION_CAPTURE_THE_FLAG_PAGE_INFO_TEXT_RIGHT_3", p, 265, 227, 249, 84),
                texts.reward_lines, 2);

    // The battle part: the four rows, then each team's emblem, count and button.
    const ui::UiPoint bo = section_origin(c.look.config, "COMPETITION_CAPTURE_THE_FLAG_PAGE_BATTLE", 10, 180);
    const BattlePageTexts& b = texts.battle;
    competition_pages_detail::draw_battle_rows(
        c, "COMPETITION_CAPTURE_THE_FLAG_PAGE_BATTLE_", bo, {2, 20, 38, 56}, 226, 18,
        {texts.battle_labels[1], texts.battle_labels[2], b.phase, texts.battle_labels[3]}, b);
    for (std::uint16_t team = 0; team < 2; ++team) {
        const std::uint32_t n = team + 1u;
        const float dx = 132.0f * team;
        const ControlId icon("COMPETITION_CAPTURE_THE_FLAG_PAGE_BATTLE_ICON_", n);
        const ui::UiRect ir = c.control(icon.view(), bo, 37 + dx, 80, 40, 60);
        const ui::ControlCfg* image = ui::find_ui_control(c.look.config, icon.view());
        if (image && !image->texture.empty()) ui::push_sprite_quad(c.list, image->texture, ir, image->texture_rect, 0xFFFFFFFF);
        else ui::push_bordered_rect(c.list, ir, team_colours[team], 0xFF000000);
        const ControlId count("COMPETITION_CAPTURE_THE_FLAG_PAGE_BATTLE_PLAYER_NUM_", n);
        c.centre(c.control(count.view(), bo, 10 + dx, 145, 94, 18), kTextWhite,
                 texts.team_counts[team]);
        c.button(ctf_battle_button_n_rect(c.layout, c.look.config, team), texts.team_buttons[team],
                 ctf_team_button_selected(ctf, team));
    }

    // The history part (framed by the information part's last box).
    const ui::UiPoint ho = section_origin(c.look.config, "COMPETITION_CAPTURE_THE_FLAG_PAGE_HISTORY", 261, 314);
    const std::array<std::array<float, 4>, 3> rows{{{5, 2, 247, 18}, {5, 20, 247, 18}, {5, 38, 220, 18}}};
    competition_pages_detail::draw_history_rows(c, ho, "COMPETITION_CAPTURE_THE_FLAG_PAGE_HISTORY_", "TEAM", rows, rows,
                                                texts.history);
    ui::draw_cfg_image_button(c.list, c.look.config, c.look.fonts, c.layout.font_size,
                              capture_flag_history_ranking_rect(c.layout, c.look.config),
                              "COMPETITION_CAPTURE_THE_FLAG_PAGE_HISTORY_RANKING_BUTTON", ctf.ctf_top_open != 0);
}

}  // namespace vanto::battle
