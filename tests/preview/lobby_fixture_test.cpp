#include "preview/lobby_fixture.hpp"

#include <gtest/gtest.h>

#include "support/env_guard.hpp"

namespace vanto::preview {
namespace {

TEST(LobbyFixture, UnsetIsOneCharacterOfClassTwo) {
    test::ScopedEnv env(std::string(kLobbyVariable), std::nullopt);
    const auto list = read_lobby_fixture();
    ASSERT_EQ(list.size(), 1u);
    LobbyCharacter want;
    want.class_number = 2;
    want.id = 100;
    want.name = "Test0";
    EXPECT_EQ(list[0], want);
    // Not valid text reads as unset too.
    EXPECT_EQ(lobby_fixture_from(std::string("\xff\xfe;3")), list);
}

TEST(LobbyFixture, PiecesInOrderUntilOneDoesNotParse) {
    test::ScopedEnv env(std::string(kLobbyVariable), "5,1,2,3,3=10/2,21=1/1,22=4/4,junk,4=1;7;x;9");
    const auto list = read_lobby_fixture();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].name, "Test0");
    EXPECT_EQ(list[0].id, 100u);
    EXPECT_EQ(list[0].class_number, 5u);
    EXPECT_EQ(list[0].looks, (std::array<std::uint16_t, 3>{1, 2, 3}));
    for (std::size_t slot = 0; slot < kLobbyEquipmentSlots; ++slot) {
        if (slot == 3)
            EXPECT_EQ(list[0].equipment[slot], (LobbyItem{10, 2}));
        else if (slot == 21)
            EXPECT_EQ(list[0].equipment[slot], (LobbyItem{1, 1}));
        else
            EXPECT_EQ(list[0].equipment[slot], std::nullopt) << slot;
    }
    EXPECT_EQ(list[1].name, "Test1");
    EXPECT_EQ(list[1].id, 101u);
    EXPECT_EQ(list[1].class_number, 7u);
    EXPECT_EQ(list[1].looks, (std::array<std::uint16_t, 3>{0, 0, 0}));
    EXPECT_EQ(list[1].look_scale, 1.0f);
}

TEST(LobbyFixture, WhatAPieceMustHold) {
    struct Case {
        const char* piece;
        bool parses;
    } const cases[] = {
        {"2", true},          {"4294967295", true},  {"2,65535", true},    {"2,1,2,3,extra", true},
        {"", false},          {"x", false},          {"-1", false},        {"4294967296", false},
        {"2,", false},        {"2,65536", false},    {"2,1,,3", false},    {" 2", false},
        {"2,3=1/2", false},   {"2.0", false},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_lobby_fixture(c.piece, 0).has_value(), c.parses) << c.piece;
    // An empty piece ends the list.
    EXPECT_EQ(lobby_fixture_from(std::string("1;;3")).size(), 1u);
    EXPECT_TRUE(lobby_fixture_from(std::string("")).empty());
}

TEST(LobbyFixture, PopFrontRecord) {
    std::vector<LobbyCharacter> list = lobby_fixture_from(std::string("1;2"));
    EXPECT_EQ(pop_front_record(list)->name, "Test0");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].name, "Test1");
    EXPECT_EQ(pop_front_record(list)->class_number, 2u);
    EXPECT_EQ(pop_front_record(list), std::nullopt);  // empty

    // A record that stands for no character is taken off and gives none.
    list = lobby_fixture_from(std::string("1;2"));
    list[0].class_number = kNoLobbyCharacter;
    EXPECT_EQ(pop_front_record(list), std::nullopt);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].name, "Test1");
}

TEST(ChatPreview, ComposeExactly) {
    EXPECT_TRUE(chat_preview_is_compose(std::string("compose")));
    for (const char* other : {"", "Compose", "compose ", "composer"})
        EXPECT_FALSE(chat_preview_is_compose(std::string(other))) << other;
    EXPECT_FALSE(chat_preview_is_compose(std::nullopt));
}

}  // namespace
}  // namespace vanto::preview
