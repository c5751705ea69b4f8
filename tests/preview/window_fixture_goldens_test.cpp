// The pictures of the window fixtures: each a --screenshot of the sample
// client's offline game page with its variables, compared with its golden.
#include <gtest/gtest.h>

#include <cctype>

#include "game_page_run.hpp"
#include "support/golden.hpp"

namespace vanto::preview {
namespace {

struct GoldenCase {
    std::string file;
    std::map<std::string, std::optional<std::string>> env;
};

// One test a picture, so the suite's shards spread them.
const GoldenCase kCases[] = {
        {"preview_inspect_800x600.png", {{"VANTO_INSPECT", ""}}},
        {"preview_inspect_private_800x600.png", {{"VANTO_INSPECT", "private"}}},
        {"preview_character_stats_bottom_800x600.png", {{"VANTO_CHARACTER_PREVIEW", "stats-bottom"}}},
        {"preview_character_outfit_yaw_800x600.png", {{"VANTO_CHARACTER_PREVIEW", "outfit"}, {"VANTO_PREVIEW_YAW", "90"}}},
        {"preview_font_2_800x600.png", {{"VANTO_FONT_PREVIEW", "2"}, {"VANTO_CHARACTER_PREVIEW", "stats"}}},
        {"preview_badge_800x600.png", {{"VANTO_BADGE_PREVIEW", ""}, {"VANTO_CHARACTER_PREVIEW", ""}}},
        {"preview_map_item_800x600.png", {{"VANTO_MAP_PREVIEW", "item"}}},
        {"preview_mall_800x600.png", {{"VANTO_MALL", ""}}},
        {"preview_mall_bank_800x600.png", {{"VANTO_MALL", "bank"}}},
        {"preview_mall_confirm_800x600.png", {{"VANTO_MALL", "confirm"}}},
        {"preview_pm_seller_800x600.png", {{"VANTO_PM", "seller"}}},
        {"preview_pm_sell_800x600.png", {{"VANTO_PM", "sell"}}},
        {"preview_pm_pile_800x600.png", {{"VANTO_PM", "pile"}, {"VANTO_PEERS", "1"}}},
        {"preview_locker_info_800x600.png", {{"VANTO_LOCKER", "info"}}},
        {"preview_locker_pad_800x600.png", {{"VANTO_LOCKER", "pad"}}},
        {"preview_party_800x600.png", {{"VANTO_PARTY", ""}}},
        {"preview_party_loot_800x600.png", {{"VANTO_PARTY", "loot"}}},
        {"preview_pet_800x600.png", {{"VANTO_PET_PREVIEW", ""}}},
        {"preview_chat_compose_800x600.png", {{"VANTO_CHAT_PREVIEW", "compose"}}},
        {"preview_split_800x600.png", {{"VANTO_SPLIT_PREVIEW", ""}}},
        {"preview_battlepass_details_800x600.png", {{"VANTO_BATTLEPASS_PREVIEW", "details"}}},
        {"preview_workshop_goals_800x600.png", {{"VANTO_WORKSHOP_PREVIEW", "goals"}}},
        {"preview_loading_3_800x600.png", {{"VANTO_LOADING_PREVIEW", "3"}}},
        {"preview_auto_skills_800x600.png", {{"VANTO_AUTO_PREVIEW", "skills"}}},
        {"preview_destiny_keep_800x600.png", {{"VANTO_DESTINY_PREVIEW", "keep"}}},
        {"preview_game_menu_800x600.png", {{"VANTO_GAME_MENU", ""}}},
        {"preview_npc_maps_800x600.png", {{"VANTO_NPC_PREVIEW", "maps"}}},
        {"preview_duel_win_800x600.png", {{"VANTO_DUEL_PREVIEW", "win"}, {"VANTO_PEERS", "2"}}},
};

class WindowFixtureGoldens : public testing::TestWithParam<GoldenCase> {};

TEST_P(WindowFixtureGoldens, Picture) {
    const GoldenCase& c = GetParam();
    auto run = test::run_game_page(c.env, {}, {}, {}, "800x600");
    ASSERT_EQ(run.error, "");
    ASSERT_EQ(run.width, 800u);
    ASSERT_EQ(run.height, 600u);
    EXPECT_EQ(test::check_golden(c.file, run.picture, run.width, run.height), "");
}

// The test's name is the picture's file name without its size and extension.
std::string case_name(const testing::TestParamInfo<GoldenCase>& info) {
    std::string name = info.param.file.substr(0, info.param.file.find("_800x600"));
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Pictures, WindowFixtureGoldens, testing::ValuesIn(kCases), case_name);

}  // namespace
}  // namespace vanto::preview
