#pragma once
// The buff HUD's wire: the requests it sends (the oblivion item's use and the
// removal of an own effect, 12 bytes each on the field connection) and the
// field server's news it shows: the running server events, the power hour,
// the premium time and the own skill effects as they start and end.
#include <array>
#include <cstddef>
#include <cstdint>

#include "net/event.hpp"
#include "net/registry.hpp"
#include "net/session.hpp"

namespace vanto::net {

namespace buff_msg {
inline constexpr std::uint32_t kServerEvents = 1250;
inline constexpr std::size_t kServerEventsMin = 30;
inline constexpr std::uint32_t kPowerHour = 1251;
inline constexpr std::size_t kPowerHourMin = 28;
inline constexpr std::uint32_t kPremium = 1252;
inline constexpr std::size_t kPremiumMin = 20;
inline constexpr std::uint32_t kOwnEffect = 1253;
inline constexpr std::size_t kOwnEffectMin = 28;
inline constexpr std::uint32_t kOwnEffectEnded = 1254;
inline constexpr std::size_t kOwnEffectEndedMin = 10;
// An own effect carries at most this many impact entries.
inline constexpr std::size_t kMaxEffectImpacts = 16;
inline constexpr std::size_t kPairMessageSize = 12;
}  // namespace buff_msg

// The rates of the running events and the speed events (1250): f32 EXP,
// item-drop and gold-drop rates @8, @12, @16; u32 speed mask @20; u16 move,
// attack-speed and attack bonuses @24, @26, @28.
struct ServerEventsChanged {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 140;
    float exp_rate = 0, item_rate = 0, gold_rate = 0;
    std::uint32_t speed_mask = 0;
    std::uint16_t move_bonus = 0, attack_speed_bonus = 0, attack_bonus = 0;
};

// The power hour (1251): u8 present @8, u8 schedule @9, u8 active @10,
// i32 seconds to start @12, i32 seconds left @16, f32 EXP @20, f32 drop @24.
struct PowerHourChanged {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 141;
    std::uint8_t present = 0, schedule = 0, active = 0;
    std::int32_t until_start = 0, left = 0;
    float exp_rate = 0, drop_rate = 0;
};

// The premium time (1252): u8 flag @8, i64 expiry (Unix seconds) @12.
struct PremiumChanged {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 142;
    std::uint8_t premium = 0;
    std::int64_t expiry = 0;
};

// An own effect starts or is renewed (1253): u16 slot @8, u16 level @10,
// u32 skill @12, f32 life @16, f32 seconds left @20, u32 impact count @24,
// the impacts @28 (u32 kind, f32 value each).
struct OwnEffectSet {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 143;
    std::uint16_t slot = 0, level = 0;
    std::uint32_t skill_id = 0;
    float life = 0, left = 0;
    std::uint32_t count = 0;
    std::array<std::uint64_t, buff_msg::kMaxEffectImpacts> impacts{};  // kind | value bits << 32
};

// An own effect ended (1254): u16 slot @8.
struct OwnEffectEnded {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 144;
    std::uint16_t slot = 0;
};

void register_buff_family(MessageRegistry& registry);

// {u32 size 12, u32 type, u16 first, u16 second} on the field connection.
NetMessage build_u16_pair_message(std::uint32_t type, std::uint16_t first, std::uint16_t second);
void send_u16_pair_message(NetSession& session, std::uint32_t type, std::uint16_t first, std::uint16_t second);
// {u32 size 12, u32 type, u32 value} on the field connection.
NetMessage build_u32_message(std::uint32_t type, std::uint32_t value);
void send_u32_message(NetSession& session, std::uint32_t type, std::uint32_t value);

}  // namespace vanto::net
