// The club fixture on the offline game page of the sample client, run in
// this process: the club record, its members and marks, and the view each
// value opens.
#include "preview/club_fixture.hpp"

#include <gtest/gtest.h>

#include "club/badge_pictures.hpp"
#include "club/club_feature.hpp"
#include "client/frame_controller.hpp"
#include "game/game_state.hpp"
#include "preview_run.hpp"
#include "ui/dynamic_image.hpp"

namespace vanto::preview {
namespace {

using test::run_sample_preview;

club::ClubState& club_of(client::ClientFrame& frame) {
    return frame.controller().game()->state()->services.find<club::ClubFeature>()->state();
}

TEST(ClubFixture, BadgeAndQuestion) {
    const auto px = preview_badge_pixels();
    ASSERT_EQ(px.size(), 176u);
    EXPECT_EQ(px[0], 0xFF8B1A1Au);
    EXPECT_EQ(px[1 * 16 + 2], 0xFFE8C04Au);
    EXPECT_EQ(px[7 * 16 + 2], 0xFF8B1A1Au);
    EXPECT_EQ(px[9 * 16 + 9], 0xFFE8C04Au);
    EXPECT_EQ(px[10 * 16 + 7], 0xFF8B1A1Au);
    EXPECT_EQ(club_join_question("Aldra").size(), 61u);
    EXPECT_EQ(kClubMemberNames[0].size(), 5u);
}

// Every value fills the record; "tag" and "ask" (and "make") leave the
// window closed, others open it on their tab; members 1001, 1003, ... have
// map 0, 1002 is the first offline.
struct ClubViewsCase {
    const char* value;
    bool open;
    club::ClubPage page;
};

const ClubViewsCase kClubViewsCases[] = {
        {"", true, club::ClubPage::notice},        {"tag", false, club::ClubPage::notice},
        {"ask", false, club::ClubPage::notice},    {"members", true, club::ClubPage::members},
        {"xyz", true, club::ClubPage::notice},     {"abcd", true, club::ClubPage::notice},
        {"battle", true, club::ClubPage::hostile}, {"battle_dlg", true, club::ClubPage::notice},
        {"badge", true, club::ClubPage::notice},
    };

// One test a case, so the suite's shards spread them.
class ClubViews : public testing::TestWithParam<ClubViewsCase> {};

TEST_P(ClubViews, Case) {
    const ClubViewsCase& c = GetParam();
    SCOPED_TRACE(c.value);
    auto run = run_sample_preview("game", {{"VANTO_CLUB", c.value}, {"VANTO_PEERS", "2"}, {"VANTO_FRAMES", "2"}},
                                  [&](client::ClientState&, client::ClientFrame& frame) {
        club::ClubState& club = club_of(frame);
        game::GameState* s = frame.controller().game()->state();
        EXPECT_EQ(club.info.club_id, 77u);
        EXPECT_EQ(club.info.name, "Vastrelon");
        EXPECT_EQ(club.info.members.size(), 11u);
        EXPECT_EQ(club.window_open, c.open);
        EXPECT_EQ(club.page, c.page);
        for (std::uint32_t id : {1001u, 1003u, 1005u, 1007u, 1009u}) EXPECT_EQ(club.info.members.at(id).map_id, 0u);
        EXPECT_TRUE(club.info.members.at(1000).online);
        EXPECT_TRUE(club.info.members.at(1001).online);
        EXPECT_FALSE(club.info.members.at(1002).online);
        for (std::uint32_t peer : {500u, 501u}) {
            ASSERT_TRUE(club.players.contains(peer));
            EXPECT_EQ(club.players.at(peer).club_id, 77u);
            EXPECT_EQ(club.players.at(peer).badge_version, 3u);
        }
        const std::string v = c.value;
        if (v == "ask") EXPECT_EQ(club.current_question.text, club_join_question("Aldra"));
        if (v == "members") EXPECT_EQ(club.selected_member.id, 1001u);
        if (v == "battle_dlg") {
            ASSERT_TRUE(club.battle_application.has_value());
            EXPECT_EQ(club.battle_application->opponent, "Night Owls");
            EXPECT_EQ(club.battle_application->minutes, 90);
        }
        if (v == "badge") {
            ASSERT_TRUE(club.chooser.chosen_picture.has_value());
            EXPECT_EQ(club.chooser.chosen_picture->pixels, preview_badge_pixels());
            EXPECT_TRUE(ui::has_dynamic_image(club::dynamic_image_name("preview.png")));
        }
        (void)s;
    }, test::kStateOnlySize);
    ASSERT_TRUE(run.outcome.has_value()) << run.outcome.error().message;
}

INSTANTIATE_TEST_SUITE_P(ClubFixture, ClubViews, testing::ValuesIn(kClubViewsCases));

}  // namespace
}  // namespace vanto::preview
