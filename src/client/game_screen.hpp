#pragma once
// The game screen: the frame controller's screen for the game stage. It holds
// the game state the entry built; the in-game frame's steps run on it.
#include <memory>

#include "client/frame_controller.hpp"
#include "game/stage_build.hpp"
#include "net/join_wire.hpp"

namespace vanto::client {

struct ClientState;

class StageScreen final : public GameScreen {
public:
    explicit StageScreen(std::unique_ptr<game::GameState> state);
    void input(const ui::FrameInput& input) override;
    void update() override;
    void draw(ui::UiDrawList& list) override;
    ScreenLook look() const override { return {true}; }

private:
    ui::FrameInput input_;
};

// Builds the game state from the pending join record (taken) and the game data
// the shell holds; the session is polled while the map loads, so heartbeats
// go out and the events that arrive meanwhile wait in its queue.
std::unique_ptr<GameScreen> build_stage_screen(ClientState& client, std::unique_ptr<net::JoinRecord>& entry,
                                               const game::StageHooks& extra = {});

}  // namespace vanto::client
