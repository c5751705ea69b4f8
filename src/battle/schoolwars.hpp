#pragma once
// The School Wars school order (the leader and its tie-break) and the
// schools' display names.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "net/battle_wire.hpp"

namespace vanto::game {
struct GameState;
}

namespace vanto::battle {

struct SchoolOrder {
    bool has_leader = false;
    std::uint16_t leader = 0;
};

// Higher score first, then the lower tie value, then the lower school;
// a leader only with a score above 0 and a pair that differs from the second's.
SchoolOrder order_schools(const std::array<net::SchoolScore, 3>& scores);

// The game state's school-name entry when it has one that is not empty, else
// "Orvane", "Velkar" or "Tesmir". For schools 0..2; callers check first.
std::string school_name(const game::GameState& state, std::uint16_t school);
// The game state's entry only (empty when there is none).
std::string school_name_entry(const game::GameState& state, std::uint16_t school);
std::string_view school_name_entry_view(const game::GameState& state, std::uint16_t school);

}  // namespace vanto::battle
