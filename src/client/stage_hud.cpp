#include "client/stage_hud.hpp"

#include "automation/automation_panels.hpp"
#include "game/game_state.hpp"
#include "skill/skill.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "client/sound_bridge.hpp"
#include "game/movement.hpp"
#include "game/gate_move.hpp"
#include "game/name_plates.hpp"
#include "game/sinks.hpp"
#include "hud/debug_line.hpp"
#include "hud/kill_feed.hpp"
#include "hud/status_icons.hpp"
#include "inven/inven.hpp"
#include "inven/reward_box.hpp"
#include "net/buff_wire.hpp"
#include "rules/bag.hpp"
#include "settings/options_file.hpp"
#include "skill/skill.hpp"
#include "ui/font.hpp"

namespace vanto::client {

namespace {
// Places in the field step: the HUD layout editor first (it holds the whole
// field input while it runs); the settings windows after the skill bar's keys
// (200, stage_features.cpp) and before the bar itself (400).
constexpr std::int32_t kHudEditorStep = 100;
constexpr std::int32_t kSettingsWindowStep = 300;
}  // namespace

// ---- card dialogs ----

CardsFeature::CardsFeature(StageFrame& stage)
    : HudFeature(stage),
      cards_(hud::CardDialogEnv{
          .texts = stage.loan().texts,
          .feedback = &stage.state().frame_feedback,
          .notice = [&state = stage.state()](std::string text, bool alert) {
              game::push_notice_owned(state.player_state.notices, std::nullopt, std::move(text), alert);
          },
          .entry = stage.loan().entry,
          .requests = nullptr,
          .own_dead = [&state = stage.state()] { return state.own_actor.dead != 0; },
          .own_school = [&state = stage.state()] { return state.own_actor.school; }}) {}

void CardsFeature::attach(game::StageHost& host) {
    host.frame_step(hud::InFrameSlot::card_dialogs, &cards_);
    host.services().offer(&cards_, name());
}

void CardsFeature::link(game::StageHost& host) {
    // The items feature checks and sends what the dialogs take.
    cards_.set_requests(host.services().find<hud::CardRequests>());
}

// ---- game menu ----

void MenuFeature::attach(game::StageHost& host) {
    hud::GameFrame& frame = host.frame();
    // The menu answers the gate for its own open state, so the windows it
    // covers and the menu's guards read it like any other window.
    frame.gate().register_entry(
        ui::GateEntry::game_menu,
        ui::GateHook{+[](const void* menu) { return static_cast<const hud::GameMenu*>(menu)->state().open; }, nullptr,
                     &menu_});
    hud::GameMenuHost& h = menu_.host();
    h.cancel_gestures = [this] { stage_.gestures().cancel_pointer_gestures(state().settings.touch_layout); };
    h.notice = [this](std::string_view text) { stage_.world().push_notice(text, false); };
    h.options = state().settings.options.get();
    h.save_options = [this] {
        if (loan().root.empty()) return;
        settings::HudSettings file{.touch_layout = state().settings.touch_layout,
                                   .layout = state().settings.hud_layout,
                                   .options = *state().settings.options,
                                   .path = loan().root / settings::kOptionsFileName};
        settings::save_options_file(file);
    };
    h.open[static_cast<std::size_t>(hud::MenuAction::club)] = [&frame] { frame.club_window_request = 1; };
    host.input_slot(hud::InputSlot::game_menu, [this, &frame](hud::FramePass& pass, const ui::FrameInput& in) {
        const hud::HudView view = stage_.hud_view();
        // On the touch layout the touch routing made the one HUD touch the pointer.
        return menu_.handle_game_menu_input({frame.gate(), view, pass.width, pass.height}, in, pass.logout_request);
    });
    host.input_slot(hud::InputSlot::display_hotkeys, [this, &frame](hud::FramePass& pass, const ui::FrameInput& in) {
        const hud::HudView view = stage_.hud_view();
        menu_.handle_display_hotkeys({frame.gate(), view, pass.width, pass.height}, in);
        return false;
    });
    host.draw_slot(hud::DrawSlot::game_menu, [this, &frame](const hud::FramePass& pass, ui::UiDrawList& list) {
        if (!loan().fonts) return;
        const hud::HudView view = stage_.hud_view();
        menu_.draw_game_menu(list, *loan().fonts, {frame.gate(), view, pass.width, pass.height});
    });
    host.services().offer(&menu_, name());
}

// ---- settings windows ----

void SettingsFeature::attach(game::StageHost& host) {
    game::GameState& s = state();
    // The skills offer the joystick's, force PK's and the skill window's
    // hand-offs (taken at link); the stage's own stand until then.
    gamesettings::SettingsHandoffs handoffs{
        .apply_sound = [](const settings::ClientOptions& options) { apply_sound_options(options); },
        .end_movement = [this] { game::stop_local_move(state(), stage_.session()); },
        // The pressed skill, the dragged slot and the joystick of either layout.
        .clear_touch_input = [this] { stage_.gestures().cancel_pointer_gestures(true); },
        .forget_joystick_anchor = {},
        .open_auto_potion = {},
        .close_skill_window = {},
        .notice = [this](std::string text) {
            game::push_notice_owned(state().player_state.notices, std::nullopt, std::move(text), true);
        }};
    // Where the editor finds each element: the panels' default places and the
    // round dock buttons, which the edited layout then moves, and the places
    // the touch controls' owners lay out from the edited layout themselves.
    gamesettings::HudElementDefaults defaults = [this](const settings::HudLayout& layout, std::uint32_t element,
                                                       std::uint32_t w, std::uint32_t h) {
        using gamesettings::HudElementDefault;
        const hud::HudView view = stage_.hud_view();
        if (element >= hud::kFirstHudPanel && element <= hud::kLastHudPanel) {
            const std::optional<ui::UiRect> r = hud::default_hud_element_rect(view, element, w, h);
            return HudElementDefault{r.value_or(ui::UiRect{}), r.has_value()};
        }
        if (!view.touch_layout) return HudElementDefault{{}, false};
        if (element > hud::kLastHudPanel) {
            std::optional<hud::RoundButton> potion;
            if (view.providers && view.providers->auto_potion_button) potion = view.providers->auto_potion_button();
            std::optional<hud::RoundButton> quick;
            if (view.providers && view.providers->quick_chat_button) quick = view.providers->quick_chat_button();
            const hud::TouchButtonSources sources{true, &layout, potion.value_or(hud::RoundButton{}),
                                                  quick.value_or(hud::RoundButton{})};
            const ui::UiRect r = hud::touch_button_boxes(sources, w, h)[element - hud::kLastHudPanel - 1];
            return HudElementDefault{r, r.width > 0, true};
        }
        if (const auto& answer = stage_.hud_providers().element_rect[element]) {
            const std::optional<ui::UiRect> r = answer(layout, w, h);
            return HudElementDefault{r.value_or(ui::UiRect{}), r.has_value(), true};
        }
        return HudElementDefault{{}, false};
    };
    settings_.emplace(s, loan().root, std::move(handoffs), std::move(defaults));
    StageSettings* windows = &*settings_;
    using E = ui::GateEntry;
    const auto entry = [&host, windows](E e, bool (*open)(const void*)) {
        host.frame().gate().register_entry(e, ui::GateHook{open, nullptr, windows});
    };
    entry(E::settings, +[](const void* w) { return static_cast<const StageSettings*>(w)->settings_open(); });
    entry(E::key_binding, +[](const void* w) { return static_cast<const StageSettings*>(w)->key_bindings_open(); });
    entry(E::hud_layout_editor, +[](const void* w) { return static_cast<const StageSettings*>(w)->editing(); });
    host.input_slot(hud::InputSlot::key_bindings, [this](hud::FramePass& pass, const ui::FrameInput& in) {
        if (!settings_->key_binding_input(in, pass.width, pass.height)) return false;
        // The key-bound input follows a new binding from the next step on.
        stage_.refresh_key_bindings();
        return true;
    });
    host.draw_slot(hud::DrawSlot::hud_windows_a, [this](const hud::FramePass& pass, ui::UiDrawList& list) {
        // The overlay pass: the skill interface's steps, then the settings windows over them.
        if (loan().fonts) settings_->draw_overlay(list, *loan().fonts, pass.width, pass.height);
    });
    host.draw_slot(hud::DrawSlot::key_binding_window, [this](const hud::FramePass& pass, ui::UiDrawList& list) {
        if (loan().fonts) settings_->draw_key_binding_window(list, *loan().fonts, pass.width, pass.height);
    });
    // The field step: the editor before the skill bar's keys, the settings
    // windows after them.
    stage_.field_input_step(kHudEditorStep, [windows](const ui::FrameInput& in, std::uint32_t w, std::uint32_t h) {
        return windows->editing() && windows->field_input(in, w, h);
    });
    stage_.field_input_step(kSettingsWindowStep, [windows](const ui::FrameInput& in, std::uint32_t w, std::uint32_t h) {
        return windows->field_input(in, w, h);
    });
    host.services().offer(windows, name());
    host.services().offer<LayoutEditing>(this, name());
}

void SettingsFeature::link(game::StageHost& host) {
    if (const auto* offered = host.services().find<gamesettings::SettingsHandoffs>())
        settings_->accept_handoffs(*offered);
    // The "Auto Potion" row opens the automation's potion window.
    if (auto* potion = host.services().find<automation::AutoPotionOpener>()) {
        gamesettings::SettingsHandoffs from_panels;
        from_panels.open_auto_potion = [potion] { potion->open_auto_potion_window(); };
        settings_->accept_handoffs(from_panels);
    }
    // The game menu's Settings and Control entries open these windows.
    hud::GameMenu* menu = host.services().find<hud::GameMenu>();
    if (!menu) return;
    hud::GameMenuHost& h = menu->host();
    StageSettings* windows = &*settings_;
    h.open[static_cast<std::size_t>(hud::MenuAction::settings)] = [windows] { windows->open_settings(); };
    h.open[static_cast<std::size_t>(hud::MenuAction::control)] = [windows] { windows->open_key_bindings(); };
    h.close[static_cast<std::size_t>(hud::MenuWindow::settings)] = [windows] { windows->close_settings(); };
    h.close[static_cast<std::size_t>(hud::MenuWindow::controls)] = [windows] { windows->close_key_bindings(); };
}

// ---- reward box ----

const net::ItemRecord* StageRewardBag::item_at(std::uint16_t x, std::uint16_t y) const {
    return inven::find_bag_item(state_, x, y);
}
void StageRewardBag::append(net::ItemRecord item) { state_.inventory.bag.push_back(item); }

void StageRewardBag::consume_bag_item(std::uint16_t x, std::uint16_t y) { inven::consume_bag_item(state_, x, y); }

// Each reward takes one cell, as every bag placement does; the cells come in
// the bag's own search order.
std::optional<std::vector<std::array<std::uint16_t, 2>>> StageRewardBag::free_cells(std::uint64_t n) const {
    const auto spots = inven::find_free_bag_spots(state_, 1, 1, n);
    if (!spots) return std::nullopt;
    std::vector<std::array<std::uint16_t, 2>> out;
    out.reserve(spots->size());
    for (const auto& [x, y] : *spots) out.push_back({x, y});
    return out;
}

void RewardBoxFeature::attach(game::StageHost& host) {
    hud::GameFrame& frame = host.frame();
    frame.gate().register_entry(
        ui::GateEntry::reward_box,
        ui::GateHook{+[](const void* box) { return static_cast<const hud::RewardBox*>(box)->is_open(); }, nullptr,
                     &box_});
    frame.exclusive(hud::ExclusivePath::reward_box).guard = [this](const hud::FramePass&) { return box_.is_open(); };
    host.input_slot(hud::InputSlot::reward_box, [this](hud::FramePass& pass, const ui::FrameInput& in) {
        const hud::RewardBoxEnv env{
            .session = &stage_.session(),
            .bag = &bag_,
            .notice = [this](std::string_view text, bool alert) { stage_.world().push_notice(text, alert); },
            .offline = state().offline,
            .now = pass.now};
        return box_.handle_input(env, in, pass.width, pass.height);
    });
    // The window draws in its row and, while it owns the screen, as its path.
    const auto draw = [this](const hud::FramePass& pass, ui::UiDrawList& list) {
        if (loan().fonts && box_.state())
            inven::draw_reward_box_window(list, state(), *box_.state(), *loan().fonts, pass.width, pass.height);
    };
    host.draw_slot(hud::DrawSlot::reward_box, draw);
    frame.exclusive(hud::ExclusivePath::reward_box).draw = draw;
    host.services().offer(&box_, name());
}

// ---- name plates ----

void PlatesFeature::attach(game::StageHost& host) {
    host.draw_slot(hud::DrawSlot::name_plates, [this](const hud::FramePass& pass, ui::UiDrawList& list) {
        if (!loan().fonts) return;
        if (!first_frame_) first_frame_ = pass.now;
        game::collect_name_plates(state(), state().services.find<ui::ClubBadgeRegistry>(), pass.width, pass.height,
                                  sources_);
        const hud::NamePlateEnv env{.controls = loan().config,
                                    .touch_layout = pass.touch_layout,
                                    .seconds = std::chrono::duration<float>(pass.now - *first_frame_).count()};
        auto held = loan().fonts->hold();
        hud::draw_name_plates(plates_, *held, env, sources_.plates, list);
    });
    host.services().offer(&plates_, name());
}

// ---- target panel and request cards ----

game::PanelFrame TargetPanelFeature::panel_frame(const hud::FramePass& pass, const hud::HudView& view) const {
    const hud::GameMenu* menu = stage_.find<hud::GameMenu>();
    return game::PanelFrame{.view = &view,
                            .width = pass.width,
                            .height = pass.height,
                            .now = pass.now,
                            .game_menu_open = menu && menu->state().open};
}

void TargetPanelFeature::attach(game::StageHost& host) {
    // The panel's default place is HUD element 30's default rectangle.
    // The request cards sit under the panel.
    host.hud_providers().request_cards = [this](std::uint32_t w, std::uint32_t h) { return request_cards(w, h); };
    host.hud_providers().target_panel_rect = [this]() -> std::optional<ui::UiRect> {
        const auto size = stage_.panel_size();
        return hud::target_panel_rect(stage_.hud_view(), size[0], size[1]);
    };
    host.input_slot(hud::InputSlot::player_menu, [this](hud::FramePass& pass, const ui::FrameInput& in) {
        const hud::HudView view = stage_.hud_view();
        return game::handle_player_menu_input(state(), stage_.session(), memory_, panel_frame(pass, view), in);
    });
    host.draw_slot(hud::DrawSlot::target_panel, [this](const hud::FramePass& pass, ui::UiDrawList& list) {
        if (!loan().fonts) return;
        const hud::HudView view = stage_.hud_view();
        // The details box follows the pointer in the panel's default place.
        const ui::FrameInput mapped = hud::map_input_to_hud_panel(view, hud::kTargetElement, pass.width, pass.height,
                                                                  pass.main);
        std::optional<ui::UiPoint> pointer;
        if (mapped.cursor[0] >= 0)
            pointer = ui::UiPoint{static_cast<float>(mapped.cursor[0]), static_cast<float>(mapped.cursor[1])};
        game::draw_target_panel(state(), memory_, panel_frame(pass, view), *loan().fonts, pointer, list);
    });
    host.hit_shapes([this](hud::HudHitTable& table, std::uint32_t w, std::uint32_t h) { add_panel_shapes(table, w, h); });
    host.hit_shapes([this](hud::HudHitTable& table, std::uint32_t w, std::uint32_t h) {
        const std::optional<hud::RequestCardLayout> cards = request_cards(w, h);
        if (!cards) return;
        table.add_rect(cards->header);
        for (const hud::RequestCard& c : cards->cards) table.add_rect(c.card);
        if (cards->more) table.add_rect(cards->more_line);
    });
    host.services().offer(this, name());
    host.services().offer<game::PlayerMenuPlaces>(this, name());
    // The menu's recent requests, which a duel challenge sent from its own modal joins.
    host.services().offer(&memory_, name());
    // The skills report the statuses their uses inflict to the panel's icons.
    host.services().offer(&memory_.skill_events, name());
}

// The panel's extent and its action grid, drawn at the panel's default place
// and moved with it when the player placed element 30.
void TargetPanelFeature::add_panel_shapes(hud::HudHitTable& table, std::uint32_t w, std::uint32_t h) {
    const hud::HudView view = stage_.hud_view();
    const game::PanelFrame frame{.view = &view, .width = w, .height = h, .now = stage_.session().clock->now()};
    ui::UiRect extent;
    if (!game::target_panel_shapes(state(), memory_, frame, extent, entries_)) return;
    table.add_rect(hud::map_rect_to_hud_panel(view, hud::kTargetElement, w, h, extent));
    for (const hud::PlayerMenuEntry& e : entries_)
        table.add_rect(hud::map_rect_to_hud_panel(view, hud::kTargetElement, w, h, e.rect));
}

void TargetPanelFeature::player_menu_rects(std::uint32_t w, std::uint32_t h, std::vector<ui::UiRect>& out) {
    out.clear();
    const hud::HudView view = stage_.hud_view();
    const game::PanelFrame frame{.view = &view, .width = w, .height = h, .now = stage_.session().clock->now()};
    ui::UiRect extent;
    if (!game::target_panel_shapes(state(), memory_, frame, extent, entries_)) return;
    for (const hud::PlayerMenuEntry& e : entries_)
        out.push_back(hud::map_rect_to_hud_panel(view, hud::kTargetElement, w, h, e.rect));
}

std::optional<hud::RequestCardLayout> TargetPanelFeature::request_cards(std::uint32_t w, std::uint32_t h) {
    const hud::HudProviders& providers = stage_.hud_providers();
    const hud::WaitingRequests waiting = providers.waiting_requests ? providers.waiting_requests() : hud::WaitingRequests{};
    if (waiting.count == 0) return std::nullopt;
    const hud::HudView view = stage_.hud_view();
    const game::PanelFrame frame{.view = &view, .width = w, .height = h, .now = stage_.session().clock->now()};
    hud::RequestCardInputs in;
    in.folded = waiting.folded;
    in.touch = view.touch_layout;
    // Below the panel's extent, or its default rectangle without a target.
    if (!game::target_panel_shapes(state(), memory_, frame, in.extent, entries_)) {
        const ui::UiRect r = hud::target_panel_rect(view, w, h);
        in.extent = hud::target_panel_extent(r, r.bottom);
    }
    in.entries = entries_;
    // The school war's score block pushes the cards down, from under the
    // top-left overlays (the grid's rows while a target is selected).
    if (const hud::BattlefieldProvider* battlefield = stage_.find<hud::BattlefieldProvider>(); battlefield && *battlefield)
        if (const auto b = (*battlefield)(); b && b->zurodiv != 0) {
            in.school_mode = true;
            for (const hud::PlayerMenuEntry& e : entries_) in.overlay_bottom = std::max(in.overlay_bottom, e.rect.bottom);
        }
    return hud::layout_request_badges(in, waiting.count, w, h);
}

// ---- basic information and buff HUD ----

hud::InfoView InfoFeature::info_view() const {
    const game::GameState& s = stage_.state();
    hud::InfoView v;
    v.config = loan().config;
    v.hud = stage_.hud_view();
    v.effects = &s.player_state.own_buffs;
    v.skills = &s.player_state.skills;
    if (const EffectOrder* order = stage_.find<EffectOrder>(); order && *order) v.order = (*order)();
    v.events = &s.server_events;
    v.gate = &stage_.frame().gate();
    v.points = s.player_state.points;
    v.exp = s.exp;
    v.exp_needed = s.exp_to_next;
    v.level = s.player_state.level;
    v.display_cp = loan().display_cp;
    v.has_target = s.target_marker.on != 0;
    v.clock_offset = s.status.bonus_time.clock_offset;
    const platform::Clock& clock = stage_.session().clock ? *stage_.session().clock : platform::system_clock();
    v.wall = clock.wall_now();
    v.now = clock.now();
    v.auto_potion_button = stage_.hud_view().providers ? stage_.hud_view().providers->auto_potion_button : nullptr;
    return v;
}

bool InfoFeature::bag_item_at(std::uint16_t x, std::uint16_t y) const {
    for (const net::ItemRecord& item : stage_.state().inventory.bag)
        if (item.cell_x == x && item.cell_y == y) return true;
    return false;
}

bool InfoFeature::buff_hud_tap(const hud::FramePass& pass, const ui::FrameInput& input) {
    const hud::InfoView view = info_view();
    hud::BuffHudContext ctx{view, buff_hud_, grid_,
                            [this](std::uint16_t x, std::uint16_t y) { return bag_item_at(x, y); }, &requests_};
    return hud::handle_buff_hud_tap(ctx, input, pass.width, pass.height);
}

void InfoFeature::attach(game::StageHost& host) {
    // The bag's use-confirm items (type 11) open the oblivion confirm here.
    host.services().offer<hud::BuffHudState>(&buff_hud_, name());
    requests_.u16_pair = [this](std::uint32_t type, std::uint16_t a, std::uint16_t b) {
        net::send_u16_pair_message(stage_.session(), type, a, b);
    };
    requests_.u32 = [this](std::uint32_t type, std::uint32_t value) {
        net::send_u32_message(stage_.session(), type, value);
    };
    // The icon grid under the status panel, for the HUD geometry's own questions.
    host.hud_providers().buff_icon_count = [this] {
        const auto size = stage_.panel_size();
        return hud::buff_icon_count(info_view(), size[0], size[1], grid_);
    };
    host.hud_providers().buff_icon_area = [this](std::uint32_t w, std::uint32_t h) -> std::optional<hud::BuffIconArea> {
        const hud::EffectIconArea a = hud::effect_icon_area(info_view(), w, h);
        return hud::BuffIconArea{a.panel, a.scale, static_cast<std::uint32_t>(a.columns)};
    };
    const auto bag_item = [this](std::uint16_t x, std::uint16_t y) { return bag_item_at(x, y); };
    host.input_slot(hud::InputSlot::buff_hud, [this, bag_item](hud::FramePass& pass, const ui::FrameInput& in) {
        const hud::InfoView view = info_view();
        hud::BuffHudContext ctx{view, buff_hud_, grid_, bag_item, &requests_};
        return hud::handle_buff_hud_input(ctx, in, pass.width, pass.height);
    });
    // The two confirms hold a touch while open, so a tap on Yes or No reaches them, not the world.
    host.frame().gate().register_entry(
        ui::GateEntry::effect_confirm,
        ui::GateHook{+[](const void* b) {
                         const auto& confirms = *static_cast<const hud::BuffHudState*>(b);
                         return confirms.removal_open != 0 || confirms.oblivion != 0;
                     },
                     nullptr, &buff_hud_});
    host.input_slot(hud::InputSlot::buff_tap,
                    [this](hud::FramePass& pass, const ui::FrameInput& in) { return buff_hud_tap(pass, in); });
    host.draw_slot(hud::DrawSlot::damage_numbers, [this](const hud::FramePass&, ui::UiDrawList& list) {
        if (!loan().config) return;
        figures_.clear();
        for (const game::DamageNumber& d : state().damage_numbers.entries)
            figures_.push_back({d.placed, d.screen_x, d.screen_y, d.rise, d.age, d.amount, d.flags, d.red});
        hud::draw_damage_numbers(list, figures_, *loan().config);
    });
    host.draw_slot(hud::DrawSlot::basic_info, [this](const hud::FramePass& pass, ui::UiDrawList& list) {
        if (!loan().fonts) return;
        hud::draw_basic_info(list, info_view(), *loan().fonts, pass.width, pass.height, grid_);
    });
    host.draw_slot(hud::DrawSlot::buff_hud, [this, bag_item](const hud::FramePass& pass, ui::UiDrawList& list) {
        if (!loan().fonts) return;
        const hud::InfoView view = info_view();
        hud::BuffHudContext ctx{view, buff_hud_, grid_, bag_item, &requests_};
        hud::draw_buff_hud(list, ctx, *loan().fonts, pass.width, pass.height);
    });
    host.services().offer(this, name());
}

// ---- death screen ----

hud::DeathEnv DeathFeature::death_env() {
    game::GameState& s = state();
    game::StatusState& st = s.status;
    hud::DeathEnv env{.fields = {st.since_death, st.revive_wait, st.revive_pending, st.revive_pending_age,
                                 st.death_message, st.auto_revive_timer, st.plain_revive_request}};
    env.offline = s.offline;
    if (const hud::BattlefieldProvider* battlefield = stage_.find<hud::BattlefieldProvider>(); battlefield && *battlefield)
        env.battlefield = (*battlefield)();
    env.rosary = s.logic && hud::rosary_worn(s.inventory.equip_slots, s.logic->items);
    env.session = &stage_.session();
    env.cancel_gestures = [this] { stage_.gestures().cancel_pointer_gestures(state().settings.touch_layout); };
    env.revive_locally = [this] {
        // Full pools where the character fell.
        game::GameState& g = state();
        const auto& p = g.player_state.points;
        game::apply_character_position_update(g, g.map_id, g.own_actor.position, {std::max(p[1], 1u), p[3], p[5]});
    };
    return env;
}

void DeathFeature::attach(game::StageHost& host) {
    host.frame().set_death_step([this](hud::FramePass& pass) {
        if (state().own_actor.dead == 0) return false;
        hud::DeathEnv env = death_env();
        hud::run_death_logic(env, pass.main, pass.width, pass.height);
        if (state().own_actor.dead != 0) return true;
        // The click that revived the character goes nowhere else.
        pass.main = hud::idle_input(pass.main, false);
        return false;
    });
    hud::ExclusiveWindow& path = host.frame().exclusive(hud::ExclusivePath::death);
    path.guard = [this](const hud::FramePass&) { return state().own_actor.dead != 0; };
    path.draw = [this](const hud::FramePass& pass, ui::UiDrawList& list) {
        const hud::DeathEnv env = death_env();
        hud::draw_death_screen(list, env, {loan().fonts, loan().config, loan().texts}, pass.width, pass.height);
    };
}

// ---- kill feed ----

void KillFeedFeature::attach(game::StageHost& host) {
    host.draw_slot(hud::DrawSlot::kill_feed, [this](const hud::FramePass& pass, ui::UiDrawList& list) {
        if (!loan().fonts) return;
        const hud::HudView view = stage_.hud_view();
        const game::GameState& s = state();
        const auto& tracker = view.providers ? view.providers->quest_tracker_rect : nullptr;
        hud::PkPanelView panel{.feed = &s.tick.kill_feed,
                               .enabled = s.settings.options->kill_feed,
                               .touch_layout = pass.touch_layout,
                               .own_id = s.own_id,
                               .config = loan().config,
                               .textures = loan().textures,
                               .side = hud::side_input(view),
                               .quest_tracker = tracker ? tracker() : std::nullopt,
                               .placed = hud::hud_panel_rect(view, hud::kKillFeedElement, pass.width, pass.height)
                                             .present != 0};
        hud::draw_pk_announcements(list, *loan().fonts, panel, pass.width, pass.height);
    });
}

// ---- map move ----

hud::MapMoveView MapMoveFeature::move_view(const hud::FramePass& pass) {
    game::collect_move_gates(state(), gates_);
    const hud::HudView view = stage_.hud_view();
    const float status_bottom = hud::layout_buff_icons(view, pass.width, pass.height).rect.bottom;
    return game::map_move_view(state(), gates_, pass.touch_layout, status_bottom);
}

void MapMoveFeature::attach(game::StageHost& host) {
    host.input_slot(hud::InputSlot::map_move, [this](hud::FramePass& pass, const ui::FrameInput& in) {
        const hud::MapMoveView view = move_view(pass);
        return hud::handle_map_move_input(view, in, pass.width, pass.height, [this](const hud::MoveGate& gate) {
            game::request_school_return(state(), stage_.session(), gate);
        });
    });
    host.draw_slot(hud::DrawSlot::map_move, [this](const hud::FramePass& pass, ui::UiDrawList& list) {
        const hud::MapMoveView view = move_view(pass);
        const hud::MoveGate* gate = hud::active_move_gate(view);
        if (!gate) return;
        const std::string label = game::map_move_destination_label(state(), gate->target_map);
        hud::draw_map_move_dialog(list, view, {loan().fonts, loan().config, loan().texts, label}, pass.width,
                                  pass.height);
    });
    // The dialog is drawn over the request cards, the chat and the other
    // windows of lower rows, whose steps come first in the input pass.
    host.frame().add_pointer_cover(hud::DrawSlot::map_move, [this](const hud::FramePass& pass, std::int32_t x,
                                                                   std::int32_t y) {
        const hud::MapMoveView view = move_view(pass);
        return hud::active_move_gate(view) &&
               ui::rect_contains_inclusive(hud::map_move_layout(view, pass.width, pass.height).box, x, y);
    });
    host.hit_shapes([this](hud::HudHitTable& table, std::uint32_t w, std::uint32_t h) {
        hud::FramePass pass;
        pass.touch_layout = state().settings.touch_layout;
        pass.width = w;
        pass.height = h;
        const hud::MapMoveView view = move_view(pass);
        if (hud::active_move_gate(view)) table.add_rect(hud::map_move_layout(view, w, h).box);
    });
}

// ---- debug line ----

hud::DebugHudStatus own_debug_status(const game::GameState& s) {
    const game::FieldPlayer& own = s.own_actor;
    hud::DebugHudStatus status;
    status.name = own.label;
    status.level = own.level;
    status.stage = "game stage";
    status.position = {own.position.x, own.position.y, own.position.z};
    status.creatures = s.creature_map.size();
    status.players = s.player_map.size();
    return status;
}

void DebugLineFeature::attach(game::StageHost& host) {
    host.draw_slot(hud::DrawSlot::debug_line, [this](const hud::FramePass&, ui::UiDrawList& list) {
        if (!loan().fonts) return;
        const hud::DebugHudStatus status = own_debug_status(state());
        std::size_t style = 0;
        {
            auto held = loan().fonts->hold();
            style = ui::get_text_style(*held, "GameText", hud::kDebugLinePoints, hud::kGameTextStyleWord);
        }
        list.push_back(ui::TextCmd{hud::format_debug_hud_line(status), style, hud::kDebugLineX, hud::kDebugLineY,
                                   hud::kDebugLineColour});
    });
}

}  // namespace vanto::client
