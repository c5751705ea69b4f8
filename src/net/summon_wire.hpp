#pragma once
// The summon family of the field server: results of the own summoning, other
// summons coming into view, their moves, positions, states, attacks, deaths
// and removal, all as one record (`SummonEvent`) whose kind says which. The
// own summons' moves and stops go out from here too. Every type reads at its
// fixed offsets; bytes not named are not read.
#include <array>
#include <cstddef>
#include <cstdint>

#include "net/event.hpp"
#include "net/registry.hpp"
#include "net/wire.hpp"

namespace vanto::net {

struct NetSession;

namespace summon_msg {
// Received, with the least size each is read at.
inline constexpr std::uint32_t kResult = 4403;
inline constexpr std::uint32_t kRemoved = 4404;
inline constexpr std::uint32_t kMoves = 4406;
inline constexpr std::uint32_t kPosition = 4408;
inline constexpr std::uint32_t kState = 4409;
inline constexpr std::uint32_t kInView = 4411;
inline constexpr std::uint32_t kInViewOther = 4412;
inline constexpr std::uint32_t kAttackOwn = 4413;
inline constexpr std::uint32_t kAttack = 4414;
inline constexpr std::uint32_t kEffectEndOwn = 4417;
inline constexpr std::uint32_t kEffectEnd = 4418;
inline constexpr std::uint32_t kDiesOwn = 4419;
inline constexpr std::uint32_t kDies = 4420;
inline constexpr std::uint32_t kAttackEndOwn = 4421;
inline constexpr std::uint32_t kAttackEnd = 4422;
inline constexpr std::size_t kResultMin = 72;
inline constexpr std::size_t kIdOnlyMin = 12;
inline constexpr std::size_t kMovesMin = 40;
inline constexpr std::size_t kPositionMin = 29;
inline constexpr std::size_t kStateMin = 16;
inline constexpr std::size_t kInViewMin = 116;
inline constexpr std::size_t kAttackMin = 42;
// Sent.
inline constexpr std::uint32_t kMoveRequest = 4405;
inline constexpr std::size_t kMoveRequestSize = 40;
inline constexpr std::uint32_t kStopRequest = 4407;
inline constexpr std::size_t kStopRequestSize = 29;
// The state a stop reports (idle).
inline constexpr std::uint32_t kStopState = 8;
}  // namespace summon_msg

enum class SummonEventKind : std::uint8_t {
    result = 0,        // the own summoning's result
    fresh_result = 1,  // the same, with the fresh flag set
    removed = 2,
    in_view = 3,
    moves = 4,
    position = 5,
    state = 6,
    attacks = 7,
    effect_ends = 8,
    dies = 9,
    attack_ends = 10,
};

// What a result (on success) and a coming-into-view message tell of a summon.
struct SummonData {
    std::uint32_t id = 0;
    std::uint32_t class_id = 0;
    std::uint32_t owner_id = 0;
    std::uint32_t map_id = 0;
    std::array<float, 3> position{};
    std::array<float, 3> facing{};
    std::array<float, 3> target{};  // the result's is its position
    std::uint32_t state_bits = 0;   // 0 in a result
    std::uint32_t points = 0;
    std::uint8_t fresh = 0;
};

struct SummonEvent {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 108;
    SummonEventKind kind = SummonEventKind::removed;
    std::uint32_t result = 0;  // results only
    // Every kind names its summon in data.id; results and coming into view fill all of data.
    SummonData data;
    std::array<float, 3> point{};  // the move's target, the position message's position
    std::uint32_t state_bits = 0;  // moves, positions, states
    std::uint8_t resync = 0;       // positions
    std::uint32_t target_id = 0;   // attacks
    std::uint16_t target_kind = 0;
    std::uint8_t own = 0;  // attacks: 1 for the own summon's (4413)
    std::uint32_t motion = 0;
    std::uint32_t skill_id = 0;
};

void register_summon_family(MessageRegistry& registry);

// An own summon walks from `from` to `to` (40 bytes on the field connection).
void send_summon_move(NetSession& session, std::uint32_t summon_id, std::array<float, 3> from,
                      std::array<float, 3> to, std::uint32_t flags);
// An own summon stopped at `at` (29 bytes).
void send_summon_stop(NetSession& session, std::uint32_t summon_id, std::array<float, 3> at);

}  // namespace vanto::net
