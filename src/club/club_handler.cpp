#include "club/club_handler.hpp"

#include <algorithm>
#include <chrono>
#include <string_view>
#include <utility>
#include <variant>

#include <fmt/format.h>

#include "club/club_actions.hpp"
#include "club/club_results.hpp"
#include "game/game_state.hpp"
#include "net/join_wire.hpp"
#include "platform/log.hpp"
#include "rules/logic.hpp"

namespace vanto::club {

std::uint32_t own_character_id(const game::GameState& state) {
    return state.own_info ? state.own_info->character_id : state.own_id;
}

double club_clock_seconds(const game::GameState& state) {
    return std::chrono::duration<double>(state.clock->now().time_since_epoch()).count();
}

std::string game_text_reference(char lead, std::string_view key, std::initializer_list<std::string_view> args) {
    std::string out(1, lead);
    out += key;
    for (std::string_view a : args) {
        out += kTextReferenceSingle;
        out += a;
    }
    return out;
}

namespace club_handler_detail {

namespace ce = net::club_event;

const rules::GameConstants& constants_of(const game::GameState& state) {
    static const rules::GameConstants kNone{};
    return state.logic ? state.logic->constants : kNone;
}

std::string decimal(std::uint64_t v) { return fmt::format("{}", v); }

// A counter of a battle entry stops at its top rather than wrapping.
void raise(std::uint16_t& counter) {
    if (counter != kBattleCounterMax) ++counter;
}
void raise(std::uint32_t& counter) {
    if (counter != 0xFFFFFFFFu) ++counter;
}

// The club ended for this character: the club is gone, or it left.
void end_club(game::GameState& state, ClubState& club, bool gone) {
    reset_club_info(club.info);
    club.nickname.clear();
    club.window_open = false;
    if (gone) club.notice_editing = false;
    state.club = game::ClubPart{};
}

bool is_blank(std::string_view s) { return trim_club_text(s).empty(); }

struct Apply {
    game::GameState& state;
    ClubState& club;
    const rules::GameConstants& constants;

    ClubInfo& info() { return club.info; }
    void mark(std::uint32_t club_id, std::uint32_t version) {
        find_or_request_club_mark(club.badge_cache, club.badge_requests, club_id, version, club_clock_seconds(state));
    }
    void result(ClubResult kind, std::uint32_t code, const ClubResultFacts& facts = ClubResultFacts()) {
        push_club_result(club, constants, kind, code, facts);
    }
    static ClubResultFacts named(std::string_view name) {
        ClubResultFacts f;
        f.name = name;
        return f;
    }
    static ClubResultFacts valued(std::uint32_t value, std::int64_t time) {
        ClubResultFacts f;
        f.value = value;
        f.time = time;
        return f;
    }
    static ClubResultFacts alliance_form(bool alliance) {
        ClubResultFacts f;
        f.alliance = alliance;
        return f;
    }
    void question(std::uint32_t code, std::uint32_t target, std::string text) {
        push_club_question(club, ClubQuestion{kQuestionYesNo, code, target, std::move(text)});
    }
    // Another player in view; none when the field id names no one.
    PlayerClubMarks* player(std::uint32_t field_id) {
        if (!state.player_map.contains(field_id)) return nullptr;
        return &club.players[field_id];
    }

    // -- Club data ------------------------------------------------------------------
    void operator()(ce::ClubData& e) {
        ClubInfo& i = info();
        if (e.club_id != i.club_id) {
            i.members.clear();
            i.alliance_clubs.clear();
            i.battles.clear();
        }
        i.club_id = e.club_id;
        i.name = e.name;
        state.club.name = std::move(e.name);
        state.club.club_id = e.club_id;
        state.club.badge_version = e.badge_version;
        club.nickname = std::move(e.nickname);
        i.master_id = e.master_id;
        i.master_name = std::move(e.master_name);
        i.certifier_id = e.certifier_id;
        i.level = e.level;
        i.badge_version = e.badge_version;
        i.founded_at = e.founded_at;
        i.dissolution_at = e.dissolution_at;
        i.notice = std::move(e.notice);
        mark(e.club_id, e.badge_version);
    }
    void operator()(ce::ClubGone&) { end_club(state, club, true); }
    void operator()(ce::DissolutionTime& e) { info().dissolution_at = e.time; }
    void operator()(ce::LevelChanged& e) { info().level = e.level; }
    void operator()(ce::OwnBadge& e) {
        info().badge_version = e.badge_version;
        state.club.badge_version = e.badge_version;
        store_club_badge(club.badge_cache, info().club_id, e.badge_version, e.pixels, clubs_in_view());
    }
    void operator()(ce::OtherBadge& e) {
        store_club_badge(club.badge_cache, e.club_id, e.badge_version, e.pixels, clubs_in_view());
    }
    std::vector<std::uint32_t> clubs_in_view() const { return club::clubs_in_view(club); }
    void operator()(ce::NoticeText& e) {
        info().notice = std::move(e.notice);
        push_club_notice(club, "EMCLUB_NOTICE_FB_OK", {}, false);
        push_club_notice(club, "CLUB_NOTICE", {info().name, std::string()}, false);
        std::string_view rest = info().notice;
        while (true) {
            const std::size_t lf = rest.find('\n');
            const std::string_view line = rest.substr(0, lf);
            if (!is_blank(line)) push_club_notice(club, std::string(), {std::string(line)}, false);
            if (lf == std::string_view::npos) break;
            rest.remove_prefix(lf + 1);
        }
    }

