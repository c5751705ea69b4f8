#pragma once
// The developer preview run in this process on the page "game" of a copy of
// the sample client, offline, on the shared GPU device: the fixtures of the
// table run as the program runs them, and the test looks at the game state
// and the last frame's interface list before the picture is written.
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/game_state.hpp"
#include "state_only_size.hpp"
#include "ui/draw_list.hpp"

namespace vanto::test {

struct GamePageRun {
    std::string error;               // empty: the run succeeded
    std::vector<std::string> texts;  // the texts the last frame drew
    bool looked = false;             // the game stage stood at the end
    std::vector<std::uint8_t> picture;  // the written picture, RGBA
    std::uint32_t width = 0, height = 0;
    bool drew(std::string_view text) const;
    bool drew_containing(std::string_view part) const;
};

// Every preview variable is cleared unless `env` gives it (nullopt: unset);
// VANTO_FRAMES defaults to 2. `root` defaults to a fresh copy of the sample.
// The picture is small by default: the software renderer's time grows with its
// pixels (about 0.6 µs a pixel a frame; behind its loading screen the game
// page rasterises only the frames until the map settles); a case that looks
// at a wide window asks for more.
GamePageRun run_game_page(const std::map<std::string, std::optional<std::string>>& env,
                          const std::function<void(game::GameState&)>& look = {},
                          const std::filesystem::path& root = {}, std::vector<std::string> more_args = {},
                          std::string size = "640x480");

}  // namespace vanto::test
