// The bag's cell index against a plain walk of the list: every lookup and
// change gives the same record and leaves the same list in the same order,
// also when other code changed the list behind the index's back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "game/bag_index.hpp"

namespace vanto::game {
namespace {

// The walk's plain list; the index works on the bag's own list.
using Bag = std::vector<net::ItemRecord>;

// What the server's answers did before the index: walk for the first record.
Bag::iterator bagindex_walk(Bag& bag, std::uint16_t x, std::uint16_t y) {
    return std::find_if(bag.begin(), bag.end(), [&](const net::ItemRecord& r) { return r.cell_x == x && r.cell_y == y; });
}
void bagindex_walk_remove(Bag& bag, std::uint16_t x, std::uint16_t y) {
    if (auto it = bagindex_walk(bag, x, y); it != bag.end()) bag.erase(it);
}
void bagindex_walk_replace(Bag& bag, net::ItemRecord r, std::uint16_t x, std::uint16_t y) {
    bagindex_walk_remove(bag, x, y);
    r.cell_x = x;
    r.cell_y = y;
    bag.push_back(r);
}

net::ItemRecord bagindex_item(std::uint32_t id, std::uint16_t x = 0, std::uint16_t y = 0) {
    net::ItemRecord r = net::empty_item_record();
    r.item_id = id;
    r.serial = id * 10;
    r.cell_x = x;
    r.cell_y = y;
    return r;
}

enum class BagOp {
    put,     // the server's put: the record at the cell replaced
    move,    // from (x, y) to (x2, y2)
    count,   // the record at the cell gets `value` as its count
    remove,  // the record at the cell taken out
    // Done to the list directly, the index not told:
    erase_at,  // the record at position `value` erased
    recell,    // the record at position `value` moved to (x, y)
    swap,      // the records at positions `value` and `other` exchange cells
    push,      // a record pushed at (x, y)
    reverse,   // the whole list reversed
    clear,     // the list emptied
};
struct BagStep {
    BagOp op;
    std::uint16_t x = 0, y = 0, x2 = 0, y2 = 0;
    std::uint32_t value = 0;
    std::uint32_t other = 0;
};

// Runs the steps on two lists, one through the index and one by walking, and
// compares them after each step; a lookup of every cell touched must agree.
struct BagIndexRun {
    BagList indexed;
    Bag walked;
    BagCellIndex index;
    std::uint32_t next_id = 1;

    // The same change done to both lists.
    template <class Change>
    void both(Change change) {
        change(indexed);
        change(walked);
    }
    bool same() const { return std::ranges::equal(indexed, walked); }

