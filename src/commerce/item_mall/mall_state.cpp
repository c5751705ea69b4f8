#include "commerce/item_mall/mall_state.hpp"

#include <algorithm>

#include "game/game_state.hpp"
#include "game/sinks.hpp"
#include "net/session.hpp"
#include "platform/log.hpp"
#include "ui/font.hpp"
#include "ui/number_format.hpp"
#include "ui/text_templates.hpp"

namespace vanto::commerce {

namespace {

constexpr std::string_view kMallLog = "VantoClient::commerce";

// Texts of ours for the result keys, used when the game's files leave a key empty.
constexpr std::string_view kBoughtFallback = "You bought %s.";
constexpr std::string_view kRefusedFallback = "Could not buy %s.";
constexpr std::string_view kNoPremiumFallback = "Not enough E-Point for this item.";
constexpr std::string_view kNoCombatFallback = "Not enough G-Point for this item.";
constexpr std::string_view kBankDelayFallback = "Please wait a moment before opening the Item Bank again.";
constexpr std::string_view kTakeOkFallback = "The item was moved to your bag.";
constexpr std::string_view kTakeNoItemFallback = "That item is no longer in the Item Bank.";
constexpr std::string_view kTakeNoRoomFallback = "Your bag has no room for that item.";
constexpr std::string_view kTakeFailFallback = "The item could not be taken from the Item Bank.";

constexpr std::string_view kShopDelay = "Please wait a moment before opening the Item Shop again.";
constexpr std::string_view kLoading = "Loading Item Mall catalog\xE2\x80\xA6";
constexpr std::string_view kNoStock = "No visible in-stock listings were returned by the server.";
constexpr std::string_view kNoMatch = "No listings match this client's item data or shop categories.";
constexpr std::string_view kChanged = "This listing changed. Select the item again.";
constexpr std::string_view kOfflineBuy = "Offline: the purchase was not sent.";
constexpr std::string_view kDisconnected = "The field server is disconnected. Reconnect before buying.";
constexpr std::string_view kWaiting = "Waiting for purchase confirmation\xE2\x80\xA6";
constexpr std::string_view kNoConfirmation = "No purchase confirmation. Check the Item Bank before buying again.";
constexpr std::string_view kNoCatalog = "The server did not return the catalog. Reopen the Item Mall to retry.";
constexpr std::string_view kRejected = "The server rejected the purchase. Reopen Item Shop to refresh the listing.";
constexpr std::string_view kCollect = " Collect it from the Item Bank.";
constexpr std::string_view kOfflineTaken = "Get item successful.";

const rules::ItemTable kNoItems;

void notice(game::GameState& state, std::string text, bool alert) {
    game::push_notice_owned(state.player_state.notices, std::nullopt, std::move(text), alert);
}

std::string fill_name(std::string_view tpl, std::string_view name) {
    const std::string_view texts[] = {name};
    return ui::replace_first_placeholders(tpl, texts, {});
}

void clear_shop_view(ItemMallState& m) {
    m.selected_listing.reset();
    m.grid_scroll = m.menu_scroll = m.detail_scroll = 0;
    m.category = 0;
    m.page = 0;
    m.drag_target = kMallNoDrag;
    m.pressed = false;
}

void catalog_changed(ItemMallState& m) { ++m.catalog_version; }

void open_shop(MallContext& c, net::NetSession& session) {
    ItemMallState& m = c.mall;
    float& timer = shop_reopen_timer(c.state);
    if (timer < kMallReopenWait) {
        notice(c.state, std::string(kShopDelay), true);
        return;
    }
    timer = 0;
    m.bank_open = false;
    m.shop_open = true;
    clear_shop_view(m);
    if (c.state.offline) return;
    m.awaiting_catalog = true;
    set_item_mall_status(c.state, m, std::string(kLoading), false);
    net::send_item_mall_catalog_request(session);
}

void open_bank(MallContext& c, net::NetSession& session) {
    ItemMallState& m = c.mall;
    float& timer = bank_reopen_timer(c.state);
    if (timer < kMallReopenWait) {
        notice(c.state, mall_text(c.texts, "ITEM_BANK_DELAY", kBankDelayFallback), true);
        return;
    }
    timer = 0;
    if (!c.state.offline) {
        m.bank_entries.clear();
        net::send_item_bank_request(session, c.state.own_id, c.account_id);
    }
    m.shop_open = false;
    m.bank_open = true;
    m.awaiting_catalog = false;
    m.bank_page = 0;
    m.bank_selection.reset();
    m.detail_scroll = 0;
    m.drag_target = kMallNoDrag;
    m.pressed = false;
}

void apply_result(MallContext& c, const MallResult& r) {
    const rules::ItemTable& items = mall_items(c.state);
    switch (r.kind) {
        case kMallBought: {
            std::string text = fill_name(mall_text(c.texts, "BUY_ITEMMALL_SUCCESS", kBoughtFallback),
                                         rules::item_name_of(items, r.value));
            text += kCollect;
            notice(c.state, text, false);
            set_item_mall_status(c.state, c.mall, std::move(text), false);
            return;
        }
        case kMallRefused: {
            const std::string_view name = rules::item_name_of(items, r.value);
            std::string text = name.empty()
                                   ? std::string(kRejected)
                                   : fill_name(mall_text(c.texts, "BUY_ITEMMALL_FAIL", kRefusedFallback), name);
            notice(c.state, text, true);
            set_item_mall_status(c.state, c.mall, std::move(text), true);
            return;
        }
        case kMallTaken: {
            std::string text;
            switch (r.value) {
                case 1: text = mall_text(c.texts, "EMCHARGED_ITEM_GET_FB_OK", kTakeOkFallback); break;
                case 2: text = mall_text(c.texts, "EMCHARGED_ITEM_GET_FB_NOITEM", kTakeNoItemFallback); break;
                case 3: text = mall_text(c.texts, "EMCHARGED_ITEM_GET_FB_NOINVEN", kTakeNoRoomFallback); break;
                default: text = mall_text(c.texts, "EMCHARGED_ITEM_GET_FB_FAIL", kTakeFailFallback); break;
            }
            const bool failed = r.value != kBankTakeOk;
            notice(c.state, text, failed);
            set_item_mall_status(c.state, c.mall, std::move(text), failed);
            return;
        }
        default: return;
    }
}

void check_time_outs(MallContext& c) {
    ItemMallState& m = c.mall;
    if (m.pending_purchase && mall_clock(c.state) - m.pending_purchase->sent_at >= kMallAnswerWait) {
        m.pending_purchase.reset();
        set_item_mall_status(c.state, m, std::string(kNoConfirmation), true);
    }
    if (m.awaiting_catalog && mall_status_age(c.state) >= kMallAnswerWait) {
        m.awaiting_catalog = false;
        m.listings.clear();
        catalog_changed(m);
        m.selected_listing.reset();
        set_item_mall_status(c.state, m, std::string(kNoCatalog), true);
    }
}

}  // namespace

const rules::ItemTable& mall_items(const game::GameState& state) { return state.logic ? state.logic->items : kNoItems; }

float& shop_reopen_timer(game::GameState& state) { return state.tick.mall_cooldowns[0]; }
float& bank_reopen_timer(game::GameState& state) { return state.tick.mall_cooldowns[1]; }
float& mall_status_age(game::GameState& state) { return state.tick.mall_clocks[0]; }
float& mall_clock(game::GameState& state) { return state.tick.mall_clocks[1]; }
float mall_status_age(const game::GameState& state) { return state.tick.mall_clocks[0]; }
float mall_clock(const game::GameState& state) { return state.tick.mall_clocks[1]; }

const std::vector<MallListing>& shown_mall_listings(const game::GameState& state, ItemMallState& mall,
                                                    std::uint64_t category) {
    const std::size_t k = category < kMallCategoryCount ? static_cast<std::size_t>(category) : 0;
    ItemMallState::ShownCache& cache = mall.shown_cache[k];
    if (cache.version != mall.catalog_version) {
        cache.listings = collect_mall_listings(mall.listings, mall_items(state), static_cast<std::uint32_t>(k));
        cache.version = mall.catalog_version;
    }
    return cache.listings;
}

std::string mall_text(const data::GameTextTable* texts, std::string_view key, std::string_view fallback) {
    if (!texts) return std::string(fallback);
    return ui::window_text_or_default(*texts, key, fallback);
}

void set_item_mall_status(game::GameState& state, ItemMallState& mall, std::string text, bool is_error) {
    mall.status_text = std::move(text);
    mall.status_is_error = is_error;
    mall_status_age(state) = 0;
}

void handle_item_mall_catalog(game::GameState& state, ItemMallState& m, const net::MallCatalogRecord& r) {
    switch (r.kind) {
        case 3:
            m.listings.clear();
            catalog_changed(m);
            return;
        case 1:
        case 2: {
            if (r.slot >= kMallSlotLimit) return;
            if (r.slot >= m.listings.size()) m.listings.resize(std::size_t{r.slot} + 1);
            m.listings[r.slot] = MallListing{r.slot,  r.sold_count, r.product_number, r.price,
                                             r.stock, r.currency,   r.category,       r.item_id};
            catalog_changed(m);
            return;
        }
        case 0: {
            if (!m.awaiting_catalog) return;
            m.awaiting_catalog = false;
            show_item_mall_window(state, m);
            const bool any_stock =
                std::any_of(m.listings.begin(), m.listings.end(), [](const MallListing& l) { return l.stock != 0; });
            if (!any_stock) set_item_mall_status(state, m, std::string(kNoStock), true);
            else if (shown_mall_listings(state, m, kAllMallCategories).empty())
                set_item_mall_status(state, m, std::string(kNoMatch), true);
            else set_item_mall_status(state, m, {}, false);
            return;
        }
        case 4:
        case 5:
            if (m.pending_purchase && m.pending_purchase->product_number != r.product_number) return;
            m.pending_purchase.reset();
            if (m.shop_open) show_item_mall_window(state, m);
            m.results.push_back({r.kind == 4 ? kMallBought : kMallRefused, r.item_id});
            return;
        default: return;
    }
}

void handle_item_mall_catalog(game::GameState& state, ItemMallState& m, const net::MallBankRecord& r) {
    if (r.flag == 0) {
        if (!m.shop_open) m.bank_open = true;
        return;
    }
    if (r.flag != 1) return;
    if (!rules::find_item_data(mall_items(state), r.item_id)) return;
    const std::optional<BankCell> cell = first_free_bank_cell(m);
    if (!cell) {
        log::warn(kMallLog, "item bank is full ({} entries): record of item {} dropped", kBankCapacity, r.item_id);
        return;
    }
    BankEntry e;
    e.purchase_code = r.purchase_code.substr(0, kBankCodeBytes);
    e.item_id = r.item_id;
    e.column = cell->column;
    e.row = cell->row;
    m.bank_entries.push_back(std::move(e));
}

void handle_item_mall_catalog(game::GameState&, ItemMallState& m, const net::MallTakeAnswer& r) {
    m.results.push_back({kMallTaken, r.code});
}

void handle_item_mall_catalog(game::GameState&, ItemMallState& m, const net::MallBankEntryRemoved& r) {
    const BankCell cell{static_cast<std::uint16_t>(r.cell & 0xFFFFu), static_cast<std::uint16_t>(r.cell >> 16)};
    std::erase_if(m.bank_entries, [&](const BankEntry& e) { return e.column == cell.column && e.row == cell.row; });
    if (m.bank_selection == cell) m.bank_selection.reset();
}

void handle_item_mall_points(ItemMallState& mall, std::uint32_t premium, std::uint32_t combat) {
    mall.points = {premium, combat};
}

void show_item_mall_window(game::GameState& state, ItemMallState& m) {
    const bool was_open = m.shop_open;
    m.shop_open = true;
    m.bank_open = false;
    if (!was_open) {
        clear_shop_view(m);
        return;
    }
    if (!m.selected_listing) return;
    const std::uint32_t slot = m.selected_listing->slot;
    if (slot < m.listings.size() && m.listings[slot].stock != 0) m.selected_listing = m.listings[slot];
    else m.selected_listing.reset();
    (void)state;
}

void close_item_mall_pages(ItemMallState& m) {
    m.shop_open = false;
    m.bank_open = false;
    m.awaiting_catalog = false;
    m.confirm_open = false;
}

void run_item_mall_requests(MallContext& c, net::NetSession& session) {
    ItemMallState& m = c.mall;
    if (m.open_shop_request) {
        m.open_shop_request = false;
        if (!m.shop_open) open_shop(c, session);
    }
    if (m.open_bank_request) {
        m.open_bank_request = false;
        open_bank(c, session);
    }
    // Results in arrival order; a result's own text may not add another.
    std::vector<MallResult> results = std::move(m.results);
    m.results.clear();
    for (const MallResult& r : results) apply_result(c, r);
    check_time_outs(c);
}

void buy_confirmed_listing(MallContext& c, net::NetSession& session) {
    ItemMallState& m = c.mall;
    if (m.awaiting_catalog || m.pending_purchase) return;
    const MallListing& want = m.confirm_listing;
    const rules::ItemTable& items = mall_items(c.state);
    const bool same = want.slot < m.listings.size() && m.listings[want.slot] == want;
    if (!same || !mall_listing_valid(want, items)) {
        set_item_mall_status(c.state, m, std::string(kChanged), true);
        return;
    }
    if (m.points[want.currency] < want.price) {
        std::string text = want.currency == 0 ? mall_text(c.texts, "BUYITEM_NOPREMIUM", kNoPremiumFallback)
                                              : mall_text(c.texts, "BUYITEM_NOCOMBAT", kNoCombatFallback);
        notice(c.state, text, true);
        set_item_mall_status(c.state, m, std::move(text), true);
        return;
    }
    if (c.state.offline) {
        set_item_mall_status(c.state, m, std::string(kOfflineBuy), false);
        return;
    }
    if (!net::field_open(session)) {
        set_item_mall_status(c.state, m, std::string(kDisconnected), true);
        return;
    }
    net::send_item_mall_request(session, want.product_number, want.slot);
    m.pending_purchase = PendingPurchase{want.product_number, mall_clock(c.state)};
    set_item_mall_status(c.state, m, std::string(kWaiting), false);
}

const BankEntry* bank_entry_at(const ItemMallState& m, BankCell cell) {
    for (const BankEntry& e : m.bank_entries)
        if (e.column == cell.column && e.row == cell.row) return &e;
    return nullptr;
}

std::optional<BankCell> first_free_bank_cell(const ItemMallState& m) {
    if (m.bank_entries.size() >= kBankCapacity) {
        // Entries are unique per cell, so a full list has no free cell.
        return std::nullopt;
    }
    std::array<bool, kBankCapacity> used{};
    for (const BankEntry& e : m.bank_entries)
        if (e.column < kBankColumns && e.row < kBankRows) used[std::size_t{e.row} * kBankColumns + e.column] = true;
    for (std::size_t i = 0; i < kBankCapacity; ++i)
        if (!used[i]) return BankCell{static_cast<std::uint16_t>(i % kBankColumns), static_cast<std::uint16_t>(i / kBankColumns)};
    return std::nullopt;
}

void take_bank_item_to_bag(game::GameState& state, ItemMallState& m, net::NetSession& session, std::uint16_t column,
                           std::uint16_t row) {
    const BankCell cell{column, row};
    const BankEntry* e = bank_entry_at(m, cell);
    if (!e) return;
    if (state.offline) {
        std::erase_if(m.bank_entries, [&](const BankEntry& b) { return b.column == column && b.row == row; });
        m.bank_selection.reset();
        set_item_mall_status(state, m, std::string(kOfflineTaken), false);
        return;
    }
    net::send_item_bank_take(session, bank_cell_word(cell), e->purchase_code);
}

void sync_item_mall_waits(game::GameState& state, const ItemMallState& m) {
    state.tick.mall_waiting = {m.shop_open, m.bank_open};
}

}  // namespace vanto::commerce
