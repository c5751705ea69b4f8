#include "client/game_screen.hpp"

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

#include "client/client_state.hpp"
#include "client/sound_bridge.hpp"
#include "client/touch_chat.hpp"
#include "chat/focused_field.hpp"
#include "game/game_state.hpp"
#include "game/movement.hpp"
#include "game/stage_entry.hpp"
#include "game/step.hpp"
#include "game/tick.hpp"
#include "game/weather.hpp"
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

StageScreen::StageScreen(std::unique_ptr<game::GameState> state, net::NetSession* session,
                         const StageFrameLoan& loan, const FeatureList& features)
    : GameScreen(std::move(state)), session_(session) {
    if (session_ && state_) {
        frame_ = std::make_unique<StageFrame>(*state_, *session_, loan);
        std::vector<std::unique_ptr<game::StageFeature>> built;
        built.reserve(features.size());
        for (const FeatureMaker& make : features)
            if (auto f = make(*frame_)) built.push_back(std::move(f));
        frame_->attach(std::move(built));
    }
    if (state_) {
        loads_seen_ = state_->tick.ride.map_loads;
        state_->tick.gates_ready = 1;
    }
}

StageScreen::~StageScreen() {
    if (frame_) frame_->leaving();
}

ScreenLook StageScreen::look() const {
    ScreenLook look{true};
    if (!state_) return look;
    look.scene_to_own_image = state_->own_actor.dead != 0 && frame_ &&
                              frame_->last_result().path == hud::ExclusivePath::death;
    // On the touch layout the frame's touch routing makes the pointer.
    look.takes_touches = state_->settings.touch_layout;
    // The touch chat types through the on-screen keyboard of its own.
    look.own_keyboard_button = state_->settings.touch_layout && state_->chat.editing;
    return look;
}

std::optional<ui::UiRect> StageScreen::text_field_rect(std::uint32_t lw, std::uint32_t lh) const {
    if (!frame_) return std::nullopt;
    const auto* field = frame_->find<chat::FocusedTextField>();
    return field ? field->focused_text_field_rect(lw, lh) : std::nullopt;
}

void StageScreen::ime_disabled() {
    if (!state_ || !frame_ || !frame_->loan().entry) return;
    ui::EditState& entry = *frame_->loan().entry;
    std::size_t composition = entry.composition.size();
    game::ChatLog& log = state_->chat;
    commit_touch_chat_text(TouchChatState{log.open, log.editing, state_->settings.touch_layout, log.unsent_text,
                                          entry.characters, entry.active, composition});
    if (composition == 0) entry.composition.clear();
}

void StageScreen::input(const ui::FrameInput& input) { input_ = input; }

void StageScreen::update() {
    if (!frame_) return;
    finish_map_change();
    // The input's cursor and touches are in interface units, so the world's
    // picks measure the screen in them too: the camera sees the same picture
    // at either size, and a pixel size here would pull every pick towards the
    // top-left by the scale.
    const bool scaled = interface_size_[0] != 0 && interface_size_[1] != 0;
    const auto w = scaled ? interface_size_[0] : static_cast<std::uint32_t>(view_width_);
    const auto h = scaled ? interface_size_[1] : static_cast<std::uint32_t>(view_height_);
    const hud::FrameResult r = frame_->run(input_, w, h, list_, map_loading_);
    // The frame pushed its notice; the controller opens the one disconnect box.
    if (r.disconnect_box) connection_lost_ = true;
    if (r.end == hud::FrameEnd::logout) leave_ = r.logout_request;
}

void StageScreen::set_view_size(std::int32_t width, std::int32_t height) {
    view_width_ = width;
    view_height_ = height;
}

void StageScreen::draw(ui::UiDrawList& list) { list.insert(list.end(), list_.begin(), list_.end()); }