    // -- Members ----------------------------------------------------------------------
    // A list the server names ever new entries of stops at its bound.
    template <class List>
    bool room(const List& list, std::uint32_t key, std::size_t bound, std::string_view what) {
        if (list.size() < bound || list.contains(key)) return true;
        if (!std::exchange(club.lists_overflow_warned, true))
            log::warn("VantoClient::club", "the club's {} hold {} entries: newer ones are not kept", what, bound);
        return false;
    }
    void operator()(ce::MemberList& e) {
        for (net::ClubMemberRecord& m : e.members)
            if (room(info().members, m.char_id, kMaxClubMembers, "members"))
                insert_club_member(info(), m.char_id, std::move(m.name), m.powers);
    }
    void operator()(ce::MemberStates& e) {
        for (const net::ClubMemberState& s : e.entries) {
            auto it = info().members.find(s.char_id);
            if (it == info().members.end()) continue;
            it->second.online = s.online;
            it->second.state_value = s.state_value;
            it->second.map_id = s.map_id;
        }
    }
    void operator()(ce::MemberPositions& e) {
        for (const net::ClubMemberPosition& p : e.entries) {
            auto it = info().members.find(p.char_id);
            if (it != info().members.end()) it->second.position = {p.x, p.z};
        }
    }
    void operator()(ce::MemberRenamed& e) {
        if (auto it = info().members.find(e.char_id); it != info().members.end()) it->second.name = e.name;
        if (info().club_id != 0 && e.char_id == info().master_id) info().master_name = std::move(e.name);
    }
    void operator()(ce::MemberRemoved& e) {
        if (e.club_id != info().club_id) return;
        info().members.erase(e.char_id);
        if (club.selected_member.set && club.selected_member.id == e.char_id) club.selected_member.set = 0;
    }
    void operator()(ce::SubMasterChanged& e) {
        if (auto it = info().members.find(e.char_id); it != info().members.end()) it->second.powers = e.powers;
        info().certifier_id = e.certifier_id;
    }
    void operator()(ce::MasterChanged& e) {
        auto it = info().members.find(e.char_id);
        if (it == info().members.end()) return;
        info().master_id = e.char_id;
        info().master_name = it->second.name;
        push_club_notice(club, "EMCLUB_AUTHORITY_CLT", {it->second.name}, false);
    }

    // -- Answers to the player's requests ------------------------------------------
    void operator()(ce::CreateResult& e) { result(ClubResult::create, e.code, named(e.club_name)); }
    void operator()(ce::JoinResult& e) { result(ClubResult::join, e.code, named(e.name)); }
    void operator()(ce::RankUpResult& e) { result(ClubResult::rank_up, e.code, valued(e.value, 0)); }
    void operator()(ce::ExpelResult& e) { result(ClubResult::expel, e.code); }
    void operator()(ce::NicknameResult& e) {
        result(ClubResult::nickname, e.code);
        if (e.code == 1) club.nickname = std::move(e.nickname);
    }
    void operator()(ce::DissolveResult& e) {
        result(ClubResult::dissolve, e.code);
        if (e.code == 1) info().dissolution_at = e.time;
        else if (e.code == 2) info().dissolution_at = kDissolutionCancelled;
    }
    void operator()(ce::SecedeResult& e) {
        if (e.code == 1) end_club(state, club, false);
        result(ClubResult::secede, e.code);
    }
    void operator()(ce::NoticeResult& e) { result(ClubResult::notice, e.code); }
    void operator()(ce::SubMasterResult& e) { result(ClubResult::sub_master, e.code); }
    void operator()(ce::AuthorityResult& e) {
        auto it = info().members.find(e.char_id);
        if (it == info().members.end()) return;
        ClubResultFacts f = named(it->second.name);
        f.own_club_name = info().name;
        f.time = e.time;
        result(ClubResult::authority, e.code, f);
    }
    void operator()(ce::AllianceRequestResult& e) { result(ClubResult::alliance_request, e.code, valued(0, e.time)); }
    void operator()(ce::AllianceExpelResult& e) { result(ClubResult::alliance_expel, e.code); }
    void operator()(ce::AllianceSecedeResult& e) { result(ClubResult::alliance_secede, e.code); }
    void operator()(ce::AllianceDissolveResult& e) { result(ClubResult::alliance_dissolve, e.code); }
    void operator()(ce::BattleRequestResult& e) {
        result(ClubResult::battle_request, e.code, alliance_form(e.alliance));
    }
    void operator()(ce::ArmisticeResult& e) { result(ClubResult::armistice, e.code, alliance_form(e.alliance)); }
    void operator()(ce::SubmissionResult& e) { result(ClubResult::submission, e.code, alliance_form(e.alliance)); }

