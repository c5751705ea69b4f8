#include "commerce/private_market/store_state.hpp"

#include <algorithm>

#include "game/game_state.hpp"
#include "game/state_lookups.hpp"
#include "platform/panic.hpp"

namespace vanto::commerce {

SignHitList::Lease::Lease(SignHitList& list) : list_(list) {
    if (list_.held_) vanto::panic("the store sign list was used twice at once");
    list_.held_ = true;
}

void reset_personal_store(PersonalStore& store) {
    auto texts = std::move(store.store_texts);
    {
        SignHitList::Lease hits = store.sign_hits.lease();
        hits->clear();
    }
    store.own_title.clear();
    store.own_listings.clear();
    store.own_open = false;
    store.buy_amount_text.clear();
    store.register_form.reset();
    store.view_mode = kViewNone;
    store.viewed_seller = 0;
    store.seller_stores.clear();
    store.visited_sellers.clear();
    store.hovered_sign.reset();
    store.pending_permit.reset();
    store.selected_target = StoreTarget::none();
    store.hovered_target = StoreTarget::none();
    store.confirm_dialog = kNoConfirm;
    store.confirm_cell = {};
    store.bag_scroll = 0;
    store.title_dialog_open = false;
    store.focused_field = kNoField;
    store.focus_request = kNoField;
    store.keypad_field = kNoField;
    store.title_text.clear();
    store.press_memo.reset();
    store.last_click.reset();
    store.store_texts = std::move(texts);
}

void clear_own_store(PersonalStore& store) {
    store.own_title.clear();
    store.own_listings.clear();
    store.own_open = false;
}

void reset_store_dialogs(PersonalStore& store) {
    store.register_form.reset();
    store.confirm_dialog = kNoConfirm;
    store.selected_target = StoreTarget::none();
}

const StoreListings* shown_listings(const PersonalStore& store) {
    if (store.view_mode == kViewNone) return nullptr;
    if (store.view_mode % 2 == 1) return &store.own_listings;
    const auto it = store.seller_stores.find(store.viewed_seller);
    return it == store.seller_stores.end() ? nullptr : &it->second.listings;
}

StoreListings* shown_listings(PersonalStore& store) {
    return const_cast<StoreListings*>(shown_listings(static_cast<const PersonalStore&>(store)));
}

bool find_personal_store_item(const game::GameState& state, const PersonalStore& store, StoreTarget target) {
    if (target.is_bag())
        return store.view_mode % 2 == 1 && store_bag_item_at(state, target.cell()) != nullptr;
    if (target.kind() != kTargetStore) return false;
    const StoreListings* listings = shown_listings(store);
    return listings && listings->contains(target.cell());
}

const net::ItemRecord* store_bag_item_at(const game::GameState& state, StoreCell cell) {
    for (const net::ItemRecord& item : state.inventory.bag)
        if (!item.empty() && item.cell_x == cell.x && item.cell_y == cell.y) return &item;
    return nullptr;
}

std::uint64_t bag_total_of(const game::GameState& state, std::uint32_t item_id) {
    std::uint64_t total = 0;
    for (const net::ItemRecord& item : state.inventory.bag)
        if (item.item_id == item_id) total += item.count == 0 ? 1 : item.count;
    return total;
}

bool item_stackable(const rules::ItemData* item) { return item && item->max_stack >= 2 && item->stack_kind != 2; }

void set_listing_count(net::ItemRecord& item, const rules::ItemData* def, std::uint32_t quantity) {
    if (item_stackable(def)) item.count = static_cast<std::uint16_t>(std::min<std::uint32_t>(quantity, 0xFFFF));
}

void mirror_own_open(game::GameState& state, const PersonalStore& store) {
    state.personal_store_open = store.own_open;
}

}  // namespace vanto::commerce