void StageScreen::draw_offscreen(GraphicsState& gpu) {
    if (!state_) return;
    const platform::Clock& clock = session_ && session_->clock ? *session_->clock : platform::system_clock();
    // The boxes are laid out on the window's size as the frame last saw it.
    const auto w = static_cast<std::uint32_t>(std::max(view_width_, 0));
    const auto h = static_cast<std::uint32_t>(std::max(view_height_, 0));
    previews_.draw(gpu, *state_, clock.now(), preview_screen(w, h, interface_scale_, state_->settings.touch_layout));
}

namespace {
scene::WorldCharacter world_character(const game::FieldPlayer& actor) {
    scene::WorldCharacter c;
    c.position = actor.position;
    c.has_model = actor.model.has_value();
    return c;
}
}  // namespace

scene::GameWorldView* StageScreen::world_view() {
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
    view_.weather = game::world_weather(s, drops_);
    characters_.set_state(state_.get());
    view_.characters = &characters_;
    return &view_;
}

namespace game_screen_detail {
// The cell a map move leaves when the new map's navigation mesh has none under the character.
constexpr std::uint64_t kNoLandingCell = ~std::uint64_t{0};

// The three point values of a position update as the map move carries them.
std::array<std::uint8_t, 12> packed_points(const std::array<std::uint32_t, 3>& points) {
    std::array<std::uint8_t, 12> out{};
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t b = 0; b < 4; ++b) out[4 * i + b] = static_cast<std::uint8_t>(points[i] >> (8 * b));
    return out;
}
std::array<std::uint32_t, 3> unpacked_points(const std::array<std::uint8_t, 12>& bytes) {
    std::array<std::uint32_t, 3> out{};
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t b = 0; b < 4; ++b) out[i] |= std::uint32_t{bytes[4 * i + b]} << (8 * b);
    return out;
}
}  // namespace game_screen_detail

bool StageScreen::map_change_pending() const {
    return state_ && (state_->pending_map_change.present == 1 || map_change_.kind != lobby::kMapChangeNone);
}

std::optional<std::uint32_t> StageScreen::pending_map() const {
    if (!state_) return std::nullopt;
    if (state_->pending_map_change.present == 1) return state_->pending_map_change.map_id;
    if (map_change_.kind != lobby::kMapChangeNone) return map_change_.map_id;
    return std::nullopt;
}

std::optional<lobby::MapChangeView> StageScreen::map_change_view() {
    if (!state_) return std::nullopt;
    game::GameState& s = *state_;
    // The state's record moves into the controller's: a move with the
    // position update it carries.
    if (s.pending_map_change.present == 1) {
        const auto& p = s.pending_map_change;
        map_change_.kind = lobby::kMapChangeMoveAndUpdate;
        map_change_.update = game_screen_detail::packed_points(p.points);
        map_change_.map_id = p.map_id;
        map_change_.position = p.position;
        s.pending_map_change.present = 2;
    }
    if (map_change_.kind == lobby::kMapChangeNone) return std::nullopt;
    landing_cell_ = game_screen_detail::kNoLandingCell;
    lobby::MapChangeView view{map_change_, s.map_id, s.tick.ride.map_loads, map_ready_, s.own_actor.position,
                              landing_cell_, s.map, map_entry_, level_characters_, quest_index_};
    view.models = &s.skin_index;
    view.effects = &s.effects;
    // The old map's emitters are stopped by their keys; the new map's take their place.
    quest_index_ = {s.ambient_sounds.map_id, s.ambient_sounds.emitters.size()};
    view.hand_offs.index_quest_ids = [&s](std::uint32_t map) {
        s.ambient_sounds = rules::index_sound_emitters(s.map.bgm_name, s.map.sounds, map,
                                                       [](const land::MapSound& e) { return e.interval; });
        return lobby::QuestSoundIndex{s.ambient_sounds.map_id, s.ambient_sounds.emitters.size()};
    };
    view.hand_offs.reset_per_map = [&s] {
        // What the old map showed goes with it; the server names the new map's.
        for (auto* actors : {&s.creature_map, &s.player_map})
            for (auto& [id, actor] : *actors) {
                for (std::uint64_t e : actor.attached_effects) effect::remove_effects_of(s.effects, e);
                for (std::uint64_t e : actor.attached_effects_extra) effect::remove_effects_of(s.effects, e);
            }
        s.creature_map.clear();
        s.player_map.clear();
        s.deferred_actor_events.clear();
        s.inventory.ground_items.clear();
        s.inventory.ground_money.clear();
    };
    view.hand_offs.apply_character_position_update = [&s](std::uint32_t map, math::Vec3 position,
                                                          const std::array<std::uint8_t, 12>& update) {
        game::apply_character_position_update(s, map, position, game_screen_detail::unpacked_points(update));
    };
    return view;
}

