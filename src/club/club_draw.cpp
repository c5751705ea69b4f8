#include "club/club_draw.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "club/badge_chooser_draw.hpp"
#include "club/club_buttons.hpp"
#include "club/club_layout.hpp"
#include "club/club_rows.hpp"
#include "game/game_state.hpp"
#include "ui/dynamic_image.hpp"
#include "ui/edit_state.hpp"
#include "ui/font.hpp"
#include "ui/text_templates.hpp"
#include "ui/ui_shapes.hpp"
#include "ui/ui_text_draw.hpp"
#include "ui/ui_text_fit.hpp"

namespace vanto::club {

namespace club_draw_detail {

constexpr std::string_view kIcons = "@inventory-icons.png";
constexpr std::string_view kSlots = "@inventory-slots.png";
const ui::UiRect kCloseUv = ui::ltrb(0.0f, 1.0f / 3.0f, 0.125f, 2.0f / 3.0f);
const ui::UiRect kButtonUv = ui::ltrb(0.75f, 0.5f, 1.0f, 0.75f);
const ui::UiRect kSelectedTabUv = ui::ltrb(0.5f, 0.5f, 0.75f, 0.75f);
const ui::UiRect kFieldUv = ui::ltrb(0.75f, 0.75f, 1.0f, 1.0f);

constexpr std::uint32_t kLabelColour = 0xFFC0C0C0;
constexpr std::uint32_t kCaptionColour = 0xFFF0F0F0;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kCardFill = 0xFF0B0C0E;
constexpr std::uint32_t kCardBorder = 0xFF2A2E32;
constexpr std::uint32_t kAccent = 0xFFC83A32;
constexpr std::uint32_t kGold = 0xFFD5B479;
constexpr float kCaptionMargin = 6.0f;

void plain(ui::UiDrawList& list, const ui::UiRect& r, std::uint32_t colour) { ui::push_quad_command(list, r, colour); }

bool caret_on(const ClubState& club) { return std::fmod(club.clock, 1.0f) < 0.5f; }

std::string word(const ClubDrawContext& c, std::string_view key, std::size_t index, std::string_view builtin) {
    return ui::ui_text_or(c.texts, key, index, builtin);
}

void button_face(ui::UiDrawList& list, ui::FontCell& fonts, std::uint32_t size, const ui::UiRect& r,
                 std::string_view caption) {
    ui::push_sprite_quad(list, kSlots, r, kButtonUv, kWhite);
    ui::push_text_in_rect(list, fonts, size, r, kCaptionColour, caption);
}

// A window button's caption keeps to the face inside its end caps: the same
// 12 design units the action buttons add to their measured labels, half on
// each side. A label that still does not fit is shortened, never drawn over
// the caps or past the button.
void window_caption(const ClubDrawContext& c, const ClubWindowLayout& l, const ui::UiRect& r, std::uint32_t colour,
                    std::string_view caption, ui::UiDrawList& list) {
    const float margin = std::min(kCaptionMargin * l.scale, r.width / 4);
    ui::push_text_centered_in_rect(list, c.fonts, l.text_size, ui::ltrb(r.left + margin, r.top, r.right - margin, r.bottom),
                                   colour, caption);
}

bool button_enabled(const ClubState& club, ClubButton b) {
    switch (b) {
        case ClubButton::member_expel:
        case ClubButton::hand_over:
        case ClubButton::sub_master: return club.selected_member.set != 0;
        case ClubButton::alliance_expel:
            return club.selected_alliance_club.set != 0 && club.selected_alliance_club.id != club.info.club_id;
        case ClubButton::terminate:
        case ClubButton::surrender: return club.selected_battle.set != 0;
        default: return true;
    }
}

void info_card(const ClubDrawContext& c, const ClubWindowLayout& l, ui::UiDrawList& list) {
    const ClubInfo& info = c.club.info;
    const float s = l.scale;
    if (l.touch)
        ui::push_bordered_rect(list,
                               ui::ltrb(l.info_label[0].left - 6, l.info_label[0].top - 4, l.info_value[0].right + 6,
                                        l.info_label[kRowAllyRecord].bottom + 4),
                               kCardFill, kCardBorder);
    else
        ui::push_bordered_rect(list, ui::xywh(l.window.left + 5 * s, l.window.top + 24 * s, 279 * s, 137 * s), kCardFill,
                               kCardBorder);
    const bool dissolving = dissolution_scheduled(info);
    const rules::GameConstants* k = c.state.logic ? &c.state.logic->constants : nullptr;
    const bool battles = k && k->club_battle, alliance_battles = battles && k->club_battle_alliance;
    const auto row = [&](std::size_t r, std::string_view label, std::string_view value, std::uint32_t colour) {
        ui::push_text_vcentered(list, c.fonts, l.text_size, l.info_label[r], kLabelColour, label);
        ui::UiRect v = l.info_value[r];
        if (!l.touch && r == kRowLevel) v = ui::ltrb(v.left, v.top, l.badge.left - 4, v.bottom);
        if (!l.touch && r == kRowAlias) v = ui::ltrb(v.left, v.top, l.amend_button.left - 4, v.bottom);
        if (!value.empty()) ui::push_text_vcentered(list, c.fonts, l.text_size, v, colour, value);
    };
    row(kRowName, word(c, "CLUB_TEXT_STATIC", 0, "Name"), info.name, 0xFFADFF2F);
    row(kRowLevel, word(c, "CLUB_TEXT_STATIC", 1, "Level"), word(c, "CLUB_GRADE", info.level, fmt::format("{}", info.level)),
        0xFFFFFF00);
    row(kRowMaster, word(c, "CLUB_TEXT_STATIC", 2, "Master"), info.master_name, 0xFFFFFF00);
    row(kRowFoundation,
        dissolving ? word(c, "CLUB_TEXT_STATIC", 5, "Dismissal") : word(c, "CLUB_TEXT_STATIC", 3, "Foundation"),
        club_window_date(dissolving ? info.dissolution_at : info.founded_at), 0xFFFF8C00);
    row(kRowAlias, word(c, "CLUB_TEXT_STATIC", 6, "Alias"), c.club.nickname, kWhite);
    if (battles)
        row(kRowResult, word(c, "CLUB_TEXT_STATIC", 9, "Result"), battle_record_text(c.texts, info.battle_record), kWhite);
    if (alliance_battles)
        row(kRowAllyRecord, word(c, "CLUB_TEXT_STATIC", 13, "Ally record"),
            info.alliance_id != 0 ? battle_record_text(c.texts, info.alliance_battle_record)
                                  : ui::StackText<kBattleRecordTextMax>{},
            kWhite);
    // The badge.
    const std::string badge_word = word(c, "CLUB_TEXT_STATIC", 4, "Badge");
    if (!l.touch)
        ui::push_text_vcentered(list, c.fonts, l.text_size,
                                ui::xywh(l.window.left + 120 * s, l.window.top + 87 * s, 40 * s, 14 * s), kLabelColour,
                                badge_word);
    ui::push_bordered_rect(list, ui::ltrb(l.badge.left - 1, l.badge.top - 1, l.badge.right + 1, l.badge.bottom + 1),
                           0xFF000000, 0xFF5A5040);
    const std::optional<ui::DrawString> name = ui::dynamic_texture_name(c.club.badge_cache.entries, info.club_id);
    if (name && ui::has_dynamic_image(std::string_view(*name)))
        ui::push_sprite_quad(list, std::string_view(*name), l.badge, ui::ltrb(0, 0, 1, 1), kWhite);
    if (l.touch)
        ui::push_text_vcentered(list, c.fonts, l.text_size - 1,
                                ui::xywh(l.badge.right + 8, l.badge.top - 4, 120, l.badge.height + 8), 0xFFA9A9A9,
                                badge_word);
}

void list_page(const ClubDrawContext& c, const ClubWindowLayout& l, ui::UiDrawList& list) {
    const ClubState& club = c.club;
    std::vector<ClubListRow> own_rows;
    std::vector<ClubListRow>& rows = c.rows ? *c.rows : own_rows;
    build_club_list_rows(club, club.page, club_row_place(c.state), c.texts, rows, c.row_words);
    const Selection& sel = club.page == ClubPage::members    ? club.selected_member
                           : club.page == ClubPage::alliance ? club.selected_alliance_club
                                                             : club.selected_battle;
    const ui::UiRect& a = l.list_area;
    const float W = std::min(a.width, l.content_panel.right - 8 - a.left), R = a.left + W;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ClubListRow& row = rows[i];
        const float y = a.top - club.list_scroll + static_cast<float>(i) * l.row_height;
        if (!(a.top - 0.5f < y + l.row_height && y < a.bottom - 2)) continue;
        const float top = std::max(y, a.top), bottom = std::min(a.bottom, y + l.row_height - 1);
        const float h = std::max(0.0f, bottom - top);
        const bool selected = sel.set && sel.id == row.id;
        if (selected) {
            plain(list, ui::ltrb(a.left, top, R, top + h), 0xFF221C1A);
            plain(list, ui::ltrb(a.left, top, a.left + 3, top + h), kAccent);
        } else if (l.touch) {
            plain(list, ui::ltrb(a.left, top, R, top + h), 0xFF101214);
        }
        if (h < 0.6f * l.row_height) continue;
        const std::uint32_t colour = selected ? 0xFFFFA500 : row.colour;
        float x0 = a.left + 4;
        if (club.page == ClubPage::members) {
            const float d = l.touch ? 10.0f : 7.0f * l.scale;
            plain(list, ui::xywh(a.left + 4, top + (h - d) / 2, d, d), row.flag ? 0xFF3CC85A : 0xFF5A5A5A);
            x0 = a.left + 4 + d + 6;
        }
        float B = 0;
        if (!row.right.empty()) {
            float measured = 0;
            {
                const std::size_t style = ui::game_text_style(c.fonts, l.text_size);
                auto fonts = c.fonts.hold();
                measured = static_cast<float>(ui::measure_ui_text(*fonts, style, row.right).width);
            }
            B = std::min(measured + 8, 0.45f * W);
        }
        ui::push_text_vcentered(list, c.fonts, l.text_size, ui::xywh(x0, top, R - x0 - B - 4, h), colour, row.left);
        if (!row.right.empty()) {
            const ui::DrawString shown = ui::ellipsize_text(c.fonts, l.text_size, row.right, B);
            float w = 0;
            {
                const std::size_t style = ui::game_text_style(c.fonts, l.text_size);
                auto fonts = c.fonts.hold();
                w = static_cast<float>(ui::measure_ui_text(*fonts, style, std::string_view(shown)).width);
            }
            ui::push_text_vcentered(list, c.fonts, l.text_size, ui::xywh(R - w - 6, top, w + 2, h),
                                    row.flag ? kLabelColour : colour, std::string_view(shown));
        }
    }
    const float total = static_cast<float>(rows.size()) * l.row_height;
    if (total > a.height) {
        const float x = l.touch ? l.content_panel.right - 6 : l.content_panel.right - 4 * l.scale;
        const float bw = l.touch ? 4.0f : 3.0f * l.scale;
        const float T = l.content_panel.height - 4, track = l.content_panel.top + 2;
        plain(list, ui::xywh(x, track, bw, T), 0x60000000);
        const float L = std::max(16.0f, a.height * T / total);
        const float t = std::clamp(club.list_scroll / (total - a.height), 0.0f, 1.0f);
        plain(list, ui::xywh(x, track + (T - L) * t, bw, L), kAccent);
    }
    // The selected battle's times.
    if (club.page == ClubPage::hostile && club.selected_battle.set) {
        auto it = club.info.battles.find(club.selected_battle.id);
        if (it == club.info.battles.end()) return;
        const float line = static_cast<float>(l.text_size) + 6;
        const ui::UiRect box = ui::xywh(a.left, a.bottom - 3 * line - 8, a.width, 3 * line + 6);
        ui::push_bordered_rect(list, box, kCardFill, kCardBorder);
        const std::uint32_t dis = c.state.logic ? c.state.logic->constants.club_battle_dis_time : 0;
        const std::int64_t times[3] = {it->second.start_at, it->second.end_at,
                                       it->second.start_at + std::int64_t{dis} * 60};
        constexpr std::string_view kBuiltin[3] = {"Starting Time:%04d/%02d/%02d %02d:%02d",
                                                  "Ending Time: %04d/%02d/%02d %02d:%02d",
                                                  "Terminate and Surrender time:%04d/%02d/%02d %02d:%02d"};
        for (std::size_t j = 0; j < 3; ++j) {
            const std::array<std::string, 5> parts = split_unix_time(times[j]);
            const ui::TemplateValue values[5] = {std::string_view(parts[0]), std::string_view(parts[1]),
                                                 std::string_view(parts[2]), std::string_view(parts[3]),
                                                 std::string_view(parts[4])};
            const std::string text = ui::fill_printf_template(word(c, "CLUB_BATTLE_INFO", j + 1, kBuiltin[j]), values);
            ui::push_text_vcentered(list, c.fonts, l.text_size,
                                    ui::xywh(a.left + 6, box.top + 3 + static_cast<float>(j) * line, a.width - 12, line),
                                    kWhite, text);
        }
    }
}

void notice_page(const ClubDrawContext& c, const ClubWindowLayout& l, ui::UiDrawList& list) {
    const ClubState& club = c.club;
    const ui::UiRect& a = l.list_area;
    const bool in_place = club.notice_editing && club.text_focus == kFocusNotice;
    std::string text = in_place ? ui::to_utf8(c.edit.characters) : club.info.notice;
    if (in_place) {
        ui::push_bordered_rect(list, ui::ltrb(a.left - 2, a.top - 2, a.right + 2, a.bottom + 2), 0xA0000000, kGold);
        if (caret_on(club)) text += '|';
    }
    const float step = static_cast<float>(l.text_size) + (l.touch ? 9.0f : 5.0f);
    float y = a.top + 2;
    // Every line feed starts a paragraph, kept even when empty.
    for (const std::string& line : ui::draw_wrapped_text(c.fonts, l.text_size, text, a.width - 8)) {
        if (y + step > a.bottom) break;
        ui::push_text_at(list, c.fonts, l.text_size, std::floor(a.left + 4), std::floor(y), kWhite, line);
        y += step;
    }
    std::string_view notice = club.info.notice;
    const bool blank = notice.find_first_not_of(" \t\r\n") == std::string_view::npos;
    if (!in_place && blank && club.notice_editing)
        ui::push_text_in_rect(list, c.fonts, l.text_size, a, 0xFFA9A9A9, "Tap here to write");
}

ui::ModalDialogLayout modal(const ClubDrawContext& c, float w, float h, bool near_top) {
    const bool touch = c.state.settings.touch_layout;
    return ui::compute_modal_dialog_rect(c.width, c.height, touch, w, h, near_top && touch);
}

std::uint32_t dialog_size(const ClubDrawContext& c) { return c.state.settings.touch_layout ? 12 : 9; }

void create_dialog(const ClubDrawContext& c, ui::UiDrawList& list) {
    const ui::ModalDialogLayout m = modal(c, kCreateWidth, kCreateHeight, true);
    const std::uint32_t ts = dialog_size(c);
    draw_modal_panel(list, m.dialog);
    const std::string prompt = word(c, "CLUB_MAKE_OPEN_MESSAGE", 0, "Please enter the guild name.");
    const std::vector<std::string> lines = ui::draw_wrapped_text(c.fonts, ts, prompt, m.message.width);
    for (std::size_t i = 0; i < lines.size(); ++i)
        ui::push_text_at(list, c.fonts, ts, m.message.left, m.message.top + static_cast<float>(i) * (ts + 6), kWhite,
                         lines[i]);
    const bool focused = c.club.text_focus == kFocusClubName;
    draw_edit_field(list, c.fonts, ts, m.input, focused ? ui::to_utf8(c.edit.characters) : std::string{}, focused,
                    caret_on(c.club));
    button_face(list, c.fonts, ts, m.left_button, word(c, "PRIVATE_MARKET_MAKE_BUTTON", 0, "OK"));
    button_face(list, c.fonts, ts, m.right_button, word(c, "PRIVATE_MARKET_MAKE_BUTTON", 1, "Cancel"));
}

void powers_dialog(const ClubDrawContext& c, ui::UiDrawList& list) {
    const PowersDialogLayout l = powers_dialog_layout(c.width, c.height, c.state.settings.touch_layout);
    const std::uint32_t ts = dialog_size(c);
    const ui::UiRect& m = l.modal.message;
    draw_modal_panel(list, l.modal.dialog);
    auto it = c.club.info.members.find(c.club.powers_dialog.member);
    const std::string title_word = word(c, "SUBMASTER_OPTION", 0, "Powers");
    const std::string title = fmt::format("{}{}{}", it == c.club.info.members.end() ? "" : it->second.name,
                                          title_word.starts_with(' ') ? "" : " ", title_word);
    ui::push_text_vcentered(list, c.fonts, ts + 1, ui::xywh(m.left, m.top, m.width, static_cast<float>(ts) + 8), kGold,
                            title);
    constexpr std::array<std::uint32_t, 6> kBits = {kPowerRecruit, kPowerExpel, kPowerNotice, kPowerBadge, kPowerCertify, kPowerBattle};
    constexpr std::array<std::string_view, 6> kBuiltin = {"Recruit", "Expel", "Announcement", "Badge", "Authenticate",
                                                          "Club Challenge"};
    for (std::size_t k = 0; k < 6; ++k) {
        const ui::UiRect& cell = l.toggles[k];
        const float d = std::min(22.0f, cell.height);
        const ui::UiRect box = ui::xywh(cell.left, cell.top + (cell.height - d) / 2, d, d);
        const bool on = (c.club.powers_dialog.powers & kBits[k]) != 0;
        ui::push_bordered_rect(list, box, 0xFF0A0C0E, on ? kGold : 0xFF5A5040);
        if (on) plain(list, ui::xywh(box.left + 4, box.top + 4, d - 8, d - 8), kGold);
        ui::push_text_vcentered(list, c.fonts, ts, ui::xywh(box.left + d + 8, cell.top, cell.width - d - 8, cell.height),
                                kWhite, word(c, "SUBMASTER_OPTION", k + 1, kBuiltin[k]));
    }
    button_face(list, c.fonts, ts, l.modal.left_button, word(c, "PRIVATE_MARKET_MAKE_BUTTON", 0, "OK"));
    button_face(list, c.fonts, ts, l.modal.right_button, word(c, "PRIVATE_MARKET_MAKE_BUTTON", 1, "Cancel"));
}

void battle_dialog(const ClubDrawContext& c, ui::UiDrawList& list) {
    const ClubState::BattleApplication& b = *c.club.battle_application;
    const BattleDialogLayout l = battle_application_layout(c.width, c.height, c.state.settings.touch_layout);
    const std::uint32_t ts = dialog_size(c);
    const ui::UiRect& m = l.modal.message;
    const float fts = static_cast<float>(ts);
    draw_modal_panel(list, l.modal.dialog);
    ui::push_text_vcentered(list, c.fonts, ts + 1, ui::xywh(m.left, m.top, m.width, fts + 10), kGold,
                            word(c, "CLUB_BATTLE_MODAL_WINDOW_TITLE", 0, "Club Battle Application"));
    const float y1 = m.top + fts + 14;
    ui::push_text_vcentered(list, c.fonts, ts, ui::xywh(m.left, y1, 120, fts + 10), kLabelColour,
                            word(c, "CLUB_BATTLE_MODAL", 0, "Party Name"));
    ui::push_text_vcentered(list, c.fonts, ts, ui::xywh(m.left + 0.4f * m.width, y1, 0.6f * m.width, fts + 10),
                            0xFFADFF2F, b.opponent);
    const float y2 = l.row_top, T = l.step_height, B = l.step_width;
    ui::push_text_vcentered(list, c.fonts, ts, ui::xywh(m.left, y2, 120, T), kLabelColour,
                            word(c, "CLUB_BATTLE_MODAL", 1, "Time"));
    constexpr std::string_view kSign[kBattleSteps] = {"-", "+", "-", "+"};
    for (std::size_t k = 0; k < kBattleSteps; ++k) button_face(list, c.fonts, ts + 2, l.steps[k], kSign[k]);
    const std::uint32_t minutes = static_cast<std::uint32_t>(b.minutes);
    const ui::UiRect& hm = l.steps[kHourMinus];
    const ui::UiRect& hp = l.steps[kHourPlus];
    const ui::UiRect& mm = l.steps[kMinuteMinus];
    const ui::UiRect& mp = l.steps[kMinutePlus];
    ui::push_text_in_rect(list, c.fonts, ts + 1, ui::xywh(hm.left + B, y2, hp.left - (hm.left + B), T), kWhite,
                          fmt::format("{} {}", minutes / 60, word(c, "CLUB_BATTLE_MODAL", 2, "Hour")));
    ui::push_text_in_rect(list, c.fonts, ts + 1, ui::xywh(mm.left + B, y2, mp.left - (mm.left + B), T), kWhite,
                          fmt::format("{} {}", minutes % 60, word(c, "CLUB_BATTLE_MODAL", 3, "Mins")));
    const std::string ask = b.alliance ? word(c, "ALLIANCE_BATTLE_MODAL_INFO", 0, "Want to request for alliance battle?")
                                       : word(c, "CLUB_BATTLE_MODAL_INFO", 0, "Do you want to apply for club battle?");
    const std::vector<std::string> lines = ui::draw_wrapped_text(c.fonts, ts, ask, m.width);
    for (std::size_t i = 0; i < std::min<std::size_t>(2, lines.size()); ++i)
        ui::push_text_at(list, c.fonts, ts, m.left, y2 + T + 8 + static_cast<float>(i) * (fts + 10), kWhite, lines[i]);
    button_face(list, c.fonts, ts, l.modal.left_button, word(c, "MODAL_BUTTON", 0, "OK"));
    button_face(list, c.fonts, ts, l.modal.right_button, word(c, "MODAL_BUTTON", 1, "Cancel"));
}

void question_dialog(const ClubDrawContext& c, ui::UiDrawList& list) {
    const ClubQuestion& q = c.club.current_question;
    const std::uint32_t ts = dialog_size(c);
    const float fts = static_cast<float>(ts);
    if (q.variant & 1) {
        const ui::ModalDialogLayout m = modal(c, kTextPromptWidth, kTextPromptHeight, true);
        draw_modal_panel(list, m.dialog);
        std::string text = q.text;
        if (q.code == kAskCommission) {
            text = word(c, "MODAL_COMMISSION", 0, "Enter the commission rate (%).");
            const float most = c.state.logic ? c.state.logic->constants.max_commission : 0.0f;
            if (most > 0) text += fmt::format(" (0 ~ {})", std::nearbyint(most));
        }
        const std::vector<std::string> lines = ui::draw_wrapped_text(c.fonts, ts, text, m.message.width);
        for (std::size_t i = 0; i < std::min<std::size_t>(3, lines.size()); ++i)
            ui::push_text_at(list, c.fonts, ts, m.message.left, m.message.top + static_cast<float>(i) * (fts + 7), kWhite,
                             lines[i]);
        const bool focused = c.club.text_focus == kFocusQuestion;
        draw_edit_field(list, c.fonts, ts, m.input, focused ? ui::to_utf8(c.edit.characters) : std::string{}, focused,
                        caret_on(c.club));
        if (q.code == kAskBadgePath && !focused)
            ui::push_text_vcentered(list, c.fonts, ts,
                                    ui::xywh(m.input.left + 6, m.input.top, m.input.width - 12, m.input.height),
                                    0xFFA9A9A9, "mark.bmp");
        button_face(list, c.fonts, ts, m.left_button, word(c, "MODAL_BUTTON", 0, "OK"));
        button_face(list, c.fonts, ts, m.right_button, word(c, "MODAL_BUTTON", 1, "Cancel"));
        return;
    }
    const ui::ModalDialogLayout m = modal(c, kYesNoWidth, kYesNoHeight, false);
    draw_modal_panel(list, m.dialog);
    const std::vector<std::string> lines = ui::draw_wrapped_text(c.fonts, ts, q.text, m.message.width);
    const float L = fts + 7;
    const float first =
        m.message.top +
        std::max(0.0f, (m.left_button.top - m.message.top - 8 - static_cast<float>(lines.size()) * L) / 2);
    for (std::size_t i = 0; i < lines.size(); ++i)
        ui::push_text_in_rect(list, c.fonts, ts,
                              ui::xywh(m.message.left, first + static_cast<float>(i) * L, m.message.width, L), kWhite,
                              lines[i]);
    button_face(list, c.fonts, ts, m.left_button, word(c, "MODAL_BUTTON", 2, "Yes"));
    button_face(list, c.fonts, ts, m.right_button, word(c, "MODAL_BUTTON", 3, "No"));
}

}  // namespace club_draw_detail

