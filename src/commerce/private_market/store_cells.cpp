#include "commerce/private_market/store_cells.hpp"

#include <algorithm>
#include <cmath>

#include "game/state_lookups.hpp"
#include "platform/utf8.hpp"
#include "ui/number_format.hpp"

namespace vanto::commerce {

float personal_store_cell_scale(std::uint32_t width, std::uint32_t height) {
    const float a = (static_cast<float>(width) - 16) / (kStorePanelWidth * 2 + kStorePanelGap);
    const float b = (static_cast<float>(height) - 12) / kStorePanelHeight;
    const float m = std::isnan(b) ? a : std::min(a, b);
    return std::max(1.0f, m);
}

StorePanelEdges personal_store_panel_edges(std::uint32_t width, std::uint32_t height) {
    const float s = personal_store_cell_scale(width, height);
    const float W = static_cast<float>(width), H = static_cast<float>(height);
    return {std::floor(W / 2 - kStorePanelWidth * s - 4 * s), std::floor(W / 2 + 4 * s),
            std::floor((H - kStorePanelHeight * s) / 2)};
}

std::optional<std::string> personal_store_action_label(const game::GameState& state, const PersonalStore& store,
                                                       StoreTarget target) {
    (void)state;
    if (store.view_mode == kViewNone) return std::nullopt;
    const bool own_mode = store.view_mode % 2 == 1;
    if (target.is_bag()) {
        if (own_mode && !store.own_open) return std::string(kSellLabel);
        return std::nullopt;
    }
    if (target.kind() != kTargetStore) return std::nullopt;
    if (own_mode) {
        if (!store.own_open && store.own_listings.contains(target.cell())) return std::string(kTakeBackLabel);
        return std::nullopt;
    }
    const StoreListings* listings = shown_listings(store);
    if (!listings) return std::nullopt;
    const auto l = listings->find(target.cell());
    if (l == listings->end() || l->second.sold) return std::nullopt;
    return std::string(kBuyLabelPrefix) + ui::format_grouped_number(static_cast<std::int64_t>(l->second.unit_price));
}

std::optional<StoreTargetItem> personal_store_target_item(game::GameState& state, const PersonalStore& store,
                                                          StoreTarget target) {
    if (target.is_bag()) {
        const net::ItemRecord* item = store_bag_item_at(state, target.cell());
        if (!item) return std::nullopt;
        return StoreTargetItem{item, std::nullopt};
    }
    if (target.kind() != kTargetStore) return std::nullopt;
    const StoreListings* listings = shown_listings(store);
    if (!listings) return std::nullopt;
    const auto l = listings->find(target.cell());
    if (l == listings->end()) return std::nullopt;
    return StoreTargetItem{&l->second.item, l->second.unit_price};
}

std::optional<inven::ItemTooltip> personal_store_item_tooltip(game::GameState& state, const PersonalStore& store,
                                                              const inven::TooltipUi& ui, StoreTarget target) {
    const auto shown = personal_store_target_item(state, store, target);
    if (!shown) return std::nullopt;
    auto tip = inven::build_item_tooltip(state, ui, *shown->item, false);
    if (tip) tip->unit_price = shown->unit_price;
    return tip;
}

std::optional<PlacedStoreTooltip> personal_store_touch_tooltip(game::GameState& state, const PersonalStore& store,
                                                               const inven::TooltipUi& ui, StoreTarget target,
                                                               std::uint32_t width, std::uint32_t height) {
    if (!ui.fonts) return std::nullopt;
    auto tip = personal_store_item_tooltip(state, store, ui, target);
    if (!tip) return std::nullopt;
    const inven::TooltipSize size = inven::measure_item_tooltip(*tip, *ui.fonts, 1.0f);
    const float s = personal_store_cell_scale(width, height);
    const StorePanelEdges edges = personal_store_panel_edges(width, height);
    const float W = static_cast<float>(width), H = static_cast<float>(height);
    const float panel = target.is_bag() ? edges.left_panel : edges.right_panel;
    float x = std::max(4.0f, panel + (kStorePanelWidth * s - size.width) / 2);
    x = std::min(x, W - size.width - 4);
    const float y = std::max(edges.top + 6, 4.0f);
    const float room = H - y - 58;
    const float b = y + 6 + (std::isnan(room) ? size.height : std::min(size.height, room));
    PlacedStoreTooltip placed{std::move(*tip), x, y, 1.0f,
                              ui::ltrb(x, b, x + size.width, b + kStoreActionButtonHeight)};
    return placed;
}

std::optional<ui::UiRect> personal_store_buy_prompt(game::GameState& state, const PersonalStore& store,
                                                    const inven::TooltipUi& ui, StoreTarget target,
                                                    std::uint32_t width, std::uint32_t height) {
    if (!personal_store_action_label(state, store, target)) return std::nullopt;
    const auto placed = personal_store_touch_tooltip(state, store, ui, target, width, height);
    if (!placed) return std::nullopt;
    return placed->action_button;
}

std::optional<StoreDialogSnapshot> personal_store_dialog_snapshot(const game::GameState& state,
                                                                  const PersonalStore& store) {
    if (store.register_form) {
        const RegisterForm& f = *store.register_form;
        const net::ItemRecord* item = store_bag_item_at(state, f.bag_cell);
        if (!item) return std::nullopt;
        const std::uint64_t total = bag_total_of(state, item->item_id);
        const std::uint32_t maximum =
            f.stackable ? static_cast<std::uint32_t>(std::min<std::uint64_t>(total, 0xFFFFFFFFu)) : 1;
        return StoreDialogSnapshot{f.price_text, f.quantity_text, *item, maximum};
    }
    if (store.confirm_dialog != kConfirmBuyAmount || store.view_mode == kViewNone) return std::nullopt;
    const StoreListings* listings = shown_listings(store);
    if (!listings) return std::nullopt;
    const auto l = listings->find(store.confirm_cell);
    if (l == listings->end()) return std::nullopt;
    const StoreListing& listing = l->second;
    const auto price = static_cast<std::int64_t>(listing.unit_price);
    std::uint64_t affordable = listing.quantity;
    if (price > 0) {
        const std::int64_t gold = static_cast<std::int64_t>(
            std::min<std::uint64_t>(state.inventory.money, static_cast<std::uint64_t>(INT64_MAX)));
        affordable = static_cast<std::uint64_t>(std::max<std::int64_t>(0, gold / price));
    }
    const auto maximum =
        static_cast<std::uint32_t>(std::min<std::uint64_t>(listing.quantity, affordable));
    return StoreDialogSnapshot{std::to_string(listing.unit_price), store.buy_amount_text, listing.item, maximum};
}

std::string format_personal_store_field(std::u32string_view characters, std::uint8_t kind) {
    std::string out;
    if (kind == kFieldTitle) {
        for (std::size_t i = 0; i < characters.size() && i < 40; ++i) platform::append_utf8(out, characters[i]);
        return out;
    }
    const std::size_t most = kind == kFieldPrice ? 12 : 6;
    for (char32_t c : characters) {
        if (out.size() >= most) break;
        if (c >= U'0' && c <= U'9') out.push_back(static_cast<char>(c));
    }
    return out;
}

}  // namespace vanto::commerce
