// The bag's list against a plain vector of records: every sequence of
// changes leaves the same records in the same order, a record stays where it
// is while others are taken out, and a list with room makes no heap call.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ranges>
#include <string>
#include <vector>

#include "game/bag_index.hpp"
#include "game/bag_list.hpp"
#include "support/allocator_hooks.hpp"

namespace vanto::game {
namespace {

using BagListModel = std::vector<net::ItemRecord>;

net::ItemRecord baglist_item(std::uint32_t id, std::uint16_t x = 0, std::uint16_t y = 0) {
    net::ItemRecord r = net::empty_item_record();
    r.item_id = id;
    r.serial = std::uint64_t{id} * 10;
    r.cell_x = x;
    r.cell_y = y;
    return r;
}

enum class BagListOp {
    push,       // `a` records appended
    erase_at,   // the record at position `a` (counted from the end when `from_end`)
    erase_run,  // positions [a, b)
    remove_if,  // every record whose id is a multiple of `a`, by remove_if + erase
    sort,       // by id, largest first
    insert_at,  // one record put in before position `a`
    pop,        // the last one taken out
    clear,
    assign,     // `a` copies of the first record (or a new one when empty)
    own_push,   // the record at position `a` appended again
};
struct BagListStep {
    BagListOp op;
    std::size_t a = 0;
    std::size_t b = 0;
    bool from_end = false;
};

// Runs a step on the list and on the model alike.
struct BagListRun {
    BagList list;
    BagListModel model;
    std::uint32_t next_id = 1;

