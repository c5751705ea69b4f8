#pragma once
// Message types and layout numbers of the game-server protocol. The ones marked
// "ours" are not given by the game's documentation: they are this client's own
// documented choice (docs/protocol.md) and live only here, so a real value can
// replace them in one place.
#include <chrono>
#include <cstddef>
#include <cstdint>

namespace vanto::net::msg {

// --- Ours: transport (docs/protocol.md "Transport") -------------------------
inline constexpr std::uint32_t kHello = 1001;          // C->S, agent
inline constexpr std::uint32_t kHelloAnswer = 1002;    // S->C, agent
inline constexpr std::uint32_t kHeartbeat = 1003;      // C->S, both, header only
inline constexpr std::uint32_t kCompressed = 1020;     // either direction
inline constexpr std::uint32_t kCombined = 1021;       // either direction

inline constexpr std::uint32_t kHelloVersion = 1;
inline constexpr std::size_t kHelloSize = 60;          // u32 version @8, nonce @12, mac @28
inline constexpr std::size_t kHelloAnswerSize = 60;    // nonce @8, u32 token @24, mac @28
inline constexpr std::size_t kNonceSize = 16;
inline constexpr std::size_t kMacSize = 32;
inline constexpr std::size_t kFillerTokenSize = 4;     // u32 appended after the body
inline constexpr auto kHeartbeatInterval = std::chrono::seconds(15);
inline constexpr auto kConnectTimeout = std::chrono::milliseconds(3000);

// --- Ours: server list --------------------------------------------------------
inline constexpr std::uint32_t kServerListRequest = 1010;  // C->S, header only
inline constexpr std::uint32_t kServerEntry = 1011;        // S->C, 56 bytes
inline constexpr std::uint32_t kServerListEnd = 1012;      // S->C, header only
inline constexpr std::size_t kServerEntrySize = 56;
inline constexpr std::size_t kServerEntryMin = 44;         // through the current users
inline constexpr std::size_t kServerHostWidth = 24;        // at most 20 bytes of host text
inline constexpr std::size_t kServerHostMax = 20;

// --- Ours: joining ------------------------------------------------------------
inline constexpr std::uint32_t kCharJoinAnswer = 1030;  // NET_MSG_LOBBY_CHAR_JOIN_FB
inline constexpr std::uint32_t kJoinFailed = 1031;
inline constexpr std::uint32_t kFieldOrder = 1032;       // field-server order
inline constexpr std::uint32_t kFieldHello = 1033;       // introduction on the field connection
inline constexpr std::uint32_t kGameComplete = 1034;     // NET_MSG_LOBBY_GAME_COMPLETE
inline constexpr std::uint32_t kJoinList = 1035;         // one list part of the join record
inline constexpr std::size_t kCharJoinAnswerMin = 244;
inline constexpr std::size_t kJoinFailedMin = 12;
inline constexpr std::size_t kFieldOrderMin = 42;
inline constexpr std::size_t kFieldHelloSize = 16;
inline constexpr std::size_t kJoinListMin = 16;

// --- Given: lobby family ------------------------------------------------------
inline constexpr std::uint32_t kLogin = 2049;            // NET_MSG_LOGIN, 84 bytes
inline constexpr std::uint32_t kLoginAnswer = 2050;      // NET_MSG_LOGIN_FB
inline constexpr std::uint32_t kCharNew = 2143;          // NET_MSG_CHA_NEW, 64 bytes
inline constexpr std::uint32_t kCharNewAnswer = 2144;    // NET_MSG_CHA_NEW_FB
inline constexpr std::uint32_t kCharDelete = 2152;       // 36 bytes
inline constexpr std::uint32_t kCharDeleteDone = 2154;
inline constexpr std::uint32_t kCharDeleteFailed = 2155;
inline constexpr std::uint32_t kCharDeleteClubFailed = 2157;
inline constexpr std::uint32_t kCharInfoRequest = 2244;  // 12 bytes
inline constexpr std::uint32_t kLobbyReady = 2247;       // 8 bytes
inline constexpr std::uint32_t kCharIds = 2248;
inline constexpr std::uint32_t kCharInfo = 2332;
inline constexpr std::uint32_t kGameJoin = 2353;         // NET_MSG_LOBBY_GAME_JOIN, 12 bytes
inline constexpr std::uint32_t kRegisterInit = 2380;     // 16 bytes
inline constexpr std::uint32_t kRegister = 2381;         // NET_MSG_REGISTER_ACTION, 144 bytes
inline constexpr std::uint32_t kRegisterAnswer = 2382;   // NET_MSG_REGISTER_ACTION_FB
inline constexpr std::uint32_t kChangePassword = 2388;   // 84 bytes
inline constexpr std::uint32_t kChangePasswordAnswer = 2389;
inline constexpr std::uint32_t kChangePin = 2390;        // 84 bytes
inline constexpr std::uint32_t kChangePinAnswer = 2391;
inline constexpr std::uint32_t kRedeemPoints = 2392;     // 8 bytes
inline constexpr std::uint32_t kRedeemPointsAnswer = 2393;
inline constexpr std::uint32_t kResetPin = 2394;         // 84 bytes
inline constexpr std::uint32_t kResetPinAnswer = 2395;
inline constexpr std::uint32_t kChangeEmail = 2396;      // 160 bytes
inline constexpr std::uint32_t kChangeEmailAnswer = 2397;
inline constexpr std::uint32_t kTopUp = 2398;            // 36 bytes
inline constexpr std::uint32_t kTopUpAnswer = 2399;
inline constexpr std::uint32_t kNamedRecordList = 1908;
inline constexpr std::uint32_t kNamedRecordOne = 1910;

// Given sizes and ours layouts of the lobby family (docs/protocol.md "Lobby").
inline constexpr std::size_t kLoginSize = 84;
inline constexpr std::size_t kLoginUserOffset = 8;       // ours: 36-byte hidden window
inline constexpr std::size_t kLoginPasswordOffset = 44;  // ours: 36-byte hidden window
inline constexpr std::size_t kLoginWindow = 36;
inline constexpr std::size_t kLoginChannelOffset = 80;   // ours: u32
inline constexpr std::size_t kLoginAnswerMin = 10;
inline constexpr std::size_t kCharIdsMin = 12;
inline constexpr std::size_t kCharInfoMin = 40;
inline constexpr std::size_t kCharNewAnswerMin = 12;
inline constexpr std::size_t kDeleteAnswerMin = 12;
inline constexpr std::size_t kDeleteAnswerFull = 22;     // given
inline constexpr std::size_t kRegisterAnswerMin = 12;
inline constexpr std::size_t kRegisterSize = 144;
inline constexpr std::size_t kCharDeleteSize = 36;

}  // namespace vanto::net::msg