    void step(const BagStep& s) {
        switch (s.op) {
        case BagOp::put: {
            const net::ItemRecord r = bagindex_item(next_id++);
            index.replace(indexed, r, s.x, s.y);
            bagindex_walk_replace(walked, r, s.x, s.y);
            break;
        }
        case BagOp::move: {
            const net::ItemRecord r = bagindex_item(next_id++);
            index.remove(indexed, s.x, s.y);
            index.replace(indexed, r, s.x2, s.y2);
            bagindex_walk_remove(walked, s.x, s.y);
            bagindex_walk_replace(walked, r, s.x2, s.y2);
            break;
        }
        case BagOp::count:
            if (net::ItemRecord* r = index.find(indexed, s.x, s.y)) r->count = static_cast<std::uint16_t>(s.value);
            if (auto it = bagindex_walk(walked, s.x, s.y); it != walked.end())
                it->count = static_cast<std::uint16_t>(s.value);
            break;
        case BagOp::remove:
            EXPECT_EQ(index.remove(indexed, s.x, s.y), bagindex_walk(walked, s.x, s.y) != walked.end());
            bagindex_walk_remove(walked, s.x, s.y);
            break;
        case BagOp::erase_at:
            both([&](auto& b) {
                if (s.value < b.size()) b.erase(b.begin() + s.value);
            });
            break;
        case BagOp::recell:
            both([&](auto& b) {
                if (s.value < b.size()) b[s.value].cell_x = s.x, b[s.value].cell_y = s.y;
            });
            break;
        case BagOp::swap:
            both([&](auto& b) {
                if (s.value >= b.size() || s.other >= b.size()) return;
                net::ItemRecord& a = b[s.value];
                net::ItemRecord& c = b[s.other];
                std::swap(a.cell_x, c.cell_x);
                std::swap(a.cell_y, c.cell_y);
            });
            break;
        case BagOp::push:
            both([&](auto& b) { b.push_back(bagindex_item(next_id, s.x, s.y)); });
            ++next_id;
            break;
        case BagOp::reverse:
            both([&](auto& b) { std::reverse(b.begin(), b.end()); });
            break;
        case BagOp::clear:
            both([&](auto& b) { b.clear(); });
            break;
        }
    }
    // The record each lookup gives, as a position in the list (size: none).
    void expect_same(std::uint16_t x, std::uint16_t y, const std::string& where) {
        const net::ItemRecord* found = index.find(indexed, x, y);
        const auto walked_at = static_cast<std::size_t>(bagindex_walk(walked, x, y) - walked.begin());
        const auto found_at = static_cast<std::size_t>(
            std::ranges::find_if(indexed, [&](const net::ItemRecord& r) { return &r == found; }) - indexed.begin());
        EXPECT_EQ(found_at, walked_at) << where << " cell " << x << "," << y;
    }
};

TEST(BagCellIndex, AgreesWithTheWalkThroughEverySequence) {
    using enum BagOp;
    struct Case {
        const char* name;
        std::vector<BagStep> steps;
    };
    const std::vector<Case> cases = {
        {"puts on free and taken cells", {{put, 0, 0}, {put, 1, 0}, {put, 2, 3}, {put, 0, 0}, {put, 1, 0}}},
        {"a move onto a taken cell removes both",
         {{put, 0, 0}, {put, 1, 0}, {put, 2, 0}, {move, 0, 0, 2, 0}, {count, 2, 0, 0, 0, 7}}},
        {"a move onto its own cell", {{put, 3, 3}, {put, 4, 4}, {move, 3, 3, 3, 3}, {move, 4, 4, 4, 4}}},
        {"a move from an empty cell", {{put, 1, 1}, {move, 5, 5, 1, 1}, {move, 0, 9, 0, 8}}},
        {"counts and removes of empty cells", {{count, 1, 1, 0, 0, 4}, {remove, 1, 1}, {put, 1, 1}, {remove, 1, 1},
                                               {count, 1, 1, 0, 0, 9}, {remove, 1, 1}}},
        {"the last row and column", {{put, 5, 49}, {put, 0, 49}, {move, 5, 49, 0, 49}, {count, 0, 49, 0, 0, 3}}},
        {"cells beyond the table are walked", {{put, 6, 0}, {put, 0, 50}, {put, 6, 0}, {count, 0, 50, 0, 0, 2},
                                               {move, 6, 0, 7, 70}, {remove, 0, 50}}},
        {"a record erased behind its back",
         {{put, 0, 0}, {put, 1, 0}, {put, 2, 0}, {put, 3, 0}, {erase_at, 0, 0, 0, 0, 1}, {count, 3, 0, 0, 0, 5},
          {put, 2, 0}, {remove, 0, 0}}},
        {"a record moved to a free cell behind its back",
         {{put, 0, 0}, {put, 1, 0}, {recell, 4, 4, 0, 0, 0}, {count, 4, 4, 0, 0, 6}, {put, 0, 0}, {remove, 4, 4}}},
        {"two records swapped behind its back",
         {{put, 0, 0}, {put, 1, 0}, {put, 2, 0}, {swap, 0, 0, 0, 0, 0, 2}, {count, 0, 0, 0, 0, 4},
          {move, 0, 0, 3, 3}, {put, 2, 0}}},
        {"a record pushed behind its back", {{put, 0, 0}, {push, 2, 2}, {count, 2, 2, 0, 0, 8}, {move, 2, 2, 3, 3}}},
        {"the list reversed", {{put, 0, 0}, {put, 1, 0}, {put, 2, 0}, {reverse}, {put, 1, 0}, {remove, 2, 0}}},
        {"the list emptied and filled again",
         {{put, 0, 0}, {put, 1, 0}, {clear}, {push, 1, 0}, {push, 0, 0}, {count, 0, 0, 0, 0, 2}, {remove, 1, 0}}},
        {"an erase that leaves a hint past the end", {{put, 0, 0}, {put, 1, 0}, {erase_at, 0, 0, 0, 0, 1},
                                                       {erase_at, 0, 0, 0, 0, 0}, {count, 1, 0, 0, 0, 3}}},
    };
    for (const Case& c : cases) {
        BagIndexRun run;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            run.step(c.steps[i]);
            const std::string where = std::string(c.name) + ", step " + std::to_string(i);
            ASSERT_TRUE(run.same()) << where;
            for (const BagStep& s : c.steps) {
                run.expect_same(s.x, s.y, where);
                run.expect_same(s.x2, s.y2, where);
            }
        }
    }
}

// A long run of the server's answers mixed with direct changes that keep one
// record a cell, as every writer of the bag does, over a small grid so cells
// are often taken.
TEST(BagCellIndex, AgreesWithTheWalkOverALongMixedRun) {
    BagIndexRun run;
    std::uint32_t seed = 12345;
    const auto next = [&](std::uint32_t below) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % below;
    };
    const auto cell = [&] { return std::pair{static_cast<std::uint16_t>(next(6)), static_cast<std::uint16_t>(next(8))}; };
    for (int i = 0; i < 4000; ++i) {
        const auto [x, y] = cell();
        const auto [x2, y2] = cell();
        BagStep s{BagOp::put, x, y, x2, y2, next(99)};
        switch (next(20)) {
        case 0: s.op = BagOp::erase_at; s.value = next(static_cast<std::uint32_t>(run.walked.size()) + 1); break;
        case 1:
            // A direct move only onto a free cell: the list never holds two records at one cell.
            if (bagindex_walk(run.walked, x, y) == run.walked.end() && !run.walked.empty()) {
                s.op = BagOp::recell;
                s.value = next(static_cast<std::uint32_t>(run.walked.size()));
            }
            break;
        case 2:
            if (bagindex_walk(run.walked, x, y) == run.walked.end()) s.op = BagOp::push;
            break;
        case 3: s.op = BagOp::reverse; break;
        case 13:
            if (!run.walked.empty()) {
                s.op = BagOp::swap;
                s.value = next(static_cast<std::uint32_t>(run.walked.size()));
                s.other = next(static_cast<std::uint32_t>(run.walked.size()));
            }
            break;
        case 4:
        case 5:
        case 6: s.op = BagOp::move; break;
        case 7:
        case 8:
        case 9:
        case 10: s.op = BagOp::count; break;
        case 11:
        case 12: s.op = BagOp::remove; break;
        default: break;
        }
        run.step(s);
        ASSERT_TRUE(run.same()) << "step " << i;
        run.expect_same(x, y, "step " + std::to_string(i));
        run.expect_same(x2, y2, "step " + std::to_string(i));
    }
}

// A record of the bag itself may be put at another cell: the move that
// closes the gap must not change it before it is written.
TEST(BagCellIndex, APutOfTheBagsOwnRecordCopiesItFirst) {
    BagList bag;
    BagCellIndex index;
    for (std::uint32_t id = 1; id <= 4; ++id) index.replace(bag, bagindex_item(id), static_cast<std::uint16_t>(id), 0);
    index.replace(bag, bag[2], 1, 0);  // item 3 put over item 1's cell
    ASSERT_EQ(bag.size(), 4u);
    EXPECT_EQ(bag.back().item_id, 3u);
    EXPECT_EQ(bag.back().serial, 30u);
    EXPECT_EQ(bag.back().cell_x, 1);
    EXPECT_EQ(bag[1].item_id, 3u);  // the original still at its own cell
    EXPECT_EQ(bag[1].cell_x, 3);
}

}  // namespace
}  // namespace vanto::game
