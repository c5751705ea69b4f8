#include <gtest/gtest.h>

#include <cstdint>

#include "rules/bag.hpp"

namespace vanto::rules {
namespace {

TEST(Bag, RowsGrowWithTheExpansionUpToTheLimit) {
    struct Case {
        std::uint16_t expansion;
        std::uint32_t rows;
    };
    for (const Case c : {Case{0, 4}, {1, 5}, {45, 49}, {46, 50}, {47, 50}, {0xFFFF, 50}}) {
        EXPECT_EQ(bag_rows(c.expansion), c.rows) << c.expansion;
        EXPECT_EQ(bag_capacity(c.expansion), c.rows * kBagColumns) << c.expansion;
    }
}

}  // namespace
}  // namespace vanto::rules
