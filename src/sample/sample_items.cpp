#include "sample/sample_items.hpp"

#include <fmt/format.h>

namespace vanto::sample {

rules::ItemData& add_sample_item(std::vector<rules::ItemData>& items, std::uint32_t id, std::uint32_t type,
                                 std::uint16_t icon_col, std::uint16_t icon_row) {
    rules::ItemData& d = items.emplace_back();
    d.id = id;
    d.item_type = type;
    d.name_key = fmt::format("IN_{:03}_{:03}", id & 0xFFFF, id >> 16);
    d.description_key = fmt::format("ID_{:03}_{:03}", id & 0xFFFF, id >> 16);
    d.icon_sheet = "item_icon_sample.png";
    d.icon_col = icon_col;
    d.icon_row = icon_row;
    d.class_mask = 0xFFFFFFFFu;
    d.school_mask = 0xFFFFFFFFu;
    d.alignment = 2;
    d.max_stack = 1;
    return d;
}

}  // namespace vanto::sample
