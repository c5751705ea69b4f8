#pragma once
// The game screen: the frame controller's screen for the game stage. At the
// entry it takes over the shell's network session from the pre-game screen
// and holds the game state the entry built; each frame it polls the session
// and hands every game event to the dispatcher, in arrival order.
#include <memory>
#include <vector>

#include "client/frame_controller.hpp"
#include "game/draw_list.hpp"
#include "game/stage_build.hpp"
#include "game/worn_effects.hpp"
#include "lobby/world_scene.hpp"
#include "net/join_wire.hpp"
#include "net/session.hpp"

namespace vanto::client {

struct ClientState;

class StageScreen final : public GameScreen {
public:
    StageScreen(std::unique_ptr<game::GameState> state, net::NetSession* session = nullptr);
    ~StageScreen() override;
    StageScreen(const StageScreen&) = delete;
    StageScreen& operator=(const StageScreen&) = delete;
    void input(const ui::FrameInput& input) override;
    void update() override;
    void draw(ui::UiDrawList& list) override;
    ScreenLook look() const override { return {true}; }
    bool take_connection_lost() override;
    // The game viewport the tick places screen figures in.
    void set_view_size(std::int32_t width, std::int32_t height);
    // The map, the actors and the game camera as the world scene draws them.
    lobby::GameWorldView* world_view() override;

private:
    ui::FrameInput input_;
    net::NetSession* session_ = nullptr;
    bool connection_lost_ = false;
    std::int32_t view_width_ = 1024;
    std::int32_t view_height_ = 768;
    // Kept between frames so a steady frame fills them without allocating.
    lobby::GameWorldView view_;
    lobby::WorldCharacter own_;
    std::vector<lobby::WorldCharacter> players_;
    std::vector<lobby::WorldCharacter> creatures_;
    game::CharacterDrawList characters_;
    // The drawn models' effects, registered with the draw list while the screen lives.
    game::WornEffects worn_;
};

// The game stage's entry from the frame controller's hand-over: takes the
// pending join record, the game data the lobby holds and the game events
// that came before the stage (the lobby's kept ones, then those the session
// queued while the map loaded), and enters the game stage. The session is
// polled while the map loads, so heartbeats go out.
std::unique_ptr<GameScreen> build_stage_screen(ClientState& client, std::unique_ptr<net::JoinRecord>& entry,
                                               const game::StageHooks& extra = {});

}  // namespace vanto::client