void draw_modal_panel(ui::UiDrawList& list, const ui::UiRect& panel) {
    using namespace club_draw_detail;
    plain(list, ui::xywh(panel.left + 4, panel.top + 6, panel.width, panel.height), 0x6A000000);
    plain(list, panel, 0xFF070708);
    ui::draw_frame_panel(list, panel, 12, 8);
}

void draw_edit_field(ui::UiDrawList& list, ui::FontCell& fonts, std::uint32_t size, const ui::UiRect& rect,
                     std::string_view text, bool focused, bool caret) {
    using namespace club_draw_detail;
    ui::push_sprite_quad(list, kSlots, rect, kFieldUv, kWhite);
    if (focused) plain(list, ui::ltrb(rect.left + 2, rect.bottom - 3, rect.right - 2, rect.bottom - 2), kAccent);
    const std::string shown = focused && caret ? fmt::format("{}|", text) : std::string(text);
    ui::push_text_vcentered(list, fonts, size, ui::xywh(rect.left + 6, rect.top, rect.width - 12, rect.height), kWhite,
                            shown);
}

void draw_club_window(const ClubDrawContext& c, ui::UiDrawList& list) {
    using namespace club_draw_detail;
    const ClubWindowLayout l = club_window_layout(c.state, c.club, c.width, c.height);
    plain(list, ui::xywh(l.window.left + 5, l.window.top + 7, l.window.width, l.window.height), 0x6A000000);
    plain(list, l.window, 0xFF070708);
    ui::draw_frame_panel(list, l.window, std::max(l.title_bar.bottom - l.window.top + 4, 20.0f), 8);
    ui::push_text_in_rect(list, c.fonts, l.text_size + (l.touch ? 3 : 1),
                          ui::xywh(l.title_bar.left + 40, l.title_bar.top, l.title_bar.width - 80, l.title_bar.height),
                          kWhite, word(c, "CLUB_WINDOW_NAME_STATIC", 0, "Club"));
    const ui::UiRect& cb = l.close_button;
    const float side = std::floor(std::min(0.8f * cb.height, cb.width));
    ui::push_sprite_quad(list, kIcons,
                         ui::xywh(cb.left + (cb.width - side) / 2, cb.top + (cb.height - side) / 2, side, side), kCloseUv,
                         0xFFE0E0E0);
    info_card(c, l, list);
    ui::push_bordered_rect(list, l.content_panel, kCardFill, kCardBorder);
    ClubButtonList own_buttons;
    ClubButtonList& buttons = c.buttons ? *c.buttons : own_buttons;
    if (!buttons.current) {
        const bool battles = c.state.logic && c.state.logic->constants.club_battle;
        build_club_buttons(c.club, ClubButtonView{c.own_char_id, battles, c.texts, &c.fonts}, l, buttons);
    }
    // The list serves this frame only: the next frame's input builds it anew.
    buttons.current = false;
    for (const ClubButtonRect& b : buttons.rects) {
        if (b.button == ClubButton::close) continue;
        const std::string label = club_button_label(c.club, c.texts, b.button);
        if (is_tab(b.button)) {
            const bool current = static_cast<ClubPage>(b.button) == c.club.page;
            ui::push_sprite_quad(list, kSlots, b.rect, current ? kSelectedTabUv : kButtonUv, kWhite);
            window_caption(c, l, b.rect, kCaptionColour, label, list);
            continue;
        }
        const bool enabled = button_enabled(c.club, b.button);
        ui::push_sprite_quad(list, kSlots, b.rect, kButtonUv, enabled ? kWhite : 0xFF808080);
        window_caption(c, l, b.rect, enabled ? kCaptionColour : 0xFF777C80, label, list);
    }
    if (c.club.page == ClubPage::notice) notice_page(c, l, list);
    else list_page(c, l, list);
}

void draw_club_dialogs(const ClubDrawContext& c, ui::UiDrawList& list) {
    using namespace club_draw_detail;
    if (c.club.window_open) draw_club_window(c, list);
    if (c.club.create_dialog_open) create_dialog(c, list);
    if (c.club.powers_dialog.open) powers_dialog(c, list);
    if (c.club.battle_application) battle_dialog(c, list);
    if (c.club.current_question.variant != kQuestionNone) question_dialog(c, list);
    draw_badge_chooser(c, list);
}

}  // namespace vanto::club
