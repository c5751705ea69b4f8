#pragma once
// VANTO_BATTLEPASS_PREVIEW: a whole 15-day season handed to the battle
// pass as the server's record would be, with the window open on day 3 of 15
// (days 1 and 2 claimed) and its third card selected. "details" also opens
// the details panel on that card, "long" shows the same card with the panel
// closed; both put the longest-named item in the third slot. Offline only:
// live, the server's own record stands.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "net/progress_wire.hpp"
#include "platform/error.hpp"
#include "rules/items.hpp"

namespace vanto::preview {

struct PreviewContext;

inline constexpr std::string_view kBattlePassVariable = "VANTO_BATTLEPASS_PREVIEW";
inline constexpr std::string_view kBattlePassPreviewTitle = "VASTRELON BATTLE PASS";
inline constexpr std::string_view kBattlePassPreviewStatus =
    "Claim unlocked rewards to your Item Bank. Day 1 is available immediately.";
// The season: its server time, start and end (15 days after the start), in Unix seconds.
inline constexpr std::int64_t kBattlePassPreviewNow = 1800000000;
inline constexpr std::int64_t kBattlePassPreviewStart = 1799827200;
inline constexpr std::int64_t kBattlePassPreviewEnd = 1801123200;
// Slot k takes the usable item at sorted position 20 + 7 k.
inline constexpr std::size_t kBattlePassFirstRewardAt = 20;
inline constexpr std::size_t kBattlePassRewardStride = 7;
// One of each half: the low half is the quantity the card shows.
inline constexpr std::uint32_t kBattlePassPreviewQuantity = 0x00010001;
inline constexpr std::uint64_t kBattlePassPreviewCard = 2;
// The details' item: the longest name of this many bytes, with an icon.
inline constexpr std::size_t kLongNameMin = 36, kLongNameMax = 84;

// The rewards of the season from the item table: the items with a name and
// an icon, by id, slot k the one at position 20 + 7 k where it exists.
std::array<net::BattlePassReward, net::kBattlePassDays> battle_pass_preview_rewards(const rules::ItemTable& items);
// The item with the longest name of 36 to 84 bytes and an icon; on equal
// lengths the later one in the table.
std::optional<std::uint32_t> longest_named_item(const rules::ItemTable& items);
// The whole record: rewards, claimed days 1 and 2, three days unlocked, an
// active pass shown at once; with `value` "long" or "details" the third
// slot's item is the longest-named one.
net::BattlePassRecord battle_pass_preview_record(const rules::ItemTable& items, std::string_view value);

Result<void> preview_battle_pass(PreviewContext& ctx);

}  // namespace vanto::preview
