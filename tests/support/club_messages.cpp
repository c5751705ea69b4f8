#include "support/club_messages.hpp"

namespace vanto::test::club {

namespace {
constexpr std::size_t kName = 33;

PeerMessage& name(PeerMessage& m, std::size_t at, std::string_view text) {
    return m.text(at, text.substr(0, kName - 1));
}
}  // namespace

PeerBytes club_data(std::uint32_t club_id, std::string_view club_name, std::string_view nickname,
                    std::uint32_t master_id, std::string_view master_name, std::uint32_t level,
                    std::uint32_t badge_version, std::int64_t founded_at, std::string_view notice) {
    PeerMessage m(3624, 143 + (notice.empty() ? 0 : notice.size() + 1));
    m.u32(8, club_id);
    name(m, 12, club_name);
    name(m, 45, nickname);
    m.u32(78, master_id);
    name(m, 82, master_name);
    m.u32(119, level).u32(123, badge_version).u64(127, static_cast<std::uint64_t>(founded_at));
    if (!notice.empty()) m.text(143, notice);
    return m;
}

PeerBytes club_gone() { return PeerMessage(3621, 8); }

PeerBytes member_list(const std::vector<PeerClubMember>& members) {
    PeerMessage m(3626, 12 + 41 * members.size());
    m.u32(8, static_cast<std::uint32_t>(members.size()));
    for (std::size_t i = 0; i < members.size(); ++i) {
        const std::size_t at = 12 + 41 * i;
        m.u32(at, members[i].char_id).u32(at + 4, members[i].powers);
        name(m, at + 8, members[i].name);
    }
    return m;
}

PeerBytes member_states(const std::vector<PeerMemberState>& states) {
    PeerMessage m(3659, 12 + 13 * states.size());
    m.u32(8, static_cast<std::uint32_t>(states.size()));
    for (std::size_t i = 0; i < states.size(); ++i) {
        const std::size_t at = 12 + 13 * i;
        m.u32(at, states[i].char_id).u8(at + 4, states[i].online ? 1 : 0).u32(at + 5, states[i].state_value);
        m.u32(at + 9, states[i].map_id);
    }
    return m;
}

PeerBytes member_places(const std::vector<PeerMemberPlace>& places) {
    PeerMessage m(3660, 12 + 12 * places.size());
    m.u32(8, static_cast<std::uint32_t>(places.size()));
    for (std::size_t i = 0; i < places.size(); ++i) {
        const std::size_t at = 12 + 12 * i;
        m.u32(at, places[i].char_id).f32(at + 4, places[i].x).f32(at + 8, places[i].z);
    }
    return m;
}

PeerBytes member_removed(std::uint32_t club_id, std::uint32_t char_id) {
    return PeerMessage(3655, 16).u32(8, club_id).u32(12, char_id);
}

PeerBytes level_changed(std::uint32_t level) { return PeerMessage(3645, 12).u32(8, level); }

PeerBytes own_badge(std::uint32_t badge_version, std::uint32_t argb) {
    PeerMessage m(3636, 716);
    m.u32(8, badge_version);
    for (std::size_t i = 0; i < 176; ++i) m.u32(12 + 4 * i, argb);
    return m;
}

PeerBytes other_badge(std::uint32_t club_id, std::uint32_t badge_version, std::uint32_t argb) {
    PeerMessage m(3633, 724);
    m.u32(8, 1).u32(12, club_id).u32(16, badge_version);
    for (std::size_t i = 0; i < 176; ++i) m.u32(20 + 4 * i, argb);
    return m;
}

PeerBytes alliance_added(std::uint32_t chief_id, std::uint32_t club_id, std::string_view chief_name,
                         std::string_view club_name, std::array<std::uint32_t, 3> record) {
    PeerMessage m(3730, 94);
    m.u32(8, chief_id).u32(12, club_id);
    name(m, 16, chief_name);
    name(m, 49, club_name);
    m.u32(82, record[0]).u32(86, record[1]).u32(90, record[2]);
    return m;
}

PeerBytes battle_begin(std::uint32_t club_id, std::string_view club_name, std::int64_t start, std::int64_t end,
                       bool alliance) {
    PeerMessage m(3747, 62);
    m.u32(8, club_id);
    name(m, 12, club_name);
    m.u64(45, static_cast<std::uint64_t>(start)).u64(53, static_cast<std::uint64_t>(end)).u8(61, alliance ? 1 : 0);
    return m;
}

PeerBytes battle_score(std::uint32_t club_id, std::uint16_t kills, std::uint16_t deaths) {
    return PeerMessage(3758, 16).u32(8, club_id).u16(12, kills).u16(14, deaths);
}

PeerBytes battle_kill(std::uint32_t club_id, bool scored) {
    return PeerMessage(3759, 16).u32(8, club_id).u32(12, scored ? 1 : 0);
}

PeerBytes battle_over(std::uint32_t outcome, std::uint32_t club_id, std::uint16_t kills, std::uint16_t deaths) {
    return PeerMessage(3749, 20).u32(8, outcome).u32(12, club_id).u16(16, kills).u16(18, deaths);
}

PeerBytes notice_text(std::string_view notice) {
    PeerMessage m(3716, 8 + notice.size() + 1);
    m.text(8, notice);
    return m;
}

PeerBytes join_ask(std::uint32_t inviter_id, std::string_view club_name, std::string_view inviter) {
    PeerMessage m(3648, 78);
    m.u32(8, inviter_id);
    name(m, 12, club_name);
    name(m, 45, inviter);
    return m;
}

PeerBytes battle_ask(bool alliance, std::uint32_t asker_id, std::string_view club_name, std::uint32_t minutes) {
    PeerMessage m(alliance ? 3763 : 3742, 49);
    m.u32(8, asker_id);
    name(m, 12, club_name);
    m.u32(45, minutes);
    return m;
}

PeerBytes player_club(std::uint32_t field_id, std::uint32_t club_id, std::uint32_t badge_version,
                      std::string_view nickname) {
    PeerMessage m(3627, 53);
    m.u32(8, field_id).u32(12, club_id).u32(16, badge_version);
    name(m, 20, nickname);
    return m;
}

PeerBytes player_club_master(std::uint32_t field_id, std::uint32_t master_id) {
    return PeerMessage(4474, 16).u32(8, field_id).u32(12, master_id);
}

PeerBytes coded(std::uint32_t type, std::uint32_t code) { return PeerMessage(type, 12).u32(8, code); }

}  // namespace vanto::test::club
