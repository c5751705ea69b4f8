#include "game/world_map_view.hpp"

#include <algorithm>
#include <limits>

#include "game/game_state.hpp"
#include "game/name_plates.hpp"
#include "worldmap/minimap.hpp"

namespace vanto::game {

void fill_world_map_view(const GameState& state, WorldMapLists& lists, worldmap::WorldMapView& view) {
    const FieldPlayer& own = state.own_actor;
    view.own_id = state.own_id;
    view.position = own.position;
    view.own_level = state.player_state.level;
    view.own_class_bit = state.own_info ? state.own_info->class_bits : 0;
    view.map_id = land::MapId{state.map_id};
    view.movement_target =
        state.move_target.active == 1 ? std::optional<math::Vec3>(state.move_target.point) : std::nullopt;
    view.touch_layout = state.settings.touch_layout;
    // The GM tools answer the account level; without them the view offers no GM click.
    const AccountLevel* account = state.services.find<AccountLevel>();
    view.user_level = account ? account->user_level(state) : 0;

    const MapMarkSource& source = state.status.marks_source;
    view.client_root = source.root;
    view.data_keys = source.keys;
    view.maps = &state.map_list;
    view.loaded_map_name = state.map.name;
    view.navmesh = state.map.navigation_mesh ? &*state.map.navigation_mesh : nullptr;
    view.crows = &state.crow_table;
    view.items = state.logic ? &state.logic->items : nullptr;
    view.exp_rate_table = state.logic ? std::span<const float>(state.logic->constants.exp_rate_table)
                                      : std::span<const float>{};

    // The lists keep their records from frame to frame and their names are
    // assigned in place: a long name is not copied into a new string each frame.
    lists.gates.resize(state.map.level_gates.size());
    for (std::size_t k = 0; k < lists.gates.size(); ++k) {
        const land::LandGate& g = state.map.level_gates[k];
        worldmap::MapGate& out = lists.gates[k];
        out.name.assign(g.name);
        out.corner_a = {g.point1[0], g.point1[1], g.point1[2]};
        out.corner_b = {g.point2[0], g.point2[1], g.point2[2]};
        out.flags = g.word2;
        out.destination = land::MapId{g.word3};
    }
    lists.field_crows.clear();
    for (const auto& [id, actor] : state.creature_map) {
        // Summons share the creature map; only monsters and NPCs are marked.
        if (actor.actor_kind != kKindNpc && actor.actor_kind != kKindMonster) continue;
        lists.field_crows.push_back(worldmap::FieldCrow{.crow_id = actor.class_id,
                                                        .kind = actor.actor_kind,
                                                        .defeated = actor.dead != 0,
                                                        .position = actor.position});
    }
    lists.ground_items.clear();
    for (const auto& [id, item] : state.inventory.ground_items) lists.ground_items.push_back(item.position);
    lists.players.resize(state.player_map.size());
    std::size_t k = 0;
    for (const auto& [id, player] : state.player_map) {
        worldmap::PlayerInSight& out = lists.players[k++];
        out.id = id;
        out.name.assign(player.label);
        out.position = player.position;
    }
    view.gates = lists.gates;
    view.field_crows = lists.field_crows;
    view.ground_items = lists.ground_items;
    view.players = lists.players;

    const LatencyRecord& latency = state.status.latency;
    view.round_trip_ms.reset();
    if (latency.valid)
        view.round_trip_ms = static_cast<std::uint32_t>(
            std::min<std::uint64_t>(latency.round_trip_ms, std::numeric_limits<std::uint32_t>::max()));
    view.now = state.clock->now();
}

void reset_world_map_view(GameState& state) {
    const MapMarkSource& source = state.status.marks_source;
    const std::string level_file = state.current_map_listed ? state.current_map.level_file : std::string();
    worldmap::reset_minimap_view(state.minimap, worldmap::MinimapSource{source.root, source.textures, source.keys},
                                 level_file, state.map.spawn_points);
}

}  // namespace vanto::game
