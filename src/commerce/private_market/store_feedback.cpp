#include "commerce/private_market/store_feedback.hpp"

#include <algorithm>
#include <type_traits>

#include "game/sinks.hpp"
#include "game/state_lookups.hpp"
#include "platform/log.hpp"
#include "ui/text_templates.hpp"

namespace vanto::commerce {

const std::array<StoreTextRow, kStoreTextRows> kStoreTexts{{
    {"PRIVATE_MARKET", 0, 1, "Personal Store"},
    {"PRIVATE_MARKET_BUTTON", 0, 1, "Begin"},
    {"PRIVATE_MARKET_BUTTON", 1, 1, "End"},
    {"PRIVATE_MARKET_MAKE_BUTTON", 0, 1, "OK"},
    {"PRIVATE_MARKET_MAKE_BUTTON", 1, 1, "Cancel"},
    {"PRIVATE_MARKET_SELL_WINDOW_STATICTEXT", 0, 1, "Unit Price"},
    {"PRIVATE_MARKET_SELL_WINDOW_STATICTEXT", 1, 1, "Amount"},
    {"ITEM_TURN_INFO", 0, 1, "Quantity"},
    {"PRIVATE_MARKET_MAKE_OPEN_MESSAGE", 0, 0, "Please enter the information of the private market."},
    {"PRIVATE_MARKET_SELL_WINDOW_TEXTBOX", 0, 0, "Please specify the item trade information."},
    {"PRIVATE_MARKET_QUIT", 0, 0, "Are you sure you want to close?"},
    {"BUY_ITEM_CONFIRM", 0, 0, "Do you want to purchase [%s]?"},
    {"BUY_PILE_ITEM", 0, 0, "Please enter the amount that you like to purchase."},
    {"EMPMARKET_OPEN_FB_NOIDLE", 0, 0, "Unable to use personal shop card in this condition"},
    {"EMPMARKET_OPEN_FB_NOMAP", 0, 0, "Unable to use a Personal Store Permit at current map."},
    {"EMPMARKET_OPEN_FB_EMPTY", 0, 0, "You had not register the item to be sold in the private market."},
    {"EMPMARKET_OPEN_FB_FAIL", 0, 0, "Opening private market failed."},
    {"EMPMARKET_OPEN_FB_OK", 0, 0, "Private market opened."},
    {"EMPMARKET_OPEN_FB_ALREADY", 0, 0, "Private market open completed."},
    {"EMPMARKET_OPEN_FB_NOTALLOWED", 0, 0, "Private market disabled. Try again later.."},
    {"EMPMARKET_REGITEM_FB_FAIL", 0, 0, "Item selling menu registry failed."},
    {"EMPMARKET_REGITEM_FB_OK", 0, 0, "Item selling menu registry done."},
    {"EMPMARKET_REGITEM_FB_MAXNUM", 0, 0, "Exceed the item selling menu registry amount."},
    {"EMPMARKET_REGITEM_FB_REGITEM", 0, 0, "The item had been registered to the selling menu."},
    {"EMPMARKET_REGITEM_FB_NOSALE", 0, 0, "The item is not allow to be traded."},
    {"EMPMARKET_BUY_FB_FAIL", 0, 0, "The item could not be bought."},
    {"EMPMARKET_BUY_FB_OK", 0, 0, "You had purchased item from private market."},
    {"EMPMARKET_BUY_FB_OK_SELLER", 0, 0, "Sold '%s', total '%d'."},
    {"EMPMARKET_BUY_FB_NUM", 0, 0, "Not enough for sale."},
    {"EMPMARKET_BUY_FB_LOWMONEY", 0, 0, "Not enough gold."},
    {"EMPMARKET_BUY_FB_SOLD", 0, 0, "The item had been sold."},
    {"EMPMARKET_BUY_FB_NOINVEN", 0, 0, "Insufficient inventory space to insert purchased item."},
    {"EMPMARKET_BUY_FB_NOTIME", 0, 0, "this is expired item"},
    {"BUYITEM_NOMONEY", 0, 0, "Not enough gold."},
}};

std::string store_text_key(const StoreTextRow& row) {
    std::string key(row.key);
    if (row.index == 1) key += '1';
    return key;
}

std::string personal_store_text(const PersonalStore& store, std::string_view key) {
    if (const auto it = store.store_texts.find(key); it != store.store_texts.end()) return it->second;
    for (const StoreTextRow& row : kStoreTexts)
        if (store_text_key(row) == key) return std::string(row.builtin);
    return {};
}

void fill_personal_store_texts(PersonalStore& store, const StoreTextTables& tables) {
    if (!store.store_texts.empty()) return;
    for (const StoreTextRow& row : kStoreTexts) {
        const data::GameTextTable* table = row.source == 1 ? tables.interface_texts : tables.message_texts;
        store.store_texts.insert_or_assign(store_text_key(row), ui::ui_text_or(table, row.key, row.index, row.builtin));
    }
}

void push_store_notice(game::GameState& state, const PersonalStore& store, std::string_view key, bool alert) {
    game::push_notice_owned(state.player_state.notices, std::nullopt, personal_store_text(store, key), alert);
}

namespace {

StoreCell cell_of(net::StoreCellWire c) { return {c.x, c.y}; }

// A store for a seller the map does not know yet, when the map has room.
SellerStore* seller_store(PersonalStore& store, std::uint32_t seller) {
    if (const auto it = store.seller_stores.find(seller); it != store.seller_stores.end()) return &it->second;
    if (store.seller_stores.size() >= kMaxSellerStores) {
        log::warn(kStoreLog, "store of seller {} dropped: {} stores are known already", seller, kMaxSellerStores);
        return nullptr;
    }
    SellerStore& s = store.seller_stores[seller];
    s.seller = seller;
    return &s;
}

void on_register(game::GameState& state, PersonalStore& store, const net::StoreRegisterResult& e) {
    switch (e.result) {
        case 1: break;
        case 2: return push_store_notice(state, store, "EMPMARKET_REGITEM_FB_MAXNUM", true);
        case 3: return push_store_notice(state, store, "EMPMARKET_REGITEM_FB_REGITEM", true);
        case 4: return push_store_notice(state, store, "EMPMARKET_REGITEM_FB_NOSALE", true);
        default: return push_store_notice(state, store, "EMPMARKET_REGITEM_FB_FAIL", true);
    }
    push_store_notice(state, store, "EMPMARKET_REGITEM_FB_OK", false);
    const net::ItemRecord* bag = store_bag_item_at(state, cell_of(e.bag));
    if (!bag || !is_store_grid_cell(cell_of(e.store))) return;
    StoreListing l;
    l.item = *bag;
    set_listing_count(l.item, game::item_data_of(state, bag->item_id), e.quantity);
    l.unit_price = e.unit_price;
    l.bag_cell = cell_of(e.bag);
    l.quantity = e.quantity;
    store.own_listings.insert_or_assign(cell_of(e.store), l);
}

void on_open(game::GameState& state, PersonalStore& store, const net::StoreOpenResult& e) {
    switch (e.result) {
        case 1:
            push_store_notice(state, store, "EMPMARKET_OPEN_FB_OK", false);
            store.own_open = true;
            store.selected_target = StoreTarget::none();
            return;
        case 2: return push_store_notice(state, store, "EMPMARKET_OPEN_FB_ALREADY", true);
        case 3: return push_store_notice(state, store, "EMPMARKET_OPEN_FB_EMPTY", true);
        case 5: return push_store_notice(state, store, "EMPMARKET_OPEN_FB_NOMAP", true);
        case 6: return push_store_notice(state, store, "EMPMARKET_OPEN_FB_NOTALLOWED", true);
        default: return push_store_notice(state, store, "EMPMARKET_OPEN_FB_FAIL", true);
    }
}

void on_closed(game::GameState& state, PersonalStore& store, const net::StoreClosed& e) {
    if (e.seller == state.own_id) {
        clear_own_store(store);
        if (store.view_mode % 2 == 1) {
            store.view_mode = kViewNone;
            store.viewed_seller = 0;
            store.register_form.reset();
            store.confirm_dialog = kNoConfirm;
        }
        return;
    }
    store.seller_stores.erase(e.seller);
    store.visited_sellers.erase(e.seller);
    if (store.view_mode == kViewSeller && store.viewed_seller == e.seller) {
        store.view_mode = kViewNone;
        store.viewed_seller = 0;
        store.confirm_dialog = kNoConfirm;
        store.selected_target = StoreTarget::none();
    }
}

void on_buy(game::GameState& state, PersonalStore& store, const net::StoreBuyResult& e) {
    switch (e.result) {
        case 1: {
            if (e.seller != state.own_id) return push_store_notice(state, store, "EMPMARKET_BUY_FB_OK", false);
            std::string name;
            if (const auto it = store.own_listings.find(cell_of(e.store)); it != store.own_listings.end())
                if (const rules::ItemData* d = game::item_data_of(state, it->second.item.item_id)) name = d->name;
            const std::string value = std::to_string(e.value);
            const std::string_view args[] = {name, value};
            game::push_notice_owned(state.player_state.notices, std::nullopt,
                                    ui::substitute_text_args(personal_store_text(store, "EMPMARKET_BUY_FB_OK_SELLER"),
                                                             args),
                                    false);
            return;
        }
        case 2: {
            push_store_notice(state, store, "EMPMARKET_BUY_FB_NUM", true);
            const auto s = store.seller_stores.find(e.seller);
            if (s == store.seller_stores.end()) return;
            const auto l = s->second.listings.find(cell_of(e.store));
            if (l == s->second.listings.end()) return;
            l->second.quantity = e.value;
            l->second.sold = e.value == 0;
            return;
        }
        case 3: return push_store_notice(state, store, "EMPMARKET_BUY_FB_LOWMONEY", true);
        case 4: return push_store_notice(state, store, "EMPMARKET_BUY_FB_SOLD", true);
        case 5: return push_store_notice(state, store, "EMPMARKET_BUY_FB_NOINVEN", true);
        case 6: return push_store_notice(state, store, "EMPMARKET_BUY_FB_NOTIME", true);
        default: return push_store_notice(state, store, "EMPMARKET_BUY_FB_FAIL", true);
    }
}

void on_listing(game::GameState& state, PersonalStore& store, const net::StoreSellerListing& e) {
    if (e.seller == state.own_id || !is_store_grid_cell(cell_of(e.store))) return;
    SellerStore* s = seller_store(store, e.seller);
    if (!s) return;
    StoreListing l;
    l.item = e.item;
    set_listing_count(l.item, game::item_data_of(state, e.item.item_id), e.quantity);
    l.unit_price = e.unit_price;
    l.bag_cell = cell_of(e.bag);
    l.quantity = e.quantity;
    l.sold = e.sold;
    s->listings.insert_or_assign(cell_of(e.store), l);
}

void on_update(game::GameState& state, PersonalStore& store, const net::StoreListingUpdate& e) {
    StoreListings* listings = nullptr;
    if (e.seller == state.own_id) {
        listings = &store.own_listings;
    } else if (const auto it = store.seller_stores.find(e.seller); it != store.seller_stores.end()) {
        listings = &it->second.listings;
    }
    if (!listings) return;
    const auto l = listings->find(cell_of(e.store));
    if (l == listings->end()) return;
    l->second.sold = e.sold;
    l->second.quantity = e.quantity;
    l->second.item.count = static_cast<std::uint16_t>(std::min<std::uint32_t>(e.quantity, 0xFFFF));
}

}  // namespace

void handle_personal_store_feedback(game::GameState& state, PersonalStore& store, const net::PersonalStoreEvent& e) {
    std::visit(
        [&](const auto& m) {
            using M = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<M, net::StoreOwnTitle>) {
                store.own_title = m.title;
            } else if constexpr (std::is_same_v<M, net::StoreRegisterResult>) {
                on_register(state, store, m);
            } else if constexpr (std::is_same_v<M, net::StoreListingRemoved>) {
                store.own_listings.erase(cell_of(m.store));
                const StoreTarget& t = store.selected_target;
                if (t.kind() == kTargetStore && t.x() == m.store.x && t.y() == m.store.y)
                    store.selected_target = StoreTarget::none();
            } else if constexpr (std::is_same_v<M, net::StoreOpenResult>) {
                on_open(state, store, m);
            } else if constexpr (std::is_same_v<M, net::StoreSellerTitle>) {
                if (m.seller == state.own_id) {
                    store.own_title = m.title;
                    store.own_open = true;
                } else if (SellerStore* s = seller_store(store, m.seller)) {
                    s->title = m.title;
                    s->open = true;
                }
            } else if constexpr (std::is_same_v<M, net::StoreClosed>) {
                on_closed(state, store, m);
            } else if constexpr (std::is_same_v<M, net::StoreBuyResult>) {
                on_buy(state, store, m);
            } else if constexpr (std::is_same_v<M, net::StoreSellerListing>) {
                on_listing(state, store, m);
            } else {
                on_update(state, store, m);
            }
        },
        e.kind);
    mirror_own_open(state, store);
}

}  // namespace vanto::commerce
