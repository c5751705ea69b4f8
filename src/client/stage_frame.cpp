#include "client/stage_frame.hpp"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "client/sound_bridge.hpp"
#include "data/game_text.hpp"
#include "effect/play.hpp"
#include "game/auto_potion.hpp"
#include "game/dispatch.hpp"
#include "game/duel.hpp"
#include "game/game_state.hpp"
#include "game/name_plates.hpp"
#include "game/sinks.hpp"
#include "game/own_status.hpp"
#include "game/step.hpp"
#include "game/trade.hpp"
#include "game/gate_move.hpp"
#include "game/movement.hpp"
#include "hud/debug_line.hpp"
#include "hud/hud_panels.hpp"
#include "hud/key_input.hpp"
#include "hud/status_icons.hpp"
#include "net/buff_wire.hpp"
#include "hud/kill_feed.hpp"
#include "platform/log.hpp"
#include "ui/font.hpp"

namespace vanto::client {

namespace {
constexpr std::string_view kStageLog = "VantoClient::stage";
}  // namespace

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
    game::handle_game_server_frame(state_, session_, input, static_cast<std::int32_t>(width),
                                   static_cast<std::int32_t>(height), interface_has_input);
}

const game::ServiceTable& StageFrame::state_services() const { return state_.services; }

StageFrame::StageFrame(game::GameState& state, net::NetSession& session, const StageFrameLoan& loan)
    : state_(state),
      session_(session),
      loan_(loan),
      world_(state, session),
      bindings_(hud::make_key_binding_list(state.settings.key_bindings)) {
    // A missing text of a window drawn every frame is told once per stage.
    for (const data::GameTextTable* t : {loan.texts, loan.server_texts, loan.words})
        if (t && std::ranges::find(lent_misses_, t) == lent_misses_.end()) {
            t->misses = std::make_shared<data::TextMisses>();
            lent_misses_.push_back(t);
        }
    register_frame();
    register_touch_routing();
}

StageFrame::~StageFrame() {
    // The features go before the frame whose slots hold them; their services with them.
    for (auto it = features_.rbegin(); it != features_.rend(); ++it) state_.services.withdraw_owner((*it)->name());
    features_.clear();
    for (const data::GameTextTable* t : lent_misses_) t->misses.reset();
}

game::GameEvents& StageFrame::events() { return game::stage_events(state_); }

template <std::size_t N, class E>
bool StageFrame::take_slot(std::array<std::string_view, N>& owners, E slot, std::string_view what) {
    std::string_view& owner = owners[static_cast<std::size_t>(slot)];
    if (!owner.empty()) {
        fail(fmt::format("{} {} of \"{}\" is held by \"{}\"", what, static_cast<int>(slot), attaching_, owner));
        return false;
    }
    owner = attaching_.empty() ? std::string_view{"stage"} : attaching_;
    return true;
}

void StageFrame::input_slot(hud::InputSlot slot, hud::InputHandler handler) {
    if (take_slot(input_owners_, slot, "input slot")) frame_.set_input_handler(slot, std::move(handler));
}

void StageFrame::draw_slot(hud::DrawSlot slot, hud::DrawRow row) {
    if (take_slot(draw_owners_, slot, "draw slot")) frame_.set_draw_row(slot, std::move(row));
}

void StageFrame::frame_step(hud::InFrameSlot slot, hud::FrameStep* step) {
    if (take_slot(step_owners_, slot, "frame step")) frame_.set_step(slot, step);
}

void StageFrame::field_input_step(std::int32_t order, FieldInputHandler handler) {
    const auto at = std::ranges::lower_bound(field_steps_, order, {}, &FieldStep::order);
    if (at != field_steps_.end() && at->order == order) {
        fail(fmt::format("field input step {} of \"{}\" is held by \"{}\"", order, attaching_, at->owner));
        return;
    }
    field_steps_.insert(at, FieldStep{order, attaching_.empty() ? std::string_view{"stage"} : attaching_,
                                      std::move(handler)});
}

