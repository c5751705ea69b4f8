#pragma once
// Where each bag cell's record sits in the bag's list, so the server's bag
// answers reach a cell without walking the list. The list's order is what its
// readers rely on ("the next one in the bag"), so the index never reorders it:
// a record taken out closes its gap and a new one goes at the end. A hint is a
// position in that order (the list keeps the records themselves in place).
//
// Other code still changes the list directly, so a position is only a hint: a
// lookup checks that the record there really is at the cell, and when it is
// not (or the cell has no hint) it walks the list and mends the hint. A cell
// with no record is never trusted, since a record may be put there behind the
// index's back: finding it empty takes the walk. So as long as a cell holds
// one record at most, as every writer keeps the bag, nothing done to the list
// directly makes the index give another record than the walk would.
// The hints are a fixed table over the largest bag, so keeping them never
// touches the heap; a cell beyond it is always found by the walk.
#include <array>
#include <cstddef>
#include <cstdint>

#include "game/bag_list.hpp"
#include "net/item_record.hpp"

namespace vanto::game {

class BagCellIndex {
public:
    using Bag = BagList;
    static constexpr std::uint16_t kColumns = 6;
    static constexpr std::uint16_t kRows = 50;  // the largest bag

    // The first record at the cell, or null.
    net::ItemRecord* find(Bag& bag, std::uint16_t x, std::uint16_t y);
    // Takes out the first record at the cell; false when there is none.
    bool remove(Bag& bag, std::uint16_t x, std::uint16_t y);
    // Takes out the first record at the cell, if any, and appends `record`
    // there (its cell set to x, y): the bag's order is as if the old record
    // were erased and the new one pushed. `record` may be one of the bag's own.
    void replace(Bag& bag, const net::ItemRecord& record, std::uint16_t x, std::uint16_t y);

private:
    static constexpr std::size_t kCells = std::size_t{kColumns} * kRows;
    // The position of the first record at the cell, bag.size() when none.
    std::size_t position(const Bag& bag, std::uint16_t x, std::uint16_t y);
    // Every hint past `taken` moves down one, as the records did.
    void closed_gap(std::size_t taken);
    void hint(std::uint16_t x, std::uint16_t y, std::size_t at);

    // Position + 1 of each cell's record; 0: not known (looked for by walking).
    std::array<std::uint16_t, kCells> hints_{};
};

}  // namespace vanto::game
