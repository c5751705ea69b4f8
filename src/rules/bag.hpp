#pragma once
// The size of the own bag: how many cells the rows the character has bought
// give it. Every reader of the bag's room (a reward that fills it, a pet that
// picks up, the free-cell search) asks here.
#include <algorithm>
#include <cstdint>

namespace vanto::rules {

// Six cells a row, four rows before any bought expansion, at most 50 rows.
inline constexpr std::uint32_t kBagColumns = 6;
inline constexpr std::uint32_t kBagBaseRows = 4;
inline constexpr std::uint32_t kBagMaxRows = 50;

// The rows of a bag with `expansion` bought rows.
constexpr std::uint32_t bag_rows(std::uint16_t expansion) {
    return std::min(std::uint32_t{expansion} + kBagBaseRows, kBagMaxRows);
}
// Its cells.
constexpr std::uint32_t bag_capacity(std::uint16_t expansion) { return bag_rows(expansion) * kBagColumns; }

}  // namespace vanto::rules