void StageFrame::attach(std::vector<std::unique_ptr<game::StageFeature>> features) {
    game::GameEvents& table = events();
    // A second row for a message the game core or an earlier feature handles
    // fails like a second holder of a slot.
    const auto take_row_conflict = [&] {
        if (std::string conflict = table.owners.take_conflict(); !conflict.empty()) fail(std::move(conflict));
    };
    take_row_conflict();
    for (std::unique_ptr<game::StageFeature>& f : features) {
        attaching_ = f->name();
        table.owners.set_owner(attaching_);
        f->attach(*this);
        take_row_conflict();
        features_.push_back(std::move(f));
    }
    attaching_ = {};
    for (const std::unique_ptr<game::StageFeature>& f : features_) {
        attaching_ = f->name();
        table.owners.set_owner(attaching_);
        f->link(*this);
        take_row_conflict();
    }
    attaching_ = {};
    table.owners.set_owner({});
    if (!error().empty()) log::error(kStageLog, "game stage: a feature could not join: {}", error());
}

void StageFrame::map_changed() {
    // Nothing the player's hands were doing carries over to the new map.
    gestures_.cancel_pointer_gestures(state_.settings.touch_layout);
    for (const auto& f : features_) f->map_changed(state_);
}

void StageFrame::leaving() {
    for (const auto& f : features_) f->leaving(state_);
}

void StageFrame::refresh_key_bindings() {
    if (bindings_.bindings != state_.settings.key_bindings)
        bindings_ = hud::make_key_binding_list(state_.settings.key_bindings);
}

void StageFrame::register_frame() {
    // The features' own listeners first: the card dialogs go back to their entry values.
    frame_.connection_lost().connect([this] {
        for (const auto& f : features_) f->connection_lost(state_);
    });
    frame_.set_key_binding([this](const ui::FrameInput& in) { return hud::apply_key_bindings(bindings_, in); });
    frame_.set_skill_bar_step([this](const ui::FrameInput& in, const hud::FramePass& pass) {
        for (const FieldStep& step : field_steps_)
            if (step.run && step.run(in, pass.width, pass.height)) return true;
        return false;
    });
    // The mouse camera turns only from a known last position: a reset one
    // makes the next frame take no turn.
    gestures_.on_reset([this] { state_.tick.previous_cursor = {-1, -1}; });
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
    frame_.connection_lost().connect([this] { gestures_.cancel_pointer_gestures(state_.settings.touch_layout); });
    // Answers are timed on the clock the frame sends by.
    if (session_.clock) state_.status.clock = session_.clock;
    // A duel, a trade and a quick-slot assignment end with the connection
    // that carried them.
    frame_.connection_lost().connect([this] {
        game::clear_duel_effects(state_);
        game::reset_trade_session(state_);
        game::drop_shortcut_wait(state_);
    });
}

hud::HudView StageFrame::hud_view() const {
    const LayoutEditing* editing = find<LayoutEditing>();
    return hud::HudView{.touch_layout = state_.settings.touch_layout,
                        .saved = &state_.settings.hud_layout,
                        .editing = editing ? editing->working_layout() : nullptr,
                        .workshop_mode = providers_.workshop_mode ? providers_.workshop_mode() : hud::kWorkshopClosed,
                        .chat_window_open = frame_.gate().is_open(ui::GateEntry::chat),
                        .providers = &providers_};
}

bool StageFrame::interface_holds_touch() const {
    using E = ui::GateEntry;
    static constexpr E kHolding[] = {
        E::own_dead,    E::chat,       E::friends,     E::party,           E::inspect,     E::pet,
        E::world_map,   E::auto_hunt,  E::auto_potion, E::workshop,        E::destiny_box, E::game_menu,
        E::skill,       E::settings,   E::key_binding, E::bag,             E::character,   E::hud_layout_editor,
        E::mall_shop,   E::mall_bank,  E::locker,      E::reward_box,      E::personal_store, E::trade,
        E::incoming_request, E::outgoing_request, E::npc_shop, E::npc_talk, E::club_modal, E::held_item,
        E::effect_confirm};
    const ui::InputGate& gate = frame_.gate();
    for (E e : kHolding)
        if (gate.is_open(e)) return true;
    return ui::is_ui_capturing_input(gate, panel_size_[0], panel_size_[1]);
}

