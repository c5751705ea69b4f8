#include "hud/debug_line.hpp"

#include <gtest/gtest.h>

namespace vanto::hud {
namespace {

TEST(DebugHudLine, OptionalPartsOnlyWhenPresent) {
    DebugHudStatus s;
    s.name = "Name";
    s.level = 5;
    s.stage = "stage";
    s.position = {1, 2, 3};
    s.health = 40;  // no maximum: no health part
    EXPECT_EQ(format_debug_hud_line(s), "Name  Lv.5  |  stage  |  (1, 2, 3)  |  monsters/NPCs 0  players 0");

    s.experience = 1;
    s.experience_need = 8;
    s.creatures = 4;
    s.players = 2;
    s.health = 10, s.health_max = 20, s.mana = 5, s.mana_max = 8;
    s.land = "field";
    s.position = {-1.2f, 0.4f, 99.7f};
    EXPECT_EQ(format_debug_hud_line(s),
              "Name  Lv.5  EXP 12.50%  |  stage  |  (-1, 0, 100)  |  monsters/NPCs 4  players 2  |  HP 10/20  MP 5/8"
              "  |  land: field");
}

TEST(KeysListing, KeysHoldingTheIdAscending) {
    const KeyedEntries lists{{5, {{7, {}}}}, {2, {{9, {}}, {7, {1, 2, 3}}}}, {9, {{1, {}}}}, {3, {}}};
    EXPECT_EQ(collect_keys_listing(lists, 7), (std::vector<std::uint32_t>{2, 5}));
    EXPECT_EQ(collect_keys_listing(lists, 1), (std::vector<std::uint32_t>{9}));
    EXPECT_TRUE(collect_keys_listing(lists, 4).empty());
}

}  // namespace
}  // namespace vanto::hud
