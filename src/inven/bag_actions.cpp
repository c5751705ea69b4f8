// The bag window's item actions and the bag moves. Online nothing changes
// here before the server answers: a move goes through the hold slot in two
// requests (3195 takes the item, 3196, 3199 or 3200 says where it goes).
// Offline the bag, the equipment and the ground change at once.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "audio/named_sound.hpp"
#include "game/auto_potion.hpp"
#include "game/sinks.hpp"
#include "game/state_lookups.hpp"
#include "inven/inven.hpp"
#include "land/navi.hpp"
#include "rules/logic.hpp"
#include "net/item_wire.hpp"

namespace vanto::inven {

namespace bag_actions_detail {

constexpr std::string_view kHoldingText = "Put away the item you are holding first";
constexpr std::string_view kDestinyBoxText = "Destiny Boxes cannot be dropped on this map";
constexpr std::string_view kShredAgainText = "press Shred again to destroy the item";
constexpr std::string_view kBagFullText = "the inventory is full";
constexpr std::uint32_t kDestinyBoxType = 26;
// The item type the Attach action hands the travel items' owner.
constexpr std::uint32_t kAttachItemType = 0;
constexpr float kDropTurn = 2.399f;
constexpr float kDropRadius = 6.0f;
constexpr std::string_view kMoveSound = "PICKUP_ITEM";

void notice(game::GameState& state, std::string text, bool alert) {
    game::push_notice_owned(state.player_state.notices, std::nullopt, std::move(text), alert);
}
net::ItemRecord* bag_item(game::GameState& state, std::uint16_t x, std::uint16_t y) {
    for (net::ItemRecord& r : state.inventory.bag)
        if (r.cell_x == x && r.cell_y == y) return &r;
    return nullptr;
}
bool holding(const game::GameState& state) {
    const auto& eq = state.inventory.equip_slots;
    return eq.size() > game::kHoldSlot && !eq[game::kHoldSlot].empty();
}
void play_move_sound() {
    if (auto out = audio::sound_output()) audio::play_named_sound(audio::named_sound_table(), *out, kMoveSound);
}
bool stacks(const rules::ItemData& d) { return d.stack_kind != 2 && (d.stackable & 1u) && d.max_stack >= 2; }
void clear_selection(InventoryUiState& ui) { ui.selection_kind = kNothingSelected; }
SteadyTime now_of(const game::GameState& state) {
    return state.status.clock ? state.status.clock->now() : platform::SteadyClock::now();
}

void drop(InventoryUiState& ui, game::GameState& state, net::NetSession& session) {
    const bool worn = ui.selection_kind == 1;
    auto& eq = state.inventory.equip_slots;
    net::ItemRecord* item = nullptr;
    if (worn && ui.selected_slot < eq.size() && !eq[ui.selected_slot].empty()) item = &eq[ui.selected_slot];
    if (ui.selection_kind == 0) item = bag_item(state, ui.selected_x, ui.selected_y);
    if (!item) return;
    const rules::ItemData* d = game::item_data_of(state, item->item_id);
    if (!d) return;
    if (!(d->item_flags & 0x4u)) return notice(state, fmt::format("{} can not be dropped", d->name), true);
    if (d->item_type == kDestinyBoxType && !state.current_map.destiny_box_drop_allowed)
        return notice(state, std::string(kDestinyBoxText), true);
    const std::uint32_t n = state.inventory.drop_counter;
    const float a = static_cast<float>(n) * kDropTurn;
    const math::Vec3 own = state.own_actor.position;
    math::Vec3 at{own.x + kDropRadius * std::sin(a), own.y, own.z + kDropRadius * std::cos(a)};
    if (state.map.navigation_mesh)
        if (const auto hit = land::navmesh_ground_height(*state.map.navigation_mesh, at.x, at.y, at.z))
            at = math::Vec3{hit->x, hit->y, hit->z};
    const std::string name = d->name;
    if (state.offline) {
        const net::ItemRecord record = *item;
        if (worn) {
            eq[ui.selected_slot] = net::empty_item_record();
            state.model_dirty = 1;
        } else {
            take_bag_item_at(state, ui.selected_x, ui.selected_y);
        }
        state.inventory.drop_counter = n + 1;
        state.inventory.ground_items[n] = game::GroundItem{record.item_id, at};
    } else {
        if (worn)
            net::send_hold_worn(session, static_cast<std::uint32_t>(ui.selected_slot));
        else
            net::send_hold_bag_cell(session, ui.selected_x, ui.selected_y);
        net::send_drop_held(session, at.x, at.y, at.z);
    }
    if (InventoryWindow* window = inventory_window(state)) window->last_drop_at = now_of(state);
    notice(state, fmt::format("dropped {}", name), false);
}

}  // namespace bag_actions_detail

std::string item_name_of(const game::GameState& state, std::uint32_t item_id) {
    using namespace bag_actions_detail;
    if (const rules::ItemData* d = game::item_data_of(state, item_id)) return d->name;
    return fmt::format("item {}/{}", item_id & 0xFFFFu, item_id >> 16);
}

void run_item_action(InventoryUiState& ui, game::GameState& state, net::NetSession& session, ItemActionKind kind) {
    using namespace bag_actions_detail;
    using K = ItemActionKind;
    const bool bag_selected = ui.selection_kind == 0;
    const bool worn_selected = ui.selection_kind == 1;
    const std::uint16_t x = ui.selected_x, y = ui.selected_y;
    switch (kind) {
        case K::equip:
            if (bag_selected) equip_item(state, session, x, y);
            break;
        case K::remove:
            if (worn_selected) request_unequip_to_bag(state, session, ui.selected_slot);
            break;
        case K::drop: drop(ui, state, session); break;
        case K::use:
            if (bag_selected) use_inventory_item(state, session, x, y);
            break;
        case K::shred:
            if (!bag_selected) break;
            if (ui.shred_confirm_kind == 0 && ui.shred_confirm_x == x && ui.shred_confirm_y == y) {
                ui.shred_confirm_kind = kNothingSelected;
                shred_item(state, session, x, y);
                break;
            }
            ui.shred_confirm_kind = 0;
            ui.shred_confirm_x = x;
            ui.shred_confirm_y = y;
            ui.shred_confirm_pad = ui.selected_pad;
            ui.shred_confirm_slot = ui.selected_slot;
            notice(state, std::string(kShredAgainText), true);
            return;
        case K::link: {
            const net::ItemRecord* item = nullptr;
            if (bag_selected) item = bag_item(state, x, y);
            const auto& eq = state.inventory.equip_slots;
            if (worn_selected && ui.selected_slot < eq.size() && !eq[ui.selected_slot].empty())
                item = &eq[ui.selected_slot];
            if (item) {
                std::string text = item_name_of(state, item->item_id);
                const std::uint8_t g = std::max(item->attack_grade, item->defense_grade);
                if (g > 0) text += fmt::format(" +{}", g);
                if (ChatItemLink* chat = state.services.find<ChatItemLink>()) chat->link_item(state, std::move(text), *item);
            }
            ui.inventory_open = ui.character_open = false;
            clear_selection(ui);
            break;
        }
        case K::assign:
            if (!bag_selected) break;
            if (InventoryWindow* window = inventory_window(state)) {
                const net::ItemRecord* item = bag_item(state, x, y);
                window->quick_slot_choose = item ? QuickSlotChoose{1, std::uint32_t{x} | (std::uint32_t{y} << 16),
                                                                   item->item_id}
                                                 : QuickSlotChoose{};
            }
            break;
        case K::attach:
            if (!bag_selected) break;
            if (TravelItemUse* travel = state.services.find<TravelItemUse>())
                travel->use_travel_item(state, session, x, y, kAttachItemType);
            break;
        case K::split:
            if (bag_selected) open_split_dialog(ui, state, x, y);
            break;
        case K::move: {
            if (!bag_selected) break;
            ui.category = 0;
            clear_selection(ui);
            ui.shred_confirm_kind = kNothingSelected;
            ui.press_pending = 0;
            ui.held_x = x;
            ui.held_y = y;
            ui.autoscroll_timer = 0;
            ui.held_state = kMoveMode;
            const std::uint64_t visible =
                visible_grid_rows(compute_inventory_layout(ui.screen_w, ui.screen_h, state.settings.touch_layout));
            if (y < ui.scroll_row || y >= ui.scroll_row + visible)
                ui.scroll_row = y > visible / 2 ? y - visible / 2 : 0;
            const std::uint64_t rows = bag_row_count(state);
            ui.scroll_row = std::min(ui.scroll_row, rows > visible ? rows - visible : 0);
            break;
        }
    }
    ui.shred_confirm_kind = kNothingSelected;
    const auto& eq = state.inventory.equip_slots;
    if ((ui.selection_kind == 0 && !bag_item(state, ui.selected_x, ui.selected_y)) ||
        (ui.selection_kind == 1 && (ui.selected_slot >= eq.size() || eq[ui.selected_slot].empty())))
        clear_selection(ui);
}

void move_bag_item(game::GameState& state, net::NetSession& session, std::uint16_t from_x, std::uint16_t from_y,
                   std::uint16_t to_x, std::uint16_t to_y) {
    using namespace bag_actions_detail;
    if ((from_x == to_x && from_y == to_y) || to_x >= kBagColumns || to_y >= bag_row_count(state)) return;
    net::ItemRecord* source = bag_item(state, from_x, from_y);
    if (!source) return;
    if (holding(state)) return notice(state, std::string(kHoldingText), true);
    net::ItemRecord* target = bag_item(state, to_x, to_y);
    if (!state.offline) {
        net::send_hold_bag_cell(session, from_x, from_y);
        if (!target) {
            net::send_place_held(session, to_x, to_y);
        } else {
            net::send_swap_held(session, to_x, to_y);
            net::send_place_held(session, from_x, from_y);
        }
        return play_move_sound();
    }
    const rules::ItemData* d = game::item_data_of(state, source->item_id);
    if (target && target->item_id == source->item_id && d && stacks(*d) && source->count < d->max_stack &&
        target->count < d->max_stack) {
        const std::uint32_t sum = std::uint32_t{source->count} + target->count;
        target->count = static_cast<std::uint16_t>(std::min<std::uint32_t>(sum, d->max_stack));
        if (sum > d->max_stack)
            source->count = static_cast<std::uint16_t>(sum - d->max_stack);
        else
            take_bag_item_at(state, from_x, from_y);
        return play_move_sound();
    }
    if (target) {
        target->cell_x = from_x;
        target->cell_y = from_y;
    }
    source->cell_x = to_x;
    source->cell_y = to_y;
    play_move_sound();
}

void place_held_item(game::GameState& state, net::NetSession& session, std::uint16_t x, std::uint16_t y) {
    using namespace bag_actions_detail;
    if (!holding(state) || bag_item(state, x, y)) return;
    if (!state.offline) return net::send_place_held(session, x, y);
    net::ItemRecord held = state.inventory.equip_slots[game::kHoldSlot];
    state.inventory.equip_slots[game::kHoldSlot] = net::empty_item_record();
    put_bag_item(state, held, x, y);
}

void shred_item(game::GameState& state, net::NetSession& session, std::uint16_t x, std::uint16_t y) {
    using namespace bag_actions_detail;
    const net::ItemRecord* item = bag_item(state, x, y);
    if (!item) return;
    const std::uint32_t id = item->item_id;
    if (state.offline) {
        take_bag_item_at(state, x, y);
    } else {
        net::send_shred_start(session);
        net::send_shred_item(session, x, y);
    }
    notice(state, fmt::format("shredded {}", item_name_of(state, id)), false);
}

std::optional<std::vector<BagCellXY>> find_free_bag_spots(const game::GameState& state, std::uint16_t w,
                                                          std::uint16_t h, std::uint64_t n) {
    using namespace bag_actions_detail;
    const std::uint16_t rows = bag_row_count(state);
    if (w < 1 || w > kBagColumns || h < 1 || h > rows) return std::nullopt;
    if (std::uint64_t{rows} * kBagColumns / (std::uint64_t{w} * h) < n) return std::nullopt;
    std::vector<std::uint8_t> grid(std::size_t{rows} * kBagColumns, 0);
    for (const net::ItemRecord& r : state.inventory.bag) {
        const rules::ItemData* d = game::item_data_of(state, r.item_id);
        if (!d || d->bag_width == 0 || d->bag_height == 0) return std::nullopt;
        for (std::uint32_t yy = r.cell_y; yy < std::min<std::uint32_t>(r.cell_y + d->bag_height, rows); ++yy)
            for (std::uint32_t xx = r.cell_x; xx < std::min<std::uint32_t>(r.cell_x + d->bag_width, kBagColumns); ++xx)
                grid[yy * kBagColumns + xx] = 1;
    }
    std::vector<BagCellXY> out;
    for (std::uint64_t i = 0; i < n; ++i) {
        bool found = false;
        for (std::uint32_t y = 0; y + h <= rows && !found; ++y) {
            FittingColumns walk{y, 0, kBagColumns - w, kBagColumns, rows};
            if (const auto at = find_fitting_column(walk, w, h, grid)) {
                for (std::uint32_t dy = 0; dy < h; ++dy)
                    for (std::uint32_t dx = 0; dx < w; ++dx) grid[(at->second + dy) * kBagColumns + at->first + dx] = 1;
                out.push_back(*at);
                found = true;
            }
        }
        if (!found) return std::nullopt;
    }
    return out;
}

void request_unequip_to_bag(game::GameState& state, net::NetSession& session, std::uint64_t slot) {
    using namespace bag_actions_detail;
    auto& eq = state.inventory.equip_slots;
    if (slot >= eq.size() || eq[slot].empty()) return;
    const auto cell = first_free_bag_cell(state);
    if (!cell) return notice(state, std::string(kBagFullText), true);
    std::string name = item_name_of(state, eq[slot].item_id);
    if (state.offline) {
        put_bag_item(state, eq[slot], cell->first, cell->second);
        eq[slot] = net::empty_item_record();
        state.model_dirty = 1;
        notice(state, fmt::format("{} taken off", name), false);
        return;
    }
    // Online the item is off only when the server says so: the notice waits
    // for the slot's update, and a second press meanwhile sends nothing.
    InventoryResults* results = inventory_results(state);
    const platform::SteadyClock::time_point now = state.clock->now();
    if (results) {
        std::optional<UnequipWait>& wait = results->unequip_waits[slot];
        if (wait && now >= wait->sent_at &&
            std::chrono::duration<float>(now - wait->sent_at).count() < kUnequipWaitSeconds)
            return;
        wait = UnequipWait{std::move(name), now};
    }
    net::send_unequip_to_bag(session, static_cast<std::uint32_t>(slot));
}

void finish_unequip_wait(game::GameState& state, std::uint64_t slot) {
    InventoryResults* results = inventory_results(state);
    if (!results || slot >= results->unequip_waits.size() || !results->unequip_waits[slot]) return;
    std::string name = std::move(results->unequip_waits[slot]->item_name);
    results->unequip_waits[slot].reset();
    bag_actions_detail::notice(state, fmt::format("{} taken off", name), false);
}

bool prepare_split_preview(InventoryUiState& ui, game::GameState& state) {
    using namespace bag_actions_detail;
    constexpr std::uint16_t kPreviewStack = 999;
    constexpr std::uint64_t kPreviewSerial = 123456;
    const InventoryUiState closed;
    ui.split_press = closed.split_press;
    ui.split_press_button = closed.split_press_button;
    ui.split_press_pos = closed.split_press_pos;
    ui.split_amount_text.clear();
    ui.split_message.clear();
    ui.split_sent_at.reset();
    ui.split_count_before = closed.split_count_before;
    ui.split_amount = closed.split_amount;
    ui.split_source_done = closed.split_source_done;
    ui.split_new_done = closed.split_new_done;
    ui.split_serial = closed.split_serial;
    ui.split_item_id = closed.split_item_id;
    ui.split_cell_x = closed.split_cell_x;
    ui.split_cell_y = closed.split_cell_y;
    ui.split_replace_text = closed.split_replace_text;
    if (!state.logic) return false;
    std::optional<std::uint32_t> lowest;
    for (const rules::ItemData& d : state.logic->items)
        if (d.max_stack >= kPreviewStack && !d.icon_sheet.empty() && stacks(d) && (!lowest || d.id < *lowest))
            lowest = d.id;
    if (!lowest) return false;
    net::ItemRecord item = net::empty_item_record();
    item.item_id = *lowest;
    item.count = kPreviewStack;
    item.serial = kPreviewSerial;
    item.cell_x = 0;
    item.cell_y = 0;
    state.inventory.bag.assign(1, item);
    open_split_dialog(ui, state, 0, 0);
    return true;
}

void open_split_dialog(InventoryUiState& ui, const game::GameState& state, std::uint16_t x, std::uint16_t y) {
    using namespace bag_actions_detail;
    const net::ItemRecord* item = find_bag_item(state, x, y);
    if (!item || item->count < 2) return;
    const rules::ItemData* d = game::item_data_of(state, item->item_id);
    if (!d || !stacks(*d)) return;
    const std::uint16_t amount = std::min<std::uint16_t>(item->count / 2, d->max_stack);
    ui.split_press = 0;
    ui.split_amount_text = std::to_string(amount);
    ui.split_message.clear();
    ui.split_replace_text = 1;
    ui.split_cell_x = x;
    ui.split_cell_y = y;
    ui.split_item_id = item->item_id;
    ui.split_serial = item->serial;
}

}  // namespace vanto::inven
