#pragma once
// The client's one screen controller. Every frame it picks the pre-game
// screen (the outer pages and their forms) or the game screen, brings the
// input into interface units, applies font, language and scale changes, and
// owns the hand-overs between the two: a completed join raises the loading
// screen in the same frame and becomes the pending game entry, which the next
// frame hands to the game stage's entry. It is the first screen of the
// frame's set; later screens run after it.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "client/loading_screen.hpp"
#include "client/outer_screens.hpp"
#include "client/screen.hpp"
#include "lobby/disconnect.hpp"
#include "lobby/map_change.hpp"
#include "lobby/touch_login.hpp"
#include "scene/world_scene.hpp"
#include "net/event.hpp"

namespace vanto::rules {
struct GameLogicData;
}
namespace vanto::game {
struct GameState;
}

namespace vanto::client {

struct ClientState;

// The interface scale is applied again when it moves by more than this.
inline constexpr float kUiScaleTolerance = 0.001f;

// The game stage as the controller runs it: a screen that holds the game
// state (absent until an entry built one), with the few answers the
// hand-overs need.
class GameScreen : public Screen {
public:
    // Two constructors, not a default argument: the state's deleter must not
    // be needed where the state is an incomplete type.
    GameScreen();
    explicit GameScreen(std::unique_ptr<game::GameState> state);
    ~GameScreen() override;
    game::GameState* state() { return state_.get(); }
    const game::GameState* state() const { return state_.get(); }
    // The game state recorded a map change that is not carried out yet.
    virtual bool map_change_pending() const { return false; }
    // The map's id of that change.
    virtual std::optional<std::uint32_t> pending_map() const { return std::nullopt; }
    // The current map is in place.
    virtual bool map_ready() const { return true; }
    // The font style changed: texts measured with the old one (name plates) go.
    virtual void font_style_changed() {}
    // A new language: the four text tables were replaced, and the item,
    // skill and crow tables read again (monsters and NPCs take their names anew).
    virtual void texts_replaced(const lobby::GameTexts& texts) { (void)texts; }
    virtual void tables_reloaded(const std::shared_ptr<const rules::GameLogicData>& logic) { (void)logic; }
    // The game state as the game world scene draws it; none: the stage draws
    // its own scene (or none).
    virtual scene::GameWorldView* world_view() { return nullptr; }
    // Where the world is drawn on the death screen: the screen's own picture
    // at this size, which its death screen shows blurred; none: no picture.
    virtual const platform::gpu::TextureView* death_scene_target(GraphicsState& gpu, std::uint32_t width,
                                                                 std::uint32_t height) {
        (void)gpu, (void)width, (void)height;
        return nullptr;
    }
    // The game state as a map change reads and writes it; none: the stage
    // changes maps on its own.
    virtual std::optional<lobby::MapChangeView> map_change_view() { return std::nullopt; }
    // The window's size in pixels, given before each frame's update: the
    // game viewport the tick places screen figures in.
    virtual void set_view_size(std::int32_t width, std::int32_t height) { (void)width, (void)height; }
    // The interface's size (the window's divided by the interface scale), in
    // which the frame input, the HUD and the windows are placed.
    virtual void set_interface_size(std::array<std::uint32_t, 2> size) { (void)size; }
    // The interface scale itself, which turns the windows' boxes into pixels.
    virtual void set_interface_scale(float scale) { (void)scale; }
    // The game's frame saw the agent connection closed (taken once).
    virtual bool take_connection_lost() { return false; }
    // The controller's loading screen is up this frame (set before update).
    virtual void set_map_loading(bool loading) { (void)loading; }
    // The player asked to leave the game: 0 back to the login page of the
    // channel, 1 to the server list, 2 quit (taken once).
    virtual std::optional<std::uint8_t> take_leave_request() { return std::nullopt; }

protected:
    std::unique_ptr<game::GameState> state_;
};

// The stage slot of the client state: the game stage while there is one.
struct GameStage {
    std::unique_ptr<GameScreen> screen;
};

// The game stage's entry: takes the pending join record and gives the game
// screen. A hand-off that cannot enter leaves the record where it is.
using EnterGameStage = std::function<std::unique_ptr<GameScreen>(std::unique_ptr<net::JoinRecord>& entry)>;

// The pre-game screen: the outer pages and, in their order, the forms drawn
// over them (creation page, login form, registration form, account panel).
class PreGameScreen final : public Screen {
public:
    explicit PreGameScreen(OuterScreens& outer);