    // -- Questions the server asks --------------------------------------------------
    void operator()(ce::JoinAsk& e) {
        question(12, e.inviter_id,
                 game_text_reference(kTextReferenceSingle, "CLUB_JOIN_ASK", {e.club_name, e.inviter_name}));
    }
    void operator()(ce::AllianceAsk& e) {
        question(13, e.asker_id, game_text_reference(kTextReferenceSingle, "UNION_JOIN_ASK", {e.club_name}));
    }
    void operator()(ce::AuthorityAsk&) {
        question(14, 0, game_text_reference(kTextReferenceSingle, "CLUB_AUTHORITY_MEMBER_ASK", {info().name}));
    }
    void operator()(ce::BattleAsk& e) {
        const std::string hours = decimal(e.minutes / 60);
        const std::string minutes = decimal(e.minutes % 60);
        question(15 | (e.alliance ? kQuestionAllianceBit : 0), e.asker_id,
                 game_text_reference(kTextReferenceLines, e.alliance ? "ALLIANCE_BATTLE_ASK" : "CLUB_BATTLE_ASK",
                                     {e.club_name, hours, minutes}));
    }
    void operator()(ce::ArmisticeAsk& e) {
        auto it = info().battles.find(e.club_id);
        if (it == info().battles.end()) return;
        question(16 | (e.alliance ? kQuestionAllianceBit : 0), e.club_id,
                 game_text_reference(kTextReferenceLines,
                                     e.alliance ? "ALLIANCE_BATTLE_ARMISTICE_ASK" : "CLUB_BATTLE_ARMISTICE_ASK",
                                     {it->second.opponent_name}));
    }

    // -- Alliances --------------------------------------------------------------------
    void operator()(ce::AllianceAdded& e) {
        info().alliance_id = e.chief_id;
        for (const auto& [id, name] : {std::pair{e.chief_id, &e.chief_name}, std::pair{e.club_id, &e.club_name}})
            if (room(info().alliance_clubs, id, kMaxAllianceClubs, "allied clubs"))
                info().alliance_clubs.insert_or_assign(id, *name);
        info().alliance_battle_record = e.record;
        push_club_notice(club, "ALLIANCE_ADD", {std::move(e.chief_name), std::move(e.club_name)}, false);
    }
    void operator()(ce::AllianceRemoved& e) {
        if (e.club_id == info().club_id) {
            info().alliance_id = 0;
            info().alliance_clubs.clear();
        } else {
            info().alliance_clubs.erase(e.club_id);
        }
        push_club_notice(club, "ALLIANCE_DEL", {std::move(e.club_name)}, false);
    }
    void operator()(ce::AllianceDissolved& e) {
        info().alliance_id = 0;
        info().alliance_clubs.clear();
        push_club_notice(club, "ALLIANCE_DIS", {std::move(e.chief_name)}, false);
    }

