#pragma once
// The item mall's record and its rules: the catalog and the item bank as the
// server sends them, the open requests with their reopen waits, the purchase
// and its answer, taking bank entries into the bag, the time-outs, and the one
// status line. The two pages (shop and bank) read this record and raise the
// requests here; the game step advances the mall's four timers
// (TickState::mall_cooldowns and mall_clocks).
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "commerce/mall_listings.hpp"
#include "data/game_text.hpp"
#include "net/item_mall_wire.hpp"
#include "rules/items.hpp"
#include "ui/draw_list.hpp"

namespace vanto::net {
struct NetSession;
}
namespace vanto::game {
struct GameState;
}

namespace vanto::commerce {

// Waits of the mall, in seconds of its clock.
inline constexpr float kMallAnswerWait = 12.0f;   // the catalog and a purchase
inline constexpr float kMallReopenWait = 5.0f;    // a page closed cannot reopen sooner
inline constexpr float kMallStatusFade = 6.0f;    // a status that is not an error
inline constexpr float kBankDoubleClick = 0.45f;  // two clicks on one bank cell take the entry
// Listing slots 0 .. kMallSlotLimit - 1; records for higher slots are dropped.
inline constexpr std::uint32_t kMallSlotLimit = 100000;
inline constexpr std::size_t kMallPageListings = 20;
inline constexpr std::uint32_t kMallMenuCategories = 12;  // buttons 0 (all) to 11
// The bank: 6 columns by 50 rows, shown as 5 pages of 10 rows.
inline constexpr std::uint16_t kBankColumns = 6;
inline constexpr std::uint16_t kBankRows = 50;
inline constexpr std::size_t kBankCapacity = std::size_t{kBankColumns} * kBankRows;
inline constexpr std::uint16_t kBankPageRows = 10;
inline constexpr std::uint64_t kBankPages = 5;
// A purchase code is kept up to its first zero byte, at most this long.
inline constexpr std::size_t kBankCodeBytes = 31;
// Take-answer code of success.
inline constexpr std::uint32_t kBankTakeOk = 1;

// Drag targets of the pages.
inline constexpr std::int32_t kMallNoDrag = -1;
inline constexpr std::int32_t kMallGridDrag = 0;
inline constexpr std::int32_t kMallMenuDrag = 1;
inline constexpr std::int32_t kMallDetailDrag = 2;

struct BankCell {
    std::uint16_t column = 0;
    std::uint16_t row = 0;
    friend bool operator==(const BankCell&, const BankCell&) = default;
};
inline std::uint32_t bank_cell_word(BankCell c) { return std::uint32_t{c.column} | std::uint32_t{c.row} << 16; }

struct BankEntry {
    std::string purchase_code;  // the bytes as received, sent back unchanged
    std::uint32_t item_id = 0;
    std::uint16_t column = 0;
    std::uint16_t row = 0;
};

// kind 0 purchase succeeded, 1 failed (value: the item), 2 take answer (value: the code).
struct MallResult {
    std::uint32_t kind = 0;
    std::uint32_t value = 0;
};
inline constexpr std::uint32_t kMallBought = 0;
inline constexpr std::uint32_t kMallRefused = 1;
inline constexpr std::uint32_t kMallTaken = 2;

struct PendingPurchase {
    std::uint32_t product_number = 0;
    float sent_at = 0;  // the mall clock
};

struct ItemMallState {
    std::vector<MallListing> listings;  // by slot
    std::vector<BankEntry> bank_entries;
    std::string status_text;
    bool status_is_error = false;
    std::vector<MallResult> results;
    std::optional<PendingPurchase> pending_purchase;
    std::uint64_t category = 0;
    std::uint64_t page = 0;
    std::uint64_t bank_page = 0;
    std::optional<MallListing> selected_listing;
    bool confirm_open = false;
    MallListing confirm_listing;
    // Pointer tracking of both pages.
    bool pressed = false;
    std::array<float, 2> press_at{};
    bool press_moved = false;  // moved more than 12 from the press while held
    bool bank_clicked = false;
    float bank_click_time = 0;
    BankCell bank_click_cell;
    std::int32_t drag_target = kMallNoDrag;
    float drag_position = 0;
    float drag_scroll = 0;
    float grid_scroll = 0, menu_scroll = 0, detail_scroll = 0, bank_scroll = 0;
    float grid_limit = 0, menu_limit = 0, detail_limit = 0;  // written by the draw step
    std::optional<BankCell> bank_selection;
    bool shop_open = false;
    bool bank_open = false;
    bool open_shop_request = false;
    bool open_bank_request = false;
    bool awaiting_catalog = false;
    std::array<std::uint32_t, 2> points{};  // premium, combat
    std::array<float, 2> pointer{};

