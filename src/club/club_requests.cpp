#include "club/club_requests.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "club/club_actions.hpp"
#include "club/club_handler.hpp"
#include "game/game_state.hpp"
#include "game/hostility_facts.hpp"
#include "game/party_view.hpp"
#include "net/club_wire.hpp"
#include "net/session.hpp"
#include "rules/logic.hpp"

namespace vanto::club {

namespace club_requests_detail {

using namespace net::club_msg;

const rules::GameConstants& constants_of(const game::GameState& state) {
    static const rules::GameConstants kNone{};
    return state.logic ? state.logic->constants : kNone;
}

std::string decimal(std::uint64_t v) { return fmt::format("{}", v); }

void refuse(ClubState& club, std::string key, std::vector<std::string> args = {}) {
    push_club_notice(club, std::move(key), std::move(args), true);
}

// The larger of the two level values the state keeps.
std::uint32_t own_level(const game::GameState& state) {
    return std::max(state.player_state.level, state.own_actor.level);
}

bool in_battle(const ClubInfo& info) { return !info.battles.empty(); }

// A rank of the table, none where the data defines fewer ranks than its count says.
const rules::ClubRank* club_rank(const rules::GameConstants& c, std::uint64_t rank) {
    if (rank >= c.club_rank_count || rank >= c.club_ranks.size()) return nullptr;
    return &c.club_ranks[rank];
}

// Another player in view as the club checks see him.
struct Target {
    std::uint32_t char_id = 0;
    std::uint32_t club_id = 0;
    std::uint32_t alliance_id = 0;
    std::uint32_t master_id = 0;
    bool is_club_master() const { return club_id != 0 && master_id == char_id; }
};

std::optional<Target> find_target(const game::GameState& state, const ClubState& club, std::uint32_t field_id) {
    if (!state.player_map.contains(field_id)) return std::nullopt;
    Target t;
    if (const auto standing = game::player_standing(state, field_id)) {
        t.char_id = standing->character_number;
        t.club_id = standing->club_id;
        t.alliance_id = standing->alliance_id;
        t.master_id = standing->club_master;
    }
    if (auto it = club.players.find(field_id); it != club.players.end()) {
        t.club_id = it->second.club_id;
        if (it->second.master_id != 0) t.master_id = it->second.master_id;
    }
    return t;
}

void send_u32(net::NetSession& s, std::uint32_t offset, std::uint32_t value, bool field = false) {
    std::array<std::uint8_t, 4> body{};
    for (std::size_t i = 0; i < 4; ++i) body[i] = static_cast<std::uint8_t>(value >> (8 * i));
    net::send_club_message(s, offset, body, field);
}

void send_answer(net::NetSession& s, std::uint32_t offset, std::uint32_t target, std::uint8_t answer, bool field = false) {
    std::array<std::uint8_t, 5> body{};
    for (std::size_t i = 0; i < 4; ++i) body[i] = static_cast<std::uint8_t>(target >> (8 * i));
    body[4] = answer;
    net::send_club_message(s, offset, body, field);
}

std::string_view trim(std::string_view s) {
    constexpr std::string_view kSpace = " \t\r\n\v\f";
    const std::size_t first = s.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(kSpace) - first + 1);
}

}  // namespace club_requests_detail

bool has_forbidden_club_name_char(std::string_view text) {
    // A club name is a name without spaces.
    return has_forbidden_name_char(text) || text.find(' ') != std::string_view::npos;
}

