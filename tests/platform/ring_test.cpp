#include "platform/ring.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ranges>
#include <string>
#include <vector>

namespace vanto::platform {
namespace {

template <class R>
std::vector<std::string> items(const R& ring) {
    std::vector<std::string> out;
    for (const auto& v : ring) out.push_back(v);
    return out;
}

TEST(Ring, AFullRingDropsItsOldestAndKeepsTheOrderAcrossTheWrap) {
    Ring<std::string, 3> r;
    EXPECT_TRUE(r.empty());
    for (const char* s : {"a", "b", "c", "d", "e"}) r.push_back(s);
    EXPECT_EQ(r.size(), 3u);
    EXPECT_EQ(items(r), (std::vector<std::string>{"c", "d", "e"}));
    EXPECT_EQ(r.front(), "c");
    EXPECT_EQ(r.back(), "e");
    EXPECT_EQ(r[1], "d");
    EXPECT_TRUE(std::ranges::any_of(r, [](const std::string& s) { return s == "d"; }));
    EXPECT_EQ(std::ranges::distance(r), 3);
}

TEST(Ring, PopsAndPushesInterleavedBeforeTheRingFills) {
    Ring<int, 4> r;
    r.push_back(1);
    r.push_back(2);
    r.push_back(3);
    r.pop_front();
    r.pop_front();
    r.push_back(4);
    r.push_back(5);
    r.push_back(6);
    r.push_back(7);  // full: drops 3
    std::vector<int> got(r.begin(), r.end());
    EXPECT_EQ(got, (std::vector<int>{4, 5, 6, 7}));
    r.pop_front();
    r.pop_front();
    r.pop_front();
    r.pop_front();
    r.pop_front();  // empty: nothing
    EXPECT_TRUE(r.empty());
    r.push_back(8);
    EXPECT_EQ(r.front(), 8);
    EXPECT_EQ(r.back(), 8);
}

TEST(Ring, ClearEndsTheItemsAndADroppedItemEndsWhenItsPlaceIsReused) {
    auto held = std::make_shared<int>(1);
    Ring<std::shared_ptr<int>, 2> r;
    r.push_back(held);
    r.push_back(held);
    EXPECT_EQ(held.use_count(), 3);
    r.push_back(std::make_shared<int>(2));  // the oldest copy is overwritten
    EXPECT_EQ(held.use_count(), 2);
    r.clear();
    EXPECT_EQ(held.use_count(), 1);
    EXPECT_TRUE(r.empty());
    r.push_back(held);
    EXPECT_EQ(r.size(), 1u);
    EXPECT_EQ(*r.front(), 1);
}

TEST(Ring, AMovedInItemKeepsItsStorage) {
    Ring<std::string, 2> r;
    std::string text(100, 'x');
    const char* storage = text.data();
    r.push_back(std::move(text));
    EXPECT_EQ(r.back().data(), storage);
}

// An item's number (dropped() + index) stays its own across appends, pops
// and a clear, so a holder can find it again or tell that it is gone.
TEST(Ring, DroppedCountsEveryItemThatLeftTheFront) {
    Ring<int, 3> r;
    EXPECT_EQ(r.dropped(), 0u);
    for (int i = 0; i < 5; ++i) r.push_back(i);  // 0 and 1 pushed out
    EXPECT_EQ(r.dropped(), 2u);
    EXPECT_EQ(r[4 - r.dropped()], 4);  // the fifth appended
    r.pop_front();
    EXPECT_EQ(r.dropped(), 3u);
    EXPECT_EQ(r[3 - r.dropped()], 3);
    r.pop_front();
    r.pop_front();
    r.pop_front();  // nothing left: nothing more drops
    EXPECT_EQ(r.dropped(), 5u);
    r.push_back(7);
    r.clear();
    EXPECT_EQ(r.dropped(), 6u);
}

}  // namespace
}  // namespace vanto::platform