    // The shown listings per category, made again when the catalog changed.
    std::uint64_t catalog_version = 0;
    struct ShownCache {
        std::uint64_t version = ~std::uint64_t{0};
        std::vector<MallListing> listings;
    };
    std::array<ShownCache, kMallCategoryCount> shown_cache{};

    // The detail panel's tooltip as drawn, clipped and with its scroll thumb:
    // built, measured and drawn again only when the item, the viewer (the
    // tooltip compares with what the character wears), the texts, the panel
    // or the scroll changed, so a steady frame copies it.
    struct DetailCache {
        bool valid = false;
        std::uint32_t item_id = 0;
        std::uint64_t viewer = 0;
        const void* texts = nullptr;
        const void* fonts = nullptr;
        ui::UiRect panel;
        float scroll = 0;
        float limit = 0;
        ui::UiDrawList commands;
    };
    DetailCache detail_cache;
    // The pages' texts from the game's files, made once per text table: the
    // shop's title in upper case, the two shortfall lines and the bank's help.
    struct PageWords {
        bool made = false;
        const data::GameTextTable* texts = nullptr;
        std::string title, no_premium, no_combat, bank_help;
    };
    PageWords page_words;
    // Whether the selected listing's item can be tried on (its PREVIEW
    // button), for the item table and the own class it was worked out with.
    struct PreviewTest {
        bool valid = false;
        std::uint32_t item_id = 0;
        const void* items = nullptr;
        std::uint32_t class_bits = 0;
        bool wearable = false;
    };
    PreviewTest preview_test;
    // Where a page draws a part it then clips (the menu, the grids); kept so
    // its room serves the next frame.
    ui::UiDrawList clip_scratch;
};

// What the mall rules read besides the record: the game state (its item
// table, notices, offline flag and the mall timers of its tick), the text
// table, the account id the bank request names and the wear preview's opener.
struct MallContext {
    game::GameState& state;
    ItemMallState& mall;
    const data::GameTextTable* texts = nullptr;
    std::string_view account_id;
    // The wear preview's opener the PREVIEW button calls; none: the button does nothing.
    const std::function<void(std::uint32_t item_id)>* preview = nullptr;
};

// The state's item table (an empty one before the tables are loaded).
const rules::ItemTable& mall_items(const game::GameState& state);
// The mall's four timers in the game step's record.
float& shop_reopen_timer(game::GameState& state);
float& bank_reopen_timer(game::GameState& state);
float& mall_status_age(game::GameState& state);
float& mall_clock(game::GameState& state);
float mall_status_age(const game::GameState& state);
float mall_clock(const game::GameState& state);

// The listings a category shows (collect_mall_listings), kept until the catalog changes.
const std::vector<MallListing>& shown_mall_listings(const game::GameState& state, ItemMallState& mall,
                                                    std::uint64_t category);

// A key's text (its texts joined), or our fallback when it is empty.
std::string mall_text(const data::GameTextTable* texts, std::string_view key, std::string_view fallback);

void set_item_mall_status(game::GameState& state, ItemMallState& mall, std::string text, bool is_error);

// Applies one decoded mall message.
void handle_item_mall_catalog(game::GameState& state, ItemMallState& mall, const net::MallCatalogRecord& r);
void handle_item_mall_catalog(game::GameState& state, ItemMallState& mall, const net::MallBankRecord& r);
void handle_item_mall_catalog(game::GameState& state, ItemMallState& mall, const net::MallTakeAnswer& r);
void handle_item_mall_catalog(game::GameState& state, ItemMallState& mall, const net::MallBankEntryRemoved& r);
// The two point balances of the purse's message.
void handle_item_mall_points(ItemMallState& mall, std::uint32_t premium, std::uint32_t combat);

// Shows the shop page; refreshes the selection when it was shown already.
void show_item_mall_window(game::GameState& state, ItemMallState& mall);
// Closes the shop or bank page (its reopen timer then counts).
void close_item_mall_pages(ItemMallState& mall);

// The frame's requests, results and time-outs, before the pages' input.
void run_item_mall_requests(MallContext& c, net::NetSession& session);
// The confirmation box's purchase of `confirm_listing`.
void buy_confirmed_listing(MallContext& c, net::NetSession& session);
void take_bank_item_to_bag(game::GameState& state, ItemMallState& mall, net::NetSession& session,
                           std::uint16_t column, std::uint16_t row);
// The entry on that bank cell, if any.
const BankEntry* bank_entry_at(const ItemMallState& mall, BankCell cell);
// The first free bank cell, row by row; none when all 300 hold an entry.
std::optional<BankCell> first_free_bank_cell(const ItemMallState& mall);

// The game step's timers follow the pages: a shown page's reopen timer waits.
void sync_item_mall_waits(game::GameState& state, const ItemMallState& mall);

}  // namespace vanto::commerce
