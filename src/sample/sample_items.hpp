#pragma once
// The sample's plain usable items: one builder for the record every such item
// starts from, so the feature samples differ only in what makes them theirs.
#include <cstdint>
#include <vector>

#include "rules/items.hpp"

namespace vanto::sample {

// Appends an item any class, school and alignment may use, one to a cell,
// named by its id ("IN_main_sub" and "ID_main_sub") with its icon on the
// sample's item sheet.
rules::ItemData& add_sample_item(std::vector<rules::ItemData>& items, std::uint32_t id, std::uint32_t type,
                                 std::uint16_t icon_col, std::uint16_t icon_row);

}  // namespace vanto::sample
