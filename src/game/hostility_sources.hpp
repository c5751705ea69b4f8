#pragma once
// The hostility rule's sources that the game core can answer today: the club,
// the character number and the alliance of each other player, as its appear
// record gave them, and the PK switches of
// the current map and the server (the map's PvP-zone flag stays in the game
// state, which the rule reads itself). The club wars and the rest of a
// player's standing belong to the clubs and answer "none" until they offer
// their own service; this feature then keeps only what they do not.
#include <cstdint>
#include <optional>
#include <string_view>

#include "game/dispatch.hpp"
#include "game/stage_feature.hpp"
#include "game/hostility_facts.hpp"
#include "game/keyed_hash.hpp"

namespace vanto::game {

class HostilitySources final : public StageFeature,
                               public PlayerStandings,
                               public PvpRules,
                               public PlayerAppeared,
                               public ObjectLeft {
public:
    std::string_view name() const override { return "hostility sources"; }
    // Offers the standings and the PvP switches; joins the appear and leave signals.
    void attach(StageHost& host) override;
    // The players of the old map are gone with it, and what their records told.
    void map_changed(GameState& state) override;
    void leaving(GameState& state) override;

    // None for a player that is not in view.
    std::optional<PlayerStanding> player_standing(const GameState& state, std::uint32_t player) const override;
    PvpSwitches pvp_switches(const GameState& state) const override;
    void player_appeared(GameState& state, const net::PlayerRecord& record) override;
    void object_left(GameState& state, std::uint16_t kind, std::uint32_t id) override;

private:
    // What a player's last record told; a record telling none of it keeps no entry.
    struct RecordStanding {
        std::uint32_t club_id = 0;           // 0: none
        std::uint32_t character_number = 0;  // 0: not told
        std::uint32_t alliance_id = 0;       // the alliance's head club, 0: none
    };
    IdMap<RecordStanding> players_;  // by player id
};

}  // namespace vanto::game
