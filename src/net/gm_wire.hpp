#pragma once
// The GM reply family of the field server: the answers to a GM's commands
// (event rates, positions, character and account information, monster
// information, a free text) and the item summon result. They travel as
// undecoded copies; the game stage reads each field only when the message
// holds it whole.
#include <array>
#include <cstdint>

#include "net/event.hpp"
#include "net/registry.hpp"
#include "net/wire.hpp"

namespace vanto::net {

namespace gm_msg {
inline constexpr std::uint32_t kExpEventStart = 3794;
inline constexpr std::uint32_t kExpEventEnd = 3796;
inline constexpr std::uint32_t kItemDropEventStart = 3798;
inline constexpr std::uint32_t kItemDropEventEnd = 3800;
inline constexpr std::uint32_t kMoneyDropEventStart = 3802;
inline constexpr std::uint32_t kMoneyDropEventEnd = 3804;
inline constexpr std::uint32_t kNpcPosition = 3842;
inline constexpr std::uint32_t kPlayerMap = 3844;
inline constexpr std::uint32_t kPlayerPosition = 3846;
inline constexpr std::uint32_t kMoveToPlayer = 3851;
inline constexpr std::uint32_t kAcceptedA = 3854;
inline constexpr std::uint32_t kAcceptedB = 3856;
inline constexpr std::uint32_t kChatBlock = 3866;
inline constexpr std::uint32_t kAccountInfo = 3875;
inline constexpr std::uint32_t kCharacterInfo = 3876;
inline constexpr std::uint32_t kWarning = 3883;
inline constexpr std::uint32_t kPlayerCount = 3886;
inline constexpr std::uint32_t kPasswordLock = 3912;
inline constexpr std::uint32_t kCrowInfo = 4308;
inline constexpr std::uint32_t kFreeText = 4388;
inline constexpr std::uint32_t kItemSummon = 4740;
// Every reply type; each needs only its header.
inline constexpr std::array<std::uint32_t, 21> kReplyTypes{
    kExpEventStart, kExpEventEnd, kItemDropEventStart, kItemDropEventEnd, kMoneyDropEventStart, kMoneyDropEventEnd,
    kNpcPosition,   kPlayerMap,   kPlayerPosition,     kMoveToPlayer,     kAcceptedA,           kAcceptedB,
    kChatBlock,     kAccountInfo, kCharacterInfo,      kWarning,          kPlayerCount,         kPasswordLock,
    kCrowInfo,      kFreeText,    kItemSummon};
}  // namespace gm_msg

// A GM reply as received: its code (type - kGameMsgBase) and the whole
// message, header included.
struct GmReply {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 1;
    std::uint32_t code = 0;
    Bytes bytes;
};

void register_gm_family(MessageRegistry& registry);

}  // namespace vanto::net
