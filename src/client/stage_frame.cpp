#include "client/stage_frame.hpp"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "client/sound_bridge.hpp"
#include "effect/play.hpp"
#include "game/codex.hpp"
#include "game/dispatch.hpp"
#include "game/duel.hpp"
#include "game/name_plates.hpp"
#include "game/sinks.hpp"
#include "game/own_status.hpp"
#include "game/step.hpp"
#include "game/trade.hpp"
#include "game/gate_move.hpp"
#include "game/movement.hpp"
#include "hud/debug_line.hpp"
#include "hud/hud_panels.hpp"
#include "hud/status_icons.hpp"
#include "net/buff_wire.hpp"
#include "rules/bag.hpp"
#include "hud/kill_feed.hpp"
#include "ui/font.hpp"

namespace vanto::client {

void StageWorld::dispatch(net::Event event) { game::dispatch_game_event(state_, std::move(event)); }

bool StageWorld::map_move_pending() const { return state_.pending_map_change.present == 1; }

void StageWorld::send_pending_report() { game::send_ride_confirmation(state_, session_); }

bool StageWorld::simple_characters() const { return state_.simple_characters; }

void StageWorld::apply_simple_characters(bool simple) {
    state_.simple_characters = simple;
    // Other players' records go with their effects; the server's next
    // updates make them again in the new mode.
    for (auto& [id, player] : state_.player_map)
        for (std::uint64_t effect_id : player.attached_effects) effect::remove_effects_of(state_.effects, effect_id);
    state_.player_map.clear();
}

void StageWorld::push_notice(std::string_view text, bool alert) {
    game::push_notice(state_.player_state.notices, std::nullopt, text, alert);
}

void StageWorld::world_update(const ui::FrameInput& input, std::uint32_t width, std::uint32_t height,
                              bool interface_has_input) {
    ++updates_;
    game::age_codex_marks(state_.codex, input.frame_time);
    game::handle_game_server_frame(state_, session_, input, static_cast<std::int32_t>(width),
                                   static_cast<std::int32_t>(height), interface_has_input);
}

StageFrame::StageFrame(game::GameState& state, net::NetSession& session, const StageFrameLoan& loan)
    : state_(state),
      session_(session),
      loan_(loan),
      world_(state, session),
      cards_(hud::CardDialogEnv{
          .texts = loan.texts,
          .feedback = &state.frame_feedback,
          .notice = [&state](std::string text, bool alert) {
              game::push_notice_owned(state.player_state.notices, std::nullopt, std::move(text), alert);
          },
          .entry = loan.entry,
          .requests = nullptr,
          .own_dead = [&state] { return state.own_actor.dead != 0; },
          .own_school = [&state] { return state.own_actor.school; }}),
      bindings_(hud::make_key_binding_list(state.settings.key_bindings)),
      bag_(state),
      settings_(state, loan.root, settings_handoffs(), settings_element_defaults()) {
    frame_.set_step(hud::InFrameSlot::card_dialogs, &cards_);
    frame_.set_key_binding([this](const ui::FrameInput& in) { return hud::apply_key_bindings(bindings_, in); });
    frame_.set_skill_bar_step([this](const ui::FrameInput& in, const hud::FramePass& pass) {
        // The settings windows come first in the field input pass: one that
        // holds the input keeps it from the skill bar and the world.
        if (settings_.field_input(in, pass.width, pass.height)) return true;
        const hud::HudView view{.touch_layout = pass.touch_layout,
                                .saved = &state_.settings.hud_layout,
                                .editing = settings_.working_layout()};
        return hud::run_skill_bar_step(view, nullptr, skill_bar_, in, pass.width, pass.height);
    });
    // The mouse camera turns only from a known last position: a reset one
    // makes the next frame take no turn.
    gestures_.on_reset([this] { state_.tick.previous_cursor = {-1, -1}; });
    frame_.connection_lost().connect([this] { cards_.reset(); });
    // Movable panels: their input back in their default place, their drawing
    // moved to where the player put them.
    frame_.set_panel_input([this](std::uint32_t element, const ui::FrameInput& in) {
        const hud::HudView view = hud_view();
        return hud::map_input_to_hud_panel(view, element, panel_size_[0], panel_size_[1], in);
    });
    frame_.set_panel_placer([this](ui::UiDrawList& list, std::uint32_t element) {
        if (!loan_.fonts) return;
        const hud::HudView view = hud_view();
        auto held = loan_.fonts->hold();
        hud::draw_hud_panel(list, view, *held, element, panel_size_[0], panel_size_[1]);
    });
    register_menu();
    register_debug_line();
    register_reward_box();
    register_name_plates();
    register_target_panel();
    register_info();
    register_death();
    register_kill_feed();
    register_map_move();
    register_touch_routing();
    register_settings_windows();
    frame_.connection_lost().connect([this] { gestures_.cancel_pointer_gestures(state_.settings.touch_layout); });
    // Answers are timed on the clock the frame sends by.
    if (session.clock) state_.status.clock = session.clock;
    // A duel and a trade end with the connection that carried them.
    frame_.connection_lost().connect([this] {
        game::clear_duel_effects(state_);
        game::reset_trade_session(state_);
    });
}

hud::HudView StageFrame::hud_view() const {
    return hud::HudView{.touch_layout = state_.settings.touch_layout,
                        .saved = &state_.settings.hud_layout,
                        .editing = settings_.working_layout(),
                        .providers = &providers_};
}

void StageFrame::register_menu() {
    // The menu answers the gate for its own open state, so the windows it
    // covers and the menu's guards read it like any other window.
    frame_.gate().register_entry(
        ui::GateEntry::game_menu,
        ui::GateHook{+[](const void* menu) { return static_cast<const hud::GameMenu*>(menu)->state().open; }, nullptr,
                     &menu_});
    hud::GameMenuHost& host = menu_.host();
    host.cancel_gestures = [this] { gestures_.cancel_pointer_gestures(state_.settings.touch_layout); };
    host.notice = [this](std::string_view text) { world_.push_notice(text, false); };
    host.options = &state_.settings.options;
    host.save_options = [this] {
        if (loan_.root.empty()) return;
        settings::HudSettings file{.touch_layout = state_.settings.touch_layout,
                                   .layout = state_.settings.hud_layout,
                                   .options = state_.settings.options,
                                   .path = loan_.root / settings::kOptionsFileName};
        settings::save_options_file(file);
    };
    host.open[static_cast<std::size_t>(hud::MenuAction::club)] = [this] { frame_.club_window_request = 1; };
    frame_.set_input_handler(hud::InputSlot::game_menu, [this](hud::FramePass& pass, const ui::FrameInput& in) {
        const hud::HudView view = hud_view();
        // On the touch layout the touch routing made the one HUD touch the pointer.
        return menu_.handle_game_menu_input({frame_.gate(), view, pass.width, pass.height}, in, pass.logout_request);
    });
    frame_.set_input_handler(hud::InputSlot::display_hotkeys, [this](hud::FramePass& pass, const ui::FrameInput& in) {
        const hud::HudView view = hud_view();
        menu_.handle_display_hotkeys({frame_.gate(), view, pass.width, pass.height}, in);
        return false;
    });
    frame_.set_draw_row(hud::DrawSlot::game_menu, [this](const hud::FramePass& pass, ui::UiDrawList& list) {
        if (!loan_.fonts) return;
        const hud::HudView view = hud_view();
        menu_.draw_game_menu(list, *loan_.fonts, {frame_.gate(), view, pass.width, pass.height});
    });
}

gamesettings::SettingsHandoffs StageFrame::settings_handoffs() {
    return gamesettings::SettingsHandoffs{
        .apply_sound = [](const settings::ClientOptions& options) { apply_sound_options(options); },
        .end_movement = [this] { game::stop_local_move(state_, session_); },
        // The pressed skill, the dragged slot and the joystick of either layout.
        .clear_touch_input = [this] { gestures_.cancel_pointer_gestures(true); },
        .forget_joystick_anchor = {},
        .open_auto_potion = {},
        .close_skill_window = {},
        .notice = [this](std::string text) {
            game::push_notice_owned(state_.player_state.notices, std::nullopt, std::move(text), true);
        }};
}

gamesettings::HudElementDefaults StageFrame::settings_element_defaults() {
    return [this](std::uint32_t element, std::uint32_t w, std::uint32_t h) {
        const std::optional<ui::UiRect> r = hud::default_hud_element_rect(hud_view(), element, w, h);
        return gamesettings::HudElementDefault{r.value_or(ui::UiRect{}), r.has_value()};
    };
}

void StageFrame::register_settings_windows() {
    using E = ui::GateEntry;
    const auto entry = [this](E e, bool (*open)(const void*)) {
        frame_.gate().register_entry(e, ui::GateHook{open, nullptr, &settings_});
    };
    entry(E::settings, +[](const void* s) { return static_cast<const StageSettings*>(s)->settings_open(); });
    entry(E::key_binding, +[](const void* s) { return static_cast<const StageSettings*>(s)->key_bindings_open(); });
    entry(E::hud_layout_editor, +[](const void* s) { return static_cast<const StageSettings*>(s)->editing(); });
    hud::GameMenuHost& host = menu_.host();
    host.open[static_cast<std::size_t>(hud::MenuAction::settings)] = [this] { settings_.open_settings(); };
    host.open[static_cast<std::size_t>(hud::MenuAction::control)] = [this] { settings_.open_key_bindings(); };
    host.close[static_cast<std::size_t>(hud::MenuWindow::settings)] = [this] { settings_.close_settings(); };
    host.close[static_cast<std::size_t>(hud::MenuWindow::controls)] = [this] { settings_.close_key_bindings(); };
    frame_.set_input_handler(hud::InputSlot::key_bindings, [this](hud::FramePass& pass, const ui::FrameInput& in) {
        if (!settings_.key_binding_input(in, pass.width, pass.height)) return false;
        // The key-bound input follows a new binding from the next step on.
        if (bindings_.bindings != state_.settings.key_bindings)
            bindings_ = hud::make_key_binding_list(state_.settings.key_bindings);
        return true;
    });
    frame_.set_draw_row(hud::DrawSlot::hud_windows_a, [this](const hud::FramePass& pass, ui::UiDrawList& list) {
        if (loan_.fonts) settings_.draw_overlay(list, *loan_.fonts, pass.width, pass.height);
    });
    frame_.set_draw_row(hud::DrawSlot::key_binding_window, [this](const hud::FramePass& pass, ui::UiDrawList& list) {
        if (loan_.fonts) settings_.draw_key_binding_window(list, *loan_.fonts, pass.width, pass.height);
    });
}

const net::ItemRecord* StageRewardBag::item_at(std::uint16_t x, std::uint16_t y) const {
    for (const net::ItemRecord& item : state_.inventory.bag)
        if (item.cell_x == x && item.cell_y == y) return &item;
    return nullptr;
}

void StageRewardBag::consume_bag_item(std::uint16_t x, std::uint16_t y) {
    auto& bag = state_.inventory.bag;
    const auto it = std::find_if(bag.begin(), bag.end(),
                                 [&](const net::ItemRecord& i) { return i.cell_x == x && i.cell_y == y; });
    if (it == bag.end()) return;
    if (it->count > 1) --it->count;
    else bag.erase(it);
}

// The first cell, row by row, that no bag item takes.
std::optional<std::array<std::uint16_t, 2>> StageRewardBag::free_cell() const {
    const std::uint32_t rows = rules::bag_rows(state_.inventory.bag_value);
    for (std::uint16_t y = 0; y < rows; ++y)
        for (std::uint16_t x = 0; x < rules::kBagColumns; ++x)
            if (!item_at(x, y)) return std::array<std::uint16_t, 2>{x, y};
    return std::nullopt;
}

void StageFrame::register_reward_box() {
    frame_.gate().register_entry(
        ui::GateEntry::reward_box,
        ui::GateHook{+[](const void* box) { return static_cast<const hud::RewardBox*>(box)->is_open(); }, nullptr,
                     &reward_box_});
    frame_.exclusive(hud::ExclusivePath::reward_box).guard = [this](const hud::FramePass&) {
        return reward_box_.is_open();
    };
    frame_.set_input_handler(hud::InputSlot::reward_box, [this](hud::FramePass& pass, const ui::FrameInput& in) {
        const hud::RewardBoxEnv env{.session = &session_,
                                    .bag = &bag_,
                                    .notice = [this](std::string_view text, bool alert) { world_.push_notice(text, alert); },
                                    .offline = state_.offline,
                                    .now = pass.now};
        return reward_box_.handle_input(env, in, pass.width, pass.height);
    });
}

void StageFrame::register_name_plates() {
    frame_.set_draw_row(hud::DrawSlot::name_plates, [this](const hud::FramePass& pass, ui::UiDrawList& list) {
        if (!loan_.fonts) return;
        if (!first_frame_) first_frame_ = pass.now;
        game::collect_name_plates(state_, nullptr, pass.width, pass.height, plate_sources_);
        const hud::NamePlateEnv env{.controls = loan_.config,
                                    .touch_layout = pass.touch_layout,
                                    .seconds = std::chrono::duration<float>(pass.now - *first_frame_).count()};
        auto held = loan_.fonts->hold();
        hud::draw_name_plates(plates_, *held, env, plate_sources_, list);
    });
}

game::PanelFrame StageFrame::panel_frame(const hud::FramePass& pass, const hud::HudView& view) const {
    return game::PanelFrame{
        .view = &view, .width = pass.width, .height = pass.height, .now = pass.now, .game_menu_open = menu_.state().open};
}

void StageFrame::register_target_panel() {
    // The panel's default place is HUD element 30's default rectangle.
    providers_.target_panel_rect = [this]() -> std::optional<ui::UiRect> {
        return hud::target_panel_rect(hud_view(), panel_size_[0], panel_size_[1]);
    };
    frame_.set_input_handler(hud::InputSlot::player_menu, [this](hud::FramePass& pass, const ui::FrameInput& in) {
        const hud::HudView view = hud_view();
        return game::handle_player_menu_input(state_, session_, target_memory_, panel_frame(pass, view), in);
    });
    frame_.set_draw_row(hud::DrawSlot::target_panel, [this](const hud::FramePass& pass, ui::UiDrawList& list) {
        if (!loan_.fonts) return;
        const hud::HudView view = hud_view();
        // The details box follows the pointer in the panel's default place.
        const ui::FrameInput mapped = hud::map_input_to_hud_panel(view, hud::kTargetElement, pass.width, pass.height,
                                                                  pass.main);
        std::optional<ui::UiPoint> pointer;
        if (mapped.cursor[0] >= 0)
            pointer = ui::UiPoint{static_cast<float>(mapped.cursor[0]), static_cast<float>(mapped.cursor[1])};
        game::draw_target_panel(state_, target_memory_, panel_frame(pass, view), *loan_.fonts, pointer, list);
    });
}

hud::DeathEnv StageFrame::death_env() {
    game::StatusState& st = state_.status;
    hud::DeathEnv env{.fields = {st.since_death, st.revive_wait, st.revive_pending, st.revive_pending_age,
                                 st.death_message, st.auto_revive_timer, st.plain_revive_request}};
    env.offline = state_.offline;
    if (battlefield_) env.battlefield = battlefield_();
    env.rosary = state_.logic && hud::rosary_worn(state_.inventory.equip_slots, state_.logic->items);
    env.session = &session_;
    env.cancel_gestures = [this] { gestures_.cancel_pointer_gestures(state_.settings.touch_layout); };
    env.revive_locally = [this] {
        // Full pools where the character fell.
        const auto& p = state_.player_state.points;
        game::apply_character_position_update(state_, state_.map_id, state_.own_actor.position,
                                              {std::max(p[1], 1u), p[3], p[5]});
    };
    return env;
}

void StageFrame::register_death() {
    frame_.set_death_step([this](hud::FramePass& pass) {
        if (state_.own_actor.dead == 0) return false;
        hud::DeathEnv env = death_env();
        hud::run_death_logic(env, pass.main, pass.width, pass.height);
        if (state_.own_actor.dead != 0) return true;
        // The click that revived the character goes nowhere else.
        pass.main = hud::idle_input(pass.main, false);
        return false;
    });
    hud::ExclusiveWindow& path = frame_.exclusive(hud::ExclusivePath::death);
    path.guard = [this](const hud::FramePass&) { return state_.own_actor.dead != 0; };
    path.draw = [this](const hud::FramePass& pass, ui::UiDrawList& list) {
        const hud::DeathEnv env = death_env();
        hud::draw_death_screen(list, env, {loan_.fonts, loan_.config, loan_.texts}, pass.width, pass.height);
    };
}

void StageFrame::register_kill_feed() {
    frame_.set_draw_row(hud::DrawSlot::kill_feed, [this](const hud::FramePass& pass, ui::UiDrawList& list) {
        if (!loan_.fonts) return;
        const hud::HudView view = hud_view();
        hud::PkPanelView panel{.feed = &state_.tick.kill_feed,
                               .enabled = state_.settings.options.kill_feed,
                               .touch_layout = pass.touch_layout,
                               .own_id = state_.own_id,
                               .config = loan_.config,
                               .textures = loan_.textures,
                               .side = view.side,
                               .quest_tracker = quest_tracker_ ? quest_tracker_() : std::nullopt,
                               .placed = hud::hud_panel_rect(view, hud::kKillFeedElement, pass.width, pass.height)
                                             .present != 0};
        hud::draw_pk_announcements(list, *loan_.fonts, panel, pass.width, pass.height);
    });
}

hud::MapMoveView StageFrame::move_view(const hud::FramePass& pass) {
    game::collect_move_gates(state_, move_gates_);
    const hud::HudView view = hud_view();
    const float status_bottom = hud::layout_buff_icons(view, pass.width, pass.height).rect.bottom;
    return game::map_move_view(state_, move_gates_, pass.touch_layout, status_bottom);
}

void StageFrame::register_map_move() {
    frame_.set_input_handler(hud::InputSlot::map_move, [this](hud::FramePass& pass, const ui::FrameInput& in) {
        const hud::MapMoveView view = move_view(pass);
        return hud::handle_map_move_input(view, in, pass.width, pass.height, [this](const hud::MoveGate& gate) {
            game::request_school_return(state_, session_, gate);
        });
    });
    frame_.set_draw_row(hud::DrawSlot::map_move, [this](const hud::FramePass& pass, ui::UiDrawList& list) {
        const hud::MapMoveView view = move_view(pass);
        const hud::MoveGate* gate = hud::active_move_gate(view);
        if (!gate) return;
        const std::string label = game::map_move_destination_label(state_, gate->target_map);
        hud::draw_map_move_dialog(list, view, {loan_.fonts, loan_.config, loan_.texts, label}, pass.width,
                                  pass.height);
    });
}

// The panel's extent and its action grid, drawn at the panel's default place
// and moved with it when the player placed element 30.
void StageFrame::add_target_panel_shapes(hud::HudHitTable& table, std::uint32_t w, std::uint32_t h) {
    const hud::HudView view = hud_view();
    const game::PanelFrame frame{.view = &view, .width = w, .height = h, .now = session_.clock->now()};
    ui::UiRect extent;
    if (!game::target_panel_shapes(state_, target_memory_, frame, extent, panel_entries_)) return;
    table.add_rect(hud::map_rect_to_hud_panel(view, hud::kTargetElement, w, h, extent));
    for (const hud::PlayerMenuEntry& e : panel_entries_)
        table.add_rect(hud::map_rect_to_hud_panel(view, hud::kTargetElement, w, h, e.rect));
}

std::optional<hud::RequestCardLayout> StageFrame::request_cards(std::uint32_t w, std::uint32_t h) {
    const WaitingRequests waiting = waiting_requests_ ? waiting_requests_() : WaitingRequests{};
    if (waiting.count == 0) return std::nullopt;
    const hud::HudView view = hud_view();
    const game::PanelFrame frame{.view = &view, .width = w, .height = h, .now = session_.clock->now()};
    hud::RequestCardInputs in;
    in.folded = waiting.folded;
    in.touch = view.touch_layout;
    // Below the panel's extent, or its default rectangle without a target.
    if (!game::target_panel_shapes(state_, target_memory_, frame, in.extent, panel_entries_)) {
        const ui::UiRect r = hud::target_panel_rect(view, w, h);
        in.extent = hud::target_panel_extent(r, r.bottom);
    }
    in.entries = panel_entries_;
    // The school war's score block pushes the cards down, from under the
    // top-left overlays (the grid's rows while a target is selected).
    if (battlefield_)
        if (const auto b = battlefield_(); b && b->zurodiv != 0) {
            in.school_mode = true;
            for (const hud::PlayerMenuEntry& e : panel_entries_)
                in.overlay_bottom = std::max(in.overlay_bottom, e.rect.bottom);
        }
    return hud::layout_request_badges(in, waiting.count, w, h);
}

bool StageFrame::interface_holds_touch() const {
    using E = ui::GateEntry;
    static constexpr E kHolding[] = {
        E::own_dead,    E::chat,       E::friends,     E::party,           E::inspect,     E::pet,
        E::world_map,   E::auto_hunt,  E::auto_potion, E::workshop,        E::destiny_box, E::game_menu,
        E::skill,       E::settings,   E::key_binding, E::bag,             E::character,   E::hud_layout_editor,
        E::mall_shop,   E::mall_bank,  E::locker,      E::reward_box,      E::personal_store, E::trade,
        E::incoming_request, E::outgoing_request, E::npc_shop, E::npc_talk, E::club_modal, E::held_item};
    if (state_.own_actor.dead != 0) return true;
    const ui::InputGate& gate = frame_.gate();
    for (E e : kHolding)
        if (gate.is_open(e)) return true;
    return ui::is_ui_capturing_input(gate, panel_size_[0], panel_size_[1]);
}

void StageFrame::register_touch_routing() {
    // The HUD shapes built so far; later features add theirs with add_hit_shapes.
    touch_.add_hit_shapes([this](hud::HudHitTable& table, std::uint32_t w, std::uint32_t h) {
        const hud::HudView view = hud_view();
        table.add_rect(hud::menu_button_rect(view, w, h));
        if (const auto r = hud::hud_button_stack_rect(view, w, h)) table.add_rect(*r);
        if (const auto r = hud::party_finder_button_rect(view, w, h)) table.add_rect(*r);
        table.add_rect(hud::layout_buff_icons(view, w, h).rect);
    });
    touch_.add_hit_shapes(
        [this](hud::HudHitTable& table, std::uint32_t w, std::uint32_t h) { add_target_panel_shapes(table, w, h); });
    touch_.add_hit_shapes([this](hud::HudHitTable& table, std::uint32_t w, std::uint32_t h) {
        const std::optional<hud::RequestCardLayout> cards = request_cards(w, h);
        if (!cards) return;
        table.add_rect(cards->header);
        for (const hud::RequestCard& c : cards->cards) table.add_rect(c.card);
        if (cards->more) table.add_rect(cards->more_line);
    });
    touch_.add_hit_shapes([this](hud::HudHitTable& table, std::uint32_t w, std::uint32_t h) {
        hud::FramePass pass;
        pass.touch_layout = state_.settings.touch_layout;
        pass.width = w;
        pass.height = h;
        const hud::MapMoveView view = move_view(pass);
        if (hud::active_move_gate(view)) table.add_rect(hud::map_move_layout(view, w, h).box);
    });
    // A gesture reset ends every route; the walk it drove stops with it.
    gestures_.on_reset([this] {
        if (touch_.reset()) state_.key_move.active = 0;
    });
    frame_.set_touch_routing([this](hud::FramePass& pass) {
        hud::TouchWorld world{.yaw = state_.camera_yaw,
                              .pitch = state_.camera_pitch,
                              .distance = state_.camera_distance,
                              .stick_move = state_.key_move.active,
                              .stick_direction = state_.key_move.direction,
                              .stick_time = state_.key_move.countdown,
                              .interface_holds = pass.touch_layout && interface_holds_touch()};
        world.stop_move = [this] {
            // A walk in force ends where the character stands.
            if (state_.move_target.active != 1) return;
            state_.move_target.active = 0;
            state_.deferred_move.active = 0;
            state_.own_actor.path.clear();
            const math::Vec3 here = state_.own_actor.position;
            game::send_move_request(session_, game::own_move_flags(state_), here, here);
        };
        if (world_tap_)
            world.world_tap = [this, &pass](std::int32_t x, std::int32_t y) { world_tap_(x, y, pass.width, pass.height); };
        touch_.route_field_touches(world, pass.main, pass.touch_layout, pass.width, pass.height);
    });
}

void StageFrame::register_debug_line() {
    frame_.set_draw_row(hud::DrawSlot::debug_line, [this](const hud::FramePass&, ui::UiDrawList& list) {
        if (!loan_.fonts) return;
        const game::FieldPlayer& own = state_.own_actor;
        hud::DebugHudStatus status;
        status.name = own.label;
        status.level = own.level;
        status.stage = "game stage";
        status.position = {own.position.x, own.position.y, own.position.z};
        status.creatures = state_.creature_map.size();
        status.players = state_.player_map.size();
        std::size_t style = 0;
        {
            auto held = loan_.fonts->hold();
            style = ui::get_text_style(*held, "GameText", hud::kDebugLinePoints, hud::kGameTextStyleWord);
        }
        list.push_back(ui::TextCmd{hud::format_debug_hud_line(status), style, hud::kDebugLineX, hud::kDebugLineY,
                                   hud::kDebugLineColour});
    });
}

hud::InfoView StageFrame::info_view() const {
    hud::InfoView v;
    v.config = loan_.config;
    v.hud = hud_view();
    v.effects = &state_.player_state.own_buffs;
    v.skills = &state_.player_state.skills;
    if (effect_order_) v.order = effect_order_();
    v.events = &state_.server_events;
    v.gate = &frame_.gate();
    v.points = state_.player_state.points;
    v.exp = state_.exp;
    v.exp_needed = state_.exp_to_next;
    v.level = state_.player_state.level;
    v.display_cp = loan_.display_cp;
    v.has_target = state_.target_marker.on != 0;
    v.clock_offset = state_.status.bonus_time.clock_offset;
    const platform::Clock& clock = session_.clock ? *session_.clock : platform::system_clock();
    v.wall = clock.wall_now();
    v.now = clock.now();
    v.auto_potion_button = auto_potion_button_;
    return v;
}

bool StageFrame::buff_hud_tap(const hud::FramePass& pass, const ui::FrameInput& input) {
    const hud::InfoView view = info_view();
    hud::BuffHudContext ctx{view, state_.buff_hud, grid_,
                            [this](std::uint16_t x, std::uint16_t y) { return bag_.item_at(x, y) != nullptr; },
                            &buff_requests_};
    return hud::handle_buff_hud_tap(ctx, input, pass.width, pass.height);
}

void StageFrame::register_info() {
    // The skill events of an earlier session name ids that may come back.
    hud::clear_skill_events();
    buff_requests_.u16_pair = [this](std::uint32_t type, std::uint16_t a, std::uint16_t b) {
        net::send_u16_pair_message(session_, type, a, b);
    };
    buff_requests_.u32 = [this](std::uint32_t type, std::uint32_t value) { net::send_u32_message(session_, type, value); };
    // The icon grid under the status panel, for the HUD geometry's own questions.
    providers_.buff_icon_count = [this] {
        return hud::buff_icon_count(info_view(), panel_size_[0], panel_size_[1], grid_);
    };
    providers_.buff_icon_area = [this](std::uint32_t w, std::uint32_t h) -> std::optional<hud::BuffIconArea> {
        const hud::EffectIconArea a = hud::effect_icon_area(info_view(), w, h);
        return hud::BuffIconArea{a.panel, a.scale, static_cast<std::uint32_t>(a.columns)};
    };
    const auto bag_item_at = [this](std::uint16_t x, std::uint16_t y) { return bag_.item_at(x, y) != nullptr; };
    frame_.set_input_handler(hud::InputSlot::buff_hud, [this, bag_item_at](hud::FramePass& pass, const ui::FrameInput& in) {
        const hud::InfoView view = info_view();
        hud::BuffHudContext ctx{view, state_.buff_hud, grid_, bag_item_at, &buff_requests_};
        return hud::handle_buff_hud_input(ctx, in, pass.width, pass.height);
    });
    frame_.set_input_handler(hud::InputSlot::buff_tap,
                             [this](hud::FramePass& pass, const ui::FrameInput& in) { return buff_hud_tap(pass, in); });
    frame_.set_draw_row(hud::DrawSlot::damage_numbers, [this](const hud::FramePass&, ui::UiDrawList& list) {
        if (!loan_.config) return;
        figures_.clear();
        for (const game::DamageNumber& d : state_.damage_numbers.entries)
            figures_.push_back({d.placed, d.screen_x, d.screen_y, d.rise, d.age, d.amount, d.flags, d.red});
        hud::draw_damage_numbers(list, figures_, *loan_.config);
    });
    frame_.set_draw_row(hud::DrawSlot::basic_info, [this](const hud::FramePass& pass, ui::UiDrawList& list) {
        if (!loan_.fonts) return;
        hud::draw_basic_info(list, info_view(), *loan_.fonts, pass.width, pass.height, grid_);
    });
    frame_.set_draw_row(hud::DrawSlot::buff_hud, [this, bag_item_at](const hud::FramePass& pass, ui::UiDrawList& list) {
        if (!loan_.fonts) return;
        const hud::InfoView view = info_view();
        hud::BuffHudContext ctx{view, state_.buff_hud, grid_, bag_item_at, &buff_requests_};
        hud::draw_buff_hud(list, ctx, *loan_.fonts, pass.width, pass.height);
    });
}

hud::FrameResult StageFrame::run(const ui::FrameInput& input, std::uint32_t width, std::uint32_t height,
                                 ui::UiDrawList& out, bool map_loading) {
    const hud::FrameContext context{.session = session_,
                                    .world = world_,
                                    .clock = *session_.clock,
                                    .width = width,
                                    .height = height,
                                    .offline = state_.offline,
                                    .touch_layout = state_.settings.touch_layout,
                                    .overlay_mode = overlay_,
                                    .map_loading = map_loading,
                                    .character_simple_option = state_.settings.options.character_simple,
                                    .force_simple_characters = loan_.force_simple && *loan_.force_simple,
                                    .hud_layout_editing = settings_.editing(),
                                    .text_entry_active = loan_.entry && loan_.entry->active,
                                    .shared_entry_active = loan_.entry && loan_.entry->active};
    panel_size_ = {width, height};
    last_ = frame_.update_game_frame(context, input, out);
    // A field probe that went out this frame is what the next answer measures.
    if (frame_.probe().sent != probes_seen_ && frame_.probe().last_sent)
        game::note_probe_sent(state_, *frame_.probe().last_sent);
    probes_seen_ = frame_.probe().sent;
    return last_;
}

}  // namespace vanto::client
