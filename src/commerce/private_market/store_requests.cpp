#include "commerce/private_market/store_requests.hpp"

#include <algorithm>
#include <limits>
#include <utility>

#include "commerce/private_market/store_feedback.hpp"
#include "game/actors.hpp"
#include "game/auto_potion.hpp"
#include "game/movement.hpp"
#include "game/sinks.hpp"
#include "game/state_lookups.hpp"
#include "land/maps_list.hpp"
#include "net/private_market_wire.hpp"
#include "platform/utf8.hpp"
#include "rules/items.hpp"

namespace vanto::commerce {

namespace {

constexpr std::uint32_t kPetCardType = 35;
constexpr std::uint32_t kLinkedItemType = 45;
constexpr std::uint32_t kAlwaysTradedType = 77;

net::StoreCellWire wire(StoreCell c) { return {c.x, c.y}; }

// The first `count` characters of UTF-8 text (a broken sequence counts as one byte).
std::string first_characters(std::string_view text, std::size_t count) {
    std::size_t at = 0;
    for (std::size_t n = 0; n < count && at < text.size(); ++n) {
        const auto lead = static_cast<unsigned char>(text[at]);
        std::size_t len = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
        if (at + len > text.size()) len = text.size() - at;
        at += len;
    }
    return std::string(text.substr(0, at));
}

std::string trim_blanks(std::string text) {
    constexpr std::string_view kBlanks = " \t\n\r\v\f";
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos) return {};
    const std::size_t last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

bool hand_empty(const game::GameState& state) {
    const auto& slots = state.inventory.equip_slots;
    return slots.size() <= game::kHoldSlot || slots[game::kHoldSlot].empty();
}

// The dialog a listing's buy opens: the confirmation or the amount.
std::uint16_t buy_dialog_for(const rules::ItemData& d) {
    if (!item_stackable(&d)) return kConfirmBuy;
    if (d.item_type > 57) return kConfirmBuyAmount;
    if (rules::sold_in_bundles(d.item_type))
        return d.pile_unit == 1 ? kConfirmBuyAmount : kConfirmBuy;
    if (d.item_type == 0) return d.item_class != 11 || d.pile_unit == 1 ? kConfirmBuyAmount : kConfirmBuy;
    return kConfirmBuyAmount;
}

}  // namespace

bool store_has_item_id(const StoreListings& listings, std::uint32_t item_id) {
    return std::ranges::any_of(listings, [item_id](const auto& l) { return l.second.item.item_id == item_id; });
}

std::optional<StoreCell> find_free_store_cell(const StoreListings& listings) {
    for (std::uint16_t y = 0; y < kStoreRows; ++y)
        for (std::uint16_t x = 0; x < kStoreColumns; ++x)
            if (!listings.contains({x, y})) return StoreCell{x, y};
    return std::nullopt;
}

bool own_character_idle(const game::GameState& state) {
    return state.own_actor.dead == 0 && state.own_actor.path.empty() && state.attack_target.swing_timer <= 0 &&
           state.queued_skill_cast == 2 && state.pending_action.state != 1;
}

void use_personal_store_permit(game::GameState& state, PersonalStore& store) {
    if (store.own_open) {
        store.view_mode = kViewOwn;
        store.viewed_seller = state.own_id;
        return;
    }
    for (const net::ItemRecord& item : state.inventory.bag) {
        const rules::ItemData* d = game::item_data_of(state, item.item_id);
        if (d && d->item_type == kStorePermitType) return try_open_personal_store(state, store, item.cell_x, item.cell_y);
    }
    game::push_notice(state.player_state.notices, std::nullopt, kNoPermitText, true);
}

void try_open_personal_store(game::GameState& state, PersonalStore& store, std::uint16_t x, std::uint16_t y) {
    if (store.own_open || store.view_mode != kViewNone) return;
    if (!own_character_idle(state)) return push_store_notice(state, store, "EMPMARKET_OPEN_FB_NOIDLE", true);
    if (const land::MapEntry* map = land::find_map_entry(state.map_list, land::MapId{state.map_id});
        map && !map->personal_store_allowed)
        return push_store_notice(state, store, "EMPMARKET_OPEN_FB_NOMAP", true);
    store.pending_permit = StoreCell{x, y};
    store.title_dialog_open = true;
    store.focus_request = kTitleField;
}

void confirm_personal_store_title(game::GameState& state, PersonalStore& store, net::NetSession& session,
                                  std::string_view typed) {
    const std::string title = trim_blanks(first_characters(typed, kStoreTitleCharacters));
    if (title.empty()) return;
    store.focused_field = kNoField;
    store.title_text.clear();
    store.title_dialog_open = false;
    request_view_personal_store(state, store, session, true, state.own_id);
    clear_own_store(store);
    mirror_own_open(state, store);
    net::send_store_title(session, title);
}

void check_personal_store_register(game::GameState& state, PersonalStore& store, net::NetSession& session,
                                   std::uint16_t bag_x, std::uint16_t bag_y, std::uint64_t unit_price,
                                   std::uint32_t quantity) {
    if (store.own_open) return;
    const net::ItemRecord* item = store_bag_item_at(state, {bag_x, bag_y});
    if (!item) return;
    if (store.own_listings.size() >= kMaxStoreListings)
        return push_store_notice(state, store, "EMPMARKET_REGITEM_FB_MAXNUM", true);
    const rules::ItemData* d = game::item_data_of(state, item->item_id);
    if (!d) return;
    if (d->item_type != kAlwaysTradedType && (d->trade_flags & 0x02) == 0)
        return push_store_notice(state, store, "EMPMARKET_REGITEM_FB_NOSALE", true);
    if (d->item_type == kPetCardType) {
        const std::uint32_t pet = net::item_pet_id(*item);
        if (pet != 0 && state.own_pet && state.own_pet->id == pet) return;
    }
    if (d->item_type == kLinkedItemType && net::item_linked_value(*item) != 0) return;
    const StoreCell bag_cell{bag_x, bag_y};
    if (std::ranges::any_of(store.own_listings, [bag_cell](const auto& l) { return l.second.bag_cell == bag_cell; }))
        return push_store_notice(state, store, "EMPMARKET_REGITEM_FB_REGITEM", true);
    if (!item_stackable(d)) {
        quantity = 1;
    } else {
        if (store_has_item_id(store.own_listings, item->item_id))
            return push_store_notice(state, store, "EMPMARKET_REGITEM_FB_REGITEM", true);
        quantity = static_cast<std::uint32_t>(std::min<std::uint64_t>(bag_total_of(state, item->item_id), quantity));
    }
    if (!find_free_store_cell(store.own_listings))
        return push_store_notice(state, store, "EMPMARKET_REGITEM_FB_MAXNUM", true);
    net::send_store_register(session, wire(bag_cell), unit_price, quantity);
}

void request_open_personal_store(game::GameState& state, PersonalStore& store, net::NetSession& session) {
    if (store.own_open) return;
    if (store.own_listings.empty()) return push_store_notice(state, store, "EMPMARKET_OPEN_FB_EMPTY", true);
    const std::optional<StoreCell> permit = std::exchange(store.pending_permit, std::nullopt);
    if (permit) net::send_store_open(session, wire(*permit));
}

void perform_personal_store_action(game::GameState& state, PersonalStore& store, net::NetSession& session,
                                   StoreTarget target) {
    if (store.view_mode == kViewNone) return;
    const bool touch = state.settings.touch_layout;
    if (target.is_bag()) {
        if (store.view_mode != kViewOwn || store.own_open) return;
        const net::ItemRecord* item = store_bag_item_at(state, target.cell());
        if (!item) return;
        const bool stackable = item_stackable(game::item_data_of(state, item->item_id));
        RegisterForm form;
        form.bag_cell = target.cell();
        form.stackable = stackable;
        if (touch && stackable) form.quantity_text = std::to_string(bag_total_of(state, item->item_id));
        store.register_form = std::move(form);
        if (touch)
            store.keypad_field = kPriceField;
        else
            store.focus_request = kPriceField;
        return;
    }
    if (target.kind() != kTargetStore) return;
    if (store.view_mode == kViewOwn) {
        if (!store.own_open && store.own_listings.contains(target.cell()))
            net::send_store_unregister(session, wire(target.cell()));
        return;
    }
    const auto s = store.seller_stores.find(store.viewed_seller);
    if (s == store.seller_stores.end()) return;
    const auto l = s->second.listings.find(target.cell());
    if (l == s->second.listings.end() || l->second.sold || !hand_empty(state)) return;
    const rules::ItemData* d = game::item_data_of(state, l->second.item.item_id);
    if (!d) return;
    store.confirm_cell = target.cell();
    store.confirm_dialog = buy_dialog_for(*d);
    if (store.confirm_dialog != kConfirmBuyAmount) return;
    if (touch) {
        store.buy_amount_text = "1";
        store.keypad_field = kBuyAmountField;
    } else {
        store.focus_request = kBuyAmountField;
    }
}

void buy_from_personal_store(game::GameState& state, PersonalStore& store, net::NetSession& session,
                             std::uint32_t seller, std::uint16_t x, std::uint16_t y, std::uint32_t quantity) {
    const auto s = store.seller_stores.find(seller);
    if (s == store.seller_stores.end()) return;
    const auto l = s->second.listings.find({x, y});
    if (l == s->second.listings.end()) return;
    const rules::ItemData* d = game::item_data_of(state, l->second.item.item_id);
    if (!d) return;
    const StoreListing& listing = l->second;
    if (listing.sold) return push_store_notice(state, store, "EMPMARKET_BUY_FB_SOLD", true);
    if (!item_stackable(d)) quantity = 1;
    if (listing.quantity < quantity) return push_store_notice(state, store, "EMPMARKET_BUY_FB_NUM", true);
    // Prices are signed for the sum; an overflow costs the most there is.
    const auto price = static_cast<std::int64_t>(listing.unit_price);
    std::int64_t cost = 0;
    if (__builtin_mul_overflow(static_cast<std::int64_t>(quantity), price, &cost))
        cost = std::numeric_limits<std::int64_t>::max();
    const std::int64_t gold = static_cast<std::int64_t>(
        std::min<std::uint64_t>(state.inventory.money, std::numeric_limits<std::int64_t>::max()));
    if (gold < cost) return push_store_notice(state, store, "EMPMARKET_BUY_FB_LOWMONEY", true);
    net::send_store_buy(session, seller, {x, y}, quantity);
}

void close_personal_store(game::GameState& state, PersonalStore& store, net::NetSession& session) {
    const std::uint8_t mode = std::exchange(store.view_mode, kViewNone);
    const std::uint32_t seller = std::exchange(store.viewed_seller, 0);
    if (mode == kViewNone) return;
    if (mode == kViewSeller) {
        if (const auto s = store.seller_stores.find(seller); s != store.seller_stores.end()) s->second.listings.clear();
    } else if (store.own_open) {
        clear_own_store(store);
        mirror_own_open(state, store);
        net::send_store_close(session);
    }
    reset_store_dialogs(store);
}

void request_view_personal_store(game::GameState& state, PersonalStore& store, net::NetSession& session, bool own,
                                 std::uint32_t seller) {
    if (store.view_mode != kViewNone) return;
    if (!own) {
        const auto s = store.seller_stores.find(seller);
        if (s == store.seller_stores.end() || !s->second.open) return;
        s->second.listings.clear();
        net::send_store_view(session, seller);
    }
    game::cancel_attack(state, session);
    if (!state.own_actor.path.empty()) {
        state.own_actor.path.clear();
        game::send_move_request(session, game::own_move_flags(state), state.own_actor.position,
                                state.own_actor.position);
    }
    store.view_mode = own ? kViewOwn : kViewSeller;
    store.viewed_seller = seller;
    store.bag_scroll = 0;
    store.selected_target = StoreTarget::none();
}

void view_store_of_clicked_player(game::GameState& state, PersonalStore& store, net::NetSession& session,
                                  std::uint32_t player) {
    if (player == state.own_id || store.seller_stores.empty()) return;
    const auto s = store.seller_stores.find(player);
    if (s == store.seller_stores.end() || !s->second.open) return;
    store.visited_sellers.insert(player);
    request_view_personal_store(state, store, session, false, player);
}

}  // namespace vanto::commerce