    // -- Battles ----------------------------------------------------------------------
    void operator()(ce::BattleStartNotice& e) {
        if (e.minutes != 0) push_club_notice(club, "CLUB_BATTLE_MIN_START", {std::move(e.club_name), decimal(e.minutes)}, false);
        else push_club_notice(club, "CLUB_BATTLE_START", {std::move(e.club_name)}, false);
    }
    void operator()(ce::BattleEndNotice& e) {
        push_club_notice(club, "CLUB_BATTLE_END", {std::move(e.first_club), std::move(e.second_club)}, false);
    }
    void operator()(ce::BattleReady& e) {
        push_club_notice(club, e.alliance ? "ALLIANCE_BATTLE_BEGIN_READY" : "CLUB_BATTLE_BEGIN_READY",
                         {info().name, std::move(e.club_name)}, false);
    }
    void operator()(ce::BattleBegin& e) {
        push_club_notice(club, e.alliance ? "ALLIANCE_BATTLE_BEGIN" : "CLUB_BATTLE_BEGIN", {info().name, e.club_name},
                         false);
        ClubBattle b;
        b.opponent_name = std::move(e.club_name);
        b.start_at = e.start_at;
        b.end_at = e.end_at;
        b.opponent_id = e.club_id;
        b.alliance = e.alliance;
        if (room(info().battles, e.club_id, kMaxClubBattles, "battles")) info().battles.insert_or_assign(e.club_id, std::move(b));
    }
    void operator()(ce::BattleScore& e) {
        auto it = info().battles.find(e.club_id);
        if (it == info().battles.end()) return;
        it->second.kills = e.kills;
        it->second.deaths = e.deaths;
    }
    void operator()(ce::BattleKill& e) {
        auto it = info().battles.find(e.club_id);
        if (it == info().battles.end()) return;
        ClubBattle& b = it->second;
        if (e.scored) {
            raise(b.kills);
            raise(b.kill_tally);
        } else {
            raise(b.deaths);
            raise(b.death_tally);
        }
    }
    void operator()(ce::BattleOver& e) {
        auto node = info().battles.extract(e.club_id);
        if (node.empty()) return;
        const ClubBattle& b = node.mapped();
        BattleRecord& record = b.alliance ? info().alliance_battle_record : info().battle_record;
        enum { wins, losses, draws };
        std::string key = b.alliance ? "ALLIANCE_BATTLE_OVER_" : "CLUB_BATTLE_OVER_";
        std::vector<std::string> args;
        switch (e.outcome) {
        case 0:
            key += "DRAW";
            raise(record[draws]);
            args = {info().name, b.opponent_name};
            break;
        case 1:
            key += "WIN";
            raise(record[wins]);
            args = {b.opponent_name, decimal(e.kills), decimal(e.deaths)};
            break;
        case 2:
            key += "LOSE";
            raise(record[losses]);
            args = {b.opponent_name, decimal(e.kills), decimal(e.deaths)};
            break;
        case 3:
            key += "ARMISTICE";
            raise(record[draws]);
            args = {b.opponent_name};
            break;
        case 4:
            key += "SUBMISSION";
            raise(record[losses]);
            args = {b.opponent_name};
            break;
        default:
            key += "TARSUBMISSION";
            raise(record[wins]);
            args = {b.opponent_name};
            break;
        }
        push_club_notice(club, std::move(key), std::move(args), false);
        if (club.selected_battle.set && club.selected_battle.id == e.club_id) club.selected_battle.set = 0;
    }

    // -- Other players in view --------------------------------------------------------
    void operator()(ce::PlayerClub& e) {
        if (PlayerClubMarks* p = player(e.field_id)) {
            p->club_id = e.club_id;
            p->badge_version = e.badge_version;
            p->nickname = std::move(e.nickname);
        }
        mark(e.club_id, e.badge_version);
    }
    void operator()(ce::PlayerBadgeVersion& e) {
        PlayerClubMarks* p = player(e.field_id);
        if (!p) return;
        p->badge_version = e.badge_version;
        mark(p->club_id, e.badge_version);
    }
    void operator()(ce::PlayerNickname& e) {
        if (PlayerClubMarks* p = player(e.field_id)) p->nickname = std::move(e.nickname);
    }
    void operator()(ce::PlayerLeftClub& e) {
        if (!state.player_map.contains(e.field_id)) return;
        // Keeps the master id, as the player's record does.
        auto it = club.players.find(e.field_id);
        if (it == club.players.end()) return;
        it->second.club_id = 0;
        it->second.badge_version = 0;
        it->second.nickname.clear();
    }
    void operator()(ce::PlayerClubMaster& e) {
        if (PlayerClubMarks* p = player(e.field_id)) p->master_id = e.master_id;
    }
};

}  // namespace club_handler_detail

void handle_club_battle_messages(game::GameState& state, ClubState& club, net::ClubEvent event) {
    club_handler_detail::Apply apply{state, club, club_handler_detail::constants_of(state)};
    std::visit(apply, event.body);
}

}  // namespace vanto::club