    template <class L>
    static void apply(L& l, const BagListStep& s, std::uint32_t id) {
        switch (s.op) {
        case BagListOp::push:
            for (std::size_t i = 0; i < s.a; ++i) l.push_back(baglist_item(id + static_cast<std::uint32_t>(i)));
            break;
        case BagListOp::erase_at: {
            const std::size_t at = s.from_end ? l.size() - 1 - s.a : s.a;
            l.erase(l.begin() + static_cast<std::ptrdiff_t>(at));
            break;
        }
        case BagListOp::erase_run:
            l.erase(l.begin() + static_cast<std::ptrdiff_t>(s.a), l.begin() + static_cast<std::ptrdiff_t>(s.b));
            break;
        case BagListOp::remove_if:
            l.erase(std::remove_if(l.begin(), l.end(), [&](const net::ItemRecord& r) { return r.item_id % s.a == 0; }),
                    l.end());
            break;
        case BagListOp::sort:
            std::sort(l.begin(), l.end(),
                      [](const net::ItemRecord& x, const net::ItemRecord& y) { return x.item_id > y.item_id; });
            break;
        case BagListOp::insert_at: l.insert(l.begin() + static_cast<std::ptrdiff_t>(s.a), baglist_item(id)); break;
        case BagListOp::pop: l.pop_back(); break;
        case BagListOp::clear: l.clear(); break;
        case BagListOp::assign: {
            // A copy: a vector may not be assigned from a reference into itself.
            const net::ItemRecord r = l.empty() ? baglist_item(id) : l.front();
            l.assign(s.a, r);
            break;
        }
        case BagListOp::own_push: l.push_back(l[s.a]); break;
        }
    }
    void step(const BagListStep& s) {
        apply(list, s, next_id);
        apply(model, s, next_id);
        next_id += 100;
    }
};

void expect_same_records(const BagList& list, const BagListModel& model, const std::string& where) {
    ASSERT_EQ(list.size(), model.size()) << where;
    EXPECT_EQ(list.empty(), model.empty()) << where;
    for (std::size_t i = 0; i < model.size(); ++i) {
        EXPECT_EQ(list[i], model[i]) << where << ", position " << i;
        EXPECT_EQ(list.begin()[static_cast<std::ptrdiff_t>(i)], model[i]) << where << ", position " << i;
    }
    EXPECT_TRUE(std::ranges::equal(list, model)) << where;
    EXPECT_TRUE(std::equal(list.rbegin(), list.rend(), model.rbegin(), model.rend())) << where;
    if (!model.empty()) {
        EXPECT_EQ(list.front(), model.front()) << where;
        EXPECT_EQ(list.back(), model.back()) << where;
    }
}

TEST(BagList, KeepsTheVectorsOrderThroughEverySequence) {
    using enum BagListOp;
    struct Case {
        const char* name;
        std::vector<BagListStep> steps;
    };
    const std::vector<Case> cases = {
        {"erase the first, the last and one between",
         {{push, 6}, {erase_at, 0}, {erase_at, 0, 0, true}, {erase_at, 2}, {push, 2}, {erase_at, 1}}},
        {"taken out and put in one by one", {{push, 4}, {erase_at, 1}, {push, 1}, {erase_at, 0}, {push, 1},
                                             {erase_at, 3}, {push, 1}, {erase_at, 1, 0, true}, {push, 3}}},
        {"a run taken out, the whole list, an empty run",
         {{push, 8}, {erase_run, 2, 5}, {erase_run, 0, 0}, {push, 2}, {erase_run, 0, 7}, {push, 3}}},
        {"remove_if then erase", {{push, 12}, {remove_if, 3}, {push, 4}, {remove_if, 2}, {push, 1}, {remove_if, 1}}},
        {"sorted and then changed",
         {{push, 7}, {erase_at, 2}, {push, 2}, {sort}, {erase_at, 0}, {push, 1}, {sort}, {erase_at, 3}}},
        {"emptied and used again", {{push, 5}, {erase_at, 1}, {clear}, {push, 3}, {erase_at, 0}, {push, 6}, {clear},
                                    {clear}, {push, 1}}},
        {"put in before a position", {{insert_at, 0}, {push, 3}, {insert_at, 0}, {insert_at, 2}, {insert_at, 6},
                                      {erase_at, 1}, {insert_at, 1}}},
        {"the last taken out", {{push, 3}, {pop}, {push, 1}, {pop}, {pop}, {push, 2}}},
        {"filled with copies", {{assign, 3}, {push, 2}, {erase_at, 0}, {assign, 4}, {assign, 0}, {push, 1}}},
        {"its own record appended", {{push, 3}, {own_push, 0}, {erase_at, 0}, {own_push, 2}, {own_push, 3}}},
        {"past the room it started with", {{push, 20}, {erase_at, 5}, {push, 40}, {remove_if, 4}, {push, 30}}},
    };
    for (const Case& c : cases) {
        BagListRun run;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            run.step(c.steps[i]);
            const std::string where = std::string(c.name) + ", step " + std::to_string(i);
            expect_same_records(run.list, run.model, where);
            const BagList copy = run.list;
            EXPECT_TRUE(copy == run.list) << where;
        }
    }
}

TEST(BagList, ListsWithTheSameRecordsInOrderAreEqualWhateverTheirSlots) {
    BagList a{baglist_item(1), baglist_item(2), baglist_item(3)};
    BagList b{baglist_item(9), baglist_item(1), baglist_item(2)};
    b.erase(b.begin());
    EXPECT_NE(a, b);
    b.push_back(baglist_item(3));  // into the slot record 9 left
    EXPECT_EQ(a, b);
    b.back().count = 2;
    EXPECT_NE(a, b);
    b.pop_back();
    EXPECT_NE(a, b);
    EXPECT_EQ(BagList{}, BagList{});
}

TEST(BagList, AListMovedFromIsEmptyAndTakesRecordsAgain) {
    BagList from{baglist_item(1), baglist_item(2), baglist_item(3)};
    from.erase(from.begin());
    const BagList to = std::move(from);
    EXPECT_EQ(to, (BagList{baglist_item(2), baglist_item(3)}));
    EXPECT_TRUE(from.empty());  // NOLINT(bugprone-use-after-move): the state after a move is the point
    EXPECT_EQ(from.begin(), from.end());
    from.push_back(baglist_item(4));
    BagList assigned{baglist_item(9)};
    assigned = std::move(from);
    EXPECT_EQ(assigned, (BagList{baglist_item(4)}));
    EXPECT_EQ(from.size(), 0u);
}

// A record's address does not change while others are taken out, put in or
// the list is emptied and refilled, as long as it stays within its room.
TEST(BagList, ARecordStaysWhereItIsWhileOthersComeAndGo) {
    BagList list;
    list.reserve(16);
    for (std::uint32_t id = 1; id <= 10; ++id) list.push_back(baglist_item(id));
    net::ItemRecord* kept = &list[6];
    list.erase(list.begin());
    list.erase(list.begin() + 2, list.begin() + 4);
    list.push_back(baglist_item(50));
    list.insert(list.begin(), baglist_item(51));
    list.erase(std::remove_if(list.begin(), list.end(), [](const net::ItemRecord& r) { return r.item_id == 9; }),
               list.end());
    EXPECT_EQ(kept->item_id, 7u);
    const auto at = std::ranges::find_if(list, [](const net::ItemRecord& r) { return r.item_id == 7; });
    ASSERT_NE(at, list.end());
    EXPECT_EQ(&*at, kept);
    EXPECT_EQ(list.capacity(), 16u);
}

// The index over the bag's list finds what a walk of a plain vector finds,
// and a put of one of the bag's own records leaves that record as it was.
TEST(BagList, TheCellIndexOverTheListMatchesTheWalk) {
    BagList list;
    BagListModel model;
    BagCellIndex index;
    std::uint32_t seed = 777;
    const auto next = [&](std::uint32_t below) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % below;
    };
    const auto walk = [&](std::uint16_t x, std::uint16_t y) {
        return std::ranges::find_if(model, [&](const net::ItemRecord& r) { return r.cell_x == x && r.cell_y == y; });
    };
    for (std::uint32_t i = 0; i < 3000; ++i) {
        const auto x = static_cast<std::uint16_t>(next(6)), y = static_cast<std::uint16_t>(next(6));
        const std::uint32_t what = next(5);
        if (what == 0 && !list.empty()) {
            // One of the bag's own records put at the cell.
            const std::size_t from = next(static_cast<std::uint32_t>(list.size()));
            net::ItemRecord r = model[from];
            index.replace(list, list[from], x, y);
            if (auto it = walk(x, y); it != model.end()) model.erase(it);
            r.cell_x = x;
            r.cell_y = y;
            model.push_back(r);
        } else if (what <= 2) {
            index.replace(list, baglist_item(i + 1), x, y);
            if (auto it = walk(x, y); it != model.end()) model.erase(it);
            model.push_back(baglist_item(i + 1, x, y));
        } else if (what == 3) {
            index.remove(list, x, y);
            if (auto it = walk(x, y); it != model.end()) model.erase(it);
        } else {
            // Taken out behind the index's back.
            if (!list.empty()) {
                const std::size_t at = next(static_cast<std::uint32_t>(list.size()));
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
                model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
            }
        }
        ASSERT_TRUE(std::ranges::equal(list, model)) << "step " << i;
        const net::ItemRecord* found = index.find(list, x, y);
        const auto walked = walk(x, y);
        ASSERT_EQ(found != nullptr, walked != model.end()) << "step " << i;
        if (found) EXPECT_EQ(*found, *walked) << "step " << i;
    }
}

