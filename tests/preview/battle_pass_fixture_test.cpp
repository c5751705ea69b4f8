// VANTO_BATTLEPASS_PREVIEW: the season's rewards from item tables, and the
// whole fixture run by the preview on the sample client.
#include "preview/battle_pass_fixture.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "battlepass/battle_pass_window.hpp"
#include "game/battle_pass.hpp"
#include "game_page_run.hpp"
#include "rules/logic.hpp"

namespace vanto::preview {
namespace {

// `usable` items with a name and an icon (ids given out of order), and a
// few that lack one of them.
rules::ItemTable table_of(std::size_t usable) {
    rules::ItemTable t;
    for (std::size_t i = 0; i < usable; ++i) {
        rules::ItemData d;
        d.id = static_cast<std::uint32_t>(100000 - 10 * i);
        d.name = fmt::format("Item {}", i);
        d.icon_sheet = "item_icon.dds";
        t.insert(d.id, d);
    }
    rules::ItemData nameless;
    nameless.id = 1;
    nameless.icon_sheet = "item_icon.dds";
    t.insert(nameless.id, nameless);
    rules::ItemData no_icon;
    no_icon.id = 2;
    no_icon.name = "No icon";
    t.insert(no_icon.id, no_icon);
    return t;
}

TEST(BattlePassFixture, RewardsFromTheUsableItemsById) {
    struct Case {
        std::size_t usable;
        std::size_t filled;
    };
    for (const Case c : {Case{0, 0}, Case{20, 0}, Case{21, 1}, Case{28, 2}, Case{118, 14}, Case{119, 15}, Case{300, 15}}) {
        const auto rewards = battle_pass_preview_rewards(table_of(c.usable));
        std::size_t filled = 0;
        for (std::size_t k = 0; k < rewards.size(); ++k) {
            if (rewards[k].item_id == 0) {
                EXPECT_EQ(rewards[k].quantity, 0u) << c.usable << " slot " << k;
                continue;
            }
            ++filled;
            // Sorted ascending, the usable ids are 100000 - 10 (usable - 1) upwards.
            const std::uint32_t lowest = 100000 - 10 * static_cast<std::uint32_t>(c.usable - 1);
            EXPECT_EQ(rewards[k].item_id, lowest + 10 * (20 + 7 * k)) << c.usable << " slot " << k;
            EXPECT_EQ(rewards[k].count(), 1);
            EXPECT_EQ(rewards[k].multiplier(), 1);
        }
        EXPECT_EQ(filled, c.filled) << c.usable;
    }
}

TEST(BattlePassFixture, LongestNameOfThirtySixToEightyFourBytes) {
    rules::ItemTable t = table_of(3);
    const auto add = [&](std::uint32_t id, std::size_t length, bool icon) {
        rules::ItemData d;
        d.id = id;
        d.name = std::string(length, 'n');
        if (icon) d.icon_sheet = "icon.dds";
        t.insert(id, d);
    };
    EXPECT_EQ(longest_named_item(t), std::nullopt);
    add(50, 35, true);
    add(51, 85, true);
    add(52, 90, false);
    EXPECT_EQ(longest_named_item(t), std::nullopt);
    add(53, 36, true);
    EXPECT_EQ(longest_named_item(t), 53u);
    add(60, 84, true);
    add(61, 84, false);
    EXPECT_EQ(longest_named_item(t), 60u);
    add(40, 84, true);  // met later in the walk: wins the tie
    EXPECT_EQ(longest_named_item(t), 40u);

    // "long" and "details" put it in the third slot, keeping that slot's
    // second word; other values leave the rewards.
    rules::ItemTable small = table_of(21);
    rules::ItemData unnamed;
    unnamed.id = 70;
    small.insert(70, unnamed);
    rules::ItemData long_one;
    long_one.id = 71;
    long_one.name = std::string(40, 'x');
    long_one.icon_sheet = "icon.dds";
    small.insert(71, long_one);
    const auto plain = battle_pass_preview_record(small, "x");
    const auto details = battle_pass_preview_record(small, "details");
    EXPECT_EQ(details.rewards[2].item_id, 71u);
    EXPECT_EQ(details.rewards[2].quantity, 0u) << "an empty slot keeps its second word of 0";
    EXPECT_EQ(plain.rewards[2].item_id, 0u);
    EXPECT_EQ(battle_pass_preview_record(small, "long").rewards, details.rewards);
}

// The run: day 3 of 15 with days 1 and 2 claimed, the third card selected,
// the status line; "details" opens the panel, "long" leaves it closed;
// without offline mode nothing happens.
TEST(BattlePassFixture, PreviewRunOnTheSampleClient) {
    for (const std::optional<std::string>& value : {std::optional<std::string>(""), std::optional<std::string>("details"),
                                                   std::optional<std::string>("long"),
                                                   std::optional<std::string>("\xff\xfe")}) {
        SCOPED_TRACE(value ? *value : "unset");
        bool details_open = false;
        std::optional<net::BattlePassRecord> stored;
        std::string status;
        bool window_open = false;
        std::uint64_t selected = 99;
        std::optional<std::uint32_t> long_item;
        auto run = test::run_game_page({{"VANTO_BATTLEPASS_PREVIEW", value}}, [&](game::GameState& state) {
            auto* pass = state.services.find<game::BattlePassFeature>();
            auto* window = state.services.find<battlepass::BattlePassWindowFeature>();
            ASSERT_NE(pass, nullptr);
            ASSERT_NE(window, nullptr);
            stored = pass->pass().stored;
            status = pass->pass().status;
            window_open = window->is_open();
            selected = window->view().selected_day;
            details_open = window->view().details_open;
            long_item = longest_named_item(state.logic->items);
        }, {}, {}, "800x600");  // the window is wider than the smaller default picture
        ASSERT_EQ(run.error, "");
        ASSERT_TRUE(run.looked);
        ASSERT_TRUE(stored.has_value());
        EXPECT_TRUE(window_open);
        EXPECT_EQ(status, kBattlePassPreviewStatus);
        EXPECT_EQ(stored->claimed_mask, 3u);
        EXPECT_EQ(stored->unlocked_days, 3u);
        EXPECT_EQ(stored->end_time - stored->start_time, 15 * 86400);
        EXPECT_EQ(selected, 2u);
        EXPECT_TRUE(run.drew(kBattlePassPreviewTitle)) << "the window draws the season";
        EXPECT_EQ(details_open, value == "details");
        ASSERT_TRUE(long_item.has_value()) << "the sample has an item with a long name";
        if (value == "details" || value == "long") EXPECT_EQ(stored->rewards[2].item_id, *long_item);
        else EXPECT_NE(stored->rewards[2].item_id, *long_item);
    }
}

}  // namespace
}  // namespace vanto::preview
