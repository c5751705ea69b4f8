#pragma once
// The developer preview run in this process on the sample client, on the
// test process's shared device: the page and the variables given (every
// other fixture variable unset), what it printed and logged, and a look at
// the client as the run left it, before its picture.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "client/client_frame.hpp"
#include "client/client_state.hpp"
#include "platform/error.hpp"
#include "state_only_size.hpp"

namespace vanto::game {
struct GameState;
}

namespace vanto::test {

struct PreviewRun {
    Result<void> outcome;
    std::string out;                // standard output
    std::vector<std::string> log;   // the lines logged, at debug level
    std::filesystem::path picture;  // the written picture
    bool logged(std::string_view text) const;
};

using PreviewInspect = std::function<void(client::ClientState&, client::ClientFrame&)>;

// `page` is the --page text (empty: none); `size` the picture's.
PreviewRun run_sample_preview(const std::string& page, const std::map<std::string, std::string>& env,
                              const PreviewInspect& inspect = {}, const std::string& size = "640x480");

// The game state of the stage the run left, or null outside the game stage.
game::GameState* game_of(client::ClientFrame& frame);

// The sample client's folder this process's runs use (copied once).
const std::filesystem::path& preview_sample_root();

}  // namespace vanto::test