    void input(const ui::FrameInput& input) override;
    void update() override;
    void draw(ui::UiDrawList& list) override;
    ScreenRequests take_requests() override;
    // The login or character-select world behind the pages.
    bool draw_scene(GraphicsState& gpu, const SceneDraw& draw) override;
    std::optional<TextFocus> text_focus() const override;
    bool text_focus_hit(float scale, std::array<std::int32_t, 2> cursor) const override;
    void sync_text_focus() override;

    // A form feature fills its slot.
    void set_form(lobby::FormSlot slot, std::unique_ptr<lobby::OuterForm> form);
    lobby::OuterForm* form(lobby::FormSlot slot) { return forms_[static_cast<std::size_t>(slot)].get(); }

    // The touch keyboard state of this frame (set by the controller before update).
    lobby::TouchEntry& entry() { return entry_; }
    OuterScreens& outer() { return outer_; }

private:
    OuterScreens& outer_;
    OuterScreen pages_;
    std::array<std::unique_ptr<lobby::OuterForm>, static_cast<std::size_t>(lobby::FormSlot::count)> forms_;
    lobby::TouchEntry entry_;
};

class FrameController final : public Screen {
public:
    explicit FrameController(ClientState& client);

    void input(const ui::FrameInput& input) override;
    void update() override;
    void draw(ui::UiDrawList& list) override;

    ScreenLook look() const override;
    ScreenRequests take_requests() override;
    bool draw_scene(GraphicsState& gpu, const SceneDraw& draw) override;
    void draw_offscreen(GraphicsState& gpu) override;
    std::optional<TextFocus> text_focus() const override;
    bool text_focus_hit(float scale, std::array<std::int32_t, 2> cursor) const override;
    void sync_text_focus() override;
    std::optional<ui::UiRect> text_field_rect(std::uint32_t lw, std::uint32_t lh) const override;
    void ime_disabled() override;
    bool grabs_pointer(std::uint8_t device, std::uint32_t code) const override;
    void focus_lost() override;
    void system_line(const std::string& text, bool alert) override;

    // The game stage's entry; the default one enters the game stage
    // (build_stage_screen).
    void set_enter_game_stage(EnterGameStage enter) { enter_ = std::move(enter); }
    // The keyboard's covered fraction as the platform reports it (none on Linux).
    void set_keyboard_report(std::optional<float> fraction) { keyboard_report_ = fraction; }
    // The scene drawer counts a frame drawn behind the loading screen.
    void count_scene_frame();
    // The game world behind the game stage; its owners register their draw sources here.
    scene::WorldScene& world_scene() { return world_scene_; }

    // Tears the game stage down, reconnects or asks for the exit, and makes
    // the outer pages this frame's list (an empty list for the exit).
    void leave_game_stage(std::uint8_t mode);
    // The disconnect pages' state (lobby::kDisconnectNone while none is up).
    std::uint8_t disconnect_state() const { return disconnect_; }

    PreGameScreen& pre_game() { return pre_game_; }
    GameScreen* game();
    const settings::ClientOptions* current_options();
    const std::optional<LoadingScreen>& loading() const { return loading_; }
    const net::JoinRecord* pending_entry() const { return pending_.get(); }
    // The input as the screens of this frame got it (interface units).
    const ui::FrameInput& frame_input() const { return input_; }

private:
    Screen& current();
    const Screen& current() const;
    void apply_font_style();
    void enter_pending_game();
    void apply_language();
    void apply_scale();
    void scale_input();
    void keyboard_buttons();
    void pre_game_frame();
    void game_frame();
    void hand_over_join();
    void place_pages();
    bool change_map(GameScreen& game);
    bool disconnect_pages();
    void hide_creation_window();
    // A new loading screen (from its first frame) for the map, described by its map-list entry.
    void raise_loading_screen(std::optional<std::uint32_t> map_id);
    std::array<std::uint32_t, 2> interface_size() const;
    // This frame's list is the loading screen, which covers the whole window.
    bool loading_cover_shown() const;
    // ...and the map's frames behind it have settled: only its clock is left.
    bool loading_cover_settled() const;

    ClientState& c_;
    PreGameScreen pre_game_;
    std::unique_ptr<net::JoinRecord> pending_;
    std::optional<LoadingScreen> loading_;
    EnterGameStage enter_;
    scene::WorldScene world_scene_;
    std::optional<float> keyboard_report_;
    ui::FrameInput input_;
    bool show_loading_ = false;  // this frame's list is the loading screen's
    bool scene_hidden_ = false;  // this frame raised a map change's loading screen: no scene
    std::uint8_t disconnect_ = lobby::kDisconnectNone;
    std::optional<ui::UiDrawList> leave_list_;  // the list of the frame that left the game stage
    bool quit_ = false;
    bool keyboard_done_ = false;
};

}  // namespace vanto::client
