#pragma once
// Builders of the server's club messages, written from their layouts in
// docs/protocol.md "Clubs" alone (never through the client's readers), for
// the loopback peer and the club tests.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "support/loopback_peer.hpp"

namespace vanto::test::club {

struct PeerClubMember {
    std::uint32_t char_id = 0;
    std::uint32_t powers = 0;
    std::string_view name;
};
struct PeerMemberState {
    std::uint32_t char_id = 0;
    bool online = false;
    std::uint32_t state_value = 0;
    std::uint32_t map_id = 0;
};
struct PeerMemberPlace {
    std::uint32_t char_id = 0;
    float x = 0;
    float z = 0;
};

// 3624, with the notice after the fixed fields (none: 143 bytes).
PeerBytes club_data(std::uint32_t club_id, std::string_view name, std::string_view nickname, std::uint32_t master_id,
                    std::string_view master_name, std::uint32_t level, std::uint32_t badge_version,
                    std::int64_t founded_at, std::string_view notice = {});
PeerBytes club_gone();                                           // 3621
PeerBytes member_list(const std::vector<PeerClubMember>& members);  // 3626
PeerBytes member_states(const std::vector<PeerMemberState>& states);  // 3659
PeerBytes member_places(const std::vector<PeerMemberPlace>& places);  // 3660
PeerBytes member_removed(std::uint32_t club_id, std::uint32_t char_id);  // 3655
PeerBytes level_changed(std::uint32_t level);  // 3645
// 3636 and 3633 (result 1) with every pixel `argb`.
PeerBytes own_badge(std::uint32_t badge_version, std::uint32_t argb);
PeerBytes other_badge(std::uint32_t club_id, std::uint32_t badge_version, std::uint32_t argb);
PeerBytes alliance_added(std::uint32_t chief_id, std::uint32_t club_id, std::string_view chief_name,
                         std::string_view club_name, std::array<std::uint32_t, 3> record);  // 3730
PeerBytes battle_begin(std::uint32_t club_id, std::string_view name, std::int64_t start, std::int64_t end,
                       bool alliance);                                                         // 3747
PeerBytes battle_score(std::uint32_t club_id, std::uint16_t kills, std::uint16_t deaths);  // 3758
PeerBytes battle_kill(std::uint32_t club_id, bool scored);                                  // 3759
PeerBytes battle_over(std::uint32_t outcome, std::uint32_t club_id, std::uint16_t kills, std::uint16_t deaths);  // 3749
PeerBytes notice_text(std::string_view notice);                                                 // 3716
PeerBytes join_ask(std::uint32_t inviter_id, std::string_view club_name, std::string_view inviter);  // 3648
PeerBytes battle_ask(bool alliance, std::uint32_t asker_id, std::string_view club_name, std::uint32_t minutes);
PeerBytes player_club(std::uint32_t field_id, std::uint32_t club_id, std::uint32_t badge_version,
                      std::string_view nickname);  // 3627
PeerBytes player_club_master(std::uint32_t field_id, std::uint32_t master_id);  // 4474
// A message of one u32 result code at +8 (the result answers).
PeerBytes coded(std::uint32_t type, std::uint32_t code);

}  // namespace vanto::test::club
