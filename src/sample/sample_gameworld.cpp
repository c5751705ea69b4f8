#include "sample/sample_gameworld.hpp"

namespace vanto::sample {

std::vector<std::pair<std::string_view, std::vector<std::string_view>>> game_world_in_texts() {
    return {
        {"PLAYINTERFACE_5", {"Connection to the server was lost."}},
    };
}

}  // namespace vanto::sample
