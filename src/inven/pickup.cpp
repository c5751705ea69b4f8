// One request per drop: the server answers with the item in the bag or the
// money in the purse (inven_results.cpp). Offline the drop moves at once.
#include <string>

#include <fmt/format.h>

#include "audio/named_sound.hpp"
#include "game/game_state.hpp"
#include "game/ground_items.hpp"
#include "game/sinks.hpp"
#include "inven/inven.hpp"
#include "net/wire.hpp"

namespace vanto::inven {

namespace pickup_detail {

constexpr std::size_t kPickUpSize = 17;
constexpr std::string_view kDestinyBoxOffText = "Destiny Box pickup is disabled";
constexpr std::string_view kBagFullText = "the inventory is full";
constexpr std::string_view kPickUpSound = "PICKUP_ITEM";

void notice(game::GameState& state, std::string text, bool alert) {
    game::push_notice_owned(state.player_state.notices, std::nullopt, std::move(text), alert);
}

void send_pick_up(net::NetSession& session, std::uint32_t kind, std::uint32_t id) {
    net::MessageBuilder b(kPickUpType, kPickUpSize);
    b.u32(net::kHeaderSize, kind).u32(net::kHeaderSize + 4, id);
    net::send_field(session, b.view());
}

std::string item_name(const game::GameState& state, std::uint32_t item_id) {
    return state.logic ? std::string(rules::item_name_of(state.logic->items, item_id)) : std::string();
}

void pick_up_money(game::GameState& state, net::NetSession& session, std::uint32_t key) {
    game::Inventory& inv = state.inventory;
    const auto it = inv.ground_money.find(key);
    if (it == inv.ground_money.end()) return;
    if (state.offline) {
        const std::uint64_t amount = it->second.amount;
        inv.ground_money.erase(it);
        inv.money += amount;
        if (state.own_info) state.own_info->money = inv.money;
        if (auto out = audio::sound_output()) audio::play_named_sound(audio::named_sound_table(), *out, kPickUpSound);
        notice(state, fmt::format("Gained {} gold.", amount), false);
        return;
    }
    if (inv.pending_money_pickups.contains(key)) return;
    send_pick_up(session, kPickUpMoneyKind, key);
    inv.pending_money_pickups.insert_or_assign(key, state.clock->now());
}

void pick_up_ground(game::GameState& state, net::NetSession& session, std::uint32_t id) {
    game::Inventory& inv = state.inventory;
    const auto it = inv.ground_items.find(id);
    if (it == inv.ground_items.end()) return;
    const std::uint32_t item_id = it->second.item_id;
    const rules::ItemData* data = state.logic ? rules::find_item_data(state.logic->items, item_id) : nullptr;
    if (data && data->item_type == kDestinyBoxType && state.destiny_box_pickup == 0) {
        notice(state, std::string(kDestinyBoxOffText), true);
        return;
    }
    if (state.offline) {
        const auto cell = first_free_bag_cell(state);
        if (!cell) {
            notice(state, std::string(kBagFullText), true);
            return;
        }
        inv.ground_items.erase(it);
        // A drop is known only by its item: the plain item enters the bag.
        net::ItemRecord record = net::empty_item_record();
        record.item_id = item_id;
        record.raw[0] = static_cast<std::uint8_t>(item_id);
        record.raw[1] = static_cast<std::uint8_t>(item_id >> 8);
        record.raw[2] = static_cast<std::uint8_t>(item_id >> 16);
        record.raw[3] = static_cast<std::uint8_t>(item_id >> 24);
        take_bag_item_at(state, cell->first, cell->second);
        put_bag_item(state, record, cell->first, cell->second);
        notice(state, fmt::format("picked up {}", item_name(state, item_id)), false);
        return;
    }
    if (inv.pending_item_pickups.contains(id)) return;
    send_pick_up(session, kPickUpItemKind, id);
    inv.pending_item_pickups.insert_or_assign(id, state.clock->now());
}

}  // namespace pickup_detail

void pick_up_item(game::GameState& state, net::NetSession& session, std::uint32_t target) {
    if (target & game::kMoneyTarget)
        pickup_detail::pick_up_money(state, session, target & ~game::kMoneyTarget);
    else
        pickup_detail::pick_up_ground(state, session, target);
}

}  // namespace vanto::inven