// Heap calls on this thread, counted through the sanitizer's hooks.
thread_local bool t_baglist_counting = false;
thread_local std::size_t t_baglist_calls = 0;
void baglist_on_malloc(const volatile void*, std::size_t) {
    if (t_baglist_counting) ++t_baglist_calls;
}
void baglist_on_free(const volatile void*) {}

TEST(BagList, ListWithRoomMakesNoHeapCall) {
    static const bool hooked = test::install_allocator_hooks(baglist_on_malloc, baglist_on_free);
    if (!hooked) GTEST_SKIP() << "heap calls are counted in the sanitizer build only";
    constexpr std::size_t kBagListRoom = 300;
    BagList list;
    list.reserve(kBagListRoom);
    BagCellIndex index;
    t_baglist_calls = 0;
    t_baglist_counting = true;
    for (std::uint32_t id = 0; id < kBagListRoom; ++id)
        list.push_back(baglist_item(id, static_cast<std::uint16_t>(id % 6), static_cast<std::uint16_t>(id / 6)));
    for (std::uint32_t n = 0; n < 2000; ++n) {
        const std::uint32_t k = (n * 7) % kBagListRoom;
        const auto x = static_cast<std::uint16_t>(k % 6), y = static_cast<std::uint16_t>(k / 6);
        if (n % 3 == 2) {
            if (net::ItemRecord* r = index.find(list, x, y)) r->count = static_cast<std::uint16_t>(n % 99 + 1);
        } else {
            index.replace(list, baglist_item(n), x, y);
        }
    }
    list.erase(std::remove_if(list.begin(), list.end(), [](const net::ItemRecord& r) { return r.item_id % 2 == 0; }),
               list.end());
    std::sort(list.begin(), list.end(),
              [](const net::ItemRecord& a, const net::ItemRecord& b) { return a.item_id < b.item_id; });
    list.clear();
    for (std::uint32_t id = 0; id < kBagListRoom; ++id) list.emplace_back(baglist_item(id));
    t_baglist_counting = false;
    EXPECT_EQ(t_baglist_calls, 0u);
    EXPECT_EQ(list.size(), kBagListRoom);
    // The count sees a growth past the room.
    t_baglist_counting = true;
    list.push_back(baglist_item(9999));
    t_baglist_counting = false;
    EXPECT_GT(t_baglist_calls, 0u);
}

}  // namespace
}  // namespace vanto::game
