#include "net/club_wire.hpp"

#include <algorithm>
#include <map>

#include "net/session.hpp"

namespace vanto::net {

namespace club_wire_detail {

namespace cm = club_msg;
namespace ce = club_event;

std::size_t bounded_count(ByteView m, std::size_t record) {
    const std::size_t fit = m.size() > cm::kListStart ? (m.size() - cm::kListStart) / record : 0;
    return std::min<std::size_t>(get_u32(m, 8), fit);
}

std::string name_at(ByteView m, std::size_t at) { return read_wire_text(m, at, cm::kNameField); }
std::int64_t i64_at(ByteView m, std::size_t at) { return static_cast<std::int64_t>(get_u64(m, at)); }

ClubBadgePixels pixels_at(ByteView m, std::size_t at) {
    ClubBadgePixels p{};
    for (std::size_t i = 0; i < p.size(); ++i) p[i] = get_u32(m, at + i * 4);
    return p;
}

template <class T>
void queue_club(NetSession& s, T kind) {
    emplace_event<ClubEvent>(s, std::move(kind));
}

// One result code at +8, the club form below the alliance form.
template <class T, std::uint32_t Alliance>
void coded_battle(NetSession& s, ByteView m) {
    queue_club(s, T{.alliance = message_type(m) == Alliance, .code = get_u32(m, 8)});
}

template <class T>
void coded(NetSession& s, ByteView m) {
    queue_club(s, T{.code = get_u32(m, 8)});
}

struct ClubType {
    std::uint32_t type;
    std::size_t least;
    MessageDecoder decode;
};

constexpr ClubType kClubTypes[] = {
    {cm::kMemberRenamed, 16, [](NetSession& s, ByteView m) { queue_club(s, ce::MemberRenamed{get_u32(m, 12), name_at(m, 16)}); }},
    {cm::kCreateResult, 12, [](NetSession& s, ByteView m) { queue_club(s, ce::CreateResult{get_u32(m, 8), name_at(m, 12)}); }},
    {cm::kDissolveResult, 20, [](NetSession& s, ByteView m) { queue_club(s, ce::DissolveResult{get_u32(m, 8), i64_at(m, 12)}); }},
    {cm::kClubGone, 8, [](NetSession& s, ByteView) { queue_club(s, ce::ClubGone{}); }},
    {cm::kPlayerLeftClub, 12, [](NetSession& s, ByteView m) { queue_club(s, ce::PlayerLeftClub{get_u32(m, 8)}); }},
    {cm::kClubData, 143,
     [](NetSession& s, ByteView m) {
         queue_club(s, ce::ClubData{.club_id = get_u32(m, 8),
                                    .name = name_at(m, 12),
                                    .nickname = name_at(m, 45),
                                    .master_id = get_u32(m, 78),
                                    .master_name = name_at(m, 82),
                                    .certifier_id = get_u32(m, 115),
                                    .level = get_u32(m, 119),
                                    .badge_version = get_u32(m, 123),
                                    .founded_at = i64_at(m, 127),
                                    .dissolution_at = i64_at(m, 135),
                                    .notice = read_club_notice(m, 143)});
     }},
    {cm::kDissolutionTime, 16, [](NetSession& s, ByteView m) { queue_club(s, ce::DissolutionTime{i64_at(m, 8)}); }},
    {cm::kMemberList, 12, [](NetSession& s, ByteView m) { queue_club(s, ce::MemberList{read_club_member_list(m)}); }},
    {cm::kPlayerClub, 20,
     [](NetSession& s, ByteView m) {
         queue_club(s, ce::PlayerClub{get_u32(m, 8), get_u32(m, 12), get_u32(m, 16), name_at(m, 20)});
     }},
    {cm::kPlayerBadgeVersion, 16,
     [](NetSession& s, ByteView m) { queue_club(s, ce::PlayerBadgeVersion{get_u32(m, 8), get_u32(m, 12)}); }},
    {cm::kPlayerNickname, 12, [](NetSession& s, ByteView m) { queue_club(s, ce::PlayerNickname{get_u32(m, 8), name_at(m, 12)}); }},
    // Only a found badge (result 1) carries a picture.
    {cm::kOtherBadge, 20 + cm::kBadgeBytes,
     [](NetSession& s, ByteView m) {
         if (get_u32(m, 8) != 1) return;
         queue_club(s, ce::OtherBadge{get_u32(m, 12), get_u32(m, 16), pixels_at(m, 20)});
     }},
    {cm::kOwnBadge, 12 + cm::kBadgeBytes, [](NetSession& s, ByteView m) { queue_club(s, ce::OwnBadge{get_u32(m, 8), pixels_at(m, 12)}); }},
    {cm::kLevelChanged, 12, [](NetSession& s, ByteView m) { queue_club(s, ce::LevelChanged{get_u32(m, 8)}); }},
    {cm::kRankUpResult, 16, [](NetSession& s, ByteView m) { queue_club(s, ce::RankUpResult{get_u32(m, 8), get_u32(m, 12)}); }},
    {cm::kJoinAsk, 45,
     [](NetSession& s, ByteView m) { queue_club(s, ce::JoinAsk{get_u32(m, 8), name_at(m, 12), name_at(m, 45)}); }},
    {cm::kJoinResult, 45, [](NetSession& s, ByteView m) { queue_club(s, ce::JoinResult{name_at(m, 8), get_u32(m, 41)}); }},
    {cm::kMemberRemoved, 16, [](NetSession& s, ByteView m) { queue_club(s, ce::MemberRemoved{get_u32(m, 8), get_u32(m, 12)}); }},
    {cm::kExpelResult, 12, coded<ce::ExpelResult>},
    {cm::kNicknameResult, 12, [](NetSession& s, ByteView m) { queue_club(s, ce::NicknameResult{get_u32(m, 8), name_at(m, 12)}); }},
    {cm::kMemberStates, 12, [](NetSession& s, ByteView m) { queue_club(s, ce::MemberStates{read_club_entry_list(m, s.record_lists)}); }},
    {cm::kMemberPositions, 12, [](NetSession& s, ByteView m) { queue_club(s, ce::MemberPositions{read_club_position_list(m, s.record_lists)}); }},
    {cm::kSecedeResult, 12, coded<ce::SecedeResult>},
    // 3669 and 3671 are the club war family's, which hands these events on as follow-ups.
    {cm::kNoticeResult, 12, coded<ce::NoticeResult>},
    {cm::kNoticeText, 9, [](NetSession& s, ByteView m) { queue_club(s, ce::NoticeText{read_club_notice(m, 8)}); }},
    {cm::kSubMasterResult, 12, coded<ce::SubMasterResult>},
    {cm::kSubMasterChanged, 20,
     [](NetSession& s, ByteView m) {
         queue_club(s, ce::SubMasterChanged{get_u32(m, 8), get_u32(m, 12), get_u32(m, 16)});
     }},
    {cm::kAllianceAsk, 12, [](NetSession& s, ByteView m) { queue_club(s, ce::AllianceAsk{get_u32(m, 8), name_at(m, 12)}); }},
    {cm::kAllianceRequestResult, 20,
     [](NetSession& s, ByteView m) { queue_club(s, ce::AllianceRequestResult{get_u32(m, 8), i64_at(m, 12)}); }},
    {cm::kAllianceAdded, 94,
     [](NetSession& s, ByteView m) {
         queue_club(s, ce::AllianceAdded{get_u32(m, 8), get_u32(m, 12), name_at(m, 16), name_at(m, 49),
                                         {get_u32(m, 82), get_u32(m, 86), get_u32(m, 90)}});
     }},
    {cm::kAllianceExpelResult, 12, coded<ce::AllianceExpelResult>},
    {cm::kAllianceSecedeResult, 12, coded<ce::AllianceSecedeResult>},
    {cm::kAllianceRemoved, 12, [](NetSession& s, ByteView m) { queue_club(s, ce::AllianceRemoved{get_u32(m, 8), name_at(m, 12)}); }},
    {cm::kAllianceDissolveResult, 12, coded<ce::AllianceDissolveResult>},
    {cm::kAllianceDissolved, 9, [](NetSession& s, ByteView m) { queue_club(s, ce::AllianceDissolved{name_at(m, 8)}); }},
    {cm::kBattleAsk, 49,
     [](NetSession& s, ByteView m) { queue_club(s, ce::BattleAsk{false, get_u32(m, 8), name_at(m, 12), get_u32(m, 45)}); }},
    {cm::kAllianceBattleAsk, 49,
     [](NetSession& s, ByteView m) { queue_club(s, ce::BattleAsk{true, get_u32(m, 8), name_at(m, 12), get_u32(m, 45)}); }},
    {cm::kBattleRequestResult, 12, coded_battle<ce::BattleRequestResult, cm::kAllianceBattleRequestResult>},
    {cm::kAllianceBattleRequestResult, 12, coded_battle<ce::BattleRequestResult, cm::kAllianceBattleRequestResult>},
    {cm::kBattleReady, 42, [](NetSession& s, ByteView m) { queue_club(s, ce::BattleReady{name_at(m, 8), get_u8(m, 41) != 0}); }},
    {cm::kBattleBegin, 62,
     [](NetSession& s, ByteView m) {
         queue_club(s, ce::BattleBegin{get_u32(m, 8), name_at(m, 12), i64_at(m, 45), i64_at(m, 53), get_u8(m, 61) != 0});
     }},
    {cm::kBattleOver, 20,
     [](NetSession& s, ByteView m) {
         queue_club(s, ce::BattleOver{get_u32(m, 8), get_u32(m, 12), get_u16(m, 16), get_u16(m, 18)});
     }},
    {cm::kArmisticeAsk, 12, [](NetSession& s, ByteView m) { queue_club(s, ce::ArmisticeAsk{false, get_u32(m, 8)}); }},
    {cm::kAllianceArmisticeAsk, 12, [](NetSession& s, ByteView m) { queue_club(s, ce::ArmisticeAsk{true, get_u32(m, 8)}); }},
    {cm::kArmisticeResult, 12, coded_battle<ce::ArmisticeResult, cm::kAllianceArmisticeResult>},
    {cm::kAllianceArmisticeResult, 12, coded_battle<ce::ArmisticeResult, cm::kAllianceArmisticeResult>},
    {cm::kSubmissionResult, 12, coded_battle<ce::SubmissionResult, cm::kAllianceSubmissionResult>},
    {cm::kAllianceSubmissionResult, 12, coded_battle<ce::SubmissionResult, cm::kAllianceSubmissionResult>},
    {cm::kBattleScore, 16,
     [](NetSession& s, ByteView m) { queue_club(s, ce::BattleScore{get_u32(m, 8), get_u16(m, 12), get_u16(m, 14)}); }},
    {cm::kBattleKill, 16, [](NetSession& s, ByteView m) { queue_club(s, ce::BattleKill{get_u32(m, 8), get_u32(m, 12) != 0}); }},
    {cm::kAuthorityAsk, 8, [](NetSession& s, ByteView) { queue_club(s, ce::AuthorityAsk{}); }},
    {cm::kAuthorityResult, 24,
     [](NetSession& s, ByteView m) {
         queue_club(s, ce::AuthorityResult{get_u32(m, 8), get_u32(m, 12), i64_at(m, 16)});
     }},
    {cm::kMasterChanged, 12, [](NetSession& s, ByteView m) { queue_club(s, ce::MasterChanged{get_u32(m, 8)}); }},
    {cm::kPlayerClubMaster, 16,
     [](NetSession& s, ByteView m) { queue_club(s, ce::PlayerClubMaster{get_u32(m, 8), get_u32(m, 12)}); }},
};

void send_fixed(NetSession& s, std::uint32_t type, std::size_t size, std::uint32_t value, bool field) {
    MessageBuilder b(type, size);
    if (size >= kHeaderSize + 4) b.u32(kHeaderSize, value);
    else if (size > kHeaderSize) b.u8(kHeaderSize, static_cast<std::uint8_t>(value));
    if (field) send_field(s, b.view());
    else send_agent(s, b.view());
}

}  // namespace club_wire_detail

std::vector<ClubMemberRecord> read_club_member_list(ByteView m) {
    // A later record of one id replaces the earlier; the list comes out by id.
    std::map<std::uint32_t, ClubMemberRecord> by_id;
    const std::size_t n = club_wire_detail::bounded_count(m, club_msg::kMemberRecord);
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t at = club_msg::kListStart + i * club_msg::kMemberRecord;
        ClubMemberRecord r{club_wire_detail::name_at(m, at + 8), get_u32(m, at), get_u32(m, at + 4)};
        by_id.insert_or_assign(r.char_id, std::move(r));
    }
    std::vector<ClubMemberRecord> out;
    out.reserve(by_id.size());
    for (auto& [id, r] : by_id) out.push_back(std::move(r));
    return out;
}

