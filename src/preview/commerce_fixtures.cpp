#include "preview/commerce_fixtures.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <tuple>

#include "commerce/item_mall.hpp"
#include "commerce/item_mall/mall_state.hpp"
#include "commerce/locker.hpp"
#include "commerce/locker/locker_state.hpp"
#include "commerce/private_market.hpp"
#include "game/dispatch.hpp"
#include "game/game_state.hpp"
#include "game/state_lookups.hpp"
#include "net/item_mall_wire.hpp"
#include "preview/fixture_owner.hpp"
#include "preview/fixtures.hpp"
#include "preview/preview_input.hpp"

namespace vanto::preview {

namespace {

// The player of smallest id besides the own character, if any.
std::optional<std::uint32_t> first_other_player(const game::GameState& state) {
    std::optional<std::uint32_t> best;
    for (const auto& [id, player] : state.player_map)
        if (!best || id < *best) best = id;
    return best;
}

// The bag by cell, row first.
std::vector<net::ItemRecord> bag_by_cell(const std::vector<net::ItemRecord>& bag) {
    // Two records on one cell keep their bag order.
    std::vector<std::size_t> order(bag.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return std::tuple(bag[a].cell_y, bag[a].cell_x, a) < std::tuple(bag[b].cell_y, bag[b].cell_x, b);
    });
    std::vector<net::ItemRecord> sorted;
    sorted.reserve(bag.size());
    for (std::size_t i : order) sorted.push_back(bag[i]);
    return sorted;
}

}  // namespace

