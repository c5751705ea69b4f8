#pragma once
// The game stage the fuzz targets feed: character 7, "Fuzz", on map 1/2 of an
// empty loaded map in the scratch root.
#include <memory>
#include <utility>

#include "fuzz_support.hpp"
#include "game/game_state.hpp"
#include "game/stage_build.hpp"
#include "land/loaded_map.hpp"
#include "platform/clock.hpp"
#include "rules/logic.hpp"

namespace vanto::fuzz {

inline std::unique_ptr<game::GameState> fuzz_game_stage(
    const data::DataKeys& keys, const platform::Clock& clock,
    std::shared_ptr<const rules::GameLogicData> logic = std::make_shared<const rules::GameLogicData>()) {
    auto join = std::make_unique<net::JoinRecord>();
    join->character_id = 7;
    join->map_id = 0x00010002;
    join->name = "Fuzz";
    game::StageHooks hooks;
    hooks.load_map = [](land::MapId) { return land::fresh_loaded_map("fuzz"); };
    return game::build_game_stage({scratch_root(), keys, clock}, std::move(join), skin::ModelLibrary{},
                                  std::move(logic), hooks);
}

}  // namespace vanto::fuzz