RecordList<ClubMemberState> read_club_entry_list(ByteView m, std::shared_ptr<RecordListPool> pool) {
    const std::size_t n = club_wire_detail::bounded_count(m, club_msg::kStateRecord);
    RecordList<ClubMemberState> out(std::move(pool), n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t at = club_msg::kListStart + i * club_msg::kStateRecord;
        out.push_back({get_u32(m, at), get_u8(m, at + 4) != 0, get_u32(m, at + 5), get_u32(m, at + 9)});
    }
    return out;
}

RecordList<ClubMemberPosition> read_club_position_list(ByteView m, std::shared_ptr<RecordListPool> pool) {
    const std::size_t n = club_wire_detail::bounded_count(m, club_msg::kPositionRecord);
    RecordList<ClubMemberPosition> out(std::move(pool), n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t at = club_msg::kListStart + i * club_msg::kPositionRecord;
        out.push_back({get_u32(m, at), get_f32(m, at + 4), get_f32(m, at + 8)});
    }
    return out;
}

std::string read_club_notice(ByteView m, std::size_t offset) { return read_wire_lines(m, offset, club_msg::kNoticeField); }

std::array<std::uint8_t, club_msg::kNameField> club_name_field(std::string_view text) {
    std::array<std::uint8_t, club_msg::kNameField> field{};
    const std::size_t n = utf8_cut_length(text, club_msg::kNameField - 1);
    std::copy_n(text.begin(), n, field.begin());
    return field;
}