std::vector<std::uint32_t> mall_eligible_items(const rules::ItemTable& items) {
    std::vector<std::uint32_t> out;
    for (const rules::ItemData& item : items)
        if (!item.name.empty() && item.mall_flags != 0) out.push_back(item.id);
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<commerce::MallListing> mall_preview_listings(std::span<const std::uint32_t> eligible) {
    std::vector<commerce::MallListing> out;
    for (std::uint32_t i = 0; out.size() < kMallPreviewListings && std::size_t{i} * kMallListingStride < eligible.size();
         ++i) {
        out.push_back({i, (97 * i + 291) % 400, i + 1000, (173 * i) % 3000 + 50, (7 * i) % 90 + 1, i % 3 == 0 ? 1u : 0u,
                       i % 11 + 1, eligible[std::size_t{i} * kMallListingStride]});
    }
    return out;
}

std::vector<net::ItemRecord> bag_records(const game::BagList& bag) { return {bag.begin(), bag.end()}; }

commerce::StoreListings store_preview_listings(const std::vector<net::ItemRecord>& bag) {
    commerce::StoreListings out;
    const std::vector<net::ItemRecord> sorted = bag_by_cell(bag);
    for (std::size_t i = 0; i < sorted.size() && i < kStorePreviewItems; ++i) {
        const net::ItemRecord& item = sorted[i];
        commerce::StoreListing listing;
        listing.item = item;
        listing.unit_price = kStorePreviewPrice * (i + 1);
        listing.bag_cell = {item.cell_x, item.cell_y};
        listing.quantity = item.count == 0 ? 1u : item.count;
        listing.sold = i == kStoreFlaggedItem;
        const commerce::StoreCell cell{static_cast<std::uint16_t>(i % commerce::kStoreColumns),
                                       static_cast<std::uint16_t>(i / commerce::kStoreColumns)};
        out[cell] = listing;
    }
    return out;
}

std::vector<net::ItemRecord> locker_preview_items(const std::vector<net::ItemRecord>& bag) {
    std::vector<net::ItemRecord> out;
    for (std::size_t i = 0; i < bag.size() && i < kLockerPreviewItems; ++i) {
        const auto x = static_cast<std::uint16_t>((5 * i + 1) % commerce::kLockerColumns);
        const auto y = static_cast<std::uint16_t>((5 * i + 1) / commerce::kLockerColumns % commerce::kLockerRows);
        std::erase_if(out, [&](const net::ItemRecord& r) { return r.cell_x == x && r.cell_y == y; });
        if (bag[i].item_id == net::kNoItem) continue;
        net::ItemRecord item = bag[i];
        item.cell_x = x;
        item.cell_y = y;
        if (i % 4 == 0) item.count = kLockerPreviewPileCount;
        out.push_back(item);
    }
    return out;
}

Result<void> preview_item_mall(PreviewContext& ctx) {
    game::GameState* state = ctx.game();
    const auto value = preview_variable(kMallVariable);
    if (!state || !value) return {};
    auto* feature = state->services.find<commerce::ItemMall>();
    if (!feature) {
        log_missing_owner(kMallVariable, "item mall");
        return {};
    }
    commerce::ItemMallState& mall = feature->mall();
    const std::vector<std::uint32_t> eligible = mall_eligible_items(commerce::mall_items(*state));
    commerce::handle_item_mall_points(mall, kMallPreviewPremium, kMallPreviewCombat);
    // The catalog and the bank as the server sends them: the list cleared,
    // then one record per listing and per bank entry.
    game::dispatch_game_event(*state, net::MallCatalogRecord{.kind = 3});
    for (const commerce::MallListing& l : mall_preview_listings(eligible))
        game::dispatch_game_event(*state, net::MallCatalogRecord{.kind = 1,
                                                                 .slot = l.slot,
                                                                 .sold_count = l.sold_count,
                                                                 .product_number = l.product_number,
                                                                 .price = l.price,
                                                                 .stock = l.stock,
                                                                 .currency = l.currency,
                                                                 .category = l.category,
                                                                 .item_id = l.item_id});
    for (std::size_t i = 0; i < eligible.size() && i < kMallPreviewBankEntries; ++i)
        game::dispatch_game_event(*state, net::MallBankRecord{.flag = 1, .purchase_code = "K" + std::to_string(i),
                                                              .item_id = eligible[i]});
    if (*value == "bank") {
        mall.bank_open = true;
        if (mall.bank_entries.empty()) mall.bank_selection.reset();
        else mall.bank_selection = commerce::BankCell{mall.bank_entries.front().column, mall.bank_entries.front().row};
        return {};
    }
    commerce::show_item_mall_window(*state, mall);
    const std::vector<commerce::MallListing>& shown = commerce::shown_mall_listings(*state, mall, mall.category);
    if (shown.size() >= 2) mall.selected_listing = shown[1];
    else mall.selected_listing.reset();
    if (*value == "confirm") {
        mall.confirm_listing = mall.selected_listing.value_or(commerce::MallListing{});
        mall.confirm_open = true;
    }
    return {};
}

Result<void> preview_personal_store(PreviewContext& ctx) {
    game::GameState* state = ctx.game();
    const auto value = preview_variable(kStoreVariable);
    if (!state || !value) return {};
    auto* market = state->services.find<commerce::PrivateMarket>();
    if (!market) {
        log_missing_owner(kStoreVariable, "personal store");
        return {};
    }
    commerce::PersonalStore& store = market->store();
    const std::string_view v = *value;
    if (v == "make") {
        store.title_dialog_open = true;
        return {};
    }
    const commerce::StoreListings listings = store_preview_listings(bag_records(state->inventory.bag));
    const auto own = [&](bool open) {
        store.own_title = kStorePreviewTitle;
        store.own_listings = listings;
        store.own_open = open;
        store.view_mode = commerce::kViewOwn;
        store.viewed_seller = state->own_id;
        market->sync(*state);
    };
    const auto other = [&]() -> bool {
        const auto seller = first_other_player(*state);
        if (!seller) return false;
        commerce::SellerStore& s = store.seller_stores[*seller];
        s.seller = *seller;
        s.title = kStorePreviewTitle;
        s.listings = listings;
        s.open = true;
        store.view_mode = commerce::kViewSeller;
        store.viewed_seller = *seller;
        return true;
    };
    if (v == "seller" || v == "open") {
        own(v == "open");
        store.selected_target = commerce::StoreTarget::make(commerce::kTargetBag, 0, 0);
    } else if (v == "tip") {
        own(false);
        store.hovered_target = commerce::StoreTarget::make(commerce::kTargetStore, 1, 0);
    } else if (v == "quit") {
        own(true);
        store.confirm_dialog = commerce::kConfirmClose;
    } else if (v == "sell") {
        own(false);
        const std::vector<net::ItemRecord> sorted = bag_by_cell(bag_records(state->inventory.bag));
        if (sorted.empty()) return {};
        auto chosen = std::find_if(sorted.begin(), sorted.end(), [](const net::ItemRecord& i) { return i.count >= 2; });
        if (chosen == sorted.end()) chosen = sorted.begin();
        commerce::RegisterForm form;
        form.price_text = kStoreSellPrice;
        form.quantity_text = kStoreSellQuantity;
        form.bag_cell = {chosen->cell_x, chosen->cell_y};
        form.stackable = commerce::item_stackable(game::item_data_of(*state, chosen->item_id));
        store.register_form = form;
        store.selected_target = commerce::StoreTarget::make(commerce::kTargetBag, chosen->cell_x, chosen->cell_y);
        if (state->settings.touch_layout) store.keypad_field = commerce::kPriceField;
    } else if (v == "buyer") {
        other();
    } else if (v == "buy") {
        if (other()) {
            store.confirm_dialog = commerce::kConfirmBuy;
            store.confirm_cell = {1, 0};
        }
    } else if (v == "pile") {
        if (other() && !listings.empty()) {
            store.confirm_dialog = commerce::kConfirmBuyAmount;
            store.confirm_cell = listings.begin()->first;
            store.buy_amount_text = kStorePileQuantity;
            store.focused_field = commerce::kBuyAmountField;
        }
    } else if (v == "board") {
        own(true);
        store.view_mode = commerce::kViewNone;
        if (auto seller = first_other_player(*state)) {
            commerce::SellerStore& s = store.seller_stores[*seller];
            s = {*seller, std::string(kStorePreviewTitle), listings, true};
        }
    }
    return {};
}

Result<void> preview_locker(PreviewContext& ctx) {
    game::GameState* state = ctx.game();
    const auto value = preview_variable(kLockerVariable);
    if (!state || !value) return {};
    auto* feature = state->services.find<commerce::LockerFeature>();
    if (!feature) {
        log_missing_owner(kLockerVariable, "locker");
        return {};
    }
    commerce::Locker l = feature->bind(*state);
    commerce::LockerState& s = feature->state();
    // A closed locker opens as a visit does, its rented tabs copied from
    // the character record first.
    if (!s.open()) commerce::begin_locker_session(l, ctx.session, commerce::kLockerOpen, 0, 0);
    commerce::set_locker_opener(l, commerce::kLockerOpen);
    s.gold = kLockerPreviewGold;
    for (commerce::LockerRental& r : s.tab_rental) r = {1, kLockerPreviewExpiry};
    s.premium = {1, kLockerPreviewExpiry};
    s.lock_enabled = 1;
    s.extras_initialised = 1;
    // Nothing is asked of the server: the tabs below are the contents.
    s.contents_requested = 0;
    s.tabs[0] = locker_preview_items(bag_records(state->inventory.bag));
    const std::string_view v = *value;
    if (v == "pad") {
        feature->show_amount_dialog(*state, commerce::kDepositDialog, kLockerPadAmount);
    } else if (v == "pin") {
        // Two digits of the fixture's own: drawn masked as any key, never sent.
        feature->show_amount_dialog(*state, commerce::kLockKeyDialog, "42");
    } else if (v == "ask") {
        commerce::set_locker_opener(l, commerce::kLockerCardPrompt);
    } else if (v == "expansion") {
        commerce::set_locker_opener(l, commerce::kLockerExpansionChoice);
    } else if (v == "blocked") {
        s.locked = 1;
    } else if (v == "info" || v == "select") {
        if (!s.tabs[0].empty()) s.selection = game::LockerSlotRef::locker(0, s.tabs[0].front().cell_x, s.tabs[0].front().cell_y);
        else s.selection = {};
        s.info_open = v == "info" ? 1 : 0;
        commerce::set_locker_status(l, kLockerStoredToast, false);
    }
    return {};
}

}  // namespace vanto::preview
