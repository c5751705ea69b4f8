#include "platform/stable_sort.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <utility>
#include <vector>

namespace vanto::platform {
namespace {

struct Keyed {
    int key;
    int order;  // where it started: equal keys must keep this order
};

// The stable order, found without a stable sort: by key, then by where it started.
std::vector<Keyed> stable_reference(std::vector<Keyed> v) {
    std::sort(v.begin(), v.end(), [](const Keyed& a, const Keyed& b) {
        return a.key != b.key ? a.key < b.key : a.order < b.order;
    });
    return v;
}

TEST(StableSort, KeepsTheOrderOfEqualElementsAtEverySize) {
    std::mt19937 random(7);
    struct Case {
        int size;
        int distinct_keys;  // 1: all equal
        bool descending;
    };
    const Case cases[] = {{0, 4, false},  {1, 4, false},   {2, 1, false},   {15, 3, false},  {16, 3, true},
                          {17, 3, false}, {33, 1, false},  {64, 64, true},  {100, 5, false}, {1000, 7, false},
                          {1000, 1000, true}, {4099, 13, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " elements, " << c.distinct_keys << " keys");
        std::vector<Keyed> v;
        for (int i = 0; i < c.size; ++i) {
            const int key = c.descending ? (c.size - i) % c.distinct_keys
                                         : static_cast<int>(random() % static_cast<unsigned>(c.distinct_keys));
            v.push_back({key, i});
        }
        const std::vector<Keyed> want = stable_reference(v);
        stable_sort(v.begin(), v.end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
        ASSERT_EQ(v.size(), want.size());
        for (std::size_t i = 0; i < v.size(); ++i) {
            EXPECT_EQ(v[i].key, want[i].key) << "at " << i;
            EXPECT_EQ(v[i].order, want[i].order) << "at " << i;
        }
    }
}

TEST(StableSort, SortsMoveOnlyElementsAndRanges) {
    std::vector<std::unique_ptr<int>> v;
    for (int i = 0; i < 50; ++i) v.push_back(std::make_unique<int>((i * 37) % 11));
    stable_sort(v, [](const auto& a, const auto& b) { return *a < *b; });
    for (std::size_t i = 1; i < v.size(); ++i) {
        ASSERT_NE(v[i], nullptr);
        EXPECT_LE(*v[i - 1], *v[i]);
    }
    int plain[] = {5, 3, 9, 1, 3};
    stable_sort(plain);
    EXPECT_EQ(std::vector<int>(std::begin(plain), std::end(plain)), (std::vector<int>{1, 3, 3, 5, 9}));
}

}  // namespace
}  // namespace vanto::platform
