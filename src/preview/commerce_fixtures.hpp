#pragma once
// The commerce windows with what a server would have sent: VANTO_MALL (the
// item mall's listings, balances and item bank, on the shop, the bank or
// the purchase confirmation), VANTO_PM (a personal store as its owner or as
// a buyer, with its dialogs) and VANTO_LOCKER (the account locker with the
// bag's items, its gold and a dialog). They write the commerce feature's
// records and feed the mall's catalog and bank records to the dispatcher;
// nothing is sent.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "commerce/mall_listings.hpp"
#include "commerce/private_market/store_state.hpp"
#include "game/bag_list.hpp"
#include "net/item_record.hpp"
#include "platform/error.hpp"
#include "rules/items.hpp"

namespace vanto::preview {

struct PreviewContext;

inline constexpr std::string_view kMallVariable = "VANTO_MALL";
inline constexpr std::string_view kStoreVariable = "VANTO_PM";
inline constexpr std::string_view kLockerVariable = "VANTO_LOCKER";

// The mall's two balances (premium and combat points).
inline constexpr std::uint32_t kMallPreviewPremium = 125400;
inline constexpr std::uint32_t kMallPreviewCombat = 3250;
// Listing i takes the eligible item at position 37 i, at most 46 listings.
inline constexpr std::size_t kMallListingStride = 37;
inline constexpr std::size_t kMallPreviewListings = 46;
inline constexpr std::size_t kMallPreviewBankEntries = 9;

// The items with a name and the item-mall flag, by id.
std::vector<std::uint32_t> mall_eligible_items(const rules::ItemTable& items);
// The catalog of the preview over the eligible ids: listing i names the id
// at position 37 i and holds i, (97 i + 291) mod 400, i + 1000,
// (173 i) mod 3000 + 50, (7 i) mod 90 + 1, the currency 1 for every third,
// the category i mod 11 + 1.
std::vector<commerce::MallListing> mall_preview_listings(std::span<const std::uint32_t> eligible);

inline constexpr std::string_view kStorePreviewTitle = "Cheap potions and +9 gear, come in!";
inline constexpr std::uint64_t kStorePreviewPrice = 125000;
inline constexpr std::size_t kStorePreviewItems = 9;
inline constexpr std::size_t kStoreFlaggedItem = 4;
inline constexpr std::string_view kStoreSellPrice = "1500000";
inline constexpr std::string_view kStoreSellQuantity = "10";
inline constexpr std::string_view kStorePileQuantity = "5";

// The store record's items from the bag: sorted by cell (row, then column),
// the first nine; item i at column i mod 6, row i / 6, priced
// 125000 (i + 1), its stack count for sale (1 for a count of 0), item 4
// flagged as sold.
commerce::StoreListings store_preview_listings(const std::vector<net::ItemRecord>& bag);

inline constexpr std::uint64_t kLockerPreviewGold = 12345678;
inline constexpr std::uint64_t kLockerPreviewExpiry = 1798000000;
inline constexpr std::size_t kLockerPreviewItems = 14;
inline constexpr std::uint16_t kLockerPreviewPileCount = 37;
inline constexpr std::string_view kLockerPadAmount = "250000";
inline constexpr std::string_view kLockerStoredToast = "Item stored.";

// The locker's first tab from the bag: item i (at most 14, in bag order) at
// column (5 i + 1) mod 6, row ((5 i + 1) / 6) mod 4, replacing what was
// there; every fourth counts 37. An item without an id only clears its cell.
std::vector<net::ItemRecord> locker_preview_items(const std::vector<net::ItemRecord>& bag);

// The bag's records in bag order.
std::vector<net::ItemRecord> bag_records(const game::BagList& bag);

Result<void> preview_item_mall(PreviewContext& ctx);
Result<void> preview_personal_store(PreviewContext& ctx);
Result<void> preview_locker(PreviewContext& ctx);

}  // namespace vanto::preview
