#include "rules/id_table.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vanto::rules::id_table_test {
namespace {

TEST(IdTable, FileOrderAndReplaceInPlace) {
    IdTable<std::string> t;
    EXPECT_EQ(t.find(0), nullptr);
    EXPECT_EQ(t.find(0xFFFFFFFF), nullptr);
    t.insert(0x00020001, "a");
    t.insert(7, "b");
    t.insert(0x00020001, "c");
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t.records(), (std::vector<std::string>{"c", "b"}));
    EXPECT_EQ(t.ids(), (std::vector<std::uint32_t>{0x00020001, 7}));
    ASSERT_NE(t.find(7), nullptr);
    EXPECT_EQ(*t.find(7), "b");
    EXPECT_FALSE(t.contains(8));
}

}  // namespace
}  // namespace vanto::rules::id_table_test
