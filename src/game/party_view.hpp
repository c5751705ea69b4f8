#pragma once
// The own party as other features read it: whether the character is in a
// party, its id, leader and loot rules, and its members in party order. The
// party's owner offers it on the stage's services; without an owner every
// reader sees "no party". Read-only, main thread only; a member reference is
// valid until the party changes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "math/math.hpp"

namespace vanto::game {

struct GameState;

struct PartyMemberRef {
    std::string_view name;
    std::uint32_t character_id = 0;
    bool position_known = false;
    math::Vec3 position;
    std::uint32_t map_id = 0;
};

class PartyView {
public:
    virtual ~PartyView() = default;
    // A party id with at least one member.
    virtual bool in_party() const = 0;
    virtual std::uint32_t party_id() const = 0;  // 0 outside a party
    virtual std::uint32_t leader_id() const = 0;
    // Item rule, money rule (0 Killer, 1 Free, 2 Leader, 3 Alternate / Even Share).
    virtual std::array<std::uint32_t, 2> loot_rules() const = 0;
    virtual std::size_t member_count() const = 0;
    // `index` below member_count().
    virtual PartyMemberRef member(std::size_t index) const = 0;
};

}  // namespace vanto::game
