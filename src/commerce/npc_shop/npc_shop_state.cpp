#include "commerce/npc_shop/npc_shop_state.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/game_state.hpp"
#include "game/name_plates.hpp"
#include "game/purchase.hpp"
#include "game/state_lookups.hpp"
#include "net/join_wire.hpp"
#include "rules/constants.hpp"
#include "rules/items.hpp"

namespace vanto::commerce {

namespace {

constexpr std::int64_t kMaxRatePercent = 10000;
constexpr std::int64_t kI64Max = std::numeric_limits<std::int64_t>::max();

const rules::ItemData* shop_item(const game::GameState& state, std::uint32_t id) {
    return game::item_data_of(state, id);
}

std::int64_t whole_units(std::int64_t amount, std::int64_t price) {
    return std::clamp<std::int64_t>(amount / price, 0, kMaxBuyAmount);
}

}  // namespace

const rules::PlayerKillGrade* player_kill_stage(const std::vector<rules::PlayerKillGrade>& grades,
                                                std::int32_t standing) {
    if (standing >= 0 || grades.empty()) return nullptr;
    for (const rules::PlayerKillGrade& g : grades)
        if (g.threshold <= standing) return &g;
    return &grades.back();
}

const rules::PlayerKillGrade* own_player_kill_stage(const game::GameState& state) {
    if (!state.logic) return nullptr;
    const game::PlayerKillValues* values = state.services.find<game::PlayerKillValues>();
    const std::int32_t standing = values ? values->pk_value(state, state.own_id) : 0;
    return player_kill_stage(state.logic->constants.player_kill_grades, standing);
}

std::int64_t npc_buy_rate(const rules::PlayerKillGrade* stage, float commission) {
    const float r = (stage ? stage->buy_rate : 100.0f) + commission;
    if (std::isnan(r) || r <= 0.0f) return 0;
    // The commission comes from the server: a rate beyond any real one is held
    // at 100 times the price instead of overflowing the price arithmetic.
    if (r >= static_cast<float>(kMaxRatePercent)) return kMaxRatePercent;
    return static_cast<std::int64_t>(r);
}

std::int64_t apply_buy_rate(std::int64_t price, std::int64_t rate) {
    std::int64_t product = 0;
    if (__builtin_mul_overflow(price, rate, &product)) product = (price < 0) != (rate < 0) ? std::numeric_limits<std::int64_t>::min() : kI64Max;
    return product / 100;
}

void apply_buy_rate(const game::GameState& state, NpcShopDefinition& definition) {
    const std::int64_t rate = npc_buy_rate(own_player_kill_stage(state), state.commission_rate);
    for (ShopGoods& g : definition.goods)
        if (g.rate_applies) g.price = apply_buy_rate(g.price, rate);
}

bool item_stackable_in_shop(const rules::ItemData& item) {
    return (item.stackable & 1u) != 0 && item.stack_kind != 2 && item.max_stack >= 2;
}

std::uint16_t item_bundle_size(const rules::ItemData& item) {
    if (!rules::sold_in_bundles(item.item_type)) return 1;
    return std::max<std::uint16_t>(item.bundle_size, 1);
}

game::ShopPurchase* shop_purchase(game::GameState& state) {
    game::PurchaseFeature* purchases = state.services.find<game::PurchaseFeature>();
    return purchases ? &purchases->purchase() : nullptr;
}

const game::ShopPurchase* shop_purchase(const game::GameState& state) {
    const game::PurchaseFeature* purchases = state.services.find<game::PurchaseFeature>();
    return purchases ? &purchases->purchase() : nullptr;
}

std::uint32_t own_activity_points(const game::GameState& state) {
    return state.own_info ? state.own_info->activity_points : 0;
}

std::int64_t own_contribution_points(const game::GameState& state) {
    if (!state.own_info) return 0;
    return static_cast<std::int64_t>(std::min<std::uint64_t>(state.own_info->contribution_points, kI64Max));
}

std::int64_t own_gold(const game::GameState& state) {
    return static_cast<std::int64_t>(std::min<std::uint64_t>(state.inventory.money, kI64Max));
}

BuyLimits npc_buy_limits(const game::GameState& state, const ShopGoods& goods) {
    BuyLimits out;
    const rules::ItemData* item = shop_item(state, goods.item_id);
    if (item) {
        out.stackable = item_stackable_in_shop(*item);
        out.bundle_size = out.stackable ? item_bundle_size(*item) : 1;
    }
    if (own_activity_points(state) < goods.required_activity) {
        out.refusal = kRefusalActivity;
        out.affordable = 0;
    } else if (goods.price <= 0) {
        out.affordable = kMaxBuyAmount;
    } else {
        const std::int64_t by_gold = whole_units(own_gold(state), goods.price);
        if (goods.currency == kCurrencyContribution) {
            const std::int64_t by_points = whole_units(own_contribution_points(state), goods.price);
            out.affordable = static_cast<std::uint16_t>(std::min(by_points, by_gold));
            if (by_gold < by_points) out.refusal = kRefusalGoldHeld;
        } else {
            out.affordable = static_cast<std::uint16_t>(by_gold);
        }
    }
    const std::uint32_t rows = std::min<std::uint32_t>(std::uint32_t{kBaseBagRows} + state.inventory.bag_value, kMaxBagRowsForShop);
    const std::uint32_t cells = rows * kBagColumns;
    const std::uint32_t used = static_cast<std::uint32_t>(std::min<std::size_t>(state.inventory.bag.size(), cells));
    const std::uint32_t free = cells - used;
    std::uint32_t units = free;
    if (out.stackable && item) {
        std::uint64_t room = 0;
        for (const net::ItemRecord& r : state.inventory.bag)
            if (r.item_id == goods.item_id && item->max_stack > r.count) room += item->max_stack - r.count;
        const std::uint64_t total = (std::uint64_t{free} * item->max_stack + room) / out.bundle_size;
        units = static_cast<std::uint32_t>(std::min<std::uint64_t>(total, 65535u / out.bundle_size));
    }
    out.fits = static_cast<std::uint16_t>(std::min<std::uint32_t>({units, kMaxBuyAmount, out.affordable}));
    return out;
}

std::optional<std::uint32_t> npc_sale_price(const game::GameState& state, std::uint32_t item_id, std::uint16_t count) {
    const rules::ItemData* item = shop_item(state, item_id);
    if (!item) return std::nullopt;
    std::uint64_t base = item->sell_price;
    if (item_stackable_in_shop(*item)) base = base * count / item_bundle_size(*item);
    const rules::PlayerKillGrade* stage = own_player_kill_stage(state);
    const float rate = stage ? stage->sell_rate : 100.0f;
    const float price = std::max((rate - state.commission_rate) * 0.01f * static_cast<float>(base), 0.0f);
    if (std::isnan(price)) return 0u;
    if (price > 4294967040.0f) return 0xFFFFFFFFu;
    return static_cast<std::uint32_t>(price);
}

bool item_sellable_to_npc(const game::GameState& state, std::uint32_t item_id) {
    const rules::ItemData* item = shop_item(state, item_id);
    return item && (item->trade_flags & 1u) != 0;
}

void valid_sell_picks(const game::GameState& state, const NpcShopState& shop, std::vector<SellPick>& out) {
    out.clear();
    for (const SellPick& p : shop.sell_picks) {
        const auto& bag = state.inventory.bag;
        const auto it = std::find_if(bag.begin(), bag.end(), [&p](const net::ItemRecord& r) {
            return r.cell_x == p.cell_x && r.cell_y == p.cell_y;
        });
        if (it != bag.end() && it->item_id == p.item_id && it->serial == p.serial && item_sellable_to_npc(state, p.item_id))
            out.push_back(p);
    }
}

std::vector<SellPick> valid_sell_picks(const game::GameState& state, const NpcShopState& shop) {
    std::vector<SellPick> out;
    valid_sell_picks(state, shop, out);
    return out;
}

SellPick remove_sell_pick(NpcShopState& shop, std::size_t index) {
    const SellPick p = shop.sell_picks[index];
    shop.sell_picks.erase(shop.sell_picks.begin() + static_cast<std::ptrdiff_t>(index));
    return p;
}

}  // namespace vanto::commerce
