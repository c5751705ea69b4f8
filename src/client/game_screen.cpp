#include "client/game_screen.hpp"

#include <chrono>
#include <thread>
#include <utility>

#include "client/client_state.hpp"
#include "client/sound_bridge.hpp"
#include "game/dispatch.hpp"
#include "game/game_state.hpp"
#include "game/stage_entry.hpp"
#include "game/step.hpp"
#include "lobby/outer_stage.hpp"
#include "platform/log.hpp"
#include "skin/library.hpp"

namespace vanto::client {

namespace game_screen_detail {
// How long the entry rests between two polls while the map loads.
constexpr auto kLoadPollPause = std::chrono::milliseconds(2);

// The game events that came before the stage: those the lobby kept, then the
// ones the session queued since; the session keeps its other events.
std::vector<net::Event> take_early_events(ClientState& client) {
    std::vector<net::Event> early;
    if (client.outer.stage) early = std::exchange(client.outer.stage->select.pending_game_events, {});
    net::NetSession& session = client.shell->net;
    std::vector<net::Event> rest;
    for (net::Event& e : net::take_events(session)) {
        if (e.scope() == net::EventScope::game) early.push_back(std::move(e));
        else rest.push_back(std::move(e));
    }
    session.events = std::move(rest);
    return early;
}
}  // namespace game_screen_detail

StageScreen::StageScreen(std::unique_ptr<game::GameState> state, net::NetSession* session)
    : GameScreen(std::move(state)), session_(session) {
    game::register_character_effects(&worn_);
}

StageScreen::~StageScreen() {
    if (game::character_effects() == &worn_) game::register_character_effects(nullptr);
}

void StageScreen::input(const ui::FrameInput& input) { input_ = input; }

void StageScreen::update() {
    if (!session_ || !state_) return;
    net::poll_network(*session_);
    for (net::Event& e : net::take_events(*session_)) {
        if (const auto* lost = e.get_if<net::Disconnected>()) {
            if (lost->connection == net::ConnectionKind::agent) connection_lost_ = true;
            continue;
        }
        if (e.scope() == net::EventScope::game) game::dispatch_game_event(*state_, std::move(e));
    }
    // The own character's world runs after the frame's events. No HUD takes
    // the pointer yet.
    game::handle_game_server_frame(*state_, *session_, input_, view_width_, view_height_, false);
}

void StageScreen::set_view_size(std::int32_t width, std::int32_t height) {
    view_width_ = width;
    view_height_ = height;
}

void StageScreen::draw(ui::UiDrawList& list) { (void)list; }

namespace {
lobby::WorldCharacter world_character(const game::FieldPlayer& actor) {
    lobby::WorldCharacter c;
    c.position = actor.position;
    c.has_model = actor.model.has_value();
    return c;
}
}  // namespace

lobby::GameWorldView* StageScreen::world_view() {
    if (!state_) return nullptr;
    const game::GameState& s = *state_;
    own_ = world_character(s.own_actor);
    players_.clear();
    for (const auto& [id, actor] : s.player_map) players_.push_back(world_character(actor));
    creatures_.clear();
    for (const auto& [id, actor] : s.creature_map) creatures_.push_back(world_character(actor));
    view_ = {};
    view_.map_id = s.map_id;
    view_.land = s.map.static_mesh ? &*s.map.static_mesh : nullptr;
    view_.detail = &state_->map.detail_mesh;
    view_.navigation = s.map.navigation_mesh ? &*s.map.navigation_mesh : nullptr;
    view_.own = &own_;
    view_.players = players_;
    view_.creatures = creatures_;
    view_.yaw = s.camera_yaw;
    view_.pitch = s.camera_pitch;
    view_.distance = s.camera_distance;
    view_.models = &state_->skin_index;
    characters_.set_state(state_.get());
    view_.characters = &characters_;
    return &view_;
}

bool StageScreen::take_connection_lost() { return std::exchange(connection_lost_, false); }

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
    // The lobby's world holds the model index and the tables when it was
    // made; it is released with the outer scenes either way.
    lobby::LobbyWorld& world = client.outer.world;
    game::StageEntry stage_entry{.resources = {client.root(), shell.keys, shell.clock, &client.files},
                                 .texts = shell.texts[0],
                                 .logic = world.logic ? world.logic : client.logic,
                                 .skin_index = std::move(world.library),
                                 .offline = shell.net.offline && !shell.net.demo,
                                 .hooks = std::move(hooks)};
    world = lobby::LobbyWorld{};
    client.outer.scenes = lobby::LobbyScenes{};
    // The map loads in the build; what the session receives meanwhile waits
    // in its queue and is taken after it.
    stage_entry.take_deferred = [&client] { return game_screen_detail::take_early_events(client); };
    auto state = game::enter_game_stage(stage_entry, std::move(entry));
    return std::make_unique<StageScreen>(std::move(state), &shell.net);
}

}  // namespace vanto::client
