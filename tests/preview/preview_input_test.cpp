#include "preview/preview_input.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "net/item_record.hpp"
#include "preview/fixtures.hpp"
#include "preview/game_join.hpp"

namespace vanto::preview {
namespace {

TEST(PreviewInput, FrameCountsAndTheirFallBack) {
    const struct {
        std::optional<std::string> value;
        std::uint64_t frames;
    } cases[] = {
        {std::nullopt, 20}, {"0", 0}, {"+5", 5}, {"7", 7}, {"", 20}, {"+", 20}, {"5x", 20}, {"-3", 20},
        {"18446744073709551616", 20},  // one past the 64-bit range
    };
    for (const auto& c : cases) EXPECT_EQ(preview_frame_count(c.value), c.frames) << c.value.value_or("(unset)");
}

TEST(PreviewInput, ScriptedEventsStopAtTheFirstPieceThatDoesNotParse) {
    using E = ScriptedEvent;
    EXPECT_EQ(parse_scripted_input("5:400,300"), (std::vector<E>{{5, 'l', 400, 300, 0}}));
    EXPECT_EQ(parse_scripted_input("2:10,10:k28;;3:1,1"), (std::vector<E>{{2, 'k', 10, 10, 28}}));
    EXPECT_EQ(parse_scripted_input(" +4 :-7,9:t;6:1,2:r;8:3,4:zz"),
              (std::vector<E>{{4, 't', -7, 9, 0}, {6, 'r', 1, 2, 0}, {8, 'z', 3, 4, 0}}));
    // A key code above 255 is no key: the event is a left-button one.
    EXPECT_EQ(parse_scripted_input("1:1,1:k256"), (std::vector<E>{{1, 'K', 1, 1, 0}}));
    EXPECT_TRUE(parse_scripted_input("x:1,1").empty());
    EXPECT_TRUE(parse_scripted_input("1:1").empty());
    EXPECT_TRUE(parse_scripted_input("1:1,2147483648").empty());
}

// VANTO_GAME: the map id's halves clamped, x and z from the third and fourth number.
TEST(GameJoin, PlaceFromTheGameVariable) {
    auto p = game_place_from("70000,-3,5,6");
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->map.value, 65535u);
    EXPECT_EQ(p->x, 5.0f);
    EXPECT_EQ(p->z, 6.0f);
    p = game_place_from("2,0");
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->map.value, 2u);
    EXPECT_EQ(p->x, 0.0f);
    auto bad = game_place_from("7");
    ASSERT_FALSE(bad.has_value());
    EXPECT_EQ(bad.error().message, "VANTO_GAME needs at least two numbers (map main, map sub): \"7\"");
}

TEST(GameJoin, RecordOfTheFirstLobbyCharacter) {
    auto lobby = lobby_fixture_from(std::string("3,1,2,3,4=7/8,12=9/9"));
    ASSERT_EQ(lobby.size(), 1u);
    auto j = offline_join_record(lobby[0], GamePlace{land::MapId{2}, 1.5f, -2.0f}, 100, 9);
    EXPECT_EQ(j->character_id, 100u);
    EXPECT_EQ(j->name, "Test0");
    EXPECT_EQ(j->class_bits, 1u << 3);
    EXPECT_EQ(j->level, 100);
    EXPECT_EQ(j->points, kJoinPoints);
    EXPECT_EQ(j->position, (std::array<float, 3>{1.5f, 0.0f, -2.0f}));
    ASSERT_EQ(j->equipment.size(), kJoinWornSlots);  // slot 12 lies past the record's 11
    auto worn = net::read_item_record(net::ByteView(j->equipment[4].data(), j->equipment[4].size()), net::kSlotRecordSize);
    ASSERT_TRUE(worn.has_value());
    EXPECT_EQ(worn->item_id, 7u | 8u << 16);
    EXPECT_EQ(worn->count, 1);
    EXPECT_EQ(worn->attack_grade, 9);
    EXPECT_EQ(worn->defense_grade, 9);
    auto empty = net::read_item_record(net::ByteView(j->equipment[0].data(), j->equipment[0].size()), net::kSlotRecordSize);
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->empty());
    EXPECT_EQ(empty->attack_grade, 0);  // an empty slot takes no grade
}

TEST(PreviewFixtures, MonstersOnTheEllipseAheadOfTheCharacter) {
    const auto spots = monster_spots("1/0;bad;2/0;3/x", 10.0f, 20.0f);
    ASSERT_EQ(spots.size(), 3u);  // the piece without "/" is skipped but counted
    const struct {
        std::uint32_t index;
        std::uint16_t main;
        float dx, dz;
    } want[] = {{0, 1, 0.0f, 40.0f}, {2, 2, 24.25f, 16.17f}, {3, 3, -4.73f, 10.19f}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(spots[i].index, want[i].index);
        EXPECT_EQ(spots[i].main, want[i].main);
        EXPECT_NEAR(spots[i].x - 10.0f, want[i].dx, 0.01f) << i;
        EXPECT_NEAR(spots[i].z - 20.0f, want[i].dz, 0.01f) << i;
    }
    EXPECT_EQ(spots[2].sub, 0);  // a number that does not parse counts as 0
    const auto three = monster_spots("1/0;1/0;2/0", 0, 0);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_NEAR(three[1].x, 26.74f, 0.01f);
    EXPECT_NEAR(three[1].z, 31.80f, 0.01f);
}

// The table runs in the documented order; every variable has one slot, but
// the Destiny Box's two tests.
TEST(PreviewFixtures, TableOrder) {
    std::vector<std::string_view> names;
    for (const auto& s : kFixtures) names.push_back(s.name);
    EXPECT_EQ(names.front(), "game");
    const auto at = [&](std::string_view n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
    EXPECT_LT(at("inventory"), at("input"));
    EXPECT_LT(at("input"), at("shop"));
    EXPECT_LT(at("club"), at("duel"));
    EXPECT_EQ(names.back(), "delete_done");
}

}  // namespace
}  // namespace vanto::preview
