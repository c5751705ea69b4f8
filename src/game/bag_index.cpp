#include "game/bag_index.hpp"

#include <algorithm>
#include <limits>
#include <optional>
#include <type_traits>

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

template <class List>
std::size_t BagCellIndex::position(const List& bag, std::uint16_t x, std::uint16_t y) {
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

template <class List>
net::ItemRecord* BagCellIndex::find_in(List& bag, std::uint16_t x, std::uint16_t y) {
    const std::size_t at = position(bag, x, y);
    return at < bag.size() ? &bag[at] : nullptr;
}

template <class List>
bool BagCellIndex::remove_in(List& bag, std::uint16_t x, std::uint16_t y) {
    const std::size_t at = position(bag, x, y);
    if (at == bag.size()) return false;
    bag.erase(bag.begin() + static_cast<std::ptrdiff_t>(at));
    closed_gap(at);
    hint(x, y, kLargestHint);
    return true;
}

template <class List>
void BagCellIndex::replace_in(List& bag, const net::ItemRecord& record, std::uint16_t x, std::uint16_t y) {
    // A vector's erase moves the records after the gap, so one of its own
    // records is copied first; the bag list moves none, and the slot it frees
    // is the one the new record takes.
    std::optional<net::ItemRecord> copy;
    if constexpr (std::is_same_v<List, Records>) copy = record;
    const net::ItemRecord& put = copy ? *copy : record;
    const std::size_t at = position(bag, x, y);
    if (at != bag.size()) {
        bag.erase(bag.begin() + static_cast<std::ptrdiff_t>(at));
        closed_gap(at);
    }
    net::ItemRecord& added = bag.emplace_back(put);
    added.cell_x = x;
    added.cell_y = y;
    hint(x, y, bag.size() - 1);
}

template net::ItemRecord* BagCellIndex::find_in(Bag&, std::uint16_t, std::uint16_t);
template net::ItemRecord* BagCellIndex::find_in(Records&, std::uint16_t, std::uint16_t);
template bool BagCellIndex::remove_in(Bag&, std::uint16_t, std::uint16_t);
template bool BagCellIndex::remove_in(Records&, std::uint16_t, std::uint16_t);
template void BagCellIndex::replace_in(Bag&, const net::ItemRecord&, std::uint16_t, std::uint16_t);
template void BagCellIndex::replace_in(Records&, const net::ItemRecord&, std::uint16_t, std::uint16_t);

}  // namespace vanto::game
