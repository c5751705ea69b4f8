#include "game/auto_potion.hpp"

#include <algorithm>

#include "game/dispatch.hpp"
#include "game/hostility_facts.hpp"
#include "game/state_lookups.hpp"
#include "game/step.hpp"
#include "game/world_input.hpp"
#include "net/item_wire.hpp"
#include "net/wire.hpp"
#include "platform/log.hpp"
#include "rules/items.hpp"
#include "platform/stable_sort.hpp"

namespace vanto::game {

namespace auto_potion_detail {

// Item types a quick slot takes: potions, scrolls, pet cards, travel items.
constexpr std::array<std::uint32_t, 4> kQuickSlotTypes{2, 4, 35, 51};



const net::ItemRecord* bag_item_at(const GameState& state, BagCell cell) {
    for (const net::ItemRecord& r : state.inventory.bag)
        if (!r.empty() && r.cell_x == cell.column && r.cell_y == cell.row) return &r;
    return nullptr;
}

bool drinkable(const GameState& state, const rules::ItemData& d, std::uint8_t bar) {
    return d.item_type == kPotionItemType && d.has_potion && d.potion_flags != kPotionExcluded &&
           state.player_state.level >= d.required_level && potion_restores(d.potion_kind, bar);
}

// Whether a quick slot takes the item; says why not when it does not.
// Whether a bar is under its mark: current x 100 below mark x maximum, in
// 64 bits so no product of two u32 values rounds or wraps. A bar without
// maximum is never under it.
bool below_mark(const GameState& state, std::uint8_t bar, std::uint8_t mark) {
    const auto& pts = state.player_state.points;
    const std::uint64_t current = pts[2 * bar];
    const std::uint64_t max = pts[2 * bar + 1];
    return mark != 0 && max != 0 && current * 100 < max * mark;
}

bool quick_slot_item(GameState& state, std::uint32_t item_id) {
    const rules::ItemData* d = item_data_of(state, item_id);
    if (d && std::ranges::find(kQuickSlotTypes, d->item_type) != kQuickSlotTypes.end()) return true;
    push_notice(state.player_state.notices, std::nullopt, kShortcutKindText, true);
    return false;
}

}  // namespace auto_potion_detail

bool potion_restores(std::uint32_t potion_kind, std::uint8_t bar) {
    if (potion_kind > kMaxPotionKind || bar >= kPotionRestoreMasks.size()) return false;
    return (kPotionRestoreMasks[bar] >> potion_kind & 1u) != 0;
}

bool potions_blocked(const GameState& state) {
    for (const auto& [slot, buff] : state.player_state.own_buffs)
        for (std::uint64_t v : buff.values)
            if (static_cast<std::uint32_t>(v) == kPotionsBlockedEffect) return true;
    return false;
}

std::optional<ChosenPotion> choose_bag_potion(const GameState& state, std::uint8_t bar, std::uint32_t preferred) {
    using namespace auto_potion_detail;
    constexpr std::uint8_t kHpBar = 0;
    std::optional<ChosenPotion> best;
    std::uint16_t best_heal = 0;
    for (const net::ItemRecord& r : state.inventory.bag) {
        if (r.empty() || r.count == 0) continue;
        if (preferred != kAnyPotion && r.item_id != preferred) continue;
        const rules::ItemData* d = item_data_of(state, r.item_id);
        if (!d || !drinkable(state, *d, bar)) continue;
        if (state.current_map.hp_potions_forbidden && potion_restores(d->potion_kind, kHpBar)) continue;
        const ChosenPotion here{{r.cell_x, r.cell_y}, r.item_id};
        if (preferred != kAnyPotion) return here;
        if (!best || d->potion_amount > best_heal) {
            best = here;
            best_heal = d->potion_amount;
        }
    }
    return best;
}

bool run_auto_potion(GameState& state, net::NetSession& session, std::uint8_t bar, std::uint8_t mark,
                     std::uint32_t item_id) {
    using namespace auto_potion_detail;
    AutoPotionCooldowns& cd = state.auto_potion;
    if (mark == 0 || bar >= cd.bars.size() || state.own_actor.dead != 0) return false;
    if (cd.shared > 0 || cd.bars[bar] > 0) return false;
    if (state.tick.trade.active != 0 || request_dialog_open(state) || potions_blocked(state)) return false;
    // The hunt calls in for every bar on Auto, every frame: the mark is
    // tested here, not only by the standalone step.
    if (!below_mark(state, bar, mark)) return false;
    const std::optional<ChosenPotion> potion = choose_bag_potion(state, bar, item_id);
    if (!potion) return false;
    const rules::ItemData* def = item_data_of(state, potion->item_id);
    if (!def) return false;
    const float own_cooldown = std::max(static_cast<float>(def->potion_cooldown), kMinPotionCooldown);
    for (std::uint8_t b = 0; b < cd.bars.size(); ++b)
        if (potion_restores(def->potion_kind, b)) cd.bars[b] = own_cooldown;
    cd.shared = kSharedPotionCooldown;
    const BagCell cell = potion->cell;
    if (state.offline) {
        if (ItemActions* items = state.services.find<ItemActions>()) items->use_inventory_item(state, session, cell);
        return true;
    }
    net::MessageBuilder b(kPotionUseType, kPotionUseSize);
    b.u16(8, cell.column).u16(10, cell.row);
    net::send_field(session, b.view());
    return true;
}

void send_slot_toggle(net::NetSession& session, std::uint16_t slot, bool set) {
    if (set) {
        net::MessageBuilder b(kQuickSlotSetType, kQuickSlotSetSize);
        b.u16(8, slot).u16(10, 1);
        net::send_field(session, b.view());
    } else {
        net::MessageBuilder b(kQuickSlotClearType, kQuickSlotClearSize);
        b.u16(8, slot);
        net::send_field(session, b.view());
    }
}

void use_inventory_item(GameState& state, net::NetSession& session, BagCell cell) {
    using namespace auto_potion_detail;
    if (ItemActions* items = state.services.find<ItemActions>()) {
        items->use_inventory_item(state, session, cell);
        return;
    }
    const net::ItemRecord* r = bag_item_at(state, cell);
    if (!r || state.offline) return;
    const rules::ItemData* d = item_data_of(state, r->item_id);
    if (!d || d->item_type != kPotionItemType) return;
    net::MessageBuilder b(kPotionUseType, kPotionUseSize);
    b.u16(8, cell.column).u16(10, cell.row);
    net::send_field(session, b.view());
}

void use_quick_slot(GameState& state, net::NetSession& session, std::size_t slot) {
    const Shortcuts* shortcuts = state.services.find<Shortcuts>();
    if (slot >= kQuickSlots || (shortcuts && shortcuts->pending.state != kShortcutNone)) return;
    if (own_character_occupied(own_standing(state))) return;
    const QuickSlot& q = state.quick_item_slots[slot];
    if (q.set != 1) return;
    for (const net::ItemRecord& r : state.inventory.bag)
        if (!r.empty() && r.item_id == q.item_id) {
            use_inventory_item(state, session, {r.cell_x, r.cell_y});
            return;
        }
    push_notice(state.player_state.notices, std::nullopt, kShortcutOutOfStockText, true);
}

void assign_quick_slot(GameState& state, net::NetSession& session, Shortcuts& shortcuts, std::size_t slot,
                       std::optional<BagCell> cell) {
    using namespace auto_potion_detail;
    if (slot >= kQuickSlots || shortcuts.pending.state != kShortcutNone) return;
    if (own_activity_under_way(own_standing(state))) return;
    const auto slot16 = static_cast<std::uint16_t>(slot);
    if (!cell) {
        // Clearing needs no item.
        if (state.offline) {
            state.quick_item_slots[slot] = QuickSlot{};
            return;
        }
        send_slot_toggle(session, slot16, false);
        shortcuts.pending = {.state = 0, .item_id = net::kNoItem, .slot = slot16, .awaiting = 0, .timer = 0};
        return;
    }
    // The bag item goes through the hold slot, so that must be free.
    if (shortcuts.held.held || hold_slot_occupied(state)) {
        push_notice(state.player_state.notices, std::nullopt, kHeldItemFirstText, true);
        return;
    }
    const net::ItemRecord* r = bag_item_at(state, *cell);
    if (!r) return;
    if (!quick_slot_item(state, r->item_id)) return;
    if (state.offline) {
        state.quick_item_slots[slot] = {1, r->item_id};
        return;
    }
    net::MessageBuilder b(kHoldBagItemType, kHoldBagItemSize);
    b.u32(8, std::uint32_t{cell->column} | std::uint32_t{cell->row} << 16);
    net::send_field(session, b.view());
    shortcuts.pending = {.state = 1, .item_id = r->item_id, .slot = slot16, .awaiting = 1, .timer = 0};
}

bool hold_slot_occupied(const GameState& state) {
    const auto& slots = state.inventory.equip_slots;
    return slots.size() > kHoldSlot && !slots[kHoldSlot].empty();
}

void assign_hold_slot_to_quick_slot(GameState& state, net::NetSession& session, Shortcuts& shortcuts,
                                    std::size_t slot) {
    using namespace auto_potion_detail;
    if (slot >= kQuickSlots || shortcuts.pending.state != kShortcutNone || !hold_slot_occupied(state)) return;
    const std::uint32_t item_id = state.inventory.equip_slots[kHoldSlot].item_id;
    if (!quick_slot_item(state, item_id)) return;
    if (state.offline) {
        state.quick_item_slots[slot] = {1, item_id};
        return;
    }
    const auto slot16 = static_cast<std::uint16_t>(slot);
    send_slot_toggle(session, slot16, true);
    shortcuts.pending = {.state = 1, .item_id = item_id, .slot = slot16, .awaiting = 0, .timer = 0};
}

void set_quick_slot(GameState& state, Shortcuts& shortcuts, std::size_t slot, std::uint32_t assigned,
                    std::uint32_t item_id) {
    if (slot >= kQuickSlots) return;
    state.quick_item_slots[slot] = {assigned, item_id};
    PendingShortcut& p = shortcuts.pending;
    if (p.state == kShortcutNone || p.slot != slot) return;
    const bool answered =
        p.state == 1 ? (assigned == 1 && item_id == p.item_id) : p.state == 0 && (assigned & 1u) == 0;
    if (answered) p.state = kShortcutNone;
}

void register_quick_slot_events(GameEvents& events) {
    events.rows.on<net::QuickSlotEvent>([](GameState& state, net::QuickSlotEvent& e) {
        if (Shortcuts* shortcuts = state.services.find<Shortcuts>())
            set_quick_slot(state, *shortcuts, e.slot, e.assigned, e.item_id);
    });
}

void run_standalone_auto_potion(GameState& state, net::NetSession& session, float dt) {
    using namespace auto_potion_detail;
    AutoPotionCooldowns& cd = state.auto_potion;
    for (float& c : cd.bars) count_down(c, dt);
    count_down(cd.shared, dt);
    const settings::AutoPotionSettings& cfg = state.settings.auto_potion.settings;
    if (cd.shared > 0 || !cfg.on || state.own_actor.dead != 0) return;
    if (potions_blocked(state)) return;
    const auto& pts = state.player_state.points;
    // Lowest fill first; a stable sort keeps HP, MP, SP among equals.
    std::array<std::uint8_t, 3> order{kBarHp, kBarMp, kBarSp};
    const auto ratio = [&](std::uint8_t bar) {
        const std::uint32_t max = pts[2 * bar + 1];
        return static_cast<double>(pts[2 * bar]) / static_cast<double>(max == 0 ? 1 : max);
    };
    platform::stable_sort(order, [&](std::uint8_t a, std::uint8_t b) { return ratio(a) < ratio(b); });
    for (std::uint8_t bar : order) {
        const std::uint8_t mark = cfg.marks[bar];
        if (cd.bars[bar] > 0 || !below_mark(state, bar, mark)) continue;
        if (run_auto_potion(state, session, bar, mark, cfg.items[bar])) return;
    }
}

void drop_shortcut_wait(GameState& state) {
    if (Shortcuts* shortcuts = state.services.find<Shortcuts>()) *shortcuts = Shortcuts{};
}

void run_shortcut_keys(GameState& state, net::NetSession& session, Shortcuts& shortcuts, const ui::FrameInput& input,
                       float dt) {
    using namespace auto_potion_detail;
    // The assignment wait.
    PendingShortcut& p = shortcuts.pending;
    if (p.state != kShortcutNone) {
        p.timer += dt;
        const auto& slots = state.inventory.equip_slots;
        if (p.awaiting && (p.state & 1u) && slots.size() > kHoldSlot && slots[kHoldSlot].item_id == p.item_id) {
            if (!state.offline) send_slot_toggle(session, p.slot, true);
            p.awaiting = 0;
            p.timer = 0;
        } else if (p.timer >= kShortcutGiveUp) {
            p.state = kShortcutNone;
            push_notice(state.player_state.notices, std::nullopt, kShortcutFailedText, true);
        }
    }
    // The held item falls when the bag closes or the item left its cell.
    HeldBagItem& held = shortcuts.held;
    const auto held_still_in_bag = [&] {
        const net::ItemRecord* r = bag_item_at(state, {held.column, held.row});
        return r && r->item_id == held.item_id;
    };
    BagWindow* bag_service = state.services.find<BagWindow>();
    const BagWindow* bag = bag_service;
    if (held.held && (!(bag && bag->bag_window_open(state)) || !held_still_in_bag())) held.held = false;
    if (bag_service) bag_service->drop_stale_choice(state);
    // The keys.
    if (text_entry_has_keyboard(state) || exclusive_window_open(state) || state.tick.trade.active != 0 ||
        request_dialog_open(state))
        return;
    const bool ctrl = ui::key_held(input, kLeftCtrl) || ui::key_held(input, kRightCtrl);
    for (std::size_t slot = 0; slot < kShortcutKeys.size(); ++slot) {
        if (!ui::key_pressed(input, kShortcutKeys[slot])) continue;
        // A key is a slot choice for the item the bag's Assign action chose.
        if (std::optional<BagCell> chosen; bag_service && bag_service->take_chosen_cell(state, chosen)) {
            if (chosen) assign_quick_slot(state, session, shortcuts, slot, chosen);
            continue;
        }
        if (held.held) {
            const bool in_bag = held_still_in_bag();
            held.held = false;
            if (in_bag) assign_quick_slot(state, session, shortcuts, slot, BagCell{held.column, held.row});
            continue;
        }
        if (ctrl) {
            std::optional<BagCell> cell;
            if (bag && bag->bag_window_open(state)) cell = bag->hovered_bag_cell(state);
            assign_quick_slot(state, session, shortcuts, slot, cell);
            continue;
        }
        if (p.state != kShortcutNone || state.own_actor.dead != 0) continue;
        use_quick_slot(state, session, slot);
    }
}

bool reload_ammunition(GameState& state, net::NetSession& session, bool may_send) {
    ItemActions* items = state.services.find<ItemActions>();
    return items && items->reload_ammunition(state, session, may_send);
}

}  // namespace vanto::game
