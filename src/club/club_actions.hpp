#pragma once
// What the club window's buttons do, the questions they put up first, and the
// four dialogs (question, create club, sub-master powers, battle
// application) with the text rules they share. The powers and master tests
// here only decide what the window offers; the server decides.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "club/club_buttons.hpp"
#include "club/club_state.hpp"

namespace vanto::data {
struct GameTextTable;
}
namespace vanto::game {
struct GameState;
}
namespace vanto::net {
struct NetSession;
}
namespace vanto::ui {
struct EditState;
struct FrameInput;
}

namespace vanto::club {

// The question codes the window makes (the low byte is the action).
enum QuestionCode : std::uint32_t {
    kAskKickMember = 0,
    kAskLeaveClub = 1,
    kAskHandOver = 2,
    kAskDissolve = 3,
    kAskCancelDissolve = 4,
    kAskExpelAllianceClub = 5,
    kAskLeaveAlliance = 6,
    kAskDisbandAlliance = 7,
    kAskArmistice = 8,
    kAskSubmission = 9,
};
// The text questions share the code space with their own meaning.
inline constexpr std::uint32_t kAskNickname = 0;
inline constexpr std::uint32_t kAskBadgePath = 1;
inline constexpr std::uint32_t kAskCommission = 2;

// Characters a text field takes, by the text question's code, and the club name's.
std::size_t question_input_limit(std::uint32_t code);
inline constexpr std::size_t kClubNameLimit = 10;
inline constexpr std::size_t kNoticeLines = 10;
inline constexpr std::size_t kNoticeLineChars = 40;

// Everything a club action reaches for one frame.
struct ClubContext {
    game::GameState& state;
    ClubState& club;
    net::NetSession& session;
    ui::EditState& edit;
    const data::GameTextTable* texts = nullptr;
    std::uint32_t own_char_id = 0;
};

void handle_club_button(ClubContext& c, ClubButton button);

// The shared text entry goes to a club field with `text`, the chat line giving it up first.
void start_club_text_edit(ClubContext& c, std::uint8_t field, std::string_view text);
// The club field lets go of the text entry (emptied).
void end_club_text_edit(ClubContext& c);
void end_notice_editing(ClubContext& c);
// Closes the window as its close button and the toggle do.
void close_club_window(ClubContext& c);

// A click: the release this frame inside the rect, the press too when one was recorded.
bool club_clicked(const ClubState& club, const ui::FrameInput& in, const ui::UiRect& rect);

// The dialogs' input; each takes the frame's input.
void club_question_input(ClubContext& c, const ui::FrameInput& in, std::uint32_t w, std::uint32_t h, bool touch);
void club_create_input(ClubContext& c, const ui::FrameInput& in, std::uint32_t w, std::uint32_t h, bool touch);
void club_powers_input(ClubContext& c, const ui::FrameInput& in, std::uint32_t w, std::uint32_t h, bool touch);
void club_battle_input(ClubContext& c, const ui::FrameInput& in, std::uint32_t w, std::uint32_t h, bool touch);

// The club manager NPC's dialogs: the create-club name (focused in the next
// frame) and the commission rate question for the region the NPC keeps.
void open_club_create_dialog(ClubState& club, std::uint32_t npc_id);
void open_commission_dialog(ClubState& club, std::uint32_t npc_id);

// Opens the battle application against a player's club at the data's least length.
void open_club_battle_application(ClubContext& c, std::uint32_t player, std::string opponent, bool alliance);
// The battle length after a step, kept within the data's bounds (the least
// one when the data has them the wrong way round).
std::int32_t clamp_battle_minutes(std::int64_t minutes, std::uint32_t least, std::uint32_t most);

// Any of "~!@#$%^&*+|:?><,.;[]{}()", LF, tab, CR, backslash, apostrophe or
// double quote; a space is allowed.
bool has_forbidden_name_char(std::string_view text);
// At most 10 lines of at most 40 characters each.
std::string limit_notice_text(std::string_view text);
void insert_line_feed(std::vector<char32_t>& chars, std::size_t index);
// Without white space at either end: every Unicode blank, U+3000 included,
// as the game-text lookups trim.
std::string_view trim_club_text(std::string_view s);

}  // namespace vanto::club