void request_club_create(game::GameState& state, ClubState& club, net::NetSession& session, std::uint32_t npc_id,
                         std::string_view name) {
    using namespace club_requests_detail;
    const rules::GameConstants& c = constants_of(state);
    if (club.info.club_id != 0) return refuse(club, "EMCLUB_NEW_FB_ALREADY");
    const game::PartyView* party = state.services.find<game::PartyView>();
    if (!party || !party->in_party() || party->member_count() == 0 || party->leader_id() != state.own_id)
        return refuse(club, "EMCLUB_NEW_FB_NOTMASTER");
    if (party->member_count() < c.club_partynum) return refuse(club, "EMCLUB_NEW_FB_NOTMEMBER", {decimal(c.club_partynum)});
    const std::string_view trimmed = trim(name);
    if (trimmed.empty()) return refuse(club, "EMCLUB_NEW_FB_FAIL");
    // Without a first rank the data gives nothing to check against.
    const rules::ClubRank* first = club_rank(c, 0);
    if (!first) return refuse(club, "EMCLUB_NEW_FB_FAIL");
    if (own_level(state) < first->master_level)
        return refuse(club, "EMCLUB_NEW_FB_MASTER_LVL", {decimal(first->master_level)});
    if (state.inventory.money < first->money) return refuse(club, "EMCLUB_NEW_FB_NOTMONEY", {decimal(first->money)});
    if (has_forbidden_club_name_char(trimmed)) return refuse(club, "EMCLUB_NEW_FB_BADNAME", {std::string(trimmed)});
    std::array<std::uint8_t, 4 + kNameField> body{};
    for (std::size_t i = 0; i < 4; ++i) body[i] = static_cast<std::uint8_t>(npc_id >> (8 * i));
    const auto field = net::club_name_field(trimmed);
    std::copy(field.begin(), field.end(), body.begin() + 4);
    net::send_club_message(session, kCreate, body, true);
}

void request_club_rank_up(game::GameState& state, ClubState& club, net::NetSession& session, std::uint32_t npc_id) {
    using namespace club_requests_detail;
    const rules::GameConstants& c = constants_of(state);
    if (!is_club_master(club.info, own_character_id(state))) return refuse(club, "EMCLUB_RANK_FB_FAIL");
    const rules::ClubRank* next = club_rank(c, std::uint64_t{club.info.level} + 1);
    if (!next) return refuse(club, "EMCLUB_RANK_FB_MAX");
    if (own_level(state) < next->master_level)
        return refuse(club, "EMCLUB_RANK_FB_MASTER_LVL", {decimal(next->master_level)});
    if (state.inventory.money < next->money) return refuse(club, "EMCLUB_RANK_FB_NOTMONEY", {decimal(next->money)});
    net::send_club_rank_up(session, npc_id);
}

void request_club_battle(game::GameState& state, ClubState& club, net::NetSession& session,
                         std::uint32_t target_field_id, std::int32_t minutes, bool alliance) {
    using namespace club_requests_detail;
    const rules::GameConstants& c = constants_of(state);
    const ClubInfo& info = club.info;
    const std::string prefix = alliance ? "EMALLIANCE_BATTLE_REQ_FB_" : "EMCLUB_BATTLE_REQ_FB_";
    auto no = [&](std::string_view suffix, std::vector<std::string> args = {}) {
        refuse(club, prefix + std::string(suffix), std::move(args));
    };
    if (alliance ? !c.club_battle_alliance : !c.club_battle) return no("FAIL");
    const std::optional<Target> target = find_target(state, club, target_field_id);
    if (!target) return no("FAIL");
    if (state.in_duel) return no("CONFT");
    if (!is_club_master(info, own_character_id(state)) || (alliance && !is_alliance_chief(info))) return no("NOTMASTER");
    if (!target->is_club_master() || (alliance && target->alliance_id != target->club_id)) return no("TARNOTMASTER");
    if (is_own_or_allied_club(info, target->club_id)) return no("ALLIANCE");
    if (dissolution_scheduled(info)) return no("DISSOLUTION");
    if (info.battles.contains(target->club_id)) return no("ALREADY");
    if (target->alliance_id != 0 && info.battles.contains(target->alliance_id)) return no("ALREADY2");
    // Compared as unsigned: a negative length is above every maximum.
    const auto length = static_cast<std::uint32_t>(minutes);
    if (length < c.club_battle_time_min)
        return no("TIMEMIN", {decimal(c.club_battle_time_min / 60), decimal(c.club_battle_time_min % 60)});
    if (length > c.club_battle_time_max)
        return no("TIMEMAX", {decimal(c.club_battle_time_max / 60), decimal(c.club_battle_time_max % 60)});
    std::array<std::uint8_t, 8> body{};
    for (std::size_t i = 0; i < 4; ++i) {
        body[i] = static_cast<std::uint8_t>(target->char_id >> (8 * i));
        body[4 + i] = static_cast<std::uint8_t>(length >> (8 * i));
    }
    net::send_club_message(session, alliance ? kAllianceBattleApply : kBattleApply, body, false);
}

