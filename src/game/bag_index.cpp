#include "game/bag_index.hpp"

#include <algorithm>
#include <limits>

namespace vanto::game {

namespace {
constexpr std::size_t kLargestHint = std::numeric_limits<std::uint16_t>::max();
}  // namespace

void BagCellIndex::hint(std::uint16_t x, std::uint16_t y, std::size_t at) {
    if (x >= kColumns || y >= kRows) return;
    // A position the table cannot hold is left to the walk.
    hints_[std::size_t{y} * kColumns + x] = at < kLargestHint ? static_cast<std::uint16_t>(at + 1) : 0;
}

void BagCellIndex::closed_gap(std::size_t taken) {
    if (taken + 1 >= kLargestHint) return;
    const auto past = static_cast<std::uint16_t>(taken + 1);
    // Branch-free so the compiler can do the whole table a vector at a time.
    for (std::uint16_t& h : hints_) h = static_cast<std::uint16_t>(h - (h > past ? 1 : 0));
}

std::size_t BagCellIndex::position(const Bag& bag, std::uint16_t x, std::uint16_t y) {
    if (x < kColumns && y < kRows) {
        const std::size_t h = hints_[std::size_t{y} * kColumns + x];
        if (h != 0 && h <= bag.size() && bag[h - 1].cell_x == x && bag[h - 1].cell_y == y) return h - 1;
    }
    // Both halves of the cell in one test: with a column matching one record
    // in six, testing them one after the other mispredicts all along the walk.
    const auto it = std::find_if(bag.begin(), bag.end(),
                                 [&](const net::ItemRecord& r) { return ((r.cell_x ^ x) | (r.cell_y ^ y)) == 0; });
    const auto at = static_cast<std::size_t>(it - bag.begin());
    // A cell found empty stays unknown: a record may be put there behind our back.
    hint(x, y, it == bag.end() ? kLargestHint : at);
    return at;
}

net::ItemRecord* BagCellIndex::find(Bag& bag, std::uint16_t x, std::uint16_t y) {
    const std::size_t at = position(bag, x, y);
    return at < bag.size() ? &bag[at] : nullptr;
}

bool BagCellIndex::remove(Bag& bag, std::uint16_t x, std::uint16_t y) {
    const std::size_t at = position(bag, x, y);
    if (at == bag.size()) return false;
    bag.erase(bag.begin() + static_cast<std::ptrdiff_t>(at));
    closed_gap(at);
    hint(x, y, kLargestHint);
    return true;
}

void BagCellIndex::replace(Bag& bag, const net::ItemRecord& record, std::uint16_t x, std::uint16_t y) {
    // `record` may be one of the bag's own: the list's erase moves no record,
    // and the slot it frees is the one the new record is copied into.
    const std::size_t at = position(bag, x, y);
    if (at != bag.size()) {
        bag.erase(bag.begin() + static_cast<std::ptrdiff_t>(at));
        closed_gap(at);
    }
    net::ItemRecord& added = bag.emplace_back(record);
    added.cell_x = x;
    added.cell_y = y;
    hint(x, y, bag.size() - 1);
}

}  // namespace vanto::game