std::array<std::uint8_t, club_msg::kNoticeField> club_notice_field(std::string_view text) {
    std::string crlf;
    crlf.reserve(text.size() + 16);
    for (char c : text) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    std::array<std::uint8_t, club_msg::kNoticeField> field{};
    std::size_t n = utf8_cut_length(crlf, club_msg::kNoticeField - 1);
    // A cut between CR and LF leaves a lone CR, which reads back as a line break of its own.
    if (n > 0 && crlf[n - 1] == '\r') --n;
    std::copy_n(crlf.begin(), n, field.begin());
    return field;
}

void send_club_message(NetSession& session, std::uint32_t offset, ByteView body, bool field) {
    const NetMessage m = build_game_msg(offset, body);
    if (field) send_field(session, m);
    else send_agent(session, m);
}

void send_club_badge_request(NetSession& session, std::uint32_t club_id) {
    club_wire_detail::send_fixed(session, club_msg::kBadgeRequest, 12, club_id, false);
}
void send_club_rank_up(NetSession& session, std::uint32_t npc_id) { club_wire_detail::send_fixed(session, club_msg::kRankUp, 12, npc_id, true); }
void send_club_invite(NetSession& session, std::uint32_t field_id) { club_wire_detail::send_fixed(session, club_msg::kInvite, 12, field_id, true); }
void send_club_leave(NetSession& session) { club_wire_detail::send_fixed(session, club_msg::kLeave, 8, 0, false); }
void send_club_authority_answer(NetSession& session, std::uint8_t answer) {
    club_wire_detail::send_fixed(session, club_msg::kAuthorityAnswer, 9, answer, false);
}

void register_club_family(MessageRegistry& registry) {
    for (const club_wire_detail::ClubType& t : club_wire_detail::kClubTypes) registry.add(t.type, t.least, t.decode);
}

}  // namespace vanto::net