void perform_club_action(game::GameState& state, ClubState& club, net::NetSession& session, std::uint64_t code,
                         std::uint8_t answer) {
    using namespace club_requests_detail;
    const auto action = static_cast<std::uint8_t>(code & 0xFF);
    const bool alliance = (code & kQuestionAllianceBit) != 0;
    const auto target = static_cast<std::uint32_t>(code >> 32);
    const ClubInfo& info = club.info;
    const std::uint32_t own = own_character_id(state);
    const bool master = is_club_master(info, own);
    if (action <= kActionAllianceInvite && answer == 0) return;
    switch (action) {
    case kActionLeave:
        if (info.club_id != 0 && !master) net::send_club_leave(session);
        return;
    case kActionHandOver: {
        if (!master || target == info.master_id) return;
        auto it = info.members.find(target);
        if (it == info.members.end()) return;
        if (!it->second.online) return refuse(club, "EMCLUB_AUTHORITY_REQ_FB_NOONLINE");
        if (info.alliance_id != 0) return refuse(club, "EMCLUB_AUTHORITY_REQ_FB_ALLIANCE");
        if (in_battle(info)) return refuse(club, "EMCLUB_AUTHORITY_REQ_FB_CLUBBATTLE");
        if (state.in_duel) return refuse(club, "EMCLUB_AUTHORITY_REQ_FB_CONFING");
        return send_u32(session, kAuthority, target);
    }
    case kActionDissolve:
        if (!master) return;
        if (info.alliance_id != 0) return refuse(club, "EMCLUB_DIS_FB_ALLIANCE");
        if (in_battle(info)) return refuse(club, "EMCLUB_DIS_FB_CLUBBATTLE");
        return net::send_club_message(session, kDissolve, std::array<std::uint8_t, 1>{0}, false);
    case kActionCancelDissolve:
        if (master) net::send_club_message(session, kDissolve, std::array<std::uint8_t, 1>{1}, false);
        return;
    case kActionAllianceExpel:
        if (!master) return refuse(club, "EMCLUB_ALLIANCE_DEL_FB_NOTMASTER");
        if (!is_alliance_chief(info)) return refuse(club, "EMCLUB_ALLIANCE_DEL_FB_NOTCHIEF");
        if (in_battle(info)) return refuse(club, "EMCLUB_ALLIANCE_DEL_FB_BATTLE");
        return send_u32(session, kAllianceExpel, target);
    case kActionAllianceLeave:
        if (!master) return refuse(club, "EMCLUB_ALLIANCE_SEC_FB_NOTMASTER");
        if (info.alliance_id == 0) return refuse(club, "EMCLUB_ALLIANCE_SEC_FB_ALLIANCE");
        if (is_alliance_chief(info)) return refuse(club, "EMCLUB_ALLIANCE_SEC_FB_FAIL");
        if (in_battle(info)) return refuse(club, "EMCLUB_ALLIANCE_SEC_FB_BATTLE");
        return net::send_club_message(session, kAllianceLeave, {}, false);
    case kActionAllianceDisband:
        if (!master) return refuse(club, "EMCLUB_ALLIANCE_DIS_FB_NOTMASTER");
        if (!is_alliance_chief(info)) return refuse(club, "EMCLUB_ALLIANCE_DIS_FB_NOTCHIEF");
        if (in_battle(info)) return refuse(club, "EMCLUB_ALLIANCE_DIS_FB_BATTLE");
        return net::send_club_message(session, kAllianceDisband, {}, false);
    case kActionArmistice:
    case kActionSurrender: {
        if (!master || !info.battles.contains(target)) return;
        const std::uint32_t offset = action == kActionArmistice ? (alliance ? kAllianceArmistice : kArmistice)
                                                                : (alliance ? kAllianceSurrender : kSurrender);
        return send_u32(session, offset, target);
    }
    case kActionInvite:
        if (info.club_id == 0 || !has_club_power(info, own, kPowerRecruit)) return;
        if (in_battle(info)) return refuse(club, "EMCLUB_MEMBER_REQ_FB_CLUBBATTLE");
        return net::send_club_invite(session, target);
    case kActionAllianceInvite: {
        const std::optional<Target> t = find_target(state, club, target);
        if (!t) return refuse(club, "EMCLUB_ALLIANCE_REQ_FB_FAIL");
        if (!(t->master_id == t->char_id))
            return refuse(club, master ? "EMCLUB_ALLIANCE_REQ_FB_TARNOTMASTER" : "EMCLUB_ALLIANCE_REQ_FB_NOTMASTER");
        if (!master) return refuse(club, "EMCLUB_ALLIANCE_REQ_FB_NOTMASTER");
        if (t->club_id == 0) return refuse(club, "EMCLUB_ALLIANCE_REQ_FB_TARNOTMASTER");
        if (info.alliance_id != 0 && !is_alliance_chief(info)) return refuse(club, "EMCLUB_ALLIANCE_REQ_FB_NOTCHIEF");
        if (dissolution_scheduled(info)) return refuse(club, "EMCLUB_ALLIANCE_REQ_FB_DISSOLUTION");
        if (in_battle(info)) return refuse(club, "EMCLUB_ALLIANCE_REQ_FB_CLUBBATTLE");
        return send_u32(session, kAllianceInvite, t->char_id);
    }
    case kActionAnswerJoin: return send_answer(session, kJoinAnswer, target, answer, true);
    case kActionAnswerAlliance: return send_answer(session, kAllianceAnswer, target, answer);
    case kActionAnswerMastership: return net::send_club_authority_answer(session, answer);
    case kActionAnswerBattle:
        return send_answer(session, alliance ? kAllianceBattleAnswer : kBattleAnswer, target, answer);
    case kActionAnswerArmistice:
        return send_answer(session, alliance ? kAllianceArmisticeAnswer : kArmisticeAnswer, target, answer);
    default:  // expel, and every action above 16
        if (!has_club_power(info, own, kPowerExpel) || target == info.master_id) return;
        return send_u32(session, kExpel, target);
    }
}

void send_club_window_subscription(game::GameState& state, ClubState& club, net::NetSession& session, bool open) {
    using namespace club_requests_detail;
    if (!open && (club.window_open || state.minimap.open)) return;
    club.subscribed = open;
    const std::array<std::uint8_t, 5> body{1, 0, 0, 0, static_cast<std::uint8_t>(open ? 1 : 0)};
    net::send_club_message(session, kWindow, body, false);
}

void upload_club_badge(net::NetSession& session, std::span<const std::uint32_t> pixels) {
    using namespace club_requests_detail;
    if (pixels.size() != kBadgePixels) return;
    std::array<std::uint8_t, kBadgeBytes> body{};
    for (std::size_t p = 0; p < kBadgePixels; ++p)
        for (std::size_t i = 0; i < 4; ++i) body[p * 4 + i] = static_cast<std::uint8_t>(pixels[p] >> (8 * i));
    net::send_club_message(session, kBadgeUpload, body, false);
}

}  // namespace vanto::club
