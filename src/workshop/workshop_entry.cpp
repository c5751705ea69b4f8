#include "workshop/workshop_entry.hpp"

#include "game/game_state.hpp"
#include "game/hostility_facts.hpp"
#include "game/movement.hpp"
#include "game/state_lookups.hpp"
#include "game/world_input.hpp"
#include "net/buff_wire.hpp"
#include "quest/npc_service_menu.hpp"
#include "quest/quest_feature.hpp"
#include "rules/items.hpp"

namespace vanto::workshop {

namespace {

const net::ItemRecord* workshop_bag_item(const game::GameState& state, std::uint16_t x, std::uint16_t y) {
    for (const net::ItemRecord& item : state.inventory.bag)
        if (!item.empty() && item.cell_x == x && item.cell_y == y) return &item;
    return nullptr;
}

WorkshopSlot slot_of(const net::ItemRecord& item) { return {true, item, item.item_id, item.cell_x, item.cell_y}; }

}  // namespace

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
    for (const auto& step : resets_) step(state_);
}

void Workshop::reset_workshop_state(game::GameState& state, net::NetSession& session, std::uint32_t npc_id) {
    clear(npc_id);
    state_.mode = WorkshopMode::ItemRebuild;
    state_.opened_by_card = 0;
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
    const net::ItemRecord* found = workshop_bag_item(state, x, y);
    if (!found) return;
    const net::ItemRecord card = *found;
    switch (item_type) {
    case kEnchantCardType:
    case kCostumeRemoverType:
    case kCostumeEraserType:
        clear(0);
        state_.first = slot_of(card);
        state_.mode = item_type == kEnchantCardType ? WorkshopMode::ItemEnchant : WorkshopMode::RemoveCostume;
        state_.eraser_variant = item_type == kCostumeEraserType ? 1 : 0;
        state_.opened_by_card = 1;
        game::reset_own_pending_action(state, session);
        return;
    case kRebuildCardType: {
        reset_workshop_state(state, session, 0);
        game::WorkshopItemRequest& request = state.status.workshop_item_request;
        if (request.pending) return;
        state_.opened_by_card = 0xFF;
        state_.first = slot_of(card);
        state_.second = {};
        if (session.demo) {
            state_.demo_card_placed = true;
            state_.demo_answer_due = true;
            state_.opened_by_card = 1;
            return;
        }
        net::send_u16_pair_message(session, kRebuildCardRequest, x, y);
        const auto now = state.clock->now();
        state_.request_since = now;
        request = {};
        request.pending = true;
        request.small_a = x;
        request.small_b = y;
        request.wait_since = now;
        return;
    }
    case kRebuildSlotCardType:
        reset_workshop_state(state, session, 0);
        state_.rebuild_card = slot_of(card);
        return;
    default: {
        const rules::ItemData* d = game::item_data_of(state, card.item_id);
        if (!d || d->item_type != 0 || (d->flag_byte & kCostumeAttachableFlag) == 0) return;
        clear(0);
        state_.first = slot_of(card);
        state_.mode = WorkshopMode::AttachCostume;
        state_.opened_by_card = 1;
        game::close_game_windows(state);
        return;
    }
    }
}

void WorkshopFeature::attach(game::StageHost& host) {
    host.services().offer<inven::TravelItemUse>(this, name());
    host.services().offer<Workshop>(&workshop_, name());
    host.hud_providers().workshop_mode = [this] { return static_cast<std::uint8_t>(workshop_.state().mode); };
}

void WorkshopFeature::link(game::StageHost& host) {
    quest::NpcServiceActions* actions = host.services().find<quest::NpcServiceActions>();
    if (!actions) return;
    actions->register_action(quest::kServiceItemRebuild, [this](quest::NpcServiceCall& c) {
        workshop_.reset_workshop_state(c.state, c.session, c.npc_id);
    });
}

}  // namespace vanto::workshop
