// VANTO_SETTINGS, VANTO_INSPECT, VANTO_FONT_PREVIEW, VANTO_CHARACTER_PREVIEW,
// VANTO_BADGE_PREVIEW and VANTO_MAP_PREVIEW: the value readings, and the
// fixtures run by the preview on the sample client.
#include "preview/window_fixtures.hpp"

#include <gtest/gtest.h>

#include "character/character_feature.hpp"
#include "character/character_window.hpp"
#include "game_page_run.hpp"
#include "inven/inven.hpp"
#include "preview/commerce_fixtures.hpp"
#include "rules/logic.hpp"

namespace vanto::preview {
namespace {

TEST(WindowFixtures, FontStyleValues) {
    EXPECT_EQ(font_style_of("7"), 3);
    EXPECT_EQ(font_style_of("+2"), 2);
    EXPECT_EQ(font_style_of("255"), 3);
    for (std::string_view v : {"-1", "word", "300", "", "2.0", "256"}) EXPECT_EQ(font_style_of(v), 0) << v;
}

TEST(WindowFixtures, CharacterPages) {
    const auto p = character_page_of("stats-bottom");
    EXPECT_TRUE(p.stats);
    EXPECT_TRUE(p.bottom);
    EXPECT_FALSE(p.bag);
    const auto bagstats = character_page_of("bagstats");
    EXPECT_TRUE(bagstats.bag);
    EXPECT_FALSE(bagstats.stats) << "it does not begin with stats";
    const auto both = character_page_of("stats_bag");
    EXPECT_TRUE(both.bag);
    EXPECT_TRUE(both.stats);
    EXPECT_FALSE(character_page_of("stats").bottom);
    EXPECT_FALSE(character_page_of("stat").stats);
    EXPECT_EQ(character_page_of("25").slot, 20u);
    EXPECT_EQ(character_page_of("+3").slot, 3u);
    EXPECT_EQ(character_page_of("-3").slot, std::nullopt);
    EXPECT_TRUE(character_page_of("outfit").outfit);
    EXPECT_FALSE(character_page_of("outfits").outfit);
}

TEST(WindowFixtures, InspectEquipmentFromTheBag) {
    rules::ItemTable items;
    rules::ItemData helm;
    helm.id = 10;
    helm.is_equipment = 1;
    helm.equip_kind = 0;
    items.insert(10, helm);
    rules::ItemData potion;
    potion.id = 11;
    potion.item_type = 2;
    items.insert(11, potion);
    net::ItemRecord a = net::empty_item_record();
    a.item_id = 10;
    a.serial = 1;
    net::ItemRecord b = a;
    b.serial = 2;
    net::ItemRecord c = net::empty_item_record();
    c.item_id = 11;
    const auto worn = inspect_equipment({a, c, b}, items);
    ASSERT_EQ(worn.size(), 21u);
    std::size_t filled = 0;
    for (const net::ItemRecord& r : worn)
        if (!r.empty()) {
            ++filled;
            EXPECT_EQ(r.serial, 2u) << "a later bag item replaces an earlier one in its slot";
        }
    EXPECT_EQ(filled, 1u);
}

TEST(WindowFixtures, InspectOnTheSampleClient) {
    struct Case {
        std::string value;
        std::uint8_t status;
        bool record, private_flag;
    };
    for (const Case& c : {Case{"", game::kInspectAsked, true, false}, Case{"private", game::kInspectAsked, true, true},
                          Case{"unavailable", game::kInspectGivenUp, false, false}}) {
        SCOPED_TRACE(c.value);
        bool has_record = false, priv = false, open = false;
        std::string name;
        std::size_t worn = 0, expected_worn = 0;
        auto run = test::run_game_page({{"VANTO_INSPECT", c.value}}, [&](game::GameState& state) {
            const game::InspectPreview& in = state.status.inspect;
            open = in.open != 0;
            name = in.name;
            has_record = in.record != nullptr;
            if (in.record) {
                priv = in.record->private_flag != 0;
                for (const auto& r : in.record->equipment) worn += r.empty() ? 0 : 1;
            }
            for (const auto& r : inspect_equipment(bag_records(state.inventory.bag), state.logic->items))
                expected_worn += r.empty() ? 0 : 1;
        }, {}, {}, test::kStateOnlySize);
        ASSERT_EQ(run.error, "");
        EXPECT_TRUE(open);
        EXPECT_EQ(name, "PlayerPreview");
        EXPECT_EQ(has_record, c.record);
        EXPECT_EQ(priv, c.private_flag);
        if (c.record) {
            EXPECT_EQ(worn, expected_worn);
        }
    }
}

TEST(WindowFixtures, CharacterFontAndBadgeOnTheSampleClient) {
    bool character_open = false, bag_open = false, stats = false;
    float scroll = 0;
    std::uint16_t points = 0;
    std::uint8_t font = 9;
    std::uint64_t currency = 0;
    std::size_t badges = 0, catalogue = 0;
    std::string badge_text, first_badge;
    std::vector<std::string> offered, first_ten;
    auto run = test::run_game_page({{"VANTO_CHARACTER_PREVIEW", "stats-bottom"},
                                    {"VANTO_FONT_PREVIEW", "7"},
                                    {"VANTO_BADGE_PREVIEW", ""}},
                                   [&](game::GameState& state) {
                                       const auto* w = inven::inventory_window(state);
                                       ASSERT_NE(w, nullptr);
                                       character_open = w->ui.character_open;
                                       bag_open = w->ui.inventory_open;
                                       auto* c = state.services.find<character::CharacterFeature>();
                                       ASSERT_NE(c, nullptr);
                                       stats = c->window().attributes_tab;
                                       scroll = c->window().scroll[character::kAttributeScroll];
                                       points = state.stat_points;
                                       font = state.settings.options->ui_font;
                                       currency = state.own_info->contribution_points;
                                       badges = state.own_info->badges.size();
                                       catalogue = state.logic->badge_names.size();
                                       badge_text = state.status.badge_text;
                                       if (!state.logic->badge_names.empty())
                                           first_badge = state.logic->badge_names.begin()->second;
                                       for (const auto& choice : character::build_badge_choices(state))
                                           offered.emplace_back(choice.name);
                                       for (const auto& [id, name] : state.logic->badge_names)
                                           if (first_ten.size() < 10) first_ten.push_back(name);
                                   });
    ASSERT_EQ(run.error, "");
    EXPECT_TRUE(character_open);
    EXPECT_FALSE(bag_open);
    EXPECT_TRUE(stats);
    EXPECT_GT(scroll, 0.0f) << "scrolled towards 234, within the page's limit";
    EXPECT_EQ(points, 333);
    EXPECT_EQ(font, 3);
    EXPECT_EQ(currency, 35u);
    ASSERT_GT(catalogue, 0u);
    EXPECT_GE(badges, std::min<std::size_t>(catalogue, 10));
    EXPECT_EQ(badge_text, first_badge);
    // The sample's twelve badges: the character window's list offers "No
    // badge" and the first ten, not the last two.
    EXPECT_EQ(catalogue, 12u);
    ASSERT_EQ(first_ten.size(), 10u);
    ASSERT_EQ(offered.size(), 11u);
    EXPECT_EQ(std::vector<std::string>(offered.begin() + 1, offered.end()), first_ten);
}

}  // namespace
}  // namespace vanto::preview

namespace vanto::preview {
namespace {

// The settings window follows the variable: opened by the game menu's own
// opener while set, its title drawn; not drawn when unset.
TEST(WindowFixtures, SettingsWindowFollowsTheVariable) {
    auto set = test::run_game_page({{"VANTO_SETTINGS", ""}});
    ASSERT_EQ(set.error, "");
    EXPECT_TRUE(set.drew("Settings"));
    auto unset = test::run_game_page({});
    ASSERT_EQ(unset.error, "");
    EXPECT_FALSE(unset.drew("Settings"));
}

}  // namespace
}  // namespace vanto::preview
