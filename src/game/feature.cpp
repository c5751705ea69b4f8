#include "game/feature.hpp"

#include "game/game_state.hpp"

namespace vanto::game {

ServiceTable& StageHost::services() { return state().services; }

}  // namespace vanto::game
