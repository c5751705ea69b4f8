// Stored pictures of the developer preview's fixtures: each the picture the
// run writes for its page and variables on the sample client.
#include <gtest/gtest.h>

#include <cctype>

#include "preview_run.hpp"
#include "support/golden.hpp"

namespace vanto::preview {
namespace {

struct Shot {
    const char* golden;
    const char* page;
    std::map<std::string, std::string> env;
    // A focused box's caret blinks with the run's clock, which starts at the
    // machine's time: its pixels may be on or off (and so may other things
    // that move with that clock).
    std::size_t caret_pixels = 0;
    const char* size = "800x600";
};

void expect_golden(const Shot& shot) {
    SCOPED_TRACE(shot.golden);
    auto run = test::run_sample_preview(shot.page, shot.env, {}, shot.size);
    ASSERT_TRUE(run.outcome.has_value()) << run.outcome.error().message;
    auto picture = test::load_rgba_png(run.picture);
    ASSERT_TRUE(picture.has_value());
    test::GoldenTolerance tolerance;
    tolerance.max_off += shot.caret_pixels;
    EXPECT_EQ(test::check_golden(shot.golden, picture->pixels, picture->width, picture->height, tolerance), "");
}

// One test a picture, so the suite's shards spread them.
const Shot kShots[] = {
    Shot{"preview_regkb_800x600.png", "regkb", {}, 120},
    Shot{"preview_create_800x600.png", "create", {{"VANTO_CREATE", "2,1,3"}, {"VANTO_CREATE_KB", "1"}}, 120},
    Shot{"preview_delete_800x600.png", "delete", {}},
    // The swing's blade trail is sampled at the run's clock, as the
    // riders' sparks are: on a busy machine 148 of its pixels moved.
    Shot{"preview_attack_800x600.png", "game", {{"VANTO_MOBS", "1/0;1/0;1/0"}, {"VANTO_ATTACK", ""}}, 600},
    Shot{"preview_drops_800x600.png",
         "game",
         {{"VANTO_MOBS", "1/0;1/0"}, {"VANTO_DROPS", "3"}, {"VANTO_TARGET", ""}, {"VANTO_KILLFEED", ""}}},
    Shot{"preview_death_ready_800x600.png", "game", {{"VANTO_DEATH_PREVIEW", "ready"}}},
    // The aim overlay of the skill VANTO_AIM names (class 0's skill in
    // bar slot 0), its clock at the last of the 20 loop frames.
    Shot{"preview_aim_skill_320x240.png",
         "game",
         {{"VANTO_LOBBY", "0"}, {"VANTO_MOBS", "1/0;1/0"}, {"VANTO_AIM", "65536"}},
         0,
         "320x240"},
    Shot{"preview_shop_800x600.png", "game", {{"VANTO_SHOP", "2/2"}}},
    // Class 0: the made-up character learns the sample's skills of its groups.
    Shot{"preview_skillwin_picker_800x600.png", "game",
         {{"VANTO_LOBBY", "0"}, {"VANTO_SKILLWIN", "picker"}, {"VANTO_TEST_LOCKED", ""}}},
    // The riders' buff effects are sampled at the run's clock, which
    // starts at the machine's time: their sparks move between runs.
    Shot{"preview_peers_800x600.png", "game",
         {{"VANTO_PEERS", "8"}, {"VANTO_PEER_MOUNTS", ""}, {"VANTO_PUBLIC_BUFF_PREVIEW", ""}}, 1500},
    Shot{"preview_gm_help_800x600.png", "game",
         {{"VANTO_GM", "help"}, {"VANTO_EVENTS", ""}, {"VANTO_ADMIN_MSG", ""}}},
    Shot{"preview_quest_window_800x600.png", "game", {{"VANTO_QUEST", "window"}}},
    // The boss notice in the chat and pinned at the centre, the quest tracker beside it.
    Shot{"preview_quest_banner_800x600.png", "game", {{"VANTO_QUEST", "banner"}}},
    Shot{"preview_club_members_800x600.png", "game", {{"VANTO_CLUB", "members"}}},
    Shot{"preview_club_badge_800x600.png", "game", {{"VANTO_CLUB", "badge"}}},
    Shot{"preview_club_battle_dlg_800x600.png", "game", {{"VANTO_CLUB", "battle_dlg"}}},
    Shot{"preview_levelup_800x600.png", "game", {{"VANTO_LEVELUP_PREVIEW", ""}}},
    Shot{"preview_social_keypad_800x600.png", "game", {{"VANTO_SOCIAL_PREVIEW", "keypad"}}},
};

class PreviewGolden : public testing::TestWithParam<Shot> {};

TEST_P(PreviewGolden, Picture) { expect_golden(GetParam()); }

// The test's name is the picture's file name without its extension.
std::string shot_name(const testing::TestParamInfo<Shot>& info) {
    std::string name(info.param.golden);
    name = name.substr(0, name.rfind(".png"));
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Pictures, PreviewGolden, testing::ValuesIn(kShots), shot_name);

}  // namespace
}  // namespace vanto::preview
