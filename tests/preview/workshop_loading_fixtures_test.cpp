// VANTO_WORKSHOP_PREVIEW and VANTO_LOADING_PREVIEW run by the preview on the
// sample client.
#include "preview/workshop_loading_fixtures.hpp"

#include <gtest/gtest.h>

#include "game_page_run.hpp"
#include "rules/logic.hpp"
#include "workshop/workshop_entry.hpp"

namespace vanto::preview {
namespace {

TEST(WorkshopFixture, CardOfTheMode) {
    rules::ItemTable t;
    const auto add = [&](std::uint32_t id, std::uint32_t type, std::uint32_t kind, std::uint8_t flag) {
        rules::ItemData d;
        d.id = id;
        d.item_type = type;
        d.card_kind = kind;
        d.card_flag = flag;
        t.insert(id, d);
    };
    EXPECT_EQ(workshop_preview_card(t, true), std::nullopt);
    add(10, 6, 0, 1);
    add(11, 6, 1, 0);
    add(12, 6, 2, 1);
    EXPECT_EQ(workshop_preview_card(t, true), std::nullopt);
    add(30, 6, 1, 1);
    add(20, 6, 1, 4);
    add(50, 44, 0, 0);
    add(40, 44, 0, 0);
    EXPECT_EQ(workshop_preview_card(t, true), 20u);
    EXPECT_EQ(workshop_preview_card(t, false), 40u);
}

TEST(WorkshopFixture, OpenedWithTheCardOnTheSampleClient) {
    struct Case {
        std::string value;
        workshop::WorkshopMode mode;
        bool target, guide;
    };
    for (const Case& c : {Case{"enchant", workshop::WorkshopMode::ItemEnchant, false, false},
                          Case{"goals", workshop::WorkshopMode::ItemRebuild, true, true},
                          Case{"other", workshop::WorkshopMode::ItemRebuild, true, false}}) {
        SCOPED_TRACE(c.value);
        workshop::WorkshopMode mode = workshop::WorkshopMode::Closed;
        bool guide = false, card_in_bag = false;
        std::vector<std::pair<std::uint8_t, std::int16_t>> options;
        std::optional<std::uint32_t> card;
        auto run = test::run_game_page({{"VANTO_WORKSHOP_PREVIEW", c.value}}, [&](game::GameState& state) {
            auto* shop = state.services.find<workshop::Workshop>();
            ASSERT_NE(shop, nullptr);
            mode = shop->state().mode;
            guide = shop->state().guide_open;
            card = workshop_preview_card(state.logic->items, c.value == "enchant");
            for (const net::ItemRecord& r : state.inventory.bag) {
                if (card && r.item_id == *card) card_in_bag = true;
                if (r.serial == 1234)
                    for (const auto& o : r.options) options.push_back({o.kind, o.value});
            }
        }, {}, {}, test::kStateOnlySize);
        ASSERT_EQ(run.error, "");
        ASSERT_TRUE(card.has_value());
        EXPECT_TRUE(card_in_bag);
        EXPECT_EQ(mode, c.mode);
        EXPECT_EQ(guide, c.guide);
        if (c.target) {
            ASSERT_GE(options.size(), 4u);
            EXPECT_EQ(options[0], (std::pair<std::uint8_t, std::int16_t>{1, 160}));
            EXPECT_EQ(options[3], (std::pair<std::uint8_t, std::int16_t>{4, 11}));
        } else {
            EXPECT_TRUE(options.empty()) << "no target item";
        }
    }
}

TEST(LoadingFixture, MapIdOfTheValue) {
    const std::vector<std::pair<std::string_view, std::optional<std::uint32_t>>> cases{
        {"0", 0u},           {"+3", 3u},           {"4294967295", 0xFFFFFFFFu}, {"4294967296", std::nullopt},
        {"-5", std::nullopt}, {"", std::nullopt},   {"3a", std::nullopt},        {" 3", std::nullopt},
        {"+", std::nullopt},  {"2.0", std::nullopt}};
    for (const auto& [value, want] : cases) EXPECT_EQ(loading_preview_map(value), want) << value;
}

// A value that names a map: the frame raises the loading screen of that map
// over the own position (map 0, which the list lacks, too); a value that
// does not leaves the character on its map with no loading screen.
TEST(LoadingFixture, MapChangeOnTheSampleClient) {
    struct Case {
        std::map<std::string, std::optional<std::string>> env;
        bool loading;
        std::uint32_t map;  // the map the character ends on
    };
    const std::uint32_t field = 2, town = 3;
    const std::string hint = "Sample client: generated art and texts, not the game's.";
    const std::vector<Case> cases{
        {{{"VANTO_LOADING_PREVIEW", "3"}}, true, town},
        {{{"VANTO_LOADING_PREVIEW", "+2"}}, true, field},
        {{{"VANTO_LOADING_PREVIEW", "0"}}, true, 0},
        {{{"VANTO_LOADING_PREVIEW", "4294967296"}}, false, field},
        {{{"VANTO_LOADING_PREVIEW", "-5"}}, false, field},
    };
    math::Vec3 start{};
    ASSERT_EQ(test::run_game_page({}, [&](game::GameState& state) { start = state.own_actor.position; }, {}, {},
                                  test::kStateOnlySize)
                  .error,
              "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.env.begin()->second.value_or("unset"));
        std::uint32_t map = 99;
        math::Vec3 after{};
        bool moving = true;
        auto run = test::run_game_page(c.env, [&](game::GameState& state) {
            map = state.map_id;
            after = state.own_actor.position;
            moving = state.move_target.active != 0;
        });
        ASSERT_EQ(run.error, "");
        ASSERT_TRUE(run.looked);
        EXPECT_EQ(run.drew(hint), c.loading) << "the loading screen's hint line";
        EXPECT_EQ(map, c.map);
        EXPECT_FALSE(moving);
        if (c.loading) {
            // Landed where it stood: the request carried the own position.
            EXPECT_FLOAT_EQ(after.x, start.x);
            EXPECT_FLOAT_EQ(after.z, start.z);
        }
    }
}

}  // namespace
}  // namespace vanto::preview