// After a map move loaded its map: the character lands anew, the map's
// placed effects are the new map's, and the new map is in place.
void StageScreen::finish_map_change() {
    game::GameState& s = *state_;
    if (s.tick.ride.map_loads == loads_seen_) {
        map_ready_ = true;
        return;
    }
    loads_seen_ = s.tick.ride.map_loads;
    // A new map: its gates are in place, its clock starts, a move asked on the old one is done.
    s.tick.gates_ready = 1;
    s.tick.map_time = 0;
    s.tick.map_move_wait = 0;
    if (landing_cell_ != game_screen_detail::kNoLandingCell) s.own_actor.nav_cell = landing_cell_;
    s.current_map_listed = map_entry_.has_value();
    s.current_map = map_entry_.value_or(land::MapEntry{});
    for (const game::MapEffect& e : s.tick.map_effects)
        if (e.running) effect::remove_effects_of(s.effects, *e.running);
    s.tick.map_effects = game::map_effects_of(s.map);
    // The weather is the new map's: its rain description, no fade or flicker carried over.
    game::reset_weather(s);
    game::clear_landing(s);
    map_ready_ = true;
    if (frame_) frame_->map_changed();
}

void StageScreen::font_style_changed() {
    if (!state_) return;
    if (frame_)
        if (hud::NamePlates* plates = frame_->find<hud::NamePlates>()) plates->reset();
}

void StageScreen::tables_reloaded(const std::shared_ptr<const rules::GameLogicData>& logic) {
    if (!state_ || !logic) return;
    game::GameState& s = *state_;
    s.logic = logic;
    s.crow_table = logic->crows;
    // Monsters and NPCs take their names again from their crow records.
    for (auto& [id, actor] : s.creature_map)
        if (const rules::CrowData* crow = rules::find_crow_data(s.crow_table, actor.class_id)) actor.label = crow->name;
    font_style_changed();
}

bool StageScreen::take_connection_lost() { return std::exchange(connection_lost_, false); }
std::optional<std::uint8_t> StageScreen::take_leave_request() { return std::exchange(leave_, std::nullopt); }

std::unique_ptr<GameScreen> build_stage_screen(ClientState& client, std::unique_ptr<net::JoinRecord>& entry,
                                               const game::StageHooks& extra, const FeatureList& features) {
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
    game::StageEntry stage_entry{.resources = {client.root(), shell.keys, shell.clock, &client.files, client.options},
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
    auto state = game::build_game_entry(stage_entry, std::move(entry));
    // A touch client (VANTO_TOUCH) plays the field on the touch layout.
    if (state && client.outer.touch) state->settings.touch_layout = true;
    const StageFrameLoan loan{.texts = &shell.texts[1],
                              .server_texts = &shell.texts[3],
                              .entry = client.outer.stage ? &client.outer.stage->tree.editing : nullptr,
                              .force_simple = &client.force_simple_characters,
                              .fonts = client.fonts.get(),
                              .root = client.root(),
                              .config = client.outer.stage ? &client.outer.stage->tree.config : nullptr,
                              .display_cp = client.outer.settings.feature_display_cp,
                              .textures = &client.files,
                              .outer = client.outer.stage.get(),
                              .words = &shell.texts[0]};
    // The features join before the events that came before the stage are
    // dispatched, so each reaches the row its feature registered.
    auto screen = std::make_unique<StageScreen>(std::move(state), &shell.net, loan, features);
    if (game::GameState* s = screen->state()) game::finish_game_entry(*s, stage_entry);
    return screen;
}

}  // namespace vanto::client
