#include "client/frame_controller.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "client/client_state.hpp"
#include "client/frame.hpp"
#include "client/game_screen.hpp"
#include "client/graphics_state.hpp"
#include "client/pacing.hpp"
#include "data/game_text.hpp"
#include "game/game_state.hpp"
#include "hud/client.hpp"
#include "data/ui_text.hpp"
#include "audio/named_sound.hpp"
#include "client/sound_bridge.hpp"
#include "land/map_load.hpp"
#include "land/maps_list.hpp"
#include "lobby/accessory_bar.hpp"
#include "lobby/account_panel.hpp"
#include "lobby/create_page.hpp"
#include "lobby/lobby_events.hpp"
#include "lobby/register_page.hpp"
#include "lobby/scene_driver.hpp"
#include "lobby/scene_effects.hpp"
#include "platform/log.hpp"
#include "render/skinning_selftest.hpp"
#include "rules/logic.hpp"
#include "ui/textbox.hpp"
#include "ui/widgets.hpp"

namespace vanto::client {

namespace controller_detail {

const std::optional<settings::ClientOptions> kNoOptions;

// Interface units from window pixels: divided and truncated toward zero,
// saturating (NaN gives 0).
std::int32_t unscale(std::int32_t v, float scale) {
    const double d = static_cast<double>(v) / static_cast<double>(scale);
    if (std::isnan(d)) return 0;
    if (d >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (d <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(std::trunc(d));
}



}  // namespace controller_detail

GameScreen::GameScreen() = default;
GameScreen::GameScreen(std::unique_ptr<game::GameState> state) : state_(std::move(state)) {}
GameScreen::~GameScreen() = default;

bool BootstrapResult::in_game() const { return game_stage && game_stage->screen && game_stage->screen->state(); }

// -- The pre-game screen ----------------------------------------------------------

PreGameScreen::PreGameScreen(OuterScreens& outer)
    : outer_(outer), pages_(outer, nullptr, controller_detail::kNoOptions) {}

void PreGameScreen::set_form(lobby::FormSlot slot, std::unique_ptr<lobby::OuterForm> form) {
    forms_[static_cast<std::size_t>(slot)] = std::move(form);
}

void PreGameScreen::input(const ui::FrameInput& input) { pages_.input(input); }

void PreGameScreen::update() {
    lobby::OuterStage& stage = *outer_.stage;
    // The forms run in the touch layout; with a mouse the retained pages keep
    // their own boxes and buttons, and only a form made for both runs.
    for (auto& f : forms_)
        if (f && (entry_.touch_active || f->with_pointer()) && f->shown(stage)) f->input(stage, entry_);
    pages_.update();
}

void PreGameScreen::draw(ui::UiDrawList& list) {
    lobby::OuterStage& stage = *outer_.stage;
    pages_.draw(list);
    const auto draw_form = [&](lobby::FormSlot slot) {
        auto& f = forms_[static_cast<std::size_t>(slot)];
        if (!f || !(entry_.touch_active || f->with_pointer()) || !f->shown(stage)) return false;
        f->draw(stage, entry_, list);
        return true;
    };
    // The login and registration forms, the message box again above them,
    // then the creation page and the account panel.
    bool drawn = draw_form(lobby::FormSlot::login);
    drawn = draw_form(lobby::FormSlot::registration) || drawn;
    if (drawn && lobby::outer_message_box_visible(stage))
        if (auto page = lobby::find_outer_page(stage, lobby::kMessagePage)) ui::draw_control_tree(stage.tree, *page, list);
    // The creation page covers the tree's pages but not an open message box.
    if (draw_form(lobby::FormSlot::creation) && lobby::outer_message_box_visible(stage))
        if (auto page = lobby::find_outer_page(stage, lobby::kMessagePage)) ui::draw_control_tree(stage.tree, *page, list);
    draw_form(lobby::FormSlot::account);
    if (entry_.touch_active) lobby::draw_accessory_bar(stage, entry_, list);
}

ScreenRequests PreGameScreen::take_requests() {
    ScreenRequests r = pages_.take_requests();
    r.keyboard_wanted = std::exchange(entry_.keyboard_wanted, false);
    r.keyboard_done = std::exchange(entry_.keyboard_done, false);
    return r;
}

bool PreGameScreen::draw_scene(GraphicsState& gpu, const SceneDraw& draw) {
    if (!gpu.scene) return false;
    lobby::OuterStage& stage = *outer_.stage;
    const lobby::OuterForm* creation = form(lobby::FormSlot::creation);
    std::optional<float> touch_panel;
    if (entry_.touch_active && creation && creation->shown(stage)) touch_panel = entry_.screen_width;
    const lobby::OuterSceneInput in{outer_.scenes, outer_.world, stage, outer_.world_sources.camera_setting,
                                    touch_panel, draw.time};
    return lobby::draw_outer_scene(in, *gpu.scene, gpu.device, gpu.queue, draw.target, draw.width, draw.height);
}

std::optional<TextFocus> PreGameScreen::text_focus() const {
    if (auto focus = pages_.text_focus()) return focus;
    // A form's own field (the account panel's) takes typed text too.
    for (const auto& f : forms_)
        if (f && f->holds_text_focus(*outer_.stage)) return TextFocus{true};
    return std::nullopt;
}
bool PreGameScreen::text_focus_hit(float scale, std::array<std::int32_t, 2> cursor) const {
    return pages_.text_focus_hit(scale, cursor);
}
void PreGameScreen::sync_text_focus() { pages_.sync_text_focus(); }

// -- The controller ----------------------------------------------------------------

FrameController::FrameController(ClientState& client) : c_(client), pre_game_(client.outer) {
    pre_game_.set_form(lobby::FormSlot::creation, std::make_unique<lobby::CreationPage>());
    pre_game_.set_form(lobby::FormSlot::login, std::make_unique<lobby::TouchLoginForm>());
    pre_game_.set_form(lobby::FormSlot::registration, std::make_unique<lobby::TouchRegisterForm>());
    pre_game_.set_form(lobby::FormSlot::account, std::make_unique<lobby::AccountPanelForm>());
    enter_ = [this](std::unique_ptr<net::JoinRecord>& entry) { return build_stage_screen(c_, entry); };
    // The game world shows the game state's effects; their working lists live as long as the scene.
    world_scene_.register_effect_draws(
        [this, scratch = std::make_shared<effect::EffectDrawScratch>()](
            const scene::EffectCamera& camera, effect::EffectBatchList& batches,
            std::vector<scene::EffectModelRequest>& models) {
            GameScreen* g = game();
            if (g && g->state()) lobby::collect_world_effects(g->state()->effects, camera, batches, models, *scratch);
        });
}

Screen& FrameController::current() { return game() ? static_cast<Screen&>(*game()) : pre_game_; }
const Screen& FrameController::current() const {
    return c_.game_stage && c_.game_stage->screen ? static_cast<const Screen&>(*c_.game_stage->screen) : pre_game_;
}

GameScreen* FrameController::game() { return c_.game_stage ? c_.game_stage->screen.get() : nullptr; }

std::array<std::uint32_t, 2> FrameController::interface_size() const {
    return logical_ui_size(c_.screen_size[0], c_.screen_size[1], c_.ui_scale);
}

void FrameController::input(const ui::FrameInput& input) { input_ = input; }

void FrameController::update() {
    show_loading_ = false;
    scene_hidden_ = false;
    leave_list_.reset();
    apply_font_style();
    enter_pending_game();
    apply_language();
    apply_scale();
    scale_input();
    if (game()) game_frame();
    else pre_game_frame();
}

const settings::ClientOptions* FrameController::current_options() {
    // The client's one record, which the game stage and its settings window
    // share: a choice made there applies here on the next frame.
    return c_.options.get();
}

void FrameController::apply_font_style() {
    const settings::ClientOptions* options = current_options();
    if (!c_.fonts || !options) return;
    if (!ui::apply_font_style(*c_.fonts, options->ui_font, c_.outer.stage->tree)) return;
    if (GameScreen* g = game()) g->font_style_changed();
}

void FrameController::enter_pending_game() {
    if (!pending_) return;
    auto entry = std::move(pending_);
    auto stage = enter_ ? enter_(entry) : nullptr;
    // From here on the client state's stage slot holds the game stage.
    if (stage) c_.game_stage = std::make_shared<GameStage>(GameStage{std::move(stage)});
    // A hand-off that could not enter leaves the record for the next frame.
    if (entry) pending_ = std::move(entry);
}

void FrameController::apply_language() {
    GameScreen* game_ = game();
    const settings::ClientOptions* options = current_options();
    if (!game_ || !options || options->language == c_.language) return;
    const auto language = std::min<unsigned>(options->language, data::kMaxInterfaceLanguage);
    data::set_interface_language(language);
    data::load_ui_text_table(c_.root());
    const auto& settings = c_.outer.settings;
    const std::array<std::string, 4> files{settings.game_word_file, settings.game_in_text_file,
                                           settings.game_ex_text_file, "servertext.xml"};
    lobby::GameTexts texts;
    for (std::size_t i = 0; i < files.size(); ++i) {
        auto bytes = data::read_client_file(c_.root(), {"data", "gui", files[i]}).value_or(std::vector<std::uint8_t>{});
        texts[i] = data::parse_game_text_xml(bytes, settings.country);
        data::load_game_text_overlay(texts[i], c_.root(), files[i], settings.country);
    }
    c_.shell->texts = std::move(texts);
    game_->texts_replaced(c_.shell->texts);
    c_.logic = std::make_shared<const rules::GameLogicData>(rules::load_game_logic_data(c_.root(), c_.shell->keys));
    game_->tables_reloaded(c_.logic);
    ui::text_box_rewrap_all(c_.outer.stage->tree);
    c_.language = options->language;
}

void FrameController::apply_scale() {
    const bool in_game = game() != nullptr;
    if (!in_game && !c_.touch) return;
    const auto w = c_.screen_size[0], h = c_.screen_size[1];
    const float wanted = compute_ui_scale({in_game, c_.touch, 0, w, h});
    if (std::fabs(wanted - c_.ui_scale) > kUiScaleTolerance) update_bootstrap_ui_scale(c_, w, h, 0);
}

void FrameController::scale_input() {
    const float scale = c_.ui_scale;
    if (!(scale > 1.0f)) return;
    if (input_.cursor[0] >= 0)
        input_.cursor = {controller_detail::unscale(input_.cursor[0], scale),
                         controller_detail::unscale(input_.cursor[1], scale)};
    for (auto& t : input_.touches) {
        if (!t.active) continue;
        t.x = controller_detail::unscale(t.x, scale);
        t.y = controller_detail::unscale(t.y, scale);
    }
}

void FrameController::keyboard_buttons() {
    lobby::OuterStage& stage = *c_.outer.stage;
    const lobby::TouchEntry& entry = pre_game_.entry();
    if (const auto button = lobby::keyboard_button_rect(stage, entry);
        button && input_.cursor[0] >= 0 && ui::rect_contains_inclusive(*button, input_.cursor[0], input_.cursor[1])) {
        if (ui::button_released(input_.left)) {
            lobby::sync_focused_edit_box(stage);
            keyboard_done_ = true;
        }
        input_.left = 0;
        input_.cursor = {-1, -1};
    }
    // A touch anywhere else on the bar reaches nothing underneath.
    if (const auto bar = lobby::touch_input_bar_rect(stage, entry);
        bar && input_.cursor[0] >= 0 && ui::rect_contains_inclusive(*bar, input_.cursor[0], input_.cursor[1])) {
        input_.left = 0;
        input_.cursor = {-1, -1};
        for (auto& t : input_.touches) t.active = false;
    }
}

void FrameController::pre_game_frame() {
    lobby::OuterStage& stage = *c_.outer.stage;
    lobby::TouchEntry& entry = pre_game_.entry();
    const auto size = interface_size();
    entry.touch_active = c_.touch;
    entry.keyboard_open = c_.ime_allowed;
    entry.screen_width = static_cast<float>(size[0]);
    entry.screen_height = static_cast<float>(size[1]);
    entry.wall = c_.shell->clock.wall_now();
    entry.keyboard_report = keyboard_report_;
    lobby::update_sheet_mode(entry, stage.tree.editing.active, keyboard_report_);
    if (!entry.sheet_mode) entry.keyboard_fraction = lobby::usable_keyboard_fraction(keyboard_report_);

    if (loading_) {
        // Behind the loading screen the pages take no input; the network is
        // still served, so the game's first messages are kept for it.
        pre_game_.input(idle_frame_input(input_.frame_time));
        lobby::handle_lobby_stage(stage);
        show_loading_ = true;
        hand_over_join();
        return;
    }
    keyboard_buttons();
    pre_game_.input(input_);
    place_pages();
    pre_game_.update();
    // A creation page opened by this frame's pages draws in place of its window at once.
    hide_creation_window();
    hand_over_join();
}

void FrameController::place_pages() {
    lobby::OuterStage& stage = *c_.outer.stage;
    if (!c_.touch) return;
    // The keyboard page's buttons stand in for the system keyboard, which a
    // touch screen has; it stays only for the box that asks for it.
    if (lobby::outer_page_visible(stage, lobby::kKeyboardPage) &&
        !(lobby::outer_message_box_visible(stage) && stage.message.action == 10))
        lobby::hide_outer_page(stage, lobby::kKeyboardPage);
    // A form that draws itself has its retained page step out of sight; a
    // page whose form is not built keeps its place and its own controls.
    const std::pair<lobby::FormSlot, std::uint32_t> pages[] = {{lobby::FormSlot::login, lobby::kLoginPage},
                                                                {lobby::FormSlot::registration, lobby::kRegisterPage}};
    hide_creation_window();
    for (const auto& [slot, id] : pages) {
        const lobby::OuterForm* form = pre_game_.form(slot);
        if (!form || !form->shown(stage)) continue;
        const auto page = lobby::find_outer_page(stage, id);
        if (!page || !stage.tree.node(*page).visible) continue;
        const ui::UiRect& r = stage.tree.node(*page).placed_rect;
        if (std::fabs(r.left + 10000.0f) < 1.0f && std::fabs(r.top + 10000.0f) < 1.0f) continue;
        ui::set_control_position(stage.tree, *page, -10000.0f, -10000.0f, false);
    }
}

void FrameController::hide_creation_window() {
    lobby::OuterStage& stage = *c_.outer.stage;
    if (!c_.touch) return;
    // The creation page draws itself: its window and the two pages opened
    // with it keep out of sight every frame it is up.
    const lobby::OuterForm* form = pre_game_.form(lobby::FormSlot::creation);
    if (!form || !form->shown(stage)) return;
    ui::set_control_position(stage.tree, stage.create.create_window, -10000.0f, -10000.0f, false);
    for (std::uint32_t id : {lobby::kCreateInfoPage, lobby::kRotatePage})
        if (auto page = lobby::find_outer_page(stage, id))
            ui::set_control_position(stage.tree, *page, -10000.0f, -10000.0f, false);
}

void FrameController::hand_over_join() {
    lobby::OuterStage& stage = *c_.outer.stage;
    if (!stage.select.game_join) return;
    std::unique_ptr<net::JoinRecord> join = std::move(stage.select.game_join);
    raise_loading_screen(join->map_id);
    pending_ = std::move(join);  // an older pending entry is dropped
    show_loading_ = true;
}

void FrameController::raise_loading_screen(std::optional<std::uint32_t> map_id) {
    const land::MapList maps = land::load_maps_list(c_.root(), c_.shell->keys);
    const land::MapEntry* entry = map_id ? land::find_map_entry(maps, land::MapId{*map_id}) : nullptr;
    loading_.emplace();
    loading_->description = describe_loading_screen(c_.files, c_.shell->texts[0], entry);
}

bool FrameController::change_map(GameScreen& game) {
    auto view = game.map_change_view();
    if (!view) return false;
    const land::MapList maps = land::load_maps_list(c_.root(), c_.shell->keys);
    lobby::MapChangeServices services;
    services.maps = &maps;
    services.load_map = [this](land::MapId id) {
        return land::load_map_threaded(land::MapLoadEnv{c_.root(), c_.shell->keys, c_.shell->clock}, id);
    };
    services.play_music = [](std::string_view name) { play_music(name); };
    services.root = c_.root();
    services.keys = &c_.shell->keys;
    const auto sounds = audio::sound_output();
    services.sounds = sounds.get();
    if (lobby::run_map_change(*view, loading_.has_value(), services) != lobby::MapChangeStep::loading_screen)
        return false;
    // This frame shows the loading screen alone; the next one loads.
    raise_loading_screen(view->pending.map_id);
    show_loading_ = true;
    scene_hidden_ = true;
    return true;
}

bool FrameController::disconnect_pages() {
    if (disconnect_ == lobby::kDisconnectNone) return false;
    // The touch that acts as the pointer works the disconnect pages.
    const ui::FrameInput pages_input = c_.touch ? hud::select_active_pointer(input_) : input_;
    if (!lobby::run_disconnect_pages(*c_.outer.stage, disconnect_, pages_input)) return false;
    // The pointer layout ends the program; the touch layout goes back to the server list.
    leave_game_stage(c_.touch ? lobby::kLeaveToServerList : lobby::kLeaveQuit);
    return true;
}

void FrameController::game_frame() {
    GameScreen* game_ = game();
    if (change_map(*game_)) return;
    const bool pages_up = disconnect_ != lobby::kDisconnectNone;
    if (disconnect_pages()) return;
    // Under the pages the world goes on without input.
    game_->input(pages_up ? idle_frame_input(input_.frame_time) : input_);
    game_->set_map_loading(loading_.has_value());
    game_->set_view_size(static_cast<std::int32_t>(std::min<std::uint32_t>(c_.screen_size[0], INT32_MAX)),
                         static_cast<std::int32_t>(std::min<std::uint32_t>(c_.screen_size[1], INT32_MAX)));
    // The frame's input is in interface units (scale_input), and so are the HUD and windows.
    game_->set_interface_size(interface_size());
    game_->set_interface_scale(c_.ui_scale);
    game_->update();
    if (game_->take_connection_lost() && disconnect_ == lobby::kDisconnectNone) {
        // A map that was loading will never be joined: its screen goes with the connection.
        loading_.reset();
        disconnect_ = lobby::kDisconnectMessageBox;
        lobby::show_outer_message_box(*c_.outer.stage, lobby::disconnected_text(*c_.outer.stage),
                                      lobby::kDisconnectBoxKind, lobby::kDisconnectBoxAction);
    }
    if (const auto mode = game_->take_leave_request()) {
        leave_game_stage(*mode);
        return;
    }
    // A map change the game recorded raises the screen again, from the start.
    if (game_->map_change_pending() && disconnect_ == lobby::kDisconnectNone) {
        raise_loading_screen(game_->pending_map());
    }
    if (!loading_) return;
    advance_loading_screen(*loading_, input_.frame_time);
    show_loading_ = true;
    if (loading_screen_done(*loading_, game_->map_change_pending(), game_->map_ready())) loading_.reset();
}

void FrameController::leave_game_stage(std::uint8_t mode) {
    lobby::OuterStage& stage = *c_.outer.stage;
    const std::int32_t group = stage.server.group_number;
    const std::uint32_t channel = stage.server.channel_number;
    lobby::drop_game_connection(stage);
    c_.game_stage.reset();
    // Positional sounds are no longer placed, then every effect stops.
    audio::clear_listener();
    audio::sound_output()->stop_all_effects();
    play_music(data::get_game_text(c_.shell->texts[0], "LOBY_BGM", 0));
    loading_.reset();
    pending_.reset();
    disconnect_ = lobby::kDisconnectNone;
    world_scene_.drop_map_buffers();
    lobby::reset_outer_to_server_page(stage, c_.outer.world);
    show_loading_ = false;
    leave_list_ = ui::UiDrawList{};
    if (mode == lobby::kLeaveQuit) {
        c_.exit_requested = true;
        quit_ = true;
        return;
    }
    lobby::reconnect_after_game(stage, mode, group, channel);
    update_bootstrap_ui_scale(c_, c_.screen_size[0], c_.screen_size[1], 0);
    stage.tree.input = idle_frame_input(0.0f);
    draw_outer_screens(c_.outer, *leave_list_);
}

void FrameController::count_scene_frame() {
    if (loading_) count_loading_scene_frame(*loading_);
}

bool FrameController::loading_cover_shown() const { return show_loading_ && loading_ && c_.fonts; }

bool FrameController::loading_cover_settled() const {
    return loading_cover_shown() && loading_->scene_frames >= kLoadingMinSceneFrames;
}

void FrameController::draw(ui::UiDrawList& list) {
    if (leave_list_) {
        list.insert(list.end(), leave_list_->begin(), leave_list_->end());
        return;
    }
    if (loading_cover_shown()) {
        const auto size = interface_size();
        build_loading_screen(loading_->description, loading_->frame, *c_.fonts, size[0], size[1], list);
        return;
    }
    current().draw(list);
    if (game()) lobby::draw_disconnect_pages(*c_.outer.stage, disconnect_, list);
}

ScreenLook FrameController::look() const {
    ScreenLook l = current().look();
    l.world_covered = loading_cover_shown();
    return l;
}

ScreenRequests FrameController::take_requests() {
    ScreenRequests r = current().take_requests();
    r.quit |= std::exchange(quit_, false);
    r.keyboard_done |= std::exchange(keyboard_done_, false);
    return r;
}

bool FrameController::draw_scene(GraphicsState& gpu, const SceneDraw& draw) {
    if (scene_hidden_ || leave_list_) return false;
    GameScreen* game_ = game();
    scene::GameWorldView* view = game_ && gpu.scene ? game_->world_view() : nullptr;
    if (!view) return current().draw_scene(gpu, draw);
    // On the death screen the world goes into the game screen's own picture,
    // drawn anew each frame, which the death screen shows blurred.
    const platform::gpu::TextureView* output = &draw.target;
    if (draw.death_scene) output = game_->death_scene_target(gpu, draw.width, draw.height);
    if (!output) return false;
    const scene::WorldSceneTarget target{*gpu.scene, gpu.device, gpu.queue, *output,
                                         draw.width, draw.height, render::gpu_skinning_enabled(), draw.time};
    // The loading screen covers the window with black. Once the map's frames
    // have settled it waits only on its clock: the world moves on behind it
    // but is not rasterised, which cost a software renderer most of a map
    // load. The frame the screen goes draws the world again.
    if (loading_cover_settled() && !draw.death_scene) {
        world_scene_.advance_unseen(*view, target);
        return false;
    }
    // A settled frame (map ready, no texture left waiting) counts toward the
    // loading screen's end.
    if (world_scene_.draw(*view, target)) count_scene_frame();
    return true;
}
void FrameController::draw_offscreen(GraphicsState& gpu) { current().draw_offscreen(gpu); }
std::optional<TextFocus> FrameController::text_focus() const { return current().text_focus(); }
bool FrameController::text_focus_hit(float scale, std::array<std::int32_t, 2> cursor) const {
    return current().text_focus_hit(scale, cursor);
}
void FrameController::sync_text_focus() { current().sync_text_focus(); }
std::optional<ui::UiRect> FrameController::text_field_rect(std::uint32_t lw, std::uint32_t lh) const {
    return current().text_field_rect(lw, lh);
}
void FrameController::ime_disabled() { current().ime_disabled(); }
bool FrameController::grabs_pointer(std::uint8_t device, std::uint32_t code) const {
    return current().grabs_pointer(device, code);
}
void FrameController::focus_lost() { current().focus_lost(); }
void FrameController::system_line(const std::string& text, bool alert) { current().system_line(text, alert); }

}  // namespace vanto::client
