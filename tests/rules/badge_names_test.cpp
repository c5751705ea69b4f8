// badge.ini: one "BADGE = <id>, <name>" line per badge.
#include <gtest/gtest.h>

#include "rules/logic.hpp"

namespace vanto::rules {
namespace {

TEST(BadgeNames, ReadTheLinesThatRead) {
    const BadgeNameTable names = parse_badge_names(
        "; the badges\r\nBADGE = 1, Trailblazer\r\n  BADGE=7 ,  Moonlit Wanderer  \r\n"
        "BADGE = x, Broken\r\nBADGE = 3\r\nBADGE = 4,\r\nTITLE = 5, Other\r\nBADGE = 1, Pathfinder\nBADGE = 9, Last");
    EXPECT_EQ(names, (BadgeNameTable{{1, "Pathfinder"}, {7, "Moonlit Wanderer"}, {9, "Last"}}));
    EXPECT_TRUE(parse_badge_names("").empty());
}

}  // namespace
}  // namespace vanto::rules
