#pragma once
// Bag items for the trade windows' tests (personal store, locker).
#include <cstdint>

#include "net/item_record.hpp"

namespace vanto::test::store {

// An item record of `count` pieces on bag cell (x, y).
inline net::ItemRecord bag_record(std::uint32_t id, std::uint16_t count, std::uint16_t x, std::uint16_t y) {
    net::ItemRecord r = net::empty_item_record();
    r.item_id = id;
    r.count = count;
    r.cell_x = x;
    r.cell_y = y;
    return r;
}

}  // namespace vanto::test::store
