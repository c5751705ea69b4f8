#pragma once
// The NPC shop's record and its price rules: the goods of the open shop with
// their prices raised by the player-kill stage and the region's commission,
// what a purchase may ask for, what the merchant pays and which multi-sell
// picks can still be sold. Nothing here sends or draws.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vanto::game {
struct GameState;
struct ShopPurchase;
}
namespace vanto::rules {
struct ItemData;
struct PlayerKillGrade;
}

namespace vanto::commerce {

struct NpcShopDrawKeep;

inline constexpr std::uint16_t kGoodsList = 0;   // from a shop definition file
inline constexpr std::uint16_t kGoodsPage = 1;   // from a sale file
inline constexpr std::uint16_t kGoodsPiece = 2;  // a single piece (no loader makes it)
inline constexpr std::uint8_t kCurrencyGold = 0;
inline constexpr std::uint8_t kCurrencyContribution = 1;

struct ShopGoods {
    std::int64_t price = 0;  // one unit of sale, rate applied at loading when `rate_applies`
    std::uint16_t kind = kGoodsList;
    std::uint16_t column_or_option = 0;
    std::uint16_t row = 0;
    std::uint32_t page = 0;
    std::uint32_t item_id = 0;
    std::uint32_t required_activity = 0;
    std::uint16_t type_key = 0;
    std::uint8_t currency = kCurrencyGold;
    bool rate_applies = false;
    bool operator==(const ShopGoods&) const = default;
};

struct NpcShopDefinition {
    std::string title;
    std::vector<ShopGoods> goods;
    std::map<std::uint16_t, std::string> type_titles;  // ascending key order
    bool operator==(const NpcShopDefinition&) const = default;
};

struct SellPick {
    std::uint32_t item_id = 0;
    std::uint16_t cell_x = 0;
    std::uint16_t cell_y = 0;
    std::uint64_t serial = 0;
    bool operator==(const SellPick&) const = default;
};

struct PendingSale {
    std::uint64_t serial = 0;
    std::uint32_t item_id = 0;
    float elapsed = 0;
    std::uint16_t cell_x = 0;
    std::uint16_t cell_y = 0;
    bool offered = false;  // false: the pick-up was asked for
};

struct ShopActor {
    std::uint32_t id = 0;
    std::uint16_t kind = 0;
    bool operator==(const ShopActor&) const = default;
};

enum class NpcShopScrollArea : std::uint8_t { none, type_list, main_list, detail_area };
enum class ShopDragPhase : std::uint8_t { idle, pressed, dragging };

// The search's lowered words and the lowered names of the items matched
// against them, kept so that a steady frame lowers and splits nothing.
struct ShopSearchCache {
    bool ready = false;
    std::string text;  // the search text `words` were taken from
    std::vector<std::string> words;
    const void* items = nullptr;  // the item table `names` were lowered from
    std::unordered_map<std::uint32_t, std::string> names;
};

// The shop's own record; the purchase counter (with the pieces not sent yet
// and those in flight) and the status line are the purchases feature's
// `game::ShopPurchase`.
struct NpcShopState {
    std::optional<std::uint64_t> selected_goods;  // past the end: no selection
    NpcShopDefinition definition;
    std::vector<SellPick> sell_picks;
    std::vector<SellPick> sell_queue;  // ring buffer
    std::size_t sell_queue_head = 0;
    std::size_t sell_queue_length = 0;
    std::string search_text;
    std::optional<std::string> amount_text;
    std::optional<PendingSale> pending_sale;
    float cursor_x = 0;
    float cursor_y = 0;
    std::optional<ShopActor> shop_npc;
    bool approaching = false;
    ShopActor approach_npc;
    // Hold-to-repeat of the amount buttons.
    bool hold_active = false;
    std::int8_t hold_direction = 0;
    float hold_time = 0;
    // Drag scrolling.
    float drag_start_y = 0;
    float drag_start_offset = 0;
    NpcShopScrollArea drag_area = NpcShopScrollArea::none;
    ShopDragPhase drag_phase = ShopDragPhase::idle;
    std::uint16_t queued_sales_done = 0;
    std::uint16_t queued_sales_total = 0;
    float type_scroll = 0;
    float goods_scroll = 0;
    float bag_scroll = 0;
    float detail_scroll = 0;
    float detail_scroll_limit = 0;
    std::optional<std::pair<std::uint16_t, std::uint16_t>> sale_cell_request;
    std::int16_t selected_type = 0;  // -1: all types
    std::uint16_t buy_amount = 1;
    bool open = false;
    bool sell_mode = false;
    bool multi_sell = false;
    bool search_focus = false;
    mutable ShopSearchCache search_cache;
    // What the window's drawing keeps between frames (the detail tooltip,
    // wrapped texts, lists), so that a steady frame makes no heap call.
    std::shared_ptr<NpcShopDrawKeep> draw_keep;
};

struct BuyLimits {
    std::uint16_t bundle_size = 1;
    std::uint16_t affordable = 0;
    std::uint16_t fits = 0;
    std::uint8_t refusal = 0;  // 1: too little gold held for points goods; 2: too few Activity Points
    bool stackable = false;
};
inline constexpr std::uint8_t kRefusalNone = 0;
inline constexpr std::uint8_t kRefusalGoldHeld = 1;
inline constexpr std::uint8_t kRefusalActivity = 2;
inline constexpr std::uint16_t kMaxBuyAmount = 999;
inline constexpr std::uint16_t kBagColumns = 6;
inline constexpr std::uint16_t kBaseBagRows = 4;
inline constexpr std::uint16_t kMaxBagRowsForShop = 50;

// The stage of a negative player-kill standing: the first row whose threshold
// is at most the standing, else the last; none for a standing of 0 or more.
const rules::PlayerKillGrade* player_kill_stage(const std::vector<rules::PlayerKillGrade>& grades,
                                                std::int32_t standing);
// The own character's stage (the name plates' standing of the own id).
const rules::PlayerKillGrade* own_player_kill_stage(const game::GameState& state);

// The whole-percent buy rate: the stage's buy rate (100 without one) plus the
// commission, truncated and kept within 0..10,000 (NaN gives 0).
std::int64_t npc_buy_rate(const rules::PlayerKillGrade* stage, float commission);
// price × rate / 100; the product saturates at the largest 64-bit value.
std::int64_t apply_buy_rate(std::int64_t price, std::int64_t rate);
// Applies the own buy rate to every goods entry whose rate flag is set.
void apply_buy_rate(const game::GameState& state, NpcShopDefinition& definition);

// Piles at all, and how many pieces make one unit of sale.
bool item_stackable_in_shop(const rules::ItemData& item);
std::uint16_t item_bundle_size(const rules::ItemData& item);

BuyLimits npc_buy_limits(const game::GameState& state, const ShopGoods& goods);
std::optional<std::uint32_t> npc_sale_price(const game::GameState& state, std::uint32_t item_id, std::uint16_t count);
bool item_sellable_to_npc(const game::GameState& state, std::uint32_t item_id);
std::vector<SellPick> valid_sell_picks(const game::GameState& state, const NpcShopState& shop);
// The same into a list the caller keeps.
void valid_sell_picks(const game::GameState& state, const NpcShopState& shop, std::vector<SellPick>& out);
// The index must be below the pick count.
SellPick remove_sell_pick(NpcShopState& shop, std::size_t index);

// The purchase under way and the shop's status line (the purchases feature's
// record); none while that feature is absent.
game::ShopPurchase* shop_purchase(game::GameState& state);
const game::ShopPurchase* shop_purchase(const game::GameState& state);

// The own Activity and Contribution Points and gold as the shop reads them.
std::uint32_t own_activity_points(const game::GameState& state);
std::int64_t own_contribution_points(const game::GameState& state);
std::int64_t own_gold(const game::GameState& state);

}  // namespace vanto::commerce
