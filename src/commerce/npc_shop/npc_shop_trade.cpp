#include "commerce/npc_shop/npc_shop_trade.hpp"

#include <algorithm>
#include <limits>
#include <string>

#include <fmt/format.h>

#include "commerce/locker/locker_state.hpp"
#include "commerce/npc_shop/npc_shop_open.hpp"
#include "game/auto_potion.hpp"
#include "game/game_state.hpp"
#include "game/purchase.hpp"
#include "inven/inven.hpp"
#include "net/item_wire.hpp"
#include "net/npc_shop_wire.hpp"
#include "ui/number_format.hpp"

namespace vanto::commerce {

namespace {

void set_status(game::ShopPurchase& p, std::string text, bool error) {
    p.status_text = std::move(text);
    p.status_alert = error ? 1 : 0;
}

// The status line keeps its warning mark (the offline refusals).
void set_status_text(game::ShopPurchase& p, std::string_view text) { p.status_text = std::string(text); }

std::int64_t saturating_product(std::int64_t price, std::uint16_t amount) {
    std::int64_t out = 0;
    if (__builtin_mul_overflow(price, std::int64_t{amount}, &out))
        out = price < 0 ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    return out;
}

const ShopGoods* selected(const NpcShopState& shop) {
    if (!shop.selected_goods || *shop.selected_goods >= shop.definition.goods.size()) return nullptr;
    return &shop.definition.goods[*shop.selected_goods];
}

const net::ItemRecord* bag_item_at(const game::GameState& state, std::uint16_t x, std::uint16_t y) {
    for (const net::ItemRecord& r : state.inventory.bag)
        if (!r.empty() && r.cell_x == x && r.cell_y == y) return &r;
    return nullptr;
}

bool bag_holds_serial(const game::GameState& state, std::uint64_t serial) {
    return std::ranges::any_of(state.inventory.bag, [serial](const net::ItemRecord& r) { return !r.empty() && r.serial == serial; });
}


void abandon_queue(NpcShopState& shop) {
    shop.sell_queue.clear();
    shop.sell_queue_head = 0;
    shop.sell_queue_length = 0;
    shop.queued_sales_done = 0;
    shop.queued_sales_total = 0;
}

std::string gold_text(const game::GameState& state) { return ui::format_grouped_number(own_gold(state)); }

// Moves one unsent piece to the wire; the record keeps remaining = unsent + in flight.
bool send_next_piece(game::GameState& state, NpcShopState& shop, net::NetSession& session, game::ShopPurchase& p) {
    --p.unsent;
    --p.remaining;
    return send_buy_request(state, shop, session, 1);
}

void purchase_step(game::GameState& state, NpcShopState& shop, net::NetSession& session, float dt) {
    game::ShopPurchase* p = shop_purchase(state);
    if (!p || p->running == 0) return;
    p->idle_time += dt;
    if (p->idle_time > kTradeAnswerWait) {
        p->running = 0;
        p->unsent = 0;
        p->remaining = 0;
        set_status(*p,
                   p->done == 0 ? std::string("Purchase failed. Check your gold and bag space.")
                                : fmt::format("Bought {} of {}. Check your gold and bag space.", p->done, p->total),
                   true);
        return;
    }
    while (p->running != 0 && p->unsent > 0 && p->in_flight() < kMaxPiecesInFlight && shop.open)
        if (!send_next_piece(state, shop, session, *p)) break;
}

void complete_sale(game::GameState& state, NpcShopState& shop, net::NetSession& session, game::ShopPurchase* p) {
    shop.pending_sale.reset();
    shop.sale_cell_request.reset();
    if (p) set_status(*p, fmt::format("Sold. You now have {} gold.", gold_text(state)), false);
    if (shop.queued_sales_total > 0) {
        ++shop.queued_sales_done;
        sell_next_queued(state, shop, session);
    }
}

void fail_sale(NpcShopState& shop, game::ShopPurchase* p, std::string_view text) {
    shop.pending_sale.reset();
    if (p) set_status(*p, std::string(text), true);
    abandon_queue(shop);
}

void sale_step(game::GameState& state, NpcShopState& shop, net::NetSession& session, float dt) {
    if (!shop.pending_sale && shop.sell_queue_length > 0) sell_next_queued(state, shop, session);
    if (!shop.pending_sale) return;
    PendingSale& sale = *shop.pending_sale;
    game::ShopPurchase* p = shop_purchase(state);
    sale.elapsed += dt;
    const net::ItemRecord* hand = held_item(state);
    const bool holds_it = hand && hand->item_id == sale.item_id && hand->serial == sale.serial;
    if (sale.offered) {
        if (holds_it) {
            if (sale.elapsed > kTradeAnswerWait) {
                inven::place_held_item(state, session, sale.cell_x, sale.cell_y);
                fail_sale(shop, p, kMerchantRefusedText);
            }
        } else if (bag_holds_serial(state, sale.serial)) {
            // The merchant gave it back: nothing was sold.
            fail_sale(shop, p, kMerchantRefusedText);
        } else {
            complete_sale(state, shop, session, p);
        }
        return;
    }
    if (holds_it) {
        const game::FieldPlayer* npc = shop_merchant_in_reach(state, shop);
        if (npc) {
            net::send_sell_held(session, npc->class_id, shop.shop_npc->id);
            sale.offered = true;
            sale.elapsed = 0;
        } else {
            inven::place_held_item(state, session, sale.cell_x, sale.cell_y);
            shop.pending_sale.reset();
        }
    } else if (sale.elapsed > kTradeAnswerWait) {
        fail_sale(shop, p, "This item can't be sold.");
    }
}

}  // namespace

bool sale_running(const NpcShopState& shop) { return shop.pending_sale.has_value() || shop.sell_queue_length > 0; }

bool purchase_running(const game::GameState& state) {
    const game::ShopPurchase* p = shop_purchase(state);
    return p && (p->running != 0 || p->unsent > 0);
}

void buy_selected_goods(game::GameState& state, NpcShopState& shop, net::NetSession& session) {
    game::ShopPurchase* p = shop_purchase(state);
    if (!p) return;
    if (purchase_running(state) || state.offline) {
        if (state.offline) set_status_text(*p, "You can't buy items right now.");
        return;
    }
    const ShopGoods* g = selected(shop);
    if (!g) return;
    const BuyLimits limits = npc_buy_limits(state, *g);
    const std::uint16_t h = std::clamp<std::uint16_t>(shop.buy_amount, 1, kMaxBuyAmount);
    if (limits.affordable < h) {
        const std::int64_t total = saturating_product(g->price, h);
        std::string text;
        if (limits.refusal == kRefusalGoldHeld)
            text = fmt::format("Keep {} gold on hand for this trade (it is not spent).", ui::format_grouped_number(total));
        else if (limits.refusal == kRefusalActivity)
            text = fmt::format("This item needs {} Activity Points (you have {}).",
                               ui::format_grouped_number(g->required_activity),
                               ui::format_grouped_number(own_activity_points(state)));
        else if (g->currency == kCurrencyContribution)
            text = fmt::format("You need {} Contribution Point{} for this.", ui::format_grouped_number(total),
                               total == 1 ? "" : "s");
        else
            text = "You need more gold.";
        set_status(*p, std::move(text), true);
        return;
    }
    if (limits.fits < h) {
        set_status(*p, "Make room in your bag.", true);
        shop.buy_amount = std::max<std::uint16_t>(limits.fits, 1);
        return;
    }
    p->remaining = 0;
    p->unsent = 0;
    p->done = 0;
    p->running = 0;
    if (g->kind == kGoodsPage && limits.stackable) {
        p->total = 1;
        send_buy_request(state, shop, session, h);
    } else {
        p->total = h;
        p->unsent = static_cast<std::uint16_t>(h - 1);
        p->remaining = p->unsent;
        if (send_buy_request(state, shop, session, 1))
            while (p->unsent > 0 && p->in_flight() < kMaxPiecesInFlight)
                if (!send_next_piece(state, shop, session, *p)) break;
    }
    // A request that could not leave (the merchant gone) leaves no purchase to report on.
    if (p->running != 0) set_status_text(*p, kBuyingText);
}

bool send_buy_request(game::GameState& state, NpcShopState& shop, net::NetSession& session, std::uint16_t amount) {
    game::ShopPurchase* p = shop_purchase(state);
    if (!p) return false;
    const game::FieldPlayer* npc = shop_merchant_in_reach(state, shop);
    if (!npc) {
        close_npc_shop(state, shop);
        return false;
    }
    const ShopGoods* g = selected(shop);
    if (!g) {
        p->remaining = p->in_flight();
        p->unsent = 0;
        return false;
    }
    if (g->kind == kGoodsPage)
        net::send_buy_page_goods(session, {.creature_id = npc->class_id,
                                           .page = g->page,
                                           .actor_id = shop.shop_npc->id,
                                           .column = g->column_or_option,
                                           .row = g->row,
                                           .amount = amount});
    else
        net::send_buy_list_goods(session, npc->class_id, g->item_id, g->column_or_option);
    if (p->running == 0) {
        p->running = 1;
        p->item_id = g->item_id;
        p->idle_time = 0;
    }
    ++p->remaining;
    p->status_alert = 0;
    return true;
}

void sell_picked_bag_item(game::GameState& state, NpcShopState& shop, net::NetSession& session) {
    game::ShopPurchase* p = shop_purchase(state);
    if (shop.pending_sale || (p && p->running != 0)) return;
    if (state.offline) {
        if (p) set_status_text(*p, "You can't sell items right now.");
        return;
    }
    if (!shop.sale_cell_request) return;
    const auto [x, y] = *shop.sale_cell_request;
    const net::ItemRecord* item = bag_item_at(state, x, y);
    if (!item) {
        shop.sale_cell_request.reset();
        return;
    }
    if (!item_sellable_to_npc(state, item->item_id)) {
        if (p) set_status(*p, std::string(kNotSellableText), true);
        return;
    }
    if (held_item(state)) {
        if (p) set_status(*p, "Put down the item on your cursor first.", true);
        return;
    }
    net::send_hold_bag_cell(session, x, y);
    shop.pending_sale = PendingSale{.serial = item->serial, .item_id = item->item_id, .elapsed = 0, .cell_x = x, .cell_y = y,
                                    .offered = false};
    if (p) set_status(*p, std::string(kSellingText), false);
}

void sell_picked_items(game::GameState& state, NpcShopState& shop, net::NetSession& session) {
    if (sale_running(shop)) return;
    std::vector<SellPick> picks = valid_sell_picks(state, shop);
    if (picks.empty()) {
        if (game::ShopPurchase* p = shop_purchase(state))
            set_status(*p, "Tap items in your bag to pick them for selling.", true);
        return;
    }
    shop.queued_sales_done = 0;
    shop.queued_sales_total = static_cast<std::uint16_t>(std::min<std::size_t>(picks.size(), 0xFFFF));
    shop.sell_queue = std::move(picks);
    shop.sell_queue_head = 0;
    shop.sell_queue_length = shop.sell_queue.size();
    sell_next_queued(state, shop, session);
}

void sell_next_queued(game::GameState& state, NpcShopState& shop, net::NetSession& session) {
    while (shop.sell_queue_length > 0) {
        const SellPick e = shop.sell_queue[shop.sell_queue_head % shop.sell_queue.size()];
        shop.sell_queue_head = (shop.sell_queue_head + 1) % shop.sell_queue.size();
        --shop.sell_queue_length;
        std::erase(shop.sell_picks, e);
        const net::ItemRecord* item = bag_item_at(state, e.cell_x, e.cell_y);
        if (item && item->item_id == e.item_id && item->serial == e.serial) {
            shop.sale_cell_request = std::pair{e.cell_x, e.cell_y};
            sell_picked_bag_item(state, shop, session);
            if (!shop.pending_sale) abandon_queue(shop);
            return;
        }
    }
    shop.sell_queue.clear();
    shop.sell_queue_head = 0;
    if (shop.queued_sales_total > 0) {
        if (game::ShopPurchase* p = shop_purchase(state))
            set_status(*p,
                       fmt::format("Sold {} of {}. You now have {} gold.", shop.queued_sales_done, shop.queued_sales_total,
                                   gold_text(state)),
                       shop.queued_sales_done < shop.queued_sales_total);
        shop.queued_sales_done = 0;
        shop.queued_sales_total = 0;
        shop.sale_cell_request.reset();
    }
}

void run_trade_step(game::GameState& state, NpcShopState& shop, net::NetSession& session, float dt) {
    purchase_step(state, shop, session, dt);
    sale_step(state, shop, session, dt);
}

void end_trade_without_connection(game::GameState& state, NpcShopState& shop) {
    if (game::ShopPurchase* p = shop_purchase(state)) {
        p->running = 0;
        p->remaining = 0;
        p->unsent = 0;
    }
    shop.pending_sale.reset();
    abandon_queue(shop);
    close_npc_shop(state, shop);
}

}  // namespace vanto::commerce
