#include "workshop/workshop_requests.hpp"

#include <algorithm>
#include <chrono>
#include <limits>

#include "game/game_state.hpp"
#include "game/purchase.hpp"
#include "game/sinks.hpp"
#include "game/state_lookups.hpp"
#include "inven/inven.hpp"
#include "net/buff_wire.hpp"
#include "net/session.hpp"
#include "rules/constants.hpp"
#include "rules/items.hpp"
#include "workshop/goals.hpp"
#include "workshop/refiner.hpp"
#include "workshop/workshop.hpp"

namespace vanto::workshop {

namespace {

using Clock = platform::SteadyClock;
using State = WorkshopActionState;
using K = net::WorkshopResultKind;

float seconds_between(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<float>(to - from).count();
}


// The material sits in the hand slot: same item id and serial.
bool hand_holds(const game::GameState& state, const WorkshopSlot& material) {
    const net::ItemRecord* held = hand_slot_item(state);
    return material.present && held && held->item_id == material.item_id && held->serial == material.item.serial;
}

// Puts a picked-up material back into its own cell (not on tab 0, whose card never moves).
void put_material_back(Workshop& shop, game::GameState& state, net::NetSession& session) {
    const WorkshopSlot& m = shop.state().first;
    if (shop.state().mode == WorkshopMode::ItemRebuild || !hand_holds(state, m)) return;
    inven::place_held_item(state, session, m.x, m.y);
}

// The Rando Card's mark of the landed entry ends with the request it made.
void end_card_mark(game::GameState& state) { state.status.workshop_item_request.pending = false; }

void run_goals(Workshop& shop, game::GameState& state, net::NetSession& session) {
    WorkshopState& w = shop.state();
    const auto gear = shop.gear();
    const net::ItemRecord* found = gear ? find_still_there(state, *gear) : nullptr;
    const auto now = state.clock->now();
    if (w.goals_item && found && *w.goals_item == *gear) {
        if (w.goals) return;
        if (!w.goals_requested_at || seconds_between(*w.goals_requested_at, now) > kGoalsRepeatSeconds)
            send_goals_query(shop, state, session, *gear);
        return;
    }
    if (!w.goals_item && !found) return;
    w.goals_item = found ? gear : std::nullopt;
    w.goals.reset();
    w.goals_requested_at.reset();
    w.guide_page = 0;
    if (found) send_goals_query(shop, state, session, *gear);
}

// Sends the action once the material sits in the hand slot; false when a check failed.
bool send_action(Workshop& shop, game::GameState& state, net::NetSession& session) {
    const WorkshopState& w = shop.state();
    const net::ItemRecord* gear = gear_in_bag(state, shop);
    if (!gear) return false;
    std::uint32_t type = 0;
    switch (w.mode) {
        case WorkshopMode::ItemEnchant:
            if (!check_enchant(shop, state, *gear).ok) return false;
            type = net::workshop_msg::kEnchant;
            break;
        case WorkshopMode::RemoveCostume:
            if (gear->costume_id == net::kNoItem) return false;
            type = w.eraser_variant ? net::workshop_msg::kCostumeRemove : net::workshop_msg::kCostumeWash;
            break;
        case WorkshopMode::AttachCostume:
            if (!check_costume_fit(shop, state, gear->item_id, gear->costume_id)) return false;
            type = net::workshop_msg::kCostumeAttach;
            break;
        default: return false;
    }
    net::send_workshop_cell_message(session, type, gear->cell_x, gear->cell_y);
    shop.start_request(State::ActionSent, state.clock->now());
    return true;
}

void notice(game::GameState& state, std::string_view text) {
    game::push_notice(state.player_state.notices, std::nullopt, text, false);
}

std::string_view rebuild_text(std::uint32_t code) {
    switch (code) {
        case 2:
        case 7: return "Options rebuilt";
        case 3: return "The rebuild destroyed the item";
        case 4: return "The gold amount was rejected";
        case 6: return "Previous options restored";
        default: return "The rebuild was rejected";
    }
}

}  // namespace

std::int64_t workshop_gold(const game::GameState& state) {
    return static_cast<std::int64_t>(
        std::min<std::uint64_t>(state.inventory.money, std::numeric_limits<std::int64_t>::max()));
}

const net::ItemRecord* hand_slot_item(const game::GameState& state) {
    const auto& slots = state.inventory.equip_slots;
    if (slots.size() <= kHandSlot || slots[kHandSlot].empty()) return nullptr;
    return &slots[kHandSlot];
}

void send_rebuild(net::NetSession& session, std::uint32_t npc_id, std::uint32_t kind,
                  std::span<const std::uint8_t> locked_kinds) {
    std::array<std::uint32_t, net::workshop_msg::kLockedKinds> locked{};
    for (std::size_t i = 0; i < locked.size() && i < locked_kinds.size(); ++i) locked[i] = locked_kinds[i];
    net::send_rebuild_message(session, npc_id, kind, locked);
}

void send_seal_card(Workshop& shop, game::GameState& state, net::NetSession& session, std::uint32_t item_id) {
    net::send_seal_card_message(session, item_id);
    shop.start_request(State::SealCardSent, state.clock->now());
}

void select_workshop_item(Workshop& shop, game::GameState& state, net::NetSession& session, std::uint8_t slot,
                          const WorkshopItemRef& item) {
    if (shop.in_flight()) return;
    WorkshopState& w = shop.state();
    inven::WorkshopAnswers& a = shop.answers();
    w.picker_slot = kNoPickerSlot;
    w.confirm_kind.reset();
    a.message.clear();
    const net::ItemRecord* row = find_still_there(state, item);
    if (!row) return;  // the bag changed since the list was drawn
    const WorkshopSlot chosen{true, *row, row->item_id, row->cell_x, row->cell_y};
    const auto now = state.clock->now();
    if (w.mode == WorkshopMode::AttachCostume || w.mode == WorkshopMode::RemoveCostume) {
        shop.set_gear(item);
        return;
    }
    if (w.mode == WorkshopMode::ItemEnchant) {
        // A new choice ends the shown outcome.
        a.enchant_second_at.reset();
        if (slot == 0) {
            w.first = chosen;
            shop.set_gear(std::nullopt);
            w.picker_slot = 1;
            w.list_page = 0;
        } else if (slot == 1) {
            shop.set_gear(item);
        }
        return;
    }
    if (w.mode != WorkshopMode::ItemRebuild) return;
    if (slot == 0) {
        w.first = chosen;
        shop.set_gear(std::nullopt);
        w.rebuilt_item.reset();
        a.lock_flags.fill(false);
        w.rebuild_fee.reset();
        w.gold_confirmed = false;
        w.rando_card_accepted = false;
        if (session.demo) {
            w.rando_card_accepted = true;
            w.picker_slot = 1;
            return;
        }
        net::send_u16_pair_message(session, net::workshop_msg::kRandoCard, item.cell_x, item.cell_y);
        shop.start_request(State::RandoCardSent, now);
    } else if (slot == 1) {
        shop.set_gear(item);
        w.rebuilt_item.reset();
        a.lock_flags.fill(false);
        w.rebuild_fee.reset();
        w.gold_confirmed = false;
        if (session.demo) return;
        net::send_u16_pair_message(session, net::workshop_msg::kGear, item.cell_x, item.cell_y);
        shop.start_request(State::GearSent, now);
    } else {
        shop.set_seal_card(state, chosen);
        a.lock_flags.fill(false);
        if (!session.demo) send_seal_card(shop, state, session, item.item_id);
    }
}

void request_workshop_action(Workshop& shop, game::GameState& state, net::NetSession& session) {
    WorkshopState& w = shop.state();
    inven::WorkshopAnswers& a = shop.answers();
    if (w.mode == WorkshopMode::Closed) return;
    if (w.mode == WorkshopMode::ItemRebuild) run_goals(shop, state, session);
    run_necklace_wait(shop, state);
    const auto now = state.clock->now();
    if (shop.in_flight()) {
        const State s = shop.action_state();
        if (s == State::ResultReceived) {
            put_material_back(shop, state, session);
            shop.end_request();
        } else if (s == State::PickupSent && hand_holds(state, w.first)) {
            if (!send_action(shop, state, session)) {
                put_material_back(shop, state, session);
                shop.end_request();
                a.message = std::string(kGearChangedText);
            }
        } else if (seconds_between(*a.request_at, now) > kWorkshopRequestSeconds) {
            put_material_back(shop, state, session);
            shop.end_request();
            if (s == State::RandoCardSent) end_card_mark(state);
            a.message = std::string(kRequestTimedOutText);
        }
    }
    // An enchant whose request ended without a result (the time-out, gear
    // that changed, a refused pickup) stops its animation: the forge shows the
    // status line and takes the input again.
    if (w.mode == WorkshopMode::ItemEnchant && a.enchant_second_at && !a.enchant_result_at && !shop.in_flight())
        a.enchant_second_at.reset();
    if (w.mode != WorkshopMode::ItemRebuild) return;
    if (w.rando_card_accepted && shop.in_flight() && shop.action_state() == State::RandoCardSent) {
        send_rebuild(session, w.npc_id, kRebuildAfterCard, {});
        shop.end_request();
        if (w.rebuild_card.present) send_seal_card(shop, state, session, w.rebuild_card.item_id);
        w.picker_slot = 1;
    }
    if (shop.in_flight() && shop.action_state() == State::FeeKnown && !w.gold_confirmed && w.rebuild_fee &&
        *w.rebuild_fee <= workshop_gold(state)) {
        net::send_gold_message(session, *w.rebuild_fee);
        a.request_kind = static_cast<std::uint32_t>(State::GoldSent);
    }
}

EnchantCheck check_enchant(const Workshop& shop, const game::GameState& state, const net::ItemRecord& gear) {
    EnchantCheck out;
    const WorkshopSlot& m = shop.state().first;
    if (!m.present) return out;
    const net::ItemRecord* material = find_still_there(state, m.ref());
    if (!material && hand_holds(state, m)) material = hand_slot_item(state);
    if (!material) return out;
    const rules::ItemData* md = game::item_data_of(state, material->item_id);
    const rules::ItemData* gd = game::item_data_of(state, gear.item_id);
    if (!md || !md->enchant_material || !gd || !gd->suit_data) return out;
    const std::uint32_t C = md->enchant_material->material_class, K = md->enchant_material->enchant_kind;
    const bool A = md->enchant_material->for_armour != 0;
    std::uint8_t g = 0;
    if (K == 1) g = gear.attack_grade;
    else if (K == 2) g = gear.defense_grade;
    else if (K >= 3 && K <= 7) g = net::item_resist_grades(gear)[K - 3];
    else return out;
    const rules::GameConstants* constants = state.logic ? &state.logic->constants : nullptr;
    const rules::GameConstants defaults{};
    const rules::GameConstants& c = constants ? *constants : defaults;
    const std::uint16_t n = g <= 8 ? 1 : c.use_grade_num[std::min<std::size_t>(g - 9, 5)];
    out.grade = g;
    out.needed = n;
    const bool no_attack = gd->suit_data->attack1 == 0 && gd->suit_data->attack2 == 0;
    const std::uint8_t max = K <= 2 ? c.grade_max : c.grade_max_regi;
    out.ok = gd->item_type == 0 && gd->seal_capacity != 0 && A == no_attack && g < max && (C != 0 || g <= 3) &&
             (g < 9 || (C == 2 && gd->enchant_material && gd->enchant_material->material_class == 2)) &&
             material->count >= n;
    return out;
}

bool check_costume_fit(const Workshop& shop, const game::GameState& state, std::uint32_t gear_item_id,
                       std::uint32_t gear_costume_id) {
    const WorkshopSlot& m = shop.state().first;
    if (!m.present) return false;
    const rules::ItemData* md = game::item_data_of(state, m.item_id);
    const rules::ItemData* gd = game::item_data_of(state, gear_item_id);
    return md && gd && gd->item_type == 0 && gear_costume_id == net::kNoItem && (gd->item_flags & 0x10) == 0 &&
           (md->class_mask & gd->class_mask) != 0 && md->suit_data && gd->suit_data &&
           md->suit_data->suit_type == gd->suit_data->suit_type;
}

std::uint8_t enchant_outcome(const net::WorkshopResultEvent& e) {
    if (e.success) return kEnchantSuccess;
    if (e.destroyed) return kEnchantDestroyed;
    if (e.protected_) return kEnchantProtected;
    return e.reset ? kEnchantReset : kEnchantKept;
}

void handle_workshop_result(Workshop& shop, game::GameState& state, const net::WorkshopResultEvent& e) {
    WorkshopState& w = shop.state();
    inven::WorkshopAnswers& a = shop.answers();
    if (w.mode == WorkshopMode::Closed || !shop.in_flight()) return;
    const State s = shop.action_state();
    const auto now = state.clock->now();
    switch (e.kind) {
        case K::rando_card_answer:
            if (s == State::RandoCardSent) end_card_mark(state);
            if (e.code == 1 && s == State::RandoCardSent) {
                w.rando_card_accepted = true;
            } else if (s == State::RandoCardSent || s == State::RebuildSent) {
                shop.end_request();
                w.rando_card_accepted = false;
                a.message = e.code == 5 ? "The Seal Card is missing" : "The Rando Card was rejected";
            }
            return;
        case K::gear_answer: {
            if (s != State::GearSent) return;
            const auto gear = shop.gear();
            if (gear && gear->cell_x == e.x && gear->cell_y == e.y) return;
            shop.set_gear(std::nullopt);
            a.message = "This gear can't be used here";
            return;
        }
        case K::seal_card_answer:
            if (s != State::SealCardSent) return;
            if (w.rebuild_card.present && w.rebuild_card.item_id == e.code) return;
            shop.set_seal_card(state, std::nullopt);
            a.lock_flags.fill(false);
            return;
        case K::rebuild_fee:
            if (s != State::GearSent && s != State::SealCardSent) return;
            w.rebuild_fee.reset();
            if (e.value >= 0 && shop.gear()) w.rebuild_fee = e.value;
            w.gold_confirmed = false;
            if (!w.rebuild_fee || *w.rebuild_fee > workshop_gold(state)) shop.end_request();
            else shop.start_request(State::FeeKnown, now);
            return;
        case K::gold_answer:
            if (s != State::GoldSent) return;
            w.gold_confirmed = w.rebuild_fee && *w.rebuild_fee == e.value;
            shop.end_request();
            return;
        case K::rebuild_result:
            if (s != State::RebuildSent) return;
            shop.end_request();
            a.message = std::string(rebuild_text(e.code));
            w.rebuilt_item.reset();
            if ((e.code == 2 || e.code == 7) && e.item) w.rebuilt_item = e.item;
            if (e.code == 3) {
                shop.set_gear(std::nullopt);
                w.rebuild_fee.reset();
                w.gold_confirmed = false;
            }
            return;
        case K::costume_attach_result:
            if (s != State::ActionSent) return;
            if (e.code == 1) {
                const std::uint32_t kept = a.request_kind;
                shop.close(state);
                a.request_kind = kept;
                notice(state, "Costume attached");
                return;
            }
            shop.start_request(State::ResultReceived, now);
            a.message = e.code == 5   ? "Costume and gear are incompatible"
                        : e.code == 6 ? "Gear already has a costume"
                                      : "This costume can't be used here";
            return;
        case K::costume_wash_result:
        case K::costume_remove_result: {
            const bool remove = e.kind == K::costume_remove_result;
            if (w.mode != WorkshopMode::RemoveCostume || (w.eraser_variant != 0) != remove || s != State::ActionSent)
                return;
            shop.start_request(State::ResultReceived, now);
            if (e.code == 1) {
                shop.set_gear(std::nullopt);
                a.message = "Costume removed";
                notice(state, remove ? "The costume is back in your bag" : "The costume look was washed off");
                return;
            }
            static constexpr std::string_view kWash[] = {"The item is gone", "That is not a Costume Eraser",
                                                         "This item has no costume look to remove"};
            static constexpr std::string_view kRemove[] = {"The costume on this item is broken",
                                                           "Make room in your bag for the costume",
                                                           "This item has no costume to remove"};
            if (e.code >= 2 && e.code <= 4) a.message = std::string(remove ? kRemove[e.code - 2] : kWash[e.code - 2]);
            else a.message = remove ? "Removing the costume failed" : "The wash failed";
            return;
        }
        case K::enchant_result:
            if (w.mode != WorkshopMode::ItemEnchant || s != State::ActionSent) return;
            shop.start_request(State::ResultReceived, now);
            if (!a.enchant_second_at) return;
            a.enchant_result_kind = enchant_outcome(e);
            a.enchant_result_at = now;
            return;
    }
}

}  // namespace vanto::workshop
