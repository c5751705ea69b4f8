#pragma once
// What the name plates show of the world: one source per actor and drop,
// with its name, colours, lines and flags, projected by the game camera and
// ordered farthest first. The plates themselves are laid out and drawn by
// hud/name_display.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "hud/name_display.hpp"
#include "math/math.hpp"
#include "ui/dynamic_image.hpp"

namespace vanto::hud {
struct EffectRecord;
}
namespace vanto::net {
struct NetSession;
}

namespace vanto::game {

struct ActorBuff;
struct FieldPlayer;
struct GameState;
using OwnBuff = hud::EffectRecord;

// A creature hit this recently shows its HP bar.
inline constexpr double kPlateHitShowSeconds = 6.0;
// A GM account from this user level on.
inline constexpr std::uint32_t kGmUserLevel = 20;
inline constexpr float kPlateDefaultHeight = 20.0f;

// --- Facts kept by features beyond the game state, one service per owner ------------
// Offered on the stage's services by their owners; a fact nobody offers
// answers "none".

// The personal stores.
class PersonalStores {
public:
    virtual ~PersonalStores() = default;
    // The player has its store open (its plate gives way to the store's title).
    virtual bool store_open(const GameState& state, std::uint32_t player) const = 0;
    virtual bool own_store_open(const GameState& state) const = 0;
    // Goes to the player's open store (the target menu's market entry).
    virtual void visit_store(GameState& state, net::NetSession& session, std::uint32_t player) = 0;
    // The own store is open, being set up or a store is being visited (bag
    // stacks stay as they are meanwhile).
    virtual bool store_in_use(const GameState& state) const {
        (void)state;
        return false;
    }
    // The store's text field that has the focus, on a w x h screen (none: no field).
    virtual std::optional<ui::UiRect> focused_field_rect(const GameState& state, std::uint32_t width,
                                                         std::uint32_t height) const {
        (void)state, (void)width, (void)height;
        return std::nullopt;
    }
};
// Who spoke in the last 0.4 s (the own character: 0.3 s).
class SpeakingPlayers {
public:
    virtual ~SpeakingPlayers() = default;
    virtual bool speaking(const GameState& state, std::uint32_t player) const = 0;
};
class PlayerTitles {
public:
    virtual ~PlayerTitles() = default;
    virtual std::string_view title(const GameState& state, std::uint32_t player) const = 0;
};
// Club names of other players (the own character's club is the game state's).
class ClubNames {
public:
    virtual ~ClubNames() = default;
    virtual std::string_view club_name(const GameState& state, std::uint32_t player) const = 0;
};
// The account's user level (the GM tools keep it).
class AccountLevel {
public:
    virtual ~AccountLevel() = default;
    virtual std::uint32_t user_level(const GameState& state) const = 0;
};
// The player-kill value of a player (the own id for the own character).
class PlayerKillValues {
public:
    virtual ~PlayerKillValues() = default;
    virtual std::int32_t pk_value(const GameState& state, std::uint32_t player) const = 0;
};

// Where plates, bubbles and store titles hang over an actor.
math::Vec3 name_plate_anchor(const GameState& state, const FieldPlayer& actor);

// The name-plate buff flags (bits 0..3) of an actor's effects.
std::uint8_t name_buff_flags(const GameState& state, const std::map<std::uint16_t, ActorBuff>& buffs);
std::uint8_t name_buff_flags(const GameState& state, const std::map<std::uint16_t, OwnBuff>& buffs);

// The name colour of a monster of that level for the own level.
std::uint32_t monster_name_colour(const GameState& state, std::uint16_t monster_level);
// The name colour by a player-kill value.
std::uint32_t player_kill_colour(const GameState& state, std::int32_t pk_value);

// The plates of a frame and what their collection keeps from frame to frame.
struct NamePlateSet {
    // Farthest first. Plates off the screen stay with `visible` clear. Their
    // texts are views into the state and into `texts`: valid until the state
    // changes or the next collection.
    std::vector<hud::PlateSource> plates;

    // The texts no actor or table holds (money amounts, badge names); a
    // deque, so the views stay put while it grows.
    std::deque<std::string> texts;
    std::size_t texts_used = 0;
    // The collection's working lists, kept for their capacity.
    std::vector<math::Vec3> anchors;
    std::vector<std::pair<float, std::size_t>> order;
    std::vector<hud::PlateSource> sorted;
};

// Collects every plate of this frame into `out`, which is reused.
void collect_name_plates(const GameState& state, const ui::ClubBadgeRegistry* badges, std::uint32_t width,
                         std::uint32_t height, NamePlateSet& out);

}  // namespace vanto::game
