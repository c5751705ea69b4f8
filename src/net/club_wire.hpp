#pragma once
// The club message family: the club requests the client sends (most as game
// messages 2892 + offset, a few as types of their own) and the server's club
// messages, each decoded into one ClubEvent. Names arrive with every control
// character dropped (read_wire_text), so a name never carries the separators
// of a game-text reference.
// Layouts: docs/protocol.md "Clubs".
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "net/event.hpp"
#include "net/record_list.hpp"
#include "net/registry.hpp"
#include "net/wire.hpp"

namespace vanto::net {

struct NetSession;

namespace club_msg {
inline constexpr std::size_t kNameField = 33;     // 32 bytes of UTF-8 and a zero
inline constexpr std::size_t kNoticeField = 419;  // the notice as sent and received
inline constexpr std::size_t kBadgePixels = 176;  // 16 x 11 words, 0xAARRGGBB
inline constexpr std::size_t kBadgeBytes = kBadgePixels * 4;
inline constexpr std::size_t kListStart = 12;
inline constexpr std::size_t kMemberRecord = 41;    // u32 id, u32 powers, name field
inline constexpr std::size_t kStateRecord = 13;     // u32 id, u8 online, u32 state value, u32 map id
inline constexpr std::size_t kPositionRecord = 12;  // u32 id, f32 x, f32 z

// Offsets of the requests sent as game messages (type 2892 + offset).
inline constexpr std::uint32_t kCreate = 720;
inline constexpr std::uint32_t kDissolve = 725;
inline constexpr std::uint32_t kBadgeUpload = 742;
inline constexpr std::uint32_t kJoinAnswer = 757;
inline constexpr std::uint32_t kExpel = 761;
inline constexpr std::uint32_t kNickname = 765;
inline constexpr std::uint32_t kNotice = 821;
inline constexpr std::uint32_t kPowers = 825;
inline constexpr std::uint32_t kAllianceInvite = 831;
inline constexpr std::uint32_t kAllianceAnswer = 833;
inline constexpr std::uint32_t kAllianceExpel = 839;
inline constexpr std::uint32_t kAllianceLeave = 841;
inline constexpr std::uint32_t kAllianceDisband = 845;
inline constexpr std::uint32_t kBattleApply = 849;
inline constexpr std::uint32_t kBattleAnswer = 851;
inline constexpr std::uint32_t kArmistice = 858;
inline constexpr std::uint32_t kArmisticeAnswer = 860;
inline constexpr std::uint32_t kSurrender = 862;
inline constexpr std::uint32_t kAllianceBattleApply = 870;
inline constexpr std::uint32_t kAllianceBattleAnswer = 872;
inline constexpr std::uint32_t kAllianceArmistice = 874;
inline constexpr std::uint32_t kAllianceArmisticeAnswer = 876;
inline constexpr std::uint32_t kAllianceSurrender = 878;
inline constexpr std::uint32_t kWindow = 1270;
inline constexpr std::uint32_t kAuthority = 1577;

// Requests of their own types.
inline constexpr std::uint32_t kBadgeRequest = 3632;     // agent, 12: u32 club id
inline constexpr std::uint32_t kRankUp = 3642;           // field, 12: u32 NPC id
inline constexpr std::uint32_t kInvite = 3647;           // field, 12: u32 field id of the invited player
inline constexpr std::uint32_t kLeave = 3661;            // agent, 8
inline constexpr std::uint32_t kAuthorityAnswer = 4471;  // agent, 9: u8 answer

// Server messages.
inline constexpr std::uint32_t kMemberRenamed = 3519;
inline constexpr std::uint32_t kCreateResult = 3616;
inline constexpr std::uint32_t kDissolveResult = 3619;
inline constexpr std::uint32_t kClubGone = 3621;
inline constexpr std::uint32_t kPlayerLeftClub = 3622;
inline constexpr std::uint32_t kClubData = 3624;
inline constexpr std::uint32_t kDissolutionTime = 3625;
inline constexpr std::uint32_t kMemberList = 3626;
inline constexpr std::uint32_t kPlayerClub = 3627;
inline constexpr std::uint32_t kPlayerBadgeVersion = 3628;
inline constexpr std::uint32_t kPlayerNickname = 3629;
inline constexpr std::uint32_t kOtherBadge = 3633;
inline constexpr std::uint32_t kOwnBadge = 3636;
inline constexpr std::uint32_t kLevelChanged = 3645;
inline constexpr std::uint32_t kRankUpResult = 3646;
inline constexpr std::uint32_t kJoinAsk = 3648;
inline constexpr std::uint32_t kJoinResult = 3651;
inline constexpr std::uint32_t kMemberRemoved = 3655;
inline constexpr std::uint32_t kExpelResult = 3656;
inline constexpr std::uint32_t kNicknameResult = 3658;
inline constexpr std::uint32_t kMemberStates = 3659;
inline constexpr std::uint32_t kMemberPositions = 3660;
inline constexpr std::uint32_t kSecedeResult = 3662;
inline constexpr std::uint32_t kBattleStartNotice = 3669;
inline constexpr std::uint32_t kBattleEndNotice = 3671;
inline constexpr std::uint32_t kNoticeResult = 3714;
inline constexpr std::uint32_t kNoticeText = 3716;
inline constexpr std::uint32_t kSubMasterResult = 3718;
inline constexpr std::uint32_t kSubMasterChanged = 3719;
inline constexpr std::uint32_t kAllianceAsk = 3724;
inline constexpr std::uint32_t kAllianceRequestResult = 3726;
inline constexpr std::uint32_t kAllianceAdded = 3730;
inline constexpr std::uint32_t kAllianceExpelResult = 3732;
inline constexpr std::uint32_t kAllianceSecedeResult = 3734;
inline constexpr std::uint32_t kAllianceRemoved = 3736;
inline constexpr std::uint32_t kAllianceDissolveResult = 3738;
inline constexpr std::uint32_t kAllianceDissolved = 3740;
inline constexpr std::uint32_t kBattleAsk = 3742;  // alliance form 3763
inline constexpr std::uint32_t kAllianceBattleAsk = 3763;
inline constexpr std::uint32_t kBattleRequestResult = 3744;  // alliance form 3765
inline constexpr std::uint32_t kAllianceBattleRequestResult = 3765;
inline constexpr std::uint32_t kBattleReady = 3746;
inline constexpr std::uint32_t kBattleBegin = 3747;
inline constexpr std::uint32_t kBattleOver = 3749;
inline constexpr std::uint32_t kArmisticeAsk = 3751;  // alliance form 3767
inline constexpr std::uint32_t kAllianceArmisticeAsk = 3767;
inline constexpr std::uint32_t kArmisticeResult = 3753;  // alliance form 3769
inline constexpr std::uint32_t kAllianceArmisticeResult = 3769;
inline constexpr std::uint32_t kSubmissionResult = 3755;  // alliance form 3771
inline constexpr std::uint32_t kAllianceSubmissionResult = 3771;
inline constexpr std::uint32_t kBattleScore = 3758;
inline constexpr std::uint32_t kBattleKill = 3759;
inline constexpr std::uint32_t kAuthorityAsk = 4470;
inline constexpr std::uint32_t kAuthorityResult = 4472;
inline constexpr std::uint32_t kMasterChanged = 4473;
inline constexpr std::uint32_t kPlayerClubMaster = 4474;
}  // namespace club_msg

using ClubBadgePixels = std::array<std::uint32_t, club_msg::kBadgePixels>;

// One record of a member list, a member state list and a position list.
struct ClubMemberRecord {
    std::string name;
    std::uint32_t char_id = 0;
    std::uint32_t powers = 0;
    friend bool operator==(const ClubMemberRecord&, const ClubMemberRecord&) = default;
};
struct ClubMemberState {
    std::uint32_t char_id = 0;
    bool online = false;
    std::uint32_t state_value = 0;
    std::uint32_t map_id = 0;
    friend bool operator==(const ClubMemberState&, const ClubMemberState&) = default;
};
struct ClubMemberPosition {
    std::uint32_t char_id = 0;
    float x = 0;
    float z = 0;
    friend bool operator==(const ClubMemberPosition&, const ClubMemberPosition&) = default;
};

// The kinds of club message, one per server type (the club and alliance
// forms of a battle message share one, with its `alliance` flag).
namespace club_event {
struct MemberRenamed { std::uint32_t char_id = 0; std::string name; };
struct CreateResult { std::uint32_t code = 0; std::string club_name; };
struct DissolveResult { std::uint32_t code = 0; std::int64_t time = 0; };
struct ClubGone {};
struct PlayerLeftClub { std::uint32_t field_id = 0; };
struct ClubData {
    std::uint32_t club_id = 0;
    std::string name;
    std::string nickname;
    std::uint32_t master_id = 0;
    std::string master_name;
    std::uint32_t certifier_id = 0;
    std::uint32_t level = 0;
    std::uint32_t badge_version = 0;
    std::int64_t founded_at = 0;
    std::int64_t dissolution_at = 0;
    std::string notice;
};
struct DissolutionTime { std::int64_t time = 0; };
struct MemberList { std::vector<ClubMemberRecord> members; };  // ascending id
struct PlayerClub { std::uint32_t field_id = 0; std::uint32_t club_id = 0; std::uint32_t badge_version = 0; std::string nickname; };
struct PlayerBadgeVersion { std::uint32_t field_id = 0; std::uint32_t badge_version = 0; };
struct PlayerNickname { std::uint32_t field_id = 0; std::string nickname; };
struct OtherBadge { std::uint32_t club_id = 0; std::uint32_t badge_version = 0; ClubBadgePixels pixels{}; };
struct OwnBadge { std::uint32_t badge_version = 0; ClubBadgePixels pixels{}; };
struct LevelChanged { std::uint32_t level = 0; };
struct RankUpResult { std::uint32_t code = 0; std::uint32_t value = 0; };
struct JoinAsk { std::uint32_t inviter_id = 0; std::string club_name; std::string inviter_name; };
struct JoinResult { std::string name; std::uint32_t code = 0; };
struct MemberRemoved { std::uint32_t club_id = 0; std::uint32_t char_id = 0; };
struct ExpelResult { std::uint32_t code = 0; };
struct NicknameResult { std::uint32_t code = 0; std::string nickname; };
// The two lists a club sends all the time: their storage is the session's,
// reused from message to message.
struct MemberStates { RecordList<ClubMemberState> entries; };  // message order
struct MemberPositions { RecordList<ClubMemberPosition> entries; };  // message order
struct SecedeResult { std::uint32_t code = 0; };
struct BattleStartNotice { std::uint32_t minutes = 0; std::string club_name; };
struct BattleEndNotice { std::string first_club; std::string second_club; };
struct NoticeResult { std::uint32_t code = 0; };
struct NoticeText { std::string notice; };
struct SubMasterResult { std::uint32_t code = 0; };
struct SubMasterChanged { std::uint32_t char_id = 0; std::uint32_t powers = 0; std::uint32_t certifier_id = 0; };
struct AllianceAsk { std::uint32_t asker_id = 0; std::string club_name; };
struct AllianceRequestResult { std::uint32_t code = 0; std::int64_t time = 0; };
struct AllianceAdded {
    std::uint32_t chief_id = 0;
    std::uint32_t club_id = 0;
    std::string chief_name;
    std::string club_name;
    std::array<std::uint32_t, 3> record{};  // wins, losses, draws
};
struct AllianceExpelResult { std::uint32_t code = 0; };
struct AllianceSecedeResult { std::uint32_t code = 0; };
struct AllianceRemoved { std::uint32_t club_id = 0; std::string club_name; };
struct AllianceDissolveResult { std::uint32_t code = 0; };
struct AllianceDissolved { std::string chief_name; };
struct BattleAsk { bool alliance = false; std::uint32_t asker_id = 0; std::string club_name; std::uint32_t minutes = 0; };
struct BattleRequestResult { bool alliance = false; std::uint32_t code = 0; };
struct BattleReady { std::string club_name; bool alliance = false; };
struct BattleBegin {
    std::uint32_t club_id = 0;
    std::string club_name;
    std::int64_t start_at = 0;
    std::int64_t end_at = 0;
    bool alliance = false;
};
struct BattleOver { std::uint32_t outcome = 0; std::uint32_t club_id = 0; std::uint16_t kills = 0; std::uint16_t deaths = 0; };
struct ArmisticeAsk { bool alliance = false; std::uint32_t club_id = 0; };
struct ArmisticeResult { bool alliance = false; std::uint32_t code = 0; };
struct SubmissionResult { bool alliance = false; std::uint32_t code = 0; };
struct BattleScore { std::uint32_t club_id = 0; std::uint16_t kills = 0; std::uint16_t deaths = 0; };
struct BattleKill { std::uint32_t club_id = 0; bool scored = false; };
struct AuthorityAsk {};
struct AuthorityResult { std::uint32_t code = 0; std::uint32_t char_id = 0; std::int64_t time = 0; };
struct MasterChanged { std::uint32_t char_id = 0; };
struct PlayerClubMaster { std::uint32_t field_id = 0; std::uint32_t master_id = 0; };
}  // namespace club_event

// A decoded club message.
struct ClubEvent {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 4;
    using Body = std::variant<
        club_event::MemberRenamed, club_event::CreateResult, club_event::DissolveResult, club_event::ClubGone,
        club_event::PlayerLeftClub, club_event::ClubData, club_event::DissolutionTime, club_event::MemberList,
        club_event::PlayerClub, club_event::PlayerBadgeVersion, club_event::PlayerNickname, club_event::OtherBadge,
        club_event::OwnBadge, club_event::LevelChanged, club_event::RankUpResult, club_event::JoinAsk,
        club_event::JoinResult, club_event::MemberRemoved, club_event::ExpelResult, club_event::NicknameResult,
        club_event::MemberStates, club_event::MemberPositions, club_event::SecedeResult,
        club_event::BattleStartNotice, club_event::BattleEndNotice, club_event::NoticeResult, club_event::NoticeText,
        club_event::SubMasterResult, club_event::SubMasterChanged, club_event::AllianceAsk,
        club_event::AllianceRequestResult, club_event::AllianceAdded, club_event::AllianceExpelResult,
        club_event::AllianceSecedeResult, club_event::AllianceRemoved, club_event::AllianceDissolveResult,
        club_event::AllianceDissolved, club_event::BattleAsk, club_event::BattleRequestResult,
        club_event::BattleReady, club_event::BattleBegin, club_event::BattleOver, club_event::ArmisticeAsk,
        club_event::ArmisticeResult, club_event::SubmissionResult, club_event::BattleScore, club_event::BattleKill,
        club_event::AuthorityAsk, club_event::AuthorityResult, club_event::MasterChanged,
        club_event::PlayerClubMaster>;
    Body body;

