#include "client/game_screen.hpp"

#include <chrono>
#include <thread>
#include <utility>

#include "client/client_state.hpp"
#include "client/sound_bridge.hpp"
#include "game/game_state.hpp"
#include "skin/library.hpp"

namespace vanto::client {

namespace game_screen_detail {
// How long the entry rests between two polls while the map loads.
constexpr auto kLoadPollPause = std::chrono::milliseconds(2);
}  // namespace game_screen_detail

StageScreen::StageScreen(std::unique_ptr<game::GameState> state) : GameScreen(std::move(state)) {}

void StageScreen::input(const ui::FrameInput& input) { input_ = input; }
void StageScreen::update() {}
void StageScreen::draw(ui::UiDrawList& list) { (void)list; }

std::unique_ptr<GameScreen> build_stage_screen(ClientState& client, std::unique_ptr<net::JoinRecord>& entry,
                                               const game::StageHooks& extra) {
    if (!entry) return nullptr;
    Shell& shell = *client.shell;
    game::StageHooks hooks = extra;
    if (!hooks.wait)
        hooks.wait = [&shell] {
            net::poll_network(shell.net);
            std::this_thread::sleep_for(game_screen_detail::kLoadPollPause);
        };
    if (!hooks.play_music) hooks.play_music = [](std::string_view name) { play_music(name); };
    if (!hooks.apply_sound_options)
        hooks.apply_sound_options = [](const settings::ClientOptions& options) { apply_sound_options(options); };
    const game::StageResources res{client.root(), shell.keys, shell.clock, &client.files};
    auto state = game::build_game_stage(res, std::move(entry), skin::index_skin_folders(client.root(), shell.keys),
                                        client.logic, hooks);
    return std::make_unique<StageScreen>(std::move(state));
}

}  // namespace vanto::client
