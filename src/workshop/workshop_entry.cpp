#include "workshop/workshop_entry.hpp"

#include <algorithm>

#include "game/dispatch.hpp"
#include "game/feature.hpp"
#include "game/game_state.hpp"
#include "game/hostility_facts.hpp"
#include "game/movement.hpp"
#include "game/state_lookups.hpp"
#include "game/trade.hpp"
#include "game/world_input.hpp"
#include "hud/client.hpp"
#include "net/buff_wire.hpp"
#include "net/workshop_wire.hpp"
#include "quest/npc_service_menu.hpp"
#include "quest/quest_feature.hpp"
#include "rules/items.hpp"
#include "ui/input_gate.hpp"
#include "workshop/goals.hpp"
#include "workshop/option_value.hpp"
#include "workshop/refiner.hpp"
#include "workshop/workshop.hpp"
#include "workshop/workshop_requests.hpp"
#include "workshop/workshop_window.hpp"

namespace vanto::workshop {

namespace {

const net::ItemRecord* workshop_bag_item(const game::GameState& state, std::uint16_t x, std::uint16_t y) {
    for (const net::ItemRecord& item : state.inventory.bag)
        if (!item.empty() && item.cell_x == x && item.cell_y == y) return &item;
    return nullptr;
}

WorkshopSlot slot_of(const net::ItemRecord& item) { return {true, item, item.item_id, item.cell_x, item.cell_y}; }

// Tabs 0, 1 and 3 are this window's; the forge draws tab 2.
bool window_tab(WorkshopMode mode) {
    return mode == WorkshopMode::ItemRebuild || mode == WorkshopMode::AttachCostume ||
           mode == WorkshopMode::RemoveCostume;
}

}  // namespace

WorkshopItemRef item_ref(const net::ItemRecord& item) { return {item.serial, item.item_id, item.cell_x, item.cell_y}; }

const net::ItemRecord* find_still_there(const game::GameState& state, const WorkshopItemRef& ref) {
    for (const net::ItemRecord& item : state.inventory.bag) {
        if (item.empty() || item.cell_x != ref.cell_x || item.cell_y != ref.cell_y) continue;
        return item.item_id == ref.item_id && item.serial == ref.serial ? &item : nullptr;
    }
    return nullptr;
}

std::string_view workshop_title(WorkshopMode mode) {
    switch (mode) {
    case WorkshopMode::ItemRebuild: return "ITEM REBUILD";
    case WorkshopMode::AttachCostume: return "ATTACH COSTUME";
    case WorkshopMode::ItemEnchant: return "ITEM ENCHANT";
    case WorkshopMode::RemoveCostume: return "REMOVE COSTUME";
    case WorkshopMode::Closed: break;
    }
    return {};
}

void Workshop::clear(std::uint32_t npc_id) {
    const WorkshopMode mode = state_.mode;
    state_ = WorkshopState{};
    state_.mode = mode;
    state_.npc_id = npc_id;
    // The enchant's progress keeps its values; they mean nothing without their instants.
    inven::WorkshopAnswers kept;
    kept.enchant_result_kind = answers_.enchant_result_kind;
    kept.enchant_stat_index = answers_.enchant_stat_index;
    kept.enchant_new_grade = answers_.enchant_new_grade;
    kept.request_kind = answers_.request_kind;
    answers_ = std::move(kept);
    answers_.page = static_cast<std::uint32_t>(mode);
    for (const auto& step : resets_) step(state_);
}

void Workshop::close(game::GameState& state) {
    state_.mode = WorkshopMode::Closed;
    clear(0);
    // The Rando Card's mark ends with the workshop: a later card may ask again.
    state.status.workshop_item_request.pending = false;
}

void Workshop::start_request(WorkshopActionState kind, platform::SteadyClock::time_point now) {
    answers_.request_kind = static_cast<std::uint32_t>(kind);
    answers_.request_at = now;
}

std::optional<WorkshopItemRef> Workshop::gear() const {
    if (!answers_.gear_selected) return std::nullopt;
    return WorkshopItemRef{answers_.gear_serial, answers_.gear_item_id, answers_.gear_x, answers_.gear_y};
}

void Workshop::set_gear(const std::optional<WorkshopItemRef>& gear) {
    answers_.gear_selected = gear.has_value();
    const WorkshopItemRef g = gear.value_or(WorkshopItemRef{0, net::kNoItem, 0, 0});
    answers_.gear_serial = g.serial;
    answers_.gear_item_id = g.item_id;
    answers_.gear_x = g.cell_x;
    answers_.gear_y = g.cell_y;
}

void Workshop::set_seal_card(game::GameState& state, const std::optional<WorkshopSlot>& card) {
    state_.rebuild_card = card.value_or(WorkshopSlot{});
    answers_.lock_card.reset();
    answers_.lock_card_count = 0;
    if (!card) return;
    answers_.lock_card = card->item_id;
    if (const rules::ItemData* d = game::item_data_of(state, card->item_id)) answers_.lock_card_count = d->seal_capacity;
}

void Workshop::reset_workshop_state(game::GameState& state, net::NetSession& session, std::uint32_t npc_id) {
    state_.mode = WorkshopMode::ItemRebuild;
    clear(npc_id);
    state_.opened_by_card = 0;
    state_.picker_slot = 0;
    if (quest::QuestFeature* npc = state.services.find<quest::QuestFeature>()) quest::close_npc_service_window(npc->window());
    game::reset_own_pending_action(state, session);
}

void Workshop::begin_workshop_card(game::GameState& state, net::NetSession& session, std::uint16_t x, std::uint16_t y,
                                   std::uint32_t item_type) {
    // Bag items are used only while no other use is under way and no
    // exclusive session (a trade) or busy marker holds the own character.
    if (state.pending_action.state != 2 || state.own_actor.dead || state_.mode != WorkshopMode::Closed ||
        game::own_character_occupied(game::own_standing(state)))
        return;
    // Nor while a trade's window or request is open or on its way.
    if (const game::TradeDialogs* trade = state.services.find<game::TradeDialogs>();
        trade && trade->trade_dialog_open(state))
        return;
    const net::ItemRecord* found = workshop_bag_item(state, x, y);
    if (!found) return;
    const net::ItemRecord card = *found;
    switch (item_type) {
    case kEnchantCardType:
    case kCostumeRemoverType:
    case kCostumeEraserType:
        game::close_game_windows(state);
        state_.mode = item_type == kEnchantCardType ? WorkshopMode::ItemEnchant : WorkshopMode::RemoveCostume;
        clear(0);
        state_.first = slot_of(card);
        state_.eraser_variant = item_type == kCostumeEraserType ? 1 : 0;
        state_.opened_by_card = 1;
        state_.picker_slot = 1;
        game::reset_own_pending_action(state, session);
        return;
    case kRebuildCardType: {
        game::close_game_windows(state);
        reset_workshop_state(state, session, 0);
        game::WorkshopItemRequest& request = state.status.workshop_item_request;
        if (request.pending) return;
        state_.opened_by_card = 0xFF;
        state_.first = slot_of(card);
        state_.picker_slot = kNoPickerSlot;
        if (session.demo) {
            state_.rando_card_accepted = true;
            state_.picker_slot = 1;
            state_.opened_by_card = 1;
            return;
        }
        net::send_u16_pair_message(session, kRebuildCardRequest, x, y);
        const auto now = state.clock->now();
        start_request(WorkshopActionState::RandoCardSent, now);
        request = {};
        request.pending = true;
        request.small_a = x;
        request.small_b = y;
        request.wait_since = now;
        return;
    }
    case kRebuildSlotCardType:
        game::close_game_windows(state);
        reset_workshop_state(state, session, 0);
        set_seal_card(state, slot_of(card));
        return;
    default: {
        const rules::ItemData* d = game::item_data_of(state, card.item_id);
        if (!d || d->item_type != 0 || (d->flag_byte & kCostumeAttachableFlag) == 0) return;
        game::close_game_windows(state);
        state_.mode = WorkshopMode::AttachCostume;
        clear(0);
        state_.first = slot_of(card);
        state_.opened_by_card = 1;
        state_.picker_slot = 1;
        return;
    }
    }
}

float WorkshopFeature::random_option_display_value(std::uint8_t kind, std::int16_t value) const {
    return workshop::random_option_display_value(texts_, kind, value).value;
}

bool WorkshopFeature::random_option_is_percent(std::uint8_t kind) const {
    return workshop::random_option_is_percent(kind);
}

void WorkshopFeature::attach(game::StageHost& host) {
    host.services().offer<inven::TravelItemUse>(this, name());
    host.services().offer<Workshop>(&workshop_, name());
    host.services().offer<inven::WorkshopAnswers>(&workshop_.answers(), name());
    host.services().offer<game::RandomOptionValues>(this, name());
    host.services().join<game::GameWindows>(this, name());
    host.hud_providers().workshop_mode = [this] { return static_cast<std::uint8_t>(workshop_.state().mode); };

    host.events().rows.on<net::WorkshopResultEvent>(+[](game::GameState& s, net::WorkshopResultEvent& e) {
        if (Workshop* shop = s.services.find<Workshop>()) handle_workshop_result(*shop, s, e);
    });
    host.events().rows.on<net::WorkshopGoalsAnswer>(+[](game::GameState& s, net::WorkshopGoalsAnswer& e) {
        if (Workshop* shop = s.services.find<Workshop>()) store_goals_answer(*shop, s, e);
    });

    game::GameState& state = host.state();
    net::NetSession& session = host.session();
    host.input_slot(hud::InputSlot::workshop_request, [this, &state, &session](hud::FramePass&, const ui::FrameInput&) {
        request_workshop_action(workshop_, state, session);
        return false;
    });
    host.input_slot(hud::InputSlot::workshop, [this, &state, &session](hud::FramePass& pass, const ui::FrameInput& in) {
        return update_workshop(workshop_, state, session, in, pass.width, pass.height, pass.touch_layout);
    });
    hud::ExclusiveWindow& path = host.frame().exclusive(hud::ExclusivePath::workshop);
    path.guard = [this](const hud::FramePass&) { return window_tab(workshop_.state().mode); };
    path.draw = [this, &state](const hud::FramePass& pass, ui::UiDrawList& list) {
        if (!fonts_) return;
        const WorkshopDrawEnv env{state, workshop_, *fonts_, texts_, pass.width, pass.height, pass.touch_layout,
                                  pass.now, &candidates_};
        draw_workshop_window(list, env);
    };
    // The forge draws over the game under its own dim, outside the exclusive path.
    host.draw_slot(hud::DrawSlot::workshop, [this, &state](const hud::FramePass& pass, ui::UiDrawList& list) {
        if (!fonts_ || workshop_.state().mode != WorkshopMode::ItemEnchant) return;
        const WorkshopDrawEnv env{state, workshop_, *fonts_, texts_, pass.width, pass.height, pass.touch_layout,
                                  pass.now, &candidates_};
        draw_enchant_forge(list, env);
    });
    host.frame().gate().register_entry(
        ui::GateEntry::workshop,
        ui::GateHook{+[](const void* p) { return static_cast<const Workshop*>(p)->state().mode != WorkshopMode::Closed; },
                     nullptr, &workshop_});
}

void WorkshopFeature::link(game::StageHost& host) {
    quest::NpcServiceActions* actions = host.services().find<quest::NpcServiceActions>();
    if (!actions) return;
    actions->register_action(quest::kServiceItemRebuild, [this](quest::NpcServiceCall& c) {
        workshop_.reset_workshop_state(c.state, c.session, c.npc_id);
    });
}

}  // namespace vanto::workshop