    ClubEvent() = default;
    template <class T>
        requires(!std::same_as<std::remove_cvref_t<T>, ClubEvent>)
    explicit ClubEvent(T&& kind) : body(std::forward<T>(kind)) {}
};

// The list readers: the count at +8 bounded by the records that fit between
// +12 and the message end. The state and position lists take their storage
// from `pool` (none: storage of their own).
std::vector<ClubMemberRecord> read_club_member_list(ByteView m);
RecordList<ClubMemberState> read_club_entry_list(ByteView m, std::shared_ptr<RecordListPool> pool);
RecordList<ClubMemberPosition> read_club_position_list(ByteView m, std::shared_ptr<RecordListPool> pool);
// The notice field at `offset`: up to its first zero byte, at most 419 bytes,
// CR LF and lone CR turned into LF.
std::string read_club_notice(ByteView m, std::size_t offset);

// A 33-byte name field: the UTF-8 bytes cut to 32 on a character boundary.
std::array<std::uint8_t, club_msg::kNameField> club_name_field(std::string_view text);
// The 419-byte notice body: each LF written as CR LF, cut at 418 bytes on a
// character boundary, zero padded.
std::array<std::uint8_t, club_msg::kNoticeField> club_notice_field(std::string_view text);

// Type 2892 + offset with the body, on the field connection when `field`,
// else on the agent connection. Checks nothing.
void send_club_message(NetSession& session, std::uint32_t offset, ByteView body, bool field);
void send_club_badge_request(NetSession& session, std::uint32_t club_id);
void send_club_rank_up(NetSession& session, std::uint32_t npc_id);
void send_club_invite(NetSession& session, std::uint32_t field_id);
void send_club_leave(NetSession& session);
void send_club_authority_answer(NetSession& session, std::uint8_t answer);

void register_club_family(MessageRegistry& registry);

}  // namespace vanto::net
