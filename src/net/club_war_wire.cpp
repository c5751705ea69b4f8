#include "net/club_war_wire.hpp"

#include <algorithm>

#include "net/club_wire.hpp"
#include "net/registry.hpp"
#include "net/session.hpp"

namespace vanto::net {

namespace club_war_wire_detail {

namespace m = club_war_msg;
namespace n = club_war_notice;

std::size_t least_size_of(std::uint32_t type) {
    for (const m::LeastSize& l : m::kLeastSizes)
        if (l.type == type) return l.least;
    return 0;
}

std::string club_name_at(ByteView b, std::size_t at) { return read_wire_text(b, at, m::kClubNameWidth); }

// One entry of the club war ranking layout at `at`: slot, character, kills,
// deaths and the 33-byte name, then 3 bytes of padding.
CwRankEntry cw_entry_at(ByteView b, std::size_t at) {
    return CwRankEntry{club_name_at(b, at + 12), get_i32(b, at), get_u32(b, at + 4), get_u16(b, at + 8),
                       get_u16(b, at + 10)};
}

ClubWarNotice::Kind decode_kind(ByteView b) {
    switch (message_type(b)) {
        case m::kCwStart: return n::CwStart{get_u32(b, 8)};
        case m::kCwEnd: return n::CwEnd{};
        case m::kCwSeconds: return n::CwSeconds{get_u32(b, 8)};
        case m::kCwActive: return n::CwActive{get_u8(b, 8) != 0};
        case m::kCdmStart: return n::CdmStart{get_u32(b, 8)};
        case m::kCdmEnd: return n::CdmEnd{};
        case m::kCdmSeconds: return n::CdmSeconds{get_u32(b, 8)};
        case m::kCdmActive: return n::CdmActive{get_u8(b, 8) != 0};
        case m::kCdmKill: return n::CdmKill{get_u8(b, 8) != 0};
        case m::kOwnCdmRow:
            return n::OwnCdmRow{
                CdmRankEntry{read_wire_text(b, 14, m::kCdmNameWidth), 0, get_u16(b, 8), get_u16(b, 10), get_u16(b, 12)}};
        case m::kCdmRows: {
            n::CdmRows rows;
            const std::size_t count = std::min<std::size_t>(get_u16(b, 8), m::kMaxRankEntries);
            for (std::size_t i = 0; i < count; ++i) {
                const std::size_t at = m::kCdmEntryAt + m::kCdmEntrySize * i;
                if (b.size() < at + m::kCdmEntrySize - 2) break;  // the last padding may be missing
                rows.entries.push_back(CdmRankEntry{read_wire_text(b, at + 6, m::kCdmNameWidth), get_i32(b, at),
                                                    get_u16(b, at + 4), get_u16(b, at + 18), get_u16(b, at + 20)});
            }
            return rows;
        }
        case m::kCwRanking: {
            n::CwRanking r{get_u32(b, 8), {}};
            for (std::size_t i = 0; i < m::kMaxRankEntries; ++i) {
                const std::size_t at = m::kCwEntryAt + m::kCwEntrySize * i;
                if (b.size() < at + m::kCwEntrySize - 3) break;  // the padding may be missing
                r.entries.push_back(cw_entry_at(b, at));
            }
            return r;
        }
        case m::kOwnCwRow: return n::OwnCwRow{cw_entry_at(b, 8)};
        case m::kCertifyProgress: {
            n::CertifyProgress p;
            for (std::size_t i = 0; i < 4; ++i) p.names[i] = club_name_at(b, 8 + 33 * i);
            return p;
        }
        case m::kCertifyEnded: {
            n::CertifyProgress p;
            p.ended = true;
            p.reason = get_u32(b, 8);
            for (std::size_t i = 0; i < 4; ++i) p.names[i] = club_name_at(b, 12 + 33 * i);
            return p;
        }
        case m::kCertifyResult: return n::CertifyResult{get_u32(b, 8)};
        case m::kCommissionResult: return n::CommissionResult{get_u32(b, 8), get_f32(b, 12)};
        case m::kClubCertified: return n::ClubCertified{club_name_at(b, 8), club_name_at(b, 41)};
        case m::kCommissionChanged: return n::CommissionChanged{get_f32(b, 8)};
        default: return n::RvCommissionChanged{get_f32(b, 8)};
    }
}

// 3669 and 3671 are club events too: the start notice always, the end
// notice when the message holds the two club names.
std::unique_ptr<Event> club_follow_up(ByteView b) {
    namespace ce = club_event;
    const std::uint32_t type = message_type(b);
    if (type == m::kCwStart)
        return std::make_unique<Event>(ClubEvent{ce::BattleStartNotice{get_u32(b, 8), club_name_at(b, 12)}});
    if (type == m::kCwEnd && b.size() >= m::kCwEndClubNoticeMin)
        return std::make_unique<Event>(ClubEvent{ce::BattleEndNotice{club_name_at(b, 8), club_name_at(b, 41)}});
    return nullptr;
}

void decode(NetSession& s, ByteView b) {
    if (std::optional<ClubWarNotice> notice = decode_club_war_notice(b)) queue_event(s, std::move(*notice));
}

void send_u32(NetSession& s, std::uint32_t type, std::optional<std::uint32_t> value, bool field) {
    MessageBuilder b(type, value ? 12 : 8);
    if (value) b.u32(kHeaderSize, *value);
    if (field) send_field(s, b.view());
    else send_agent(s, b.view());
}

}  // namespace club_war_wire_detail

std::optional<ClubWarNotice> decode_club_war_notice(ByteView message) {
    namespace d = club_war_wire_detail;
    if (message.size() < kHeaderSize) return std::nullopt;
    const std::size_t least = d::least_size_of(message_type(message));
    if (least == 0 || message.size() < least) return std::nullopt;
    return ClubWarNotice{d::decode_kind(message), d::club_follow_up(message)};
}

void register_club_war_family(MessageRegistry& registry) {
    for (const club_war_msg::LeastSize& l : club_war_msg::kLeastSizes)
        registry.add(l.type, l.least, club_war_wire_detail::decode);
}

void send_cd_certify(NetSession& session, std::uint32_t npc_id) {
    club_war_wire_detail::send_u32(session, club_war_msg::kCertifyRequest, npc_id, true);
}
void send_region_commission(NetSession& session, float rate) {
    MessageBuilder b(club_war_msg::kCommissionRequest, 12);
    b.f32(kHeaderSize, rate);
    send_agent(session, b.view());
}
void send_cw_ranking_request(NetSession& session) {
    club_war_wire_detail::send_u32(session, club_war_msg::kCwRankingRequest, std::nullopt, true);
}
void send_own_cw_row_request(NetSession& session) {
    club_war_wire_detail::send_u32(session, club_war_msg::kOwnCwRowRequest, std::nullopt, true);
}
void send_cdm_ranking_request(NetSession& session, std::uint32_t region_id) {
    club_war_wire_detail::send_u32(session, club_war_msg::kCdmRankingRequest, region_id, true);
}

}  // namespace vanto::net
