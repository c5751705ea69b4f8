// VANTO_PARTY, VANTO_PET_PREVIEW, VANTO_CHAT_PREVIEW and VANTO_SPLIT_PREVIEW
// run by the preview on the sample client.
#include "preview/social_fixtures.hpp"

#include <gtest/gtest.h>

#include "game_page_run.hpp"
#include "inven/inven.hpp"
#include "pet/actions.hpp"
#include "social/party.hpp"

namespace vanto::preview {
namespace {

TEST(SocialFixtures, PetCardMainSubForm) {
    EXPECT_EQ(pet_card_of("49/0"), 49u);
    EXPECT_EQ(pet_card_of("1/2"), 1u | 2u << 16);
    EXPECT_EQ(pet_card_of("65535/65535"), 0xFFFFFFFFu);
    for (std::string_view bad : {"", "49", "49/", "/0", "65536/0", "1/2/3", "a/b", "-1/0", "status", "1 /2"})
        EXPECT_EQ(pet_card_of(bad), std::nullopt) << bad;
}

TEST(SocialFixtures, PartyOnTheSampleClient) {
    struct Seen {
        bool open = false;
        std::vector<social::PartyMember> members;
        std::uint32_t leader = 0, own = 0;
        std::optional<std::uint32_t> drop_down;
        std::string own_name;
    };
    const auto look = [](const std::string& value) {
        Seen seen;
        auto run = test::run_game_page({{"VANTO_PARTY", value}}, [&](game::GameState& state) {
            auto* book = state.services.find<social::PartyBook>();
            ASSERT_NE(book, nullptr);
            seen.open = book->state().gate.open;
            seen.members = book->state().members;
            seen.leader = book->state().leader_id;
            seen.drop_down = book->state().open_drop_down;
            seen.own = state.own_id;
            seen.own_name = state.own_info->name;
        }, {}, {}, test::kStateOnlySize);
        EXPECT_EQ(run.error, "");
        return seen;
    };
    const Seen empty = look("empty");
    EXPECT_TRUE(empty.open);
    EXPECT_TRUE(empty.members.empty());
    for (const std::string value : {"", "loot", "names"}) {
        SCOPED_TRACE(value);
        const Seen s = look(value);
        ASSERT_EQ(s.members.size(), 8u) << "no other player on the offline map: no ninth member";
        EXPECT_EQ(s.open, value != "names");
        EXPECT_EQ(s.members[0].character_id, s.own);
        EXPECT_EQ(s.members[0].name, s.own_name);
        EXPECT_EQ(s.leader, s.own);
        for (std::uint32_t i = 1; i < 8; ++i) {
            EXPECT_EQ(s.members[i].name, "PartyMember" + std::to_string(i));
            EXPECT_EQ(s.members[i].character_id, 1000 + i);
            EXPECT_EQ(s.members[i].hp, 4500u);
            EXPECT_EQ(s.members[i].hp_max, 5000u);
            EXPECT_EQ(s.members[i].class_flags, 1u << (i % 8));
            EXPECT_EQ(s.members[i].school, i % 3);
        }
        EXPECT_EQ(s.drop_down.has_value(), value == "loot");
    }
}

// "names" with other players in view (VANTO_PEERS 2: ids 500 and 501): the
// first of them joins as the ninth member and leads; the window is closed.
TEST(SocialFixtures, PartyNamesWithOtherPlayers) {
    std::vector<social::PartyMember> members;
    std::uint32_t leader = 0, own = 0;
    bool open = true;
    auto run = test::run_game_page({{"VANTO_PARTY", "names"}, {"VANTO_PEERS", "2"}}, [&](game::GameState& state) {
        auto* book = state.services.find<social::PartyBook>();
        ASSERT_NE(book, nullptr);
        members = book->state().members;
        leader = book->state().leader_id;
        open = book->state().gate.open;
        own = state.own_id;
    }, {}, {}, test::kStateOnlySize);
    ASSERT_EQ(run.error, "");
    ASSERT_EQ(members.size(), 9u);
    EXPECT_EQ(members[0].character_id, own);
    EXPECT_EQ(members[7].name, "PartyMember7");
    EXPECT_EQ(members[8].character_id, 500u);
    EXPECT_EQ(members[8].name, "COAT-SHOES-1");
    EXPECT_EQ(leader, 500u);
    EXPECT_FALSE(open);
}

TEST(SocialFixtures, ChatLinesNoticeAndComposedLine) {
    std::vector<std::pair<std::string, std::uint32_t>> lines;
    std::vector<std::string> notices;
    std::string typed;
    auto run = test::run_game_page({{"VANTO_CHAT_PREVIEW", "compose"}}, [&](game::GameState& state) {
        for (const game::ChatLine& l : state.chat.lines) lines.push_back({l.text, l.kind});
        for (const game::NoticeEntry& n : state.player_state.notices.history) notices.push_back(n.text);
        typed = state.chat.unsent_text;
    });
    ASSERT_EQ(run.error, "");
    const auto has = [&](std::string_view text, std::uint32_t kind) {
        for (const auto& [t, k] : lines)
            if (t.find(text) != std::string::npos && k == kind) return true;
        return false;
    };
    EXPECT_TRUE(has("Anyone heading to the campus?", 2));
    EXPECT_TRUE(has("I\u2019m by the entrance.", 3));
    EXPECT_TRUE(has("Ready when you are.", 4));
    EXPECT_NE(std::find(notices.begin(), notices.end(), "You entered Orvane Campus."), notices.end());
    EXPECT_TRUE(typed == kChatComposeText || run.drew(kChatComposeText)) << "the chat line holds the typed text";
    EXPECT_EQ(kChatComposeText.size(), 70u);
}

TEST(SocialFixtures, SplitDialogOnAStackOf999) {
    std::vector<net::ItemRecord> bag;
    std::uint32_t press = 0;
    std::uint32_t split_item = 0;
    std::uint32_t lowest = 0;
    auto run = test::run_game_page({{"VANTO_SPLIT_PREVIEW", "\xff"}}, [&](game::GameState& state) {
        bag.assign(state.inventory.bag.begin(), state.inventory.bag.end());
        auto* window = state.services.find<inven::InventoryWindow>();
        ASSERT_NE(window, nullptr);
        press = window->ui.split_press;
        split_item = window->ui.split_item_id;
        lowest = 0xFFFFFFFF;
        for (const rules::ItemData& d : state.logic->items)
            if (d.max_stack >= 999 && !d.icon_sheet.empty() && (d.stackable & 1) && d.stack_kind != 2)
                lowest = std::min(lowest, d.id);
    }, {}, {}, test::kStateOnlySize);
    ASSERT_EQ(run.error, "");
    ASSERT_EQ(bag.size(), 1u);
    EXPECT_EQ(bag[0].item_id, lowest);
    EXPECT_EQ(bag[0].count, 999);
    EXPECT_EQ(bag[0].cell_x, 0);
    EXPECT_EQ(bag[0].cell_y, 0);
    EXPECT_EQ(bag[0].serial, 123456u);
    EXPECT_NE(press, inven::kSplitClosed);
    EXPECT_EQ(split_item, lowest);
}

// The card summons the pet as the player's use does; every value but
// "status" then opens the pet window with its key. The town map allows no
// pets: the summon is refused with its notice and the window stays shut.
TEST(SocialFixtures, PetSummonedFromTheSampleCard) {
    struct Case {
        std::string value;
        std::optional<std::string> map;  // VANTO_GAME
        bool summoned, window;
    };
    for (const Case& c : {Case{"status", std::nullopt, true, false}, Case{"49/0", std::nullopt, true, true},
                          Case{"", std::nullopt, true, true}, Case{"", "3,0", false, false}}) {
        SCOPED_TRACE(c.value + " on " + c.map.value_or("the field"));
        bool summoned = false, window = false;
        std::vector<std::string> notices;
        auto run = test::run_game_page({{"VANTO_PET_PREVIEW", c.value}, {"VANTO_GAME", c.map}}, [&](game::GameState& state) {
            summoned = state.own_pet.has_value();
            auto* preview = state.services.find<pet::PetPreview>();
            ASSERT_NE(preview, nullptr);
            window = preview->pet_preview_open();
            for (const game::NoticeEntry& n : state.player_state.notices.history) notices.push_back(n.text);
        }, {}, {}, test::kStateOnlySize);
        ASSERT_EQ(run.error, "");
        EXPECT_EQ(summoned, c.summoned);
        EXPECT_EQ(window, c.window);
        const bool refused =
            std::find(notices.begin(), notices.end(), "Pets are unavailable on this map") != notices.end();
        EXPECT_EQ(refused, !c.summoned);
    }
}

}  // namespace
}  // namespace vanto::preview
