#pragma once
// Builders of the server's club war notices, written from their layouts in
// docs/protocol.md "Club war" alone (never through the client's readers), for
// the loopback peer and the club war tests.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "support/loopback_peer.hpp"

namespace vanto::test::club_war {

struct PeerCwEntry {
    std::int32_t slot = 0;
    std::uint32_t char_id = 0;
    std::uint16_t kills = 0;
    std::uint16_t deaths = 0;
    std::string_view name;
};
struct PeerCdmEntry {
    std::int32_t position = 0;
    std::uint16_t rank = 0;
    std::string_view name;
    std::uint16_t kills = 0;
    std::uint16_t deaths = 0;
};

PeerMessage cw_start(std::uint32_t minutes, std::string_view club = {});  // 3669, 12 bytes and the name at 12 when given
PeerMessage cw_end(std::string_view first = {}, std::string_view second = {});  // 3671: 8 bytes, 74 with the names
PeerMessage cw_seconds(std::uint32_t seconds);                             // 3667
PeerMessage cw_active(bool on);                                            // 3894
PeerMessage cdm_start(std::uint32_t value);                                // 4479
PeerMessage cdm_end();                                                     // 4481
PeerMessage cdm_seconds(std::uint32_t seconds);                            // 4476
PeerMessage cdm_active(bool on);                                           // 4482
PeerMessage cdm_kill(bool killed);                                         // 4484
PeerMessage own_cdm_row(std::uint16_t rank, std::uint16_t kills, std::uint16_t deaths, std::string_view name);  // 4485
PeerMessage cdm_rows(const std::vector<PeerCdmEntry>& entries);            // 4486
PeerMessage cw_ranking(std::uint32_t title_index, const std::vector<PeerCwEntry>& entries);  // 4800
PeerMessage own_cw_row(const PeerCwEntry& entry);                          // 4802
PeerMessage certify_progress(const std::array<std::string_view, 4>& names);  // 3673
PeerMessage certify_ended(std::uint32_t reason, const std::array<std::string_view, 4>& names);  // 3674
PeerMessage certify_result(std::uint32_t code);                            // 3672
PeerMessage commission_result(std::uint32_t code, float rate);             // 3683
PeerMessage club_certified(std::string_view club, std::string_view map);   // 4766
PeerMessage commission_changed(float rate);                                // 3685
PeerMessage rv_commission_changed(float rate);                             // 3701
// 1119 of kind 15: the region record with its four flags (club battle, b, death match, d).
PeerMessage war_region(std::uint32_t region_id, std::array<std::uint8_t, 4> flags, std::uint32_t owner_club,
                       std::uint32_t badge_version, float commission, std::string_view owner_name);

}  // namespace vanto::test::club_war
