#pragma once
// The game screen: the frame controller's screen for the game stage. At the
// entry it takes over the shell's network session from the pre-game screen
// and holds the game state the entry built; each frame it runs the in-game
// frame (client/stage_frame.hpp) over them.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "client/frame_controller.hpp"
#include "game/draw_list.hpp"
#include "client/stage_features.hpp"
#include "client/stage_frame.hpp"
#include "client/stage_previews.hpp"
#include "game/stage_build.hpp"
#include "lobby/map_change.hpp"
#include "scene/world_scene.hpp"
#include "net/join_wire.hpp"
#include "net/session.hpp"

namespace vanto::client {

struct ClientState;

class StageScreen final : public GameScreen {
public:
    // Builds the stage's frame and attaches the features of `features` (the
    // program's list unless a test gives its own) in order.
    StageScreen(std::unique_ptr<game::GameState> state, net::NetSession* session = nullptr,
                const StageFrameLoan& loan = {}, const FeatureList& features = stage_feature_list());
    ~StageScreen() override;
    StageScreen(const StageScreen&) = delete;
    StageScreen& operator=(const StageScreen&) = delete;
    void input(const ui::FrameInput& input) override;
    void update() override;
    void draw(ui::UiDrawList& list) override;
    // The death screen draws the scene into its own image; the touch layout
    // routes the touches itself.
    ScreenLook look() const override;
    // The touch chat's keyboard closed: what was typed goes to the chat line.
    void ime_disabled() override;
    std::optional<ui::UiRect> text_field_rect(std::uint32_t lw, std::uint32_t lh) const override;
    bool take_connection_lost() override;
    void set_view_size(std::int32_t width, std::int32_t height) override;
    void set_interface_size(std::array<std::uint32_t, 2> size) override { interface_size_ = size; }
    void set_interface_scale(float scale) override { interface_scale_ = scale; }
    std::optional<std::uint8_t> take_leave_request() override;
    void set_map_loading(bool loading) override { map_loading_ = loading; }
    // A new font style or language: the name plates measure and name anew.
    void font_style_changed() override;
    void tables_reloaded(const std::shared_ptr<const rules::GameLogicData>& logic) override;
    // The in-game frame (none without a session).
    StageFrame* stage_frame() { return frame_.get(); }
    // The map, the actors and the game camera as the world scene draws them.
    scene::GameWorldView* world_view() override;
    // The death screen's picture, kept with the preview pictures.
    const platform::gpu::TextureView* death_scene_target(GraphicsState& gpu, std::uint32_t width,
                                                         std::uint32_t height) override {
        return previews_.death_scene(gpu, width, height);
    }
    // A map move the game state recorded, carried out by the frame controller
    // over the state's own map, position and map-load count.
    bool map_change_pending() const override;
    std::optional<std::uint32_t> pending_map() const override;
    bool map_ready() const override { return map_ready_; }
    std::optional<lobby::MapChangeView> map_change_view() override;
    // The preview figures' pictures, turned by the shell's clock.
    void draw_offscreen(GraphicsState& gpu) override;
    const StagePreviews& previews() const { return previews_; }

private:
    ui::FrameInput input_;
    net::NetSession* session_ = nullptr;
    bool connection_lost_ = false;
    std::optional<std::uint8_t> leave_;
    bool map_loading_ = false;
    std::unique_ptr<StageFrame> frame_;
    ui::UiDrawList list_;
    std::int32_t view_width_ = 0;  // until the controller gives the window's size
    std::array<std::uint32_t, 2> interface_size_{};  // 0: the view size
    float interface_scale_ = 1.0f;
    std::int32_t view_height_ = 0;
    // Kept between frames so a steady frame fills them without allocating.
    scene::GameWorldView view_;
    scene::WorldCharacter own_;
    std::vector<scene::WorldCharacter> players_;
    std::vector<scene::WorldCharacter> creatures_;
    game::CharacterDrawList characters_;
    std::vector<scene::RainDrop> drops_;
    // The map move under way: the record the controller takes, the parts of
    // the map that the game state does not keep, and the map-load count the
    // last finished move left.
    lobby::PendingMapChange map_change_;
    bool map_ready_ = true;
    std::optional<land::MapEntry> map_entry_;
    std::vector<lobby::LevelCharacter> level_characters_;
    lobby::QuestSoundIndex quest_index_;
    std::uint64_t landing_cell_ = 0;
    std::uint32_t loads_seen_ = 0;
    void finish_map_change();
    StagePreviews previews_;
};

// The game stage's entry from the frame controller's hand-over: takes the
// pending join record, the game data the lobby holds and the game events
// that came before the stage (the lobby's kept ones, then those the session
// queued while the map loaded), and enters the game stage. The session is
// polled while the map loads, so heartbeats go out.
std::unique_ptr<GameScreen> build_stage_screen(ClientState& client, std::unique_ptr<net::JoinRecord>& entry,
                                               const game::StageHooks& extra = {},
                                               const FeatureList& features = stage_feature_list());

}  // namespace vanto::client
