#pragma once
// The own club as the server describes it, the queues through which the club
// code talks to the player (notices and questions), the badge cache and the
// window flags the club window reads. It lives as long as the game stage and
// is only ever reset in parts. Main thread only.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "club/war_state.hpp"
#include "club/badge_cache.hpp"
#include "club/badge_chooser.hpp"
#include "game/keyed_hash.hpp"

namespace vanto::club {

// Power bits the master gives a member.
inline constexpr std::uint32_t kPowerRecruit = 1;
inline constexpr std::uint32_t kPowerExpel = 2;
inline constexpr std::uint32_t kPowerNotice = 4;
inline constexpr std::uint32_t kPowerCertify = 8;
inline constexpr std::uint32_t kPowerBadge = 16;
inline constexpr std::uint32_t kPowerBattle = 32;

// A dissolution time at or above this is scheduled; cancelling one stores kDissolutionCancelled.
inline constexpr std::int64_t kDissolutionScheduled = 31622400;
inline constexpr std::int64_t kDissolutionCancelled = 2678400;

// Counters of a battle entry stop here rather than wrap.
inline constexpr std::uint16_t kBattleCounterMax = 0xFFFF;

struct ClubMember {
    std::string name;
    std::array<float, 2> position{};  // x, z on its map
    std::uint32_t char_id = 0;
    std::uint32_t powers = 0;
    std::uint32_t state_value = 0;
    std::uint32_t map_id = 0;
    bool online = false;
};

struct ClubBattle {
    std::string opponent_name;
    std::int64_t start_at = 0;
    std::int64_t end_at = 0;
    std::uint32_t opponent_id = 0;
    std::uint16_t kills = 0;
    std::uint16_t deaths = 0;
    std::uint16_t kill_tally = 0;
    std::uint16_t death_tally = 0;
    bool alliance = false;
};

// Wins, losses, draws.
using BattleRecord = std::array<std::uint32_t, 3>;

struct ClubInfo {
    std::string name;
    std::string master_name;
    std::string notice;  // lines separated by LF
    std::int64_t founded_at = 0;
    std::int64_t dissolution_at = 0;
    std::map<std::uint32_t, ClubMember> members;
    std::map<std::uint32_t, std::string> alliance_clubs;  // the chief club included
    std::map<std::uint32_t, ClubBattle> battles;          // by opponent club id
    std::uint32_t club_id = 0;                            // 0: no club
    std::uint32_t master_id = 0;
    std::uint32_t certifier_id = 0;
    std::uint32_t level = 0;
    std::uint32_t badge_version = 0;
    std::uint32_t alliance_id = 0;  // the chief club's id, 0: no alliance
    BattleRecord battle_record{};
    BattleRecord alliance_battle_record{};
};

// A text for the player: the game text `key` at `index` with its arguments,
// or, with an empty key, the ready text in args[0].
struct ClubNotice {
    std::vector<std::string> args;
    std::string key;
    std::uint64_t index = 0;
    bool alert = false;
    friend bool operator==(const ClubNotice&, const ClubNotice&) = default;
};

inline constexpr std::uint32_t kQuestionYesNo = 0;
inline constexpr std::uint32_t kQuestionTextInput = 1;
inline constexpr std::uint32_t kQuestionNone = 2;
// Low byte of a question code: the action; this bit: the alliance form.
inline constexpr std::uint32_t kQuestionAllianceBit = 0x100;

// The questions kept waiting at most: a server that keeps asking (join,
// alliance, battle, ...) pushes the oldest out instead of growing the queue
// and the request box without bound.
inline constexpr std::size_t kMaxClubQuestions = 32;

// The club's lists as the server names their entries: at most this many
// members, allied clubs and clubs at war. A new entry past a bound is not
// kept (one warning a list per club state); an entry already kept still
// changes. Real clubs stay far below them.
inline constexpr std::size_t kMaxClubMembers = 1024;
inline constexpr std::size_t kMaxAllianceClubs = 256;
inline constexpr std::size_t kMaxClubBattles = 256;

struct ClubQuestion {
    std::uint32_t variant = kQuestionYesNo;
    std::uint32_t code = 0;
    std::uint32_t target_id = 0;
    std::string text;  // usually a game-text reference
    friend bool operator==(const ClubQuestion&, const ClubQuestion&) = default;
};

// The club of another player in view, as its records and the club messages give it.
struct PlayerClubMarks {
    std::uint32_t club_id = 0;
    std::uint32_t badge_version = 0;
    std::uint32_t master_id = 0;  // character id of that club's master
    std::string nickname;
};

struct Selection {
    std::uint32_t set = 0;
    std::uint32_t id = 0;
};

inline constexpr std::uint8_t kNoTextFocus = 0xFF;
inline constexpr std::uint8_t kFocusNotice = 0;
inline constexpr std::uint8_t kFocusClubName = 1;
inline constexpr std::uint8_t kFocusQuestion = 2;

// The club window's pages.
enum class ClubPage : std::uint8_t { notice = 0, members = 1, alliance = 2, hostile = 3 };

// A press, a drag or a click the window remembers between frames.
struct ClubPoint {
    bool set = false;
    float x = 0, y = 0;
};

struct ClubState {
    ClubInfo info;
    std::string nickname;
    std::vector<std::uint32_t> badge_requests;  // club ids, taken whole by the window's upkeep
    std::vector<ClubNotice> notices;
    std::vector<ClubQuestion> questions;
    BadgeCache badge_cache;
    // Other players in view by field id; a player's entry goes when it leaves.
    game::IdMap<PlayerClubMarks> players;
    Selection selected_member;
    Selection selected_alliance_club;
    Selection selected_battle;
    bool window_open = false;
    bool notice_editing = false;
    bool subscribed = false;
    std::uint8_t text_focus = kNoTextFocus;
    // The window's place and page; they outlive closing and reopening.
    ClubPage page = ClubPage::notice;
    bool window_moved = false;
    ClubPoint window_pos;
    float list_scroll = 0;
    float clock = 0;  // seconds, advanced every frame the window's upkeep runs
    // The pointer between frames: a drag of the title bar (grab offset), a
    // drag of the list (press y, scroll at the press), where the button went
    // down, and the last row clicked (id, clock at the click).
    ClubPoint window_drag;
    ClubPoint list_drag;
    ClubPoint press_start;
    Selection last_click;
    float last_click_at = 0;
    // The question on screen (variant kQuestionNone: none).
    ClubQuestion current_question{kQuestionNone, 0, 0, {}};
    // A field to focus at the start of the next frame, with its first text.
    std::uint8_t pending_focus = kNoTextFocus;
    std::optional<std::string> pending_text;
    bool create_dialog_open = false;
    std::uint32_t create_dialog_npc = 0;
    struct PowersDialog {
        bool open = false;
        std::uint32_t member = 0;
        std::uint32_t powers = 0;
    } powers_dialog;
    struct BattleApplication {
        std::string opponent;
        std::uint32_t player = 0;  // field id of the player whose menu opened it
        std::int32_t minutes = 0;
        bool alliance = false;
    };
    std::optional<BattleApplication> battle_application;
    bool battle_bounds_warned = false;  // the data's battle lengths were found the wrong way round
    bool questions_overflow_warned = false;  // a question was pushed out of the full queue
    bool lists_overflow_warned = false;      // an entry past a list's bound was not kept
    BadgeChooserState chooser;
    ClubWarState war;
};

void reset_club_info(ClubInfo& info);
void push_club_notice(ClubState& club, std::string key, std::vector<std::string> args, bool alert);
// Queues a question; a full queue (kMaxClubQuestions) first drops its oldest,
// with one warning per club state.
void push_club_question(ClubState& club, ClubQuestion question);
void push_secede_notice(ClubState& club, std::uint64_t index, std::vector<std::string> args);
// An existing member takes the name and powers and keeps the rest; a new
// one past kMaxClubMembers is not kept (false).
bool insert_club_member(ClubInfo& info, std::uint32_t char_id, std::string name, std::uint32_t powers);
bool is_own_or_allied_club(const ClubInfo& info, std::uint32_t club_id);
// The clubs whose badges are drawn now: the own record's clubs (own, allied,
// at war), the region's owner and the clubs of the players in view; ascending.
std::vector<std::uint32_t> clubs_in_view(const ClubState& club);
// A player's club went out of view with it (it left, changed club, or the
// map changed): the badge asks of that club are forgotten unless the club
// is still in view.
void club_left_view(ClubState& club, std::uint32_t club_id);
// Never with club id 0, whatever master_id still holds.
bool is_club_master(const ClubInfo& info, std::uint32_t own_char_id);
bool is_alliance_chief(const ClubInfo& info);
bool dissolution_scheduled(const ClubInfo& info);
// A member's power, or the master's (who holds every one).
bool has_club_power(const ClubInfo& info, std::uint32_t own_char_id, std::uint32_t power);

}  // namespace vanto::club
