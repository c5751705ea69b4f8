#include "club/club_state.hpp"

#include <algorithm>
#include <utility>

#include "platform/log.hpp"

namespace vanto::club {

void reset_club_info(ClubInfo& info) { info = ClubInfo{}; }

void push_club_notice(ClubState& club, std::string key, std::vector<std::string> args, bool alert) {
    club.notices.push_back(ClubNotice{std::move(args), std::move(key), 0, alert});
}

void push_club_question(ClubState& club, ClubQuestion question) {
    if (club.questions.size() >= kMaxClubQuestions) {
        if (!std::exchange(club.questions_overflow_warned, true))
            log::warn("VantoClient::club", "{} club questions wait unanswered: the oldest are dropped",
                      club.questions.size());
        club.questions.erase(club.questions.begin(),
                             club.questions.begin() + static_cast<std::ptrdiff_t>(club.questions.size() -
                                                                                   kMaxClubQuestions + 1));
    }
    club.questions.push_back(std::move(question));
}

void push_secede_notice(ClubState& club, std::uint64_t index, std::vector<std::string> args) {
    club.notices.push_back(ClubNotice{std::move(args), "EMCLUB_MEMBER_SECEDE_FB_OK", index, false});
}

bool insert_club_member(ClubInfo& info, std::uint32_t char_id, std::string name, std::uint32_t powers) {
    if (info.members.size() >= kMaxClubMembers && !info.members.contains(char_id)) return false;
    ClubMember& m = info.members[char_id];
    m.char_id = char_id;
    m.name = std::move(name);
    m.powers = powers;
    return true;
}

bool is_own_or_allied_club(const ClubInfo& info, std::uint32_t club_id) {
    if (club_id == 0 || info.club_id == 0) return false;
    return club_id == info.club_id || info.alliance_clubs.contains(club_id);
}

bool is_club_master(const ClubInfo& info, std::uint32_t own_char_id) {
    return info.club_id != 0 && own_char_id == info.master_id;
}

bool is_alliance_chief(const ClubInfo& info) { return info.club_id != 0 && info.alliance_id == info.club_id; }

bool dissolution_scheduled(const ClubInfo& info) { return info.dissolution_at >= kDissolutionScheduled; }

bool has_club_power(const ClubInfo& info, std::uint32_t own_char_id, std::uint32_t power) {
    if (is_club_master(info, own_char_id)) return true;
    auto it = info.members.find(own_char_id);
    return it != info.members.end() && (it->second.powers & power) != 0;
}

std::vector<std::uint32_t> clubs_in_view(const ClubState& club) {
    std::vector<std::uint32_t> ids{club.info.club_id, club.war.region_owner_club_id};
    for (const auto& [id, name] : club.info.alliance_clubs) ids.push_back(id);
    for (const auto& [id, battle] : club.info.battles) ids.push_back(id);
    for (const auto& [field_id, marks] : club.players) ids.push_back(marks.club_id);
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

static bool club_in_view(const ClubState& club, std::uint32_t club_id) {
    if (club_id == club.info.club_id || club_id == club.war.region_owner_club_id) return true;
    if (club.info.alliance_clubs.contains(club_id) || club.info.battles.contains(club_id)) return true;
    return std::any_of(club.players.begin(), club.players.end(),
                       [&](const auto& player) { return player.second.club_id == club_id; });
}

void club_left_view(ClubState& club, std::uint32_t club_id) {
    if (club_id != 0 && !club_in_view(club, club_id)) forget_club_asks(club.badge_cache, club.badge_requests, club_id);
}

}  // namespace vanto::club
