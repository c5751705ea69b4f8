#pragma once
// The club war family: the server's notices of the club war and the club
// death match (their timers, rankings, the region certification and the
// region's commission) and the requests the client makes of them. Layouts
// are little-endian with offsets from the start of the message, header
// included; names are zero-padded fixed fields.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "net/event.hpp"
#include "net/wire.hpp"

namespace vanto::net {

class MessageRegistry;
struct NetSession;

namespace club_war_msg {
// Server notices.
inline constexpr std::uint32_t kCwSeconds = 3667;
inline constexpr std::uint32_t kCwStart = 3669;
inline constexpr std::uint32_t kCwEnd = 3671;
inline constexpr std::uint32_t kCertifyResult = 3672;
inline constexpr std::uint32_t kCertifyProgress = 3673;
inline constexpr std::uint32_t kCertifyEnded = 3674;
inline constexpr std::uint32_t kCommissionResult = 3683;
inline constexpr std::uint32_t kCommissionChanged = 3685;
inline constexpr std::uint32_t kRvCommissionChanged = 3701;
inline constexpr std::uint32_t kCwActive = 3894;
inline constexpr std::uint32_t kCdmSeconds = 4476;
inline constexpr std::uint32_t kCdmStart = 4479;
inline constexpr std::uint32_t kCdmEnd = 4481;
inline constexpr std::uint32_t kCdmActive = 4482;
inline constexpr std::uint32_t kCdmKill = 4484;
inline constexpr std::uint32_t kOwnCdmRow = 4485;
inline constexpr std::uint32_t kCdmRows = 4486;
inline constexpr std::uint32_t kClubCertified = 4766;
inline constexpr std::uint32_t kCwRanking = 4800;
inline constexpr std::uint32_t kOwnCwRow = 4802;
// Requests: 3672 doubles as the certify request.
inline constexpr std::uint32_t kCertifyRequest = 3672;
inline constexpr std::uint32_t kCommissionRequest = 3682;
inline constexpr std::uint32_t kCdmRankingRequest = 4487;
inline constexpr std::uint32_t kCwRankingRequest = 4799;
inline constexpr std::uint32_t kOwnCwRowRequest = 4801;

// Fixed name widths.
inline constexpr std::size_t kCdmNameWidth = 11;
inline constexpr std::size_t kClubNameWidth = 33;
// Ranking lists.
inline constexpr std::size_t kMaxRankEntries = 10;
inline constexpr std::size_t kCdmEntryAt = 10;
inline constexpr std::size_t kCdmEntrySize = 24;
inline constexpr std::size_t kCwEntryAt = 12;
inline constexpr std::size_t kCwEntrySize = 48;
// A 3671 this long also carries the club family's battle-end notice.
inline constexpr std::size_t kCwEndClubNoticeMin = 74;

// The least size of each notice type; shorter messages are no notice.
struct LeastSize {
    std::uint32_t type;
    std::size_t least;
};
inline constexpr std::array<LeastSize, 20> kLeastSizes{{
    {kCwStart, 12},          {kCwEnd, 8},           {kCwSeconds, 12},        {kCwActive, 9},
    {kCdmStart, 12},         {kCdmEnd, 8},          {kCdmSeconds, 12},       {kCdmActive, 9},
    {kCdmKill, 9},           {kOwnCdmRow, 14},      {kCdmRows, 10},          {kCwRanking, 12},
    {kOwnCwRow, 53},         {kCertifyProgress, 140}, {kCertifyEnded, 144},  {kCertifyResult, 12},
    {kCommissionResult, 16}, {kClubCertified, 74},  {kCommissionChanged, 12}, {kRvCommissionChanged, 12},
}};
}  // namespace club_war_msg

struct CwRankEntry {
    std::string name;
    std::int32_t slot = 0;  // 0-based rank; negative in an own row: no row
    std::uint32_t char_id = 0;
    std::uint16_t kills = 0;
    std::uint16_t deaths = 0;
    friend bool operator==(const CwRankEntry&, const CwRankEntry&) = default;
};
struct CdmRankEntry {
    std::string name;
    std::int32_t position = 0;
    std::uint16_t rank = 0;
    std::uint16_t kills = 0;
    std::uint16_t deaths = 0;
    friend bool operator==(const CdmRankEntry&, const CdmRankEntry&) = default;
};

namespace club_war_notice {
struct CwStart { std::uint32_t minutes = 0; };
struct CwEnd {};
struct CwSeconds { std::uint32_t seconds = 0; };
struct CwActive { bool on = false; };
struct CdmStart { std::uint32_t value = 0; };
struct CdmEnd {};
struct CdmSeconds { std::uint32_t seconds = 0; };
struct CdmActive { bool on = false; };
struct CdmKill { bool killed = false; };  // false: the own character died
struct OwnCdmRow { CdmRankEntry row; };
struct CdmRows { std::vector<CdmRankEntry> entries; };
struct CwRanking {
    std::uint32_t title_index = 0;
    std::vector<CwRankEntry> entries;
};
struct OwnCwRow { CwRankEntry row; };
struct CertifyProgress {
    bool ended = false;
    std::uint32_t reason = 0;
    std::array<std::string, 4> names;
};
struct CertifyResult { std::uint32_t code = 0; };
struct CommissionResult {
    std::uint32_t code = 0;
    float rate = 0;
};
struct ClubCertified {
    std::string club_name;
    std::string map_name;
};
struct CommissionChanged { float rate = 0; };
struct RvCommissionChanged { float rate = 0; };
}  // namespace club_war_notice

// One decoded notice; a message that is also a club event (3669, and a 3671
// long enough) carries that event as the follow-up, handled after it.
struct ClubWarNotice {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 6;
    using Kind = std::variant<club_war_notice::CwStart, club_war_notice::CwEnd, club_war_notice::CwSeconds,
                              club_war_notice::CwActive, club_war_notice::CdmStart, club_war_notice::CdmEnd,
                              club_war_notice::CdmSeconds, club_war_notice::CdmActive, club_war_notice::CdmKill,
                              club_war_notice::OwnCdmRow, club_war_notice::CdmRows, club_war_notice::CwRanking,
                              club_war_notice::OwnCwRow, club_war_notice::CertifyProgress,
                              club_war_notice::CertifyResult, club_war_notice::CommissionResult,
                              club_war_notice::ClubCertified, club_war_notice::CommissionChanged,
                              club_war_notice::RvCommissionChanged>;
    Kind kind;
    std::unique_ptr<Event> follow_up;
};

// The notice of one message; none when its type is not the family's or it
// is shorter than the type's least size.
std::optional<ClubWarNotice> decode_club_war_notice(ByteView message);

void register_club_war_family(MessageRegistry& registry);

// Requests.
void send_cd_certify(NetSession& session, std::uint32_t npc_id);         // field
void send_region_commission(NetSession& session, float rate);           // agent
void send_cw_ranking_request(NetSession& session);                      // field
void send_own_cw_row_request(NetSession& session);                      // field
void send_cdm_ranking_request(NetSession& session, std::uint32_t region_id);  // field

}  // namespace vanto::net