void StageFrame::register_touch_routing() {
    // The HUD's own shapes; the features add theirs when they are attached.
    touch_.add_hit_shapes([this](hud::HudHitTable& table, std::uint32_t w, std::uint32_t h) {
        const hud::HudView view = hud_view();
        table.add_rect(hud::menu_button_rect(view, w, h));
        if (const auto r = hud::hud_button_stack_rect(view, w, h)) table.add_rect(*r);
        if (const auto r = hud::party_finder_button_rect(view, w, h)) table.add_rect(*r);
        table.add_rect(hud::layout_buff_icons(view, w, h).rect);
    });
    touch_.set_joystick([this](std::uint32_t w, std::uint32_t h) -> std::optional<hud::JoystickPlace> {
        const hud::JoystickProvider* stick = find<hud::JoystickProvider>();
        return stick && *stick ? (*stick)(w, h) : std::nullopt;
    });
    // A gesture reset ends every route; the walk it drove stops with it.
    gestures_.on_reset([this] {
        if (touch_.reset()) state_.key_move.active = 0;
    });
    // On the touch layout the walk along the path ends too; the skill code
    // sends the stop once a running skill motion is over.
    gestures_.on_touch_reset(
        [this] { hud::end_touch_walk(state_.own_actor.path, state_.movement_stopped, state_.move_target.active); });
    // What the routing reads of the game besides the windows: the layout and
    // the own death (the items feature answers for an item on the pointer).
    ui::InputGate& gate = frame_.gate();
    gate.register_entry(ui::GateEntry::touch_layout, ui::flag_gate_hook(state_.settings.touch_layout));
    gate.register_entry(ui::GateEntry::own_dead,
                        ui::GateHook{+[](const void* s) { return static_cast<const game::GameState*>(s)->own_actor.dead != 0; },
                                     nullptr, &state_});
    frame_.set_touch_routing([this](hud::FramePass& pass) {
        hud::TouchWorld world{.yaw = state_.camera_yaw,
                              .pitch = state_.camera_pitch,
                              .distance = state_.camera_distance,
                              .stick_move = state_.key_move.active,
                              .stick_direction = state_.key_move.direction,
                              .stick_time = state_.key_move.countdown,
                              .interface_holds = pass.touch_layout && interface_holds_touch()};
        world.stop_move = [this] { game::stop_joystick_move(state_, session_); };
        if (const WorldTap* tap = find<WorldTap>(); tap && tap->tap)
            world.world_tap = [tap, &pass](std::int32_t x, std::int32_t y) { tap->tap(x, y, pass.width, pass.height); };
        touch_.route_field_touches(world, pass.main, pass.touch_layout, pass.width, pass.height);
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
                                    .character_simple_option = state_.settings.options->character_simple,
                                    .force_simple_characters = loan_.force_simple && *loan_.force_simple,
                                    .hud_layout_editing = hud_editing(),
                                    .text_entry_active = (loan_.entry && loan_.entry->active) || feature_text_entry(),
                                    .shared_entry_active = loan_.entry && loan_.entry->active,
                                    .outer_box_shown = outer_box_shown()};
    panel_size_ = {width, height};
    last_ = frame_.update_game_frame(context, input, out);
    // A field probe that went out this frame is what the next answer measures.
    if (frame_.probe().sent != probes_seen_ && frame_.probe().last_sent)
        game::note_probe_sent(state_, *frame_.probe().last_sent);
    probes_seen_ = frame_.probe().sent;
    return last_;
}

}  // namespace vanto::client
