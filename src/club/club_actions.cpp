#include "club/club_actions.hpp"

#include <algorithm>
#include <array>

#include "club/club_layout.hpp"
#include "club/club_requests.hpp"
#include "club/war_requests.hpp"
#include "data/text.hpp"
#include "game/game_state.hpp"
#include "game/sinks.hpp"
#include "net/club_wire.hpp"
#include "platform/key_codes.hpp"
#include "platform/log.hpp"
#include "ui/edit_state.hpp"
#include "ui/frame_input.hpp"
#include "ui/text_templates.hpp"
#include "ui/window_buttons.hpp"
#include "ui/window_layouts.hpp"

namespace vanto::club {

namespace club_actions_detail {

struct AskText {
    std::uint32_t code;
    std::string_view key;
    std::string_view builtin;
};
constexpr AskText kAskTexts[] = {
    {kAskKickMember, "CLUB_KICK_MEMBER", "Do you want to expel '%s'?"},
    {kAskLeaveClub, "CLUB_SELFQUIT", "Do you want to quit the guild?"},
    {kAskHandOver, "CLUB_AUTHORITY_MEMBER", "Hand the club over to '%s'?"},
    {kAskDissolve, "CLUB_BREAKUP", "Do you want to dismiss the guild?"},
    {kAskCancelDissolve, "CLUB_BREAKUP_CANCEL", "Do you want to cancel the dismiss of guild?"},
    {kAskExpelAllianceClub, "UNION_KICK_MEMBER", "Do you want to expel the '%s' guild?"},
    {kAskLeaveAlliance, "UNION_LEAVE", "Do you want to withdraw from the Alliance?"},
    {kAskDisbandAlliance, "UNION_BREAKUP", "Do you want to disband the Alliance?"},
    {kAskArmistice, "CLUB_BATTLE_ARMISTICE", "'%s'?"},
    {kAskSubmission, "CLUB_BATTLE_SUBMISSION", "'%s'?"},
};
constexpr std::string_view kNicknamePrompt = "Please enter the nickname.";

// The question text: the table's text (or the built-in one) with the one
// argument put in where it has "%s"; the argument is never read again.
std::string ask_text(const data::GameTextTable* texts, std::uint32_t code, std::string_view arg) {
    const std::uint32_t action = code & 0xFF;
    for (const AskText& t : kAskTexts) {
        if (t.code != action) continue;
        std::string_view key = t.key;
        if (code & kQuestionAllianceBit)
            key = action == kAskArmistice ? "ALLIANCE_BATTLE_ARMISTICE" : "ALLIANCE_BATTLE_SUBMISSION";
        const std::string tpl = ui::ui_text_or(texts, key, 0, t.builtin);
        const std::string args[] = {std::string(arg)};
        return ui::format_printf_text(tpl, args);
    }
    return {};
}

void put_question(ClubState& club, std::uint32_t variant, std::uint32_t code, std::uint32_t target, std::string text) {
    club.current_question = ClubQuestion{variant, code, target, std::move(text)};
}

const Selection& page_selection(const ClubState& club) {
    static const Selection kNone{};
    switch (club.page) {
        case ClubPage::members: return club.selected_member;
        case ClubPage::alliance: return club.selected_alliance_club;
        case ClubPage::hostile: return club.selected_battle;
        default: return kNone;
    }
}

std::string member_name(const ClubInfo& info, std::uint32_t id) {
    auto it = info.members.find(id);
    return it == info.members.end() ? std::string{} : it->second.name;
}

bool enter(const ui::EditState& edit, const ui::FrameInput& in) { return ui::enter_pressed(in) || edit.submitted; }
bool escape(const ui::FrameInput& in) { return ui::key_pressed(in, platform::kKeyEscape); }

// The field keeps at most `limit` characters while it has the keyboard.
std::string cut_field(ClubContext& c, std::uint8_t field, std::size_t limit) {
    const std::size_t n = std::min(limit, c.edit.characters.size());
    std::string value = ui::to_utf8(c.edit.characters, 0, n);
    if (c.club.text_focus == field && c.edit.characters.size() > limit) {
        c.edit.characters.resize(limit);
        c.edit.caret = limit;
    }
    return value;
}

void save_notice(ClubContext& c) {
    const std::string text = limit_notice_text(ui::to_utf8(c.edit.characters));
    end_notice_editing(c);
    if (!has_club_power(c.club.info, c.own_char_id, kPowerNotice))
        return push_club_notice(c.club, "EMCLUB_NOTICE_FB_NOTMATER", {}, true);
    const auto field = net::club_notice_field(text);
    net::send_club_message(c.session, net::club_msg::kNotice, field, false);
}

void send_nickname(ClubContext& c, std::string_view value) {
    const std::string_view nick = trim_club_text(value);
    if (has_forbidden_name_char(nick)) return push_club_notice(c.club, "EMCLUB_MEMBER_NICK_FB_BADNAME", {}, true);
    const auto field = net::club_name_field(nick);
    net::send_club_message(c.session, net::club_msg::kNickname, field, false);
}

void answer_question(ClubContext& c, bool yes) {
    const ClubQuestion q = std::exchange(c.club.current_question, ClubQuestion{kQuestionNone, 0, 0, {}});
    perform_club_action(c.state, c.club, c.session, club_action_code(q.code, q.target_id), yes ? 1 : 0);
}

}  // namespace club_actions_detail

std::string_view trim_club_text(std::string_view s) { return data::trim_white_space(s); }

std::size_t question_input_limit(std::uint32_t code) {
    switch (code) {
        case kAskBadgePath: return 120;
        case kAskCommission: return 8;
        default: return 32;
    }
}

bool has_forbidden_name_char(std::string_view text) {
    constexpr std::string_view kForbidden = "~!@#$%^&*+|:?><,.;[]{}()\n\t\r\\'\"";
    return text.find_first_of(kForbidden) != std::string_view::npos;
}

std::string limit_notice_text(std::string_view text) {
    std::string out;
    std::size_t lines = 0;
    std::size_t start = 0;
    while (lines < kNoticeLines) {
        const std::size_t end = text.find('\n', start);
        const std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (lines > 0) out += '\n';
        const std::vector<char32_t> chars = ui::to_chars(line);
        out += ui::to_utf8(chars, 0, std::min(chars.size(), kNoticeLineChars));
        ++lines;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return out;
}

void insert_line_feed(std::vector<char32_t>& chars, std::size_t index) {
    chars.insert(chars.begin() + static_cast<std::ptrdiff_t>(std::min(index, chars.size())), U'\n');
}

bool club_clicked(const ClubState& club, const ui::FrameInput& in, const ui::UiRect& rect) {
    ui::ClickRecord click;
    click.clicked = ui::button_released(in.left);
    click.pointer = {static_cast<float>(in.cursor[0]), static_cast<float>(in.cursor[1])};
    if (club.press_start.set) click.press_start = ui::UiPoint{club.press_start.x, club.press_start.y};
    return ui::is_click_in_rect(click, rect);
}

void start_club_text_edit(ClubContext& c, std::uint8_t field, std::string_view text) {
    if (c.edit.active && c.club.text_focus == kNoTextFocus) game::stop_chat_editing(c.state.chat, c.edit);
    ui::edit_state_set_text(c.edit, text);
    c.edit.composition.clear();
    c.edit.submitted = false;
    c.edit.active = true;
    c.club.text_focus = field;
}

void end_club_text_edit(ClubContext& c) {
    if (c.club.text_focus == kNoTextFocus) return;
    c.club.text_focus = kNoTextFocus;
    ui::edit_state_clear(c.edit);
}

void end_notice_editing(ClubContext& c) {
    end_club_text_edit(c);
    c.club.notice_editing = false;
}

void close_club_window(ClubContext& c) {
    if (c.club.text_focus == kFocusNotice) end_club_text_edit(c);
    c.club.window_open = false;
    c.club.notice_editing = false;
    send_club_window_subscription(c.state, c.club, c.session, false);
}

void handle_club_button(ClubContext& c, ClubButton button) {
    using namespace club_actions_detail;
    ClubState& club = c.club;
    const ClubInfo& info = club.info;
    const Selection& sel = page_selection(club);
    const auto yes_no = [&](std::uint32_t code, std::string_view arg) {
        put_question(club, kQuestionYesNo, code, sel.id, ask_text(c.texts, code, arg));
    };
    using B = ClubButton;
    if (is_tab(button)) {
        const auto page = static_cast<ClubPage>(button);
        if (page == club.page) return;
        if (club.notice_editing) end_notice_editing(c);
        club.page = page;
        club.list_scroll = 0;
        return;
    }
    switch (button) {
        case B::close:
            if (club.notice_editing) end_club_text_edit(c);
            else if (club.text_focus == kFocusNotice) end_club_text_edit(c);
            club.window_open = false;
            club.notice_editing = false;
            send_club_window_subscription(c.state, club, c.session, false);
            break;
        case B::dismiss:
            put_question(club, kQuestionYesNo, dissolution_scheduled(info) ? kAskCancelDissolve : kAskDissolve, 0,
                         ask_text(c.texts, dissolution_scheduled(info) ? kAskCancelDissolve : kAskDissolve, {}));
            break;
        case B::modification: open_badge_chooser(club); break;
        case B::amend_username:
            club.pending_focus = kFocusQuestion;
            club.pending_text = club.nickname;
            put_question(club, kQuestionTextInput, kAskNickname, 0,
                         ui::ui_text_or(c.texts, "CLUB_CHANGE_NICK", 0, kNicknamePrompt));
            break;
        case B::compose:
            club.notice_editing = true;
            club.pending_focus = kFocusNotice;
            club.pending_text = info.notice;
            break;
        case B::notice_ok: save_notice(c); break;
        case B::notice_cancel: end_notice_editing(c); break;
        case B::notice_disband:
            if (club.text_focus == kFocusNotice) {
                c.edit.characters.clear();
                c.edit.caret = 0;
            } else {
                club.pending_focus = kFocusNotice;
                club.pending_text = std::string{};
            }
            break;
        case B::member_expel:
            if (sel.set) yes_no(kAskKickMember, member_name(info, sel.id));
            break;
        case B::member_withdraw: yes_no(kAskLeaveClub, {}); break;
        case B::hand_over:
            if (sel.set) yes_no(kAskHandOver, member_name(info, sel.id));
            break;
        case B::sub_master: {
            if (!sel.set || (info.club_id != 0 && sel.id == info.master_id)) break;
            auto it = info.members.find(sel.id);
            club.powers_dialog = {true, sel.id, it == info.members.end() ? 0u : it->second.powers};
            break;
        }
        case B::alliance_expel:
            if (sel.set && sel.id != info.club_id) {
                auto it = info.alliance_clubs.find(sel.id);
                yes_no(kAskExpelAllianceClub, it == info.alliance_clubs.end() ? std::string_view{} : it->second);
            }
            break;
        case B::alliance_withdraw: yes_no(kAskLeaveAlliance, {}); break;
        case B::alliance_dismiss: yes_no(kAskDisbandAlliance, {}); break;
        case B::terminate:
        case B::surrender: {
            if (!sel.set) break;
            auto it = info.battles.find(sel.id);
            if (it == info.battles.end()) break;
            std::uint32_t code = button == B::terminate ? kAskArmistice : kAskSubmission;
            if (it->second.alliance) code |= kQuestionAllianceBit;
            yes_no(code, it->second.opponent_name);
            break;
        }
        default: break;
    }
}

void club_question_input(ClubContext& c, const ui::FrameInput& in, std::uint32_t w, std::uint32_t h, bool touch) {
    using namespace club_actions_detail;
    ClubQuestion& q = c.club.current_question;
    if ((q.variant & 1) == 0) {
        const ui::ModalDialogLayout l = ui::compute_modal_dialog_rect(w, h, touch, kYesNoWidth, kYesNoHeight, false);
        if (escape(in) || club_clicked(c.club, in, l.right_button)) answer_question(c, false);
        else if (enter(c.edit, in) || club_clicked(c.club, in, l.left_button)) answer_question(c, true);
        return;
    }
    const ui::ModalDialogLayout l =
        ui::compute_modal_dialog_rect(w, h, touch, kTextPromptWidth, kTextPromptHeight, touch);
    if (c.club.text_focus != kFocusQuestion && club_clicked(c.club, in, l.input))
        start_club_text_edit(c, kFocusQuestion, {});
    const std::string value = cut_field(c, kFocusQuestion, question_input_limit(q.code));
    const bool cancel = escape(in) || club_clicked(c.club, in, l.right_button);
    const bool ok = !cancel && (enter(c.edit, in) || club_clicked(c.club, in, l.left_button));
    if (!cancel && !ok) return;
    const ClubQuestion answered = std::exchange(q, ClubQuestion{kQuestionNone, 0, 0, {}});
    end_club_text_edit(c);
    if (cancel) return;
    switch (answered.code) {
        case kAskBadgePath: load_badge_from_path(c.club, value); break;
        case kAskCommission:
            request_region_commission(c.state, c.club, c.session, answered.target_id, parse_commission_text(value));
            break;
        default: send_nickname(c, value); break;
    }
}

void club_create_input(ClubContext& c, const ui::FrameInput& in, std::uint32_t w, std::uint32_t h, bool touch) {
    using namespace club_actions_detail;
    const ui::ModalDialogLayout l = ui::compute_modal_dialog_rect(w, h, touch, kCreateWidth, kCreateHeight, touch);
    if (c.club.text_focus != kFocusClubName && club_clicked(c.club, in, l.input))
        start_club_text_edit(c, kFocusClubName, {});
    const std::string name = cut_field(c, kFocusClubName, kClubNameLimit);
    const bool cancel = escape(in) || club_clicked(c.club, in, l.right_button);
    const bool ok = !cancel && (enter(c.edit, in) || club_clicked(c.club, in, l.left_button));
    if (!cancel && !ok) return;
    end_club_text_edit(c);
    c.club.create_dialog_open = false;
    if (ok) request_club_create(c.state, c.club, c.session, c.club.create_dialog_npc, name);
}

void club_powers_input(ClubContext& c, const ui::FrameInput& in, std::uint32_t w, std::uint32_t h, bool touch) {
    using namespace club_actions_detail;
    constexpr std::array<std::uint32_t, 6> kToggleBits = {kPowerRecruit, kPowerExpel,  kPowerNotice,
                                                          kPowerBadge,   kPowerCertify, kPowerBattle};
    const PowersDialogLayout l = powers_dialog_layout(w, h, touch);
    ClubState::PowersDialog& d = c.club.powers_dialog;
    for (std::size_t k = 0; k < kToggleBits.size(); ++k)
        if (club_clicked(c.club, in, l.toggles[k])) {
            d.powers ^= kToggleBits[k];
            return;
        }
    const bool cancel = escape(in) || club_clicked(c.club, in, l.modal.right_button);
    const bool ok = !cancel && (enter(c.edit, in) || club_clicked(c.club, in, l.modal.left_button));
    if (!cancel && !ok) return;
    const ClubState::PowersDialog sent = std::exchange(d, ClubState::PowersDialog{});
    if (cancel) return;
    if (!is_club_master(c.club.info, c.own_char_id))
        return push_club_notice(c.club, "EMCLUBSUBMASTER_FB_NOTMASTER", {}, true);
    std::array<std::uint8_t, 8> body{};
    for (std::size_t i = 0; i < 4; ++i) {
        body[i] = static_cast<std::uint8_t>(sent.member >> (8 * i));
        body[4 + i] = static_cast<std::uint8_t>(sent.powers >> (8 * i));
    }
    net::send_club_message(c.session, net::club_msg::kPowers, body, false);
}

std::int32_t clamp_battle_minutes(std::int64_t minutes, std::uint32_t least, std::uint32_t most) {
    if (least > most) most = least;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(minutes, least, most));
}

void club_battle_input(ClubContext& c, const ui::FrameInput& in, std::uint32_t w, std::uint32_t h, bool touch) {
    using namespace club_actions_detail;
    const BattleDialogLayout l = battle_application_layout(w, h, touch);
    ClubState::BattleApplication& a = *c.club.battle_application;
    constexpr std::array<std::int32_t, kBattleSteps> kStep = {-60, 60, -10, 10};
    for (std::size_t k = 0; k < kBattleSteps; ++k)
        if (club_clicked(c.club, in, l.steps[k])) {
            const rules::GameConstants* k_c = c.state.logic ? &c.state.logic->constants : nullptr;
            const std::uint32_t least = k_c ? k_c->club_battle_time_min : 0;
            const std::uint32_t most = k_c ? k_c->club_battle_time_max : 0;
            if (least > most) {
                if (!std::exchange(c.club.battle_bounds_warned, true))
                    log::warn("VantoClient::club", "club battle lengths: least {} above most {}; the least is used", least,
                              most);
            }
            a.minutes = clamp_battle_minutes(std::int64_t{a.minutes} + kStep[k], least, most);
            return;
        }
    const bool cancel = escape(in) || club_clicked(c.club, in, l.modal.right_button);
    const bool ok = !cancel && (enter(c.edit, in) || club_clicked(c.club, in, l.modal.left_button));
    if (!cancel && !ok) return;
    const ClubState::BattleApplication sent = std::move(a);
    c.club.battle_application.reset();
    if (ok) request_club_battle(c.state, c.club, c.session, sent.player, sent.minutes, sent.alliance);
}

void open_club_battle_application(ClubContext& c, std::uint32_t player, std::string opponent, bool alliance) {
    const std::uint32_t least = c.state.logic ? c.state.logic->constants.club_battle_time_min : 0;
    c.club.battle_application =
        ClubState::BattleApplication{std::move(opponent), player, static_cast<std::int32_t>(least), alliance};
}

void open_club_create_dialog(ClubState& club, std::uint32_t npc_id) {
    club.create_dialog_open = true;
    club.create_dialog_npc = npc_id;
    club.pending_focus = kFocusClubName;
    club.pending_text = std::string{};
}

void open_commission_dialog(ClubState& club, std::uint32_t npc_id) {
    club.text_focus = kNoTextFocus;
    club.current_question = ClubQuestion{kQuestionTextInput, kAskCommission, npc_id, {}};
}

}  // namespace vanto::club
