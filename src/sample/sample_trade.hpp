#pragma once
// The sample client's pieces for the trade and the duel challenge: items
// whose trade rules differ (a 2 x 2 chest, a badge of type 77 without the
// trade bit, a bound item of type 45, a pet card), the duel modal's texts
// (its question to the challenged left out, so the built-in one shows) and
// the modal's frame controls.
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "rules/items.hpp"
#include "sample/sample_touch.hpp"

namespace vanto::sample {

inline constexpr std::uint32_t kSampleTradeChest = 0x00000033;    // 51/0: 2 x 2, tradeable
inline constexpr std::uint32_t kSampleTradeBadge = 0x00010033;    // 51/1: type 77, trade bit clear
inline constexpr std::uint32_t kSampleTradeBound = 0x00020033;    // 51/2: type 45
inline constexpr std::uint32_t kSampleTradePetCard = 0x00030033;  // 51/3: type 35

void add_sample_trade_items(std::vector<rules::ItemData>& items);
std::vector<std::pair<std::string_view, std::vector<std::string_view>>> trade_in_texts();
std::vector<TouchControl> duel_modal_controls();

}  // namespace vanto::sample
