#pragma once
// What the name plates show of the world: one source per actor and drop,
// with its name, colours, lines and flags, projected by the game camera and
// ordered farthest first. The plates themselves are laid out and drawn by
// hud/name_display.
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "game/game_state.hpp"
#include "hud/name_display.hpp"
#include "math/math.hpp"
#include "ui/dynamic_image.hpp"

namespace vanto::game {

// A creature hit this recently shows its HP bar.
inline constexpr double kPlateHitShowSeconds = 6.0;
// A GM account from this user level on.
inline constexpr std::uint32_t kGmUserLevel = 20;
inline constexpr float kPlateDefaultHeight = 20.0f;

// Facts kept by features that are not part of the game state; an empty
// provider answers "none".
struct NamePlateSources {
    // The player has its personal store open (its plate gives way to the store's title).
    std::function<bool(const GameState&, std::uint32_t player)> store_open;
    // The own personal store is open.
    std::function<bool(const GameState&)> own_store_open;
    // Spoke in the last 0.4 s (the own character: 0.3 s).
    std::function<bool(const GameState&, std::uint32_t player)> speaking;
    // Titles and club names of players (the own character's club is the game state's).
    std::function<std::string_view(const GameState&, std::uint32_t player)> title;
    std::function<std::string_view(const GameState&, std::uint32_t player)> club_name;
    // The account's user level (the GM tools keep it).
    std::function<std::uint32_t(const GameState&)> user_level;
    // The player-kill value of a player (the own id for the own character).
    std::function<std::int32_t(const GameState&, std::uint32_t player)> pk_value;
};
NamePlateSources& name_plate_sources();

// Where plates, bubbles and store titles hang over an actor.
math::Vec3 name_plate_anchor(const GameState& state, const FieldPlayer& actor);

// The name-plate buff flags (bits 0..3) of an actor's effects.
std::uint8_t name_buff_flags(const GameState& state, const std::map<std::uint16_t, ActorBuff>& buffs);
std::uint8_t name_buff_flags(const GameState& state, const std::map<std::uint16_t, OwnBuff>& buffs);

// The name colour of a monster of that level for the own level.
std::uint32_t monster_name_colour(const GameState& state, std::uint16_t monster_level);
// The name colour by a player-kill value.
std::uint32_t player_kill_colour(const GameState& state, std::int32_t pk_value);

// Every plate of this frame, farthest first; `out` is reused. Plates off the
// screen stay in the list with `visible` clear.
void collect_name_plates(const GameState& state, const ui::ClubBadgeRegistry* badges, std::uint32_t width,
                         std::uint32_t height, std::vector<hud::PlateSource>& out);

}  // namespace vanto::game
