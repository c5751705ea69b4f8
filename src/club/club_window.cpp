#include "club/club_window.hpp"

#include <algorithm>
#include <cmath>

#include "club/badge_chooser.hpp"
#include "club/club_handler.hpp"
#include "club/club_layout.hpp"
#include "club/club_requests.hpp"
#include "data/game_text.hpp"
#include "game/game_state.hpp"
#include "game/player_menu.hpp"
#include "game/stage_build.hpp"
#include "game/sinks.hpp"
#include "net/club_wire.hpp"
#include "net/session.hpp"
#include "platform/key_codes.hpp"
#include "ui/edit_state.hpp"
#include "ui/font.hpp"
#include "ui/frame_input.hpp"
#include "ui/text_templates.hpp"

namespace vanto::club {

namespace club_window_detail {

bool is_server_question(const ClubQuestion& q) {
    const std::uint32_t action = q.code & 0xFF;
    return q.variant == kQuestionYesNo && action >= kActionAnswerJoin && action <= kActionAnswerArmistice;
}

// A question's text that names an in-game text: the key's text with the
// arguments put in, never read again. Without the table there is nothing to
// show for a reference (its raw bytes are not a text).
std::string question_text(const data::GameTextTable* texts, const std::string& text) {
    if (texts) return ui::format_game_text(*texts, text);
    const bool reference =
        !text.empty() && (text[0] == ui::kGameTextReferenceSingle || text[0] == ui::kGameTextReferenceLines);
    return reference ? std::string{} : text;
}

void run_upkeep(ClubContext& c, const ClubFrame& frame, const ui::FrameInput& in) {
    ClubState& club = c.club;
    club.clock += in.frame_time;
    if (frame.open_request) {
        if (club.window_open) {
            close_club_window(c);
        } else if (club.info.club_id != 0) {
            club.window_open = true;
            club.notice_editing = false;
            club.list_scroll = 0;
            if (!club.subscribed) send_club_window_subscription(c.state, club, c.session, true);
            if (auto* marks = c.state.services.find<game::ClubMarks>())
                marks->find_or_request_club_mark(c.state.club, club.info.club_id, club.info.badge_version);
        } else {
            game::push_notice(c.state.player_state.notices, std::nullopt, kNoClubText, true);
        }
    }
    // Badge requests: a bounded number a frame while the agent connection
    // takes them; the rest wait for the next frames.
    if (!club.badge_requests.empty() && (net::agent_open(c.session) || c.session.demo)) {
        const std::size_t n = std::min(club.badge_requests.size(), kBadgeRequestsPerFrame);
        for (std::size_t i = 0; i < n; ++i) net::send_club_badge_request(c.session, club.badge_requests[i]);
        club.badge_requests.erase(club.badge_requests.begin(), club.badge_requests.begin() + static_cast<std::ptrdiff_t>(n));
    }
    // Queued notices to the HUD; a received text is shown as text, never as a template.
    for (ClubNotice& n : std::exchange(club.notices, {})) {
        std::string text;
        if (!n.key.empty()) {
            const std::string tpl = c.texts ? data::get_game_text(*c.texts, n.key, n.index) : std::string{};
            text = ui::format_printf_text(tpl, n.args);
        } else if (!n.args.empty()) {
            text = std::move(n.args.front());
        }
        const std::string_view shown = trim_club_text(text);
        if (!shown.empty()) game::push_notice_owned(c.state.player_state.notices, std::nullopt, std::string(shown), n.alert);
    }
    // The next question (not over the badge chooser); the server's own
    // questions stay for the request box.
    if (club.current_question.variant == kQuestionNone && !badge_chooser_open(club)) {
        auto it = std::find_if(club.questions.begin(), club.questions.end(),
                               [](const ClubQuestion& q) { return !is_server_question(q); });
        if (it != club.questions.end()) {
            ClubQuestion q = std::move(*it);
            club.questions.erase(it);
            if (q.variant == kQuestionYesNo) q.text = question_text(c.texts, q.text);
            club.current_question = std::move(q);
        }
    }
    badge_chooser_upkeep(c, in.frame_time);
    if (club.window_open && club.info.club_id == 0) club.window_open = false;
    if (club.pending_text) {
        const std::string text = std::move(*club.pending_text);
        club.pending_text.reset();
        start_club_text_edit(c, club.pending_focus, text);
    }
}

bool inside(const ui::UiRect& r, float x, float y) {
    return r.width > 0 && x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

Selection& page_selection(ClubState& club) {
    switch (club.page) {
        case ClubPage::alliance: return club.selected_alliance_club;
        case ClubPage::hostile: return club.selected_battle;
        default: return club.selected_member;
    }
}

bool whisper_to(ClubContext& c, std::uint32_t id, const ClubListRow& row) {
    const ClubState& club = c.club;
    if (!club.last_click.set || club.last_click.id != id || club.clock - club.last_click_at >= kClubDoubleClickSeconds)
        return false;
    if (!row.flag || id == c.own_char_id) return false;
    auto it = club.info.members.find(id);
    if (it == club.info.members.end()) return false;
    close_club_window(c);
    if (auto* w = c.state.services.find<game::Whispers>()) w->whisper(c.state, it->second.name);
    return true;
}

bool window_input(ClubContext& c, const ClubFrame& frame, const ui::FrameInput& in) {
    ClubState& club = c.club;
    const ClubWindowLayout l = club_window_layout(c.state, club, frame.width, frame.height);
    const float x = static_cast<float>(in.cursor[0]), y = static_cast<float>(in.cursor[1]);
    const bool over = l.touch || inside(l.window, x, y);
    const bool released = ui::button_released(in.left);
    if (!l.touch) {
        if (club.window_drag.set) {
            if (ui::button_held(in.left)) {
                club.window_moved = true;
                club.window_pos = {true, x - club.window_drag.x, y - club.window_drag.y};
                return true;
            }
            club.window_drag = {};
        }
        if (ui::button_pressed(in.left) && inside(l.title_bar, x, y) && !inside(l.close_button, x, y)) {
            club.window_drag = {true, x - l.window.left, y - l.window.top};
            return true;
        }
    }
    if (ui::key_pressed(in, platform::kKeyEscape) && club.text_focus == kNoTextFocus) {
        close_club_window(c);
        return true;
    }
    // The rows themselves are built by the drawing; the input needs their
    // count, and the rows only on the frame a click selects one.
    const std::size_t row_count = club_list_row_count(club);
    const float most = std::max(0.0f, static_cast<float>(row_count) * l.row_height - l.list_area.height);
    // A list drag keeps the scroll at the press in x and the press height in y.
    if (club.page != ClubPage::notice && inside(l.list_area, x, y)) {
        if (in.wheel != 0)
            club.list_scroll = std::clamp(club.list_scroll - (in.wheel > 0 ? 2.0f : -2.0f) * l.row_height, 0.0f, most);
        if (ui::button_pressed(in.left)) club.list_drag = {true, club.list_scroll, y};
    }
    if (club.list_drag.set) {
        if (ui::button_held(in.left)) club.list_scroll = std::clamp(club.list_drag.x - (y - club.list_drag.y), 0.0f, most);
        if (released) club.list_drag = {};
    }
    club.list_scroll = std::min(club.list_scroll, most);
    if (released && inside(l.list_area, x, y) && club.press_start.set &&
        inside(l.list_area, club.press_start.x, club.press_start.y) && std::fabs(club.press_start.y - y) < kClubClickSlop) {
        const float index = std::floor((y - l.list_area.top + club.list_scroll) / l.row_height);
        if (index >= 0 && index < static_cast<float>(row_count)) {
            const std::vector<ClubListRow> rows = build_club_list_rows(c.state, club, c.texts);
            const ClubListRow& row = rows[static_cast<std::size_t>(index)];
            if (club.page == ClubPage::members && whisper_to(c, row.id, row)) {
                club.press_start = {};
                return true;
            }
            if (club.page != ClubPage::notice) page_selection(club) = {1, row.id};
            club.last_click = {1, row.id};
            club.last_click_at = club.clock;
        }
    }
    if (club.notice_editing) {
        if (club.text_focus != kFocusNotice) {
            if (club_clicked(club, in, l.content_panel)) start_club_text_edit(c, kFocusNotice, club.info.notice);
        } else {
            if (ui::enter_pressed(in) || c.edit.submitted) {
                c.edit.submitted = false;
                if (std::count(c.edit.characters.begin(), c.edit.characters.end(), U'\n') <= 8) {
                    insert_line_feed(c.edit.characters, std::min(c.edit.caret, c.edit.characters.size()));
                    c.edit.caret = std::min(c.edit.caret + 1, c.edit.characters.size());
                }
            }
            const std::string now = ui::to_utf8(c.edit.characters);
            const std::string limited = limit_notice_text(now);
            if (limited != now) ui::edit_state_set_text(c.edit, limited);
        }
    }
    if (club.window_open) {
        ClubButtonList own;
        ClubButtonList& buttons = frame.buttons ? *frame.buttons : own;
        build_club_buttons(club, club_button_view(c, frame.fonts), l, buttons);
        for (const ClubButtonRect& b : buttons.rects)
            if (club_clicked(club, in, b.rect)) {
                // What the click does may change what the window offers:
                // the drawing builds the list again.
                buttons.current = false;
                handle_club_button(c, b.button);
                break;
            }
    }
    return over || club.text_focus != kNoTextFocus;
}

}  // namespace club_window_detail

void close_club_surfaces(ClubContext& c) {
    ClubState& club = c.club;
    if (club.text_focus != kNoTextFocus) end_club_text_edit(c);
    club.create_dialog_open = false;
    club.powers_dialog = {};
    club.battle_application.reset();
    club.notice_editing = false;
    if (club.window_open) close_club_window(c);
    close_badge_chooser(club);
}


bool club_modal_open(const ClubState& club) {
    return club.current_question.variant != kQuestionNone || club.create_dialog_open || club.powers_dialog.open ||
           club.battle_application.has_value() || badge_chooser_open(club);
}

bool club_surface_open(const ClubState& club) { return club.window_open || club_modal_open(club); }

ClubButtonView club_button_view(const ClubContext& c, ui::FontCell* fonts) {
    const bool battles = c.state.logic && c.state.logic->constants.club_battle;
    return ClubButtonView{c.own_char_id, battles, c.texts, fonts};
}

bool update_club_window(ClubContext& c, const ClubFrame& frame, const ui::FrameInput& in) {
    using namespace club_window_detail;
    ClubState& club = c.club;
    if (frame.buttons) frame.buttons->current = false;
    run_upkeep(c, frame, in);
    if (!club_surface_open(club)) return false;
    if (ui::button_pressed(in.left))
        club.press_start = {true, static_cast<float>(in.cursor[0]), static_cast<float>(in.cursor[1])};
    if (c.state.own_actor.dead != 0) {
        close_club_surfaces(c);
        return false;
    }
    const bool touch = c.state.settings.touch_layout;
    bool took = true;
    if (badge_chooser_open(club)) badge_chooser_input(c, in, frame.width, frame.height, touch);
    else if (club.current_question.variant != kQuestionNone) club_question_input(c, in, frame.width, frame.height, touch);
    else if (club.create_dialog_open) club_create_input(c, in, frame.width, frame.height, touch);
    else if (club.powers_dialog.open) club_powers_input(c, in, frame.width, frame.height, touch);
    else if (club.battle_application) club_battle_input(c, in, frame.width, frame.height, touch);
    else if (club.window_open) took = window_input(c, frame, in);
    else took = false;
    if (ui::button_released(in.left)) club.press_start = {};
    return took;
}

}  // namespace vanto::club
